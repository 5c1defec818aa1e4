// The spooler driver's session: the frame's words, then the driver's own state. The driver
// draws every field into a printer device context of the drawing layer, whose documents go
// to a spooler queue.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "PrinterDrivers/drvwindows/WinSettings.h"
#include "PrinterDrivers/framework/DriverFrame.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"

struct WinState {
  PRNIO_SESSION* session = nullptr;
  bool nbsModel = false;  // loaded as "DRVPLASTIC"
  WinSettings settings;
  std::string paramText;    // sub-code 30
  std::string appliedText;  // the text last applied to a printer
  // the port or printer text of sub-code 31, and the port found in its parentheses
  std::string portText, printerText, port;

  // the chosen printer (a spooler queue) and its page settings
  std::string device;
  DEVMODEW mode{};
  bool haveMode = false;
  std::vector<std::string> bins;  // bin n is bins[n - 1]
  int pageWidth = 0, pageHeight = 0;  // 0.1 mm
  bool landscape = false, havePage = false;
  int dpiX = 0, dpiY = 0;
  int mulX = 0, mulY = 0;  // dots per 100 label units; 0 leaves values unchanged
  bool fontsRead = false;  // the printer's text capabilities are known

  // the label (sub-code 29), 0.1 mm
  int labelWidth = 0, labelHeight = 0;

  // job
  plat::gdi::OwnedDC dc;
  bool docOpen = false, pageOpen = false;
  unsigned docCounter = 0;
  int copies = 1, dcCopies = 0;
  PrnWord printDialogValue = 0;  // sub-code 133
  bool printDialogArmed = false;  // sub-code 37
  bool keepOpen = false;          // sub-code 170
  int drawing = 0;                // drawing operations in progress
  int firstError = 0;             // of the job: the first failure met
  bool failed = false;

  // colour
  std::vector<std::uint32_t> colours;
  int colourIndex = 0;
  bool fixedColour = false;
  COLORREF fixed = 0, fill = 0;
  COLORREF transparent = CLR_INVALID;  // for the next bitmap only
  PrnWord palette = 0, colourBitmaps = 0;

  // engine links
  PrnWord barcodeRecord = 0;  // sub-code 33
  PrnWord owner = 0;          // sub-code 1: the print dialog's owner window
  PrnWord hostRecord = 0;     // sub-code 91: the host's printer list (IDriverList)
  void* paramsHolder = nullptr;
  std::optional<plat::gdi::BitmapCanvas> pageImage;  // single-image mode
};

struct WinSession {
  PRNIO_SESSION base;
  WinState* state;
};
inline WinState& State(PRNIO_SESSION* s) { return *reinterpret_cast<WinSession*>(s)->state; }

// Applies a parameter text: parsed, colour table rebuilt, and when it differs from the one
// last applied the printer is opened again. False for a text refused.
bool WinApplyParams(WinState& z, const char* text);
// Sub-code 31: false for a text too long.
bool WinSetPortText(WinState& z, const char* text);

// Unit conversion with the session's factors.
int WinToDotsX(const WinState& z, int value);
int WinToDotsY(const WinState& z, int value);
int WinToUnitsX(const WinState& z, int value);
int WinToUnitsY(const WinState& z, int value);

// Printer choice: a device context for the session's printer; 0 or the error code.
enum class WinChoice { PrintTimeDialog, WithFallback, PortOnly };
int WinChoosePrinter(WinState& z, WinChoice how, const std::string& portText);
// Resets the device context with the job's copies, the label size and the paper bin.
bool WinApplyLabelSize(WinState& z, int copies);
// The printer's page size, read once per session (0.1 mm).
void WinReadPage(WinState& z);
void WinFreeDc(WinState& z);

// Operations by function code.
PrnWord WinStartPrintLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord WinNextLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord WinEndPrintLabel(PRNIO_SESSION* s, const PrnWord* a);
// The open label dropped (neither a part of it nor a blank page in its place prints) and
// the job ended with the labels before it.
PrnWord WinDropLabel(PRNIO_SESSION* s);
PrnWord WinText(PRNIO_SESSION* s, const PrnWord* a);
PrnWord WinBarcode(PRNIO_SESSION* s, const PrnWord* a);
PrnWord WinBitBlt(PRNIO_SESSION* s, const PrnWord* a);
PrnWord WinLine(PRNIO_SESSION* s, const PrnWord* a);
PrnWord WinRectangle(PRNIO_SESSION* s, const PrnWord* a);
PrnWord WinCircle(PRNIO_SESSION* s, const PrnWord* a);
// Sets the printer function: the driver's table alone.
void UseWinPrinterFunction(DriverOps& ops);
PrnWord WinPrintOrigin(PRNIO_SESSION* s, const PrnWord* a);
PrnWord WinBarcodeWidth(PRNIO_SESSION* s, const PrnWord* a);
PrnWord WinBarcodeHeight(PRNIO_SESSION* s, const PrnWord* a);
PrnWord WinFieldCharStep(PRNIO_SESSION* s, const PrnWord* a);
PrnWord WinFieldFont(PRNIO_SESSION* s, const PrnWord* a);
PrnWord WinEnumFonts(PRNIO_SESSION* s, const PrnWord* a);
// Ends an open document and frees the device context (sub-code 171, session end).
void WinEndJob(WinState& z);
// The size codes of a printer font, in label units, each at least 6.
void WinPrinterFontSize(int widthCode, int heightCode, int* width, int* height);
// Sub-code 162: the parameter dialog; sub-code 41: the information dialog.
struct PRNIO_DRIVERPARAMS;
PrnWord WinParamsRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record);
void WinDropParamsPage(WinState& z);
void WinShowInfo(WinState& z);
