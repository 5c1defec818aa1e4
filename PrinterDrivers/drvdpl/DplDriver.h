// The DPL driver's session: the frame's words, then the driver's own state.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "PrinterDrivers/drvdpl/DplSettings.h"
#include "PrinterDrivers/framework/ColourBitmap.h"
#include "PrinterDrivers/framework/DriverFrame.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/shared/DriverOutput.h"

// The module names the driver answers to.
int DplModuleNameAccepted(std::string_view moduleFileName);

struct DplNumbering {
  PrnWord labelsPerValue, step, unused1, unused2;
};

struct DplState {
  PRNIO_SESSION* session = nullptr;
  DplSettings settings;
  DplDerived derived;
  std::string parameterText;
  tagPRINTERINFO labelFormat{};
  bool haveLabelFormat = false;
  // values the host hands in
  int labelLength = 0, labelWidth = 0;  // label units
  int hostSensing = 0;                  // sub-code 60
  int printOffset = 0;                  // sub-code 70, label units
  int slewStep = 0;                     // sub-code 112
  int rotation = 0;                     // sub-code 50
  int barcodeType = 0;                  // of the barcode description (sub-code 33)
  PrnWord palette = 0;                  // sub-code 116
  TIMEDATE_struc date{};                // sub-code 46
  bool haveDate = false;
  std::string extraDataFile;  // sub-code 37
  bool fullFormat = false;
  void* paramsHolder = nullptr;  // the options page of sub-code 162
  // job
  std::string portName;
  int quantity = 1, cutCount = 0, speed = 0, heat = 0;
  bool formatOpen = false, jobOpen = false, fieldPrinted = false;
  bool labelBytesOut = false;  // bytes of the open label went to the port (a large label)
  int pass = 0;
  int imageNumber = 0, imagesDownloaded = 0;
  // SOH D sent in this job: the immediate commands stay off, and a second SOH D would be
  // bytes outside any command
  bool immediateOff = false;
  // With data optimisation: the pictures downloaded under LOGO<n> (index n - 1) since the
  // module was last cleared; a label whose picture is the same recalls it, a changed one is
  // downloaded again.
  std::vector<OneBitPicture> storedImages;
  DplNumbering numbering{};
  bool numberingPending = false, countBySent = false;
  bool localPort = false, comPort = false, lastJobOnCom = false;

  // Writing: while a job is open the bytes wait and go to the port in one write at each
  // label's end and at the job's end (or once a large amount waits); the job's start goes
  // with its first label. After a failed write or a cancel every write does nothing until
  // sub-code 37 clears the latched output.
  DriverOutput out{};
  bool Failed() const { return OutputFailed(&out); }
  std::string pending;
  std::size_t startBytes = 0;  // pending's first bytes that are the job's start
  bool Raw(std::string_view bytes);
  bool Flush();
  // Writes what the job's start left waiting, as if it had gone at once: a stop before the
  // first label ends keeps the printer's set-up.
  bool FlushJobStart();
  bool Format(std::string_view command);   // text and CR LF
  bool Control(std::string_view command);  // STX, text and CR LF
  bool ScanPass() const { return jobOpen && pass == 1; }
};

struct DplSession {
  PRNIO_SESSION base;
  DplState* state;
};

inline DplState& State(PRNIO_SESSION* s) { return *reinterpret_cast<DplSession*>(s)->state; }

// The parameter text parsed again, or the model applied once when none was parsed.
void DplApply(DplState& z);
void DplReady(DplState& z);

bool DplOpenPort(PRNIO_SESSION* s, const char* name, const char* jobFile);
bool DplClosePort(PRNIO_SESSION* s);

// Operations by function code.
PrnWord DplStartPrintLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord DplNextLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord DplEndPrintLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord DplPassControl(DplState& z);
PrnWord DplText(PRNIO_SESSION* s, const PrnWord* a);
PrnWord DplBarcode(PRNIO_SESSION* s, const PrnWord* a);
PrnWord DplRectangle(PRNIO_SESSION* s, const PrnWord* a);
PrnWord DplLine(PRNIO_SESSION* s, const PrnWord* a);
PrnWord DplBitBlt(PRNIO_SESSION* s, const PrnWord* a);
// Sets the printer function: the driver's table alone.
void UseDplPrinterFunction(DriverOps& ops);
// The text field as the output pass writes it (also the blank text of the job end).
void DplWriteText(DplState& z, PrnRect box, std::string text, int attributes, int xValue, int yValue, int font,
                  int rotation, int sizeValue);
// The label header, once per label, when no format is open.
void DplLabelHeader(DplState& z);
// Sub-code 143: 2 when the printer's clock can print every date item, else -1.
int DplDateCheck(const char* text);
// Geometry and font queries.
// The width and height multipliers of a text in a printer font: from the x and y values, or
// the nearest to a direct size (bit 14, label units) of a font of fixed cells.
void DplTextMultipliers(const DplState& z, int font, int xValue, int yValue, int rotation, int* mx, int* my);
// Font 110 takes its size index from the x value (400-409) and its multiplier from the y value.
void DplPrinterFontSize(DplState& z, int font, int xValue, int yValue, int* width, int* height);
PrnWord DplFieldFont(PRNIO_SESSION* s, const PrnWord* a);
PrnWord DplFieldCharStep(PRNIO_SESSION* s, const PrnWord* a);
PrnWord DplBarcodeWidth(PRNIO_SESSION* s, const PrnWord* a);
PrnWord DplBarcodeHeight(PRNIO_SESSION* s, const PrnWord* a);
PrnWord DplEnumFonts(PRNIO_SESSION* s, const PrnWord* a);
// Sub-code 162: the options page, and its end.
struct PRNIO_DRIVERPARAMS;
PrnWord DplParamsRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record);
void DplDropParamsPage(DplState& z);
