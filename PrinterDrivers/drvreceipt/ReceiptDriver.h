// The receipt printer driver's session: the frame's words, then the driver's own state.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "PrinterDrivers/drvreceipt/ReceiptSettings.h"
#include "PrinterDrivers/framework/DriverFrame.h"
#include "PrinterDrivers/shared/DriverOutput.h"
#include "PrinterDrivers/shared/MonoBitmap.h"

inline constexpr int kReceiptWidthCode = 300, kReceiptHeightCode = 350, kReceiptGapCode = 400;
inline constexpr int kReceiptMostItems = 800;
inline constexpr char kReceiptEsc = 27, kReceiptGs = 29, kReceiptFf = 12;

enum class ReceiptItemKind { Text, Barcode, Bitmap };

struct ReceiptItem {
  ReceiptItemKind kind = ReceiptItemKind::Text;
  int number = 0;
  PrnRect rect{};  // dots
  int rotation = 0;
  bool serial = false, variable = false;
  std::string text;
  int font = 0, style = 0, xCode = 0, yCode = 0, baseline = 0;
  int barType = 0, moduleWidth = 0, heightDots = 0;
  bool readable = false;
  MonoBitmap bitmap;  // a set bit prints
};

struct ReceiptState {
  PRNIO_SESSION* session = nullptr;
  ReceiptSettings settings;
  std::string parameterText;
  bool parametersGiven = false;
  int quantity = 1, copiesDivisor = 0;
  int labelLength = 0, labelWidth = 0;  // dots, sub-code 29
  int feedLength = 0;                   // dots, sub-code 137
  bool formatMode = true, jobMode = true;
  bool nextSerial = false, nextVariable = false;
  bool upsideDown = false;
  bool cancelled = false;
  int fontForMagnification = 0;  // sub-code 78
  int barcodeType = 0;           // of the engine's field record (33)
  int countryCode = 0;
  PrnWord palette = 0;
  std::string portName;
  std::vector<ReceiptItem> items;
  int textCalls = 0, barcodeCalls = 0, bitmapCalls = 0;
  bool itemsOverflowed = false;
  void* paramsHolder = nullptr;  // the options page of sub-code 162

  DriverOutput out{};
  std::string bytes;
  bool Failed() const { return OutputFailed(&out) || cancelled || itemsOverflowed; }
  // One command: the lead byte (ESC or GS, or none) and its bytes.
  bool Command(char lead, std::string_view data);
  bool Flush();
};

struct ReceiptSession {
  PRNIO_SESSION base;
  ReceiptState* state;
};

inline ReceiptState& State(PRNIO_SESSION* s) { return *reinterpret_cast<ReceiptSession*>(s)->state; }

void ReceiptApply(ReceiptState& z, PRNIO_SESSION* s);
bool ReceiptClosePort(PRNIO_SESSION* s);
// Two bytes, low first.
std::string ReceiptWord(int value);

PrnWord ReceiptStartPrintLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord ReceiptNextLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord ReceiptEndPrintLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord ReceiptText(PRNIO_SESSION* s, const PrnWord* a);
PrnWord ReceiptBarcodeField(PRNIO_SESSION* s, const PrnWord* a);
PrnWord ReceiptBitBlt(PRNIO_SESSION* s, const PrnWord* a);
PrnWord ReceiptFieldFont(PRNIO_SESSION* s, const PrnWord* a);
PrnWord ReceiptFieldCharStep(PRNIO_SESSION* s, const PrnWord* a);
PrnWord ReceiptBarcodeWidth(PRNIO_SESSION* s, const PrnWord* a);
PrnWord ReceiptBarcodeHeight(PRNIO_SESSION* s, const PrnWord* a);
PrnWord ReceiptEnumFonts(PRNIO_SESSION* s, const PrnWord* a);
void UseReceiptPrinterFunction(DriverOps& ops);

// Sub-code 162 through the dialogs module, and the page dropped with the session.
struct PRNIO_DRIVERPARAMS;
PrnWord ReceiptParamsRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record);
void ReceiptDropParamsPage(ReceiptState& z);
// Sub-code 41 and the export fnDriverInfo: the information dialog, modal over the window (the
// active one for null); 0 without a screen.
PrnWord ReceiptInfoRequest(void* parent);
// The page's start: page mode, motion units, print area and the type's own settings.
void ReceiptPageStart(ReceiptState& z);
// The items of the label in table order; false when one could not be written.
bool ReceiptWriteItems(PRNIO_SESSION* s);
// Keeps a new item (format mode) or updates the serial or variable item of its kind and number.
bool ReceiptKeepItem(ReceiptState& z, ReceiptItem item);
