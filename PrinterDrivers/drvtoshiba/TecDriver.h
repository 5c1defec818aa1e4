// The TEC driver's session: the frame's words, then the driver's own state.
#pragma once
#include <string>
#include <string_view>

#include "PrinterDrivers/drvtoshiba/TecModels.h"
#include "PrinterDrivers/drvtoshiba/TecSettings.h"
#include "PrinterDrivers/framework/DriverFrame.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/shared/DriverOutput.h"

// Size codes of the driver interface, and the fonts with their own handling.
inline constexpr int kTecWidthCode = 300, kTecHeightCode = 350, kTecGapCode = 400, kTecDirectSize = 0x4000;
inline constexpr int kTecFixedOutline = 108, kTecProportionalOutline = 109;
inline constexpr char kTecClearByte = 16;

struct TecGraphicPlace {
  int number = 0, left = 0, top = 0, right = 0, bottom = 0;
};

struct TecState {
  PRNIO_SESSION* session = nullptr;
  TecSettings settings;
  std::string parameterText;
  // job
  int copies = 1, cutInterval = 0, codePage = 0, speed = 0, darkness = 0;
  int labelLength = 0, labelWidth = 0;   // label units, sub-code 29
  int feedAdjust = 0, widthAdjust = 0;   // sub-code 70
  int sensor = 0, printMethod = 0, printMode = 0, uOption = 0;
  bool continuous = false;
  bool extraWithoutCut = false;  // the job's extra labels are not cut (sub-code 36's job value)
  std::string headerFile, addOn, portName, labelName, mergeName;
  int mergeRequest = 0;  // the mode byte of sub-code 108, for the next graphic
  bool localPort = false;
  bool checkDigit = false;
  int barcodeType = 0;  // of the engine's record (33)
  int lastFont = 0;     // sub-code 10
  // label
  int pass = 0;
  bool format = false, printed = false;
  int textNumber = 0, barcodeNumber = 0, graphicNumber = 0;
  bool nextVariable = false, nextCounter = false;
  int counterStep = 0, counterIncrement = 0;
  TecGraphicPlace places[100];
  int placeCount = 0;

  void* paramsHolder = nullptr;  // the options page of sub-code 162

  DriverOutput out{};
  std::string pending;
  bool Failed() const { return OutputFailed(&out); }
  const TecModelRow& Model() const { return TecModel(settings.model); }
  int Family() const { return Model().family; }
  int Type() const { return Model().type; }
  bool Raw(std::string_view bytes);
  // One framed command: the start, the text, the end, CR LF.
  bool Command(std::string_view text);
  std::string Start() const;
  std::string End() const;
  bool Flush();
  int Dots(int units) const;
};

struct TecSession {
  PRNIO_SESSION base;
  TecState* state;
};

inline TecState& State(PRNIO_SESSION* s) { return *reinterpret_cast<TecSession*>(s)->state; }

void TecApply(TecState& z, PRNIO_SESSION* s);
bool TecOpenPort(PRNIO_SESSION* s, const char* name, const char* job);
bool TecClosePort(PRNIO_SESSION* s);
void TecWait(TecState& z, unsigned ms);

PrnWord TecStartPrintLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord TecNextLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord TecEndPrintLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord TecPass(TecState& z);
PrnWord TecText(PRNIO_SESSION* s, const PrnWord* a);
PrnWord TecBarcode(PRNIO_SESSION* s, const PrnWord* a);
PrnWord TecRectangle(PRNIO_SESSION* s, const PrnWord* a);
PrnWord TecLine(PRNIO_SESSION* s, const PrnWord* a);
PrnWord TecBitBlt(PRNIO_SESSION* s, const PrnWord* a);
// A black picture over the area (label units), as model type 2 draws lines and boxes.
PrnWord TecBlackArea(TecState& z, int left, int top, int right, int bottom);
PrnWord TecFieldFont(PRNIO_SESSION* s, const PrnWord* a);
PrnWord TecFieldCharStep(PRNIO_SESSION* s, const PrnWord* a);
PrnWord TecBarcodeWidth(PRNIO_SESSION* s, const PrnWord* a);
PrnWord TecBarcodeHeight(PRNIO_SESSION* s, const PrnWord* a);
PrnWord TecPrintOrigin(PRNIO_SESSION* s, const PrnWord* a);
PrnWord TecEnumFonts(PRNIO_SESSION* s, const PrnWord* a);
void UseTecPrinterFunction(DriverOps& ops);

// Sub-code 162 through the dialogs module, and the page dropped with the session.
struct PRNIO_DRIVERPARAMS;
PrnWord TecParamsRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record);
void TecDropParamsPage(TecState& z);

// A text field as the text operation writes it, also for the readable line of Code 128.
bool TecWriteText(PRNIO_SESSION* s, PrnRect box, std::string text, int flags, int xCode, int yCode, int font,
                  int rotation, int gapCode);
// The resident font and size codes of Code 128's readable line for a narrow bar in dots.
void TecReadableFont(const TecState& z, int narrow, int* font, int* xCode, int* yCode);
// The field's framing would break: LF, NUL or the brace end in its data.
bool TecFramingSafe(const TecState& z, std::string_view data);
