// The cab driver's session: the frame's words, then the driver's own state with the field
// table of the label being written. Each session owns its table, so sessions printing at
// once keep their labels apart.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "PrinterDrivers/drvcmdscript/CabModels.h"
#include "PrinterDrivers/drvcmdscript/CabSettings.h"
#include "PrinterDrivers/framework/DriverFrame.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/shared/DriverOutput.h"
#include "PrinterDrivers/shared/MonoBitmap.h"

inline constexpr int kCabWidthCode = 300, kCabHeightCode = 350, kCabGapCode = 400, kCabDirectSize = 0x4000;
inline constexpr std::size_t kCabMaxFields = 1500;
// Style bits of a text field: bold, italic and underline each with the style flag.
inline constexpr int kCabBoldBits = 0x1002, kCabItalicBits = 0x1004, kCabUnderlineBits = 0x1008;
// The readable line under a barcode.
inline constexpr int kCabReadableExtraDots = 18;

enum class CabKind { Text, Barcode, Graphic, Line, Box, Circle };

struct CabCounterNotice {
  PrnWord words[4] = {};
};

struct CabField {
  CabKind kind = CabKind::Text;
  int call = 0;  // the call number of its kind, from 1
  PrnRect rect{};  // dots
  bool secondSide = false;
  std::string name;
  bool counter = false, variable = false;
  CabCounterNotice notice;
  std::string pattern;  // sub-code 85
  // text and barcode
  std::string content;
  int flags = 0, style = 0, xCode = 0, yCode = 0, font = 0, rotation = 0, gapCode = kCabGapCode;
  int type = 0, ratioCode = 0, narrow = 0, height = 0;
  bool readable = false;
  // graphic: its rows for the upload, or its copy for the label image
  MonoBitmap picture;
  int download = 0;
  // line, box and circle
  int lineWidth = 0;
  bool filled = false;
};

struct CabState {
  PRNIO_SESSION* session = nullptr;
  DriverOutput out{};
  std::string pending;
  CabSettings settings;
  std::string parameterText, portName, driverName, documentName, jobName;
  bool nonDevicePort = false;
  // job
  int copies = 1, cutInterval = 0, codePage = 0, speed = 0, darkness = 0;
  int sensing = 0, gapDots = 0, mediaType = 0, printMode = 0, ribbon = 0;
  bool upsideDown = false;  // the "O R" switch
  int labelLength = 0, labelWidth = 0;  // dots, sub-code 29
  int xOffset = 0, yOffset = 0;         // dots, sub-code 173
  bool continuous = false;
  // a new session's printer holds no format of it yet: its first job defines one
  bool firstLabel = false, definition = true;
  bool secondSide = false, twoSidedLabel = false;
  PrnRect clip{};
  bool hasClip = false;
  bool metricPointer = false;   // sub-code 148
  bool cutAtStart = false;      // sub-code 224
  bool cutRequest = false, cutRequestPointer = false;  // sub-code 185
  PrnWord palette = 0;          // sub-code 116
  // notices for the next field
  bool nextCounter = false, nextVariable = false;
  CabCounterNotice counterNotice;
  std::string fieldName, variableName, pattern, addOn;
  int lastFont = 0;
  int barcodeRatioCode = 0;
  // the label's field table and counts
  std::vector<CabField> fields;
  int calls[6] = {};
  int graphics = 0;
  bool abort = false;

  void* paramsHolder = nullptr;  // the options page of sub-code 162

  const CabModelRow& Model() const { return settings.Model(); }
  int Factor() const { return Model().factor; }
  int Dots(int units) const;
  int Units(int dots) const;
  bool Failed() const { return OutputFailed(&out) || abort; }
  bool Raw(std::string_view bytes);
  bool Line(std::string_view text);  // a command line: the text, CR and a zero byte
  bool Flush();
};

struct CabSession {
  PRNIO_SESSION base;
  CabState* state;
};

inline CabState& State(PRNIO_SESSION* s) { return *reinterpret_cast<CabSession*>(s)->state; }

// Millimetres as the commands write them: "%d.%d" from dots, a minus before negative values.
std::string CabMillimetres(const CabState& z, int dots);
std::string CabMillimetres2(const CabState& z, int dots);  // "%d.%02d"

void CabApply(CabState& z, PRNIO_SESSION* s);
bool CabOpenPort(PRNIO_SESSION* s);
bool CabClosePort(PRNIO_SESSION* s);

PrnWord CabStartPrintLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord CabNextLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord CabEndPrintLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord CabText(PRNIO_SESSION* s, const PrnWord* a);
PrnWord CabBarcode(PRNIO_SESSION* s, const PrnWord* a);
PrnWord CabRectangle(PRNIO_SESSION* s, const PrnWord* a);
PrnWord CabLine(PRNIO_SESSION* s, const PrnWord* a);
PrnWord CabCircle(PRNIO_SESSION* s, const PrnWord* a);
PrnWord CabBitBlt(PRNIO_SESSION* s, const PrnWord* a);
PrnWord CabFieldFont(PRNIO_SESSION* s, const PrnWord* a);
PrnWord CabFieldCharStep(PRNIO_SESSION* s, const PrnWord* a);
PrnWord CabBarcodeWidth(PRNIO_SESSION* s, const PrnWord* a);
PrnWord CabBarcodeHeight(PRNIO_SESSION* s, const PrnWord* a);
PrnWord CabEnumFonts(PRNIO_SESSION* s, const PrnWord* a);
void UseCabPrinterFunction(DriverOps& ops);

// Sub-code 162 through the dialogs module, and the page dropped with the session.
struct PRNIO_DRIVERPARAMS;
PrnWord CabParamsRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record);
void CabDropParamsPage(CabState& z);

// The field table at job start and after each label: emptied, the pictures with it.
void CabEmptyTable(CabState& z);
// The notices of the next field taken: counter wins over variable. The entry of this call:
// appended and named in definition mode, else the one of the same kind and call number;
// null when it is only counted, or when the table is full.
CabField* CabTakeEntry(CabState& z, CabKind kind);

// The label with quantity q: the graphics, the header and the field commands, or the one
// label image, then the cut and amount lines.
void CabWriteLabel(CabState& z, int quantity);
void CabWriteHeader(CabState& z);
void CabWriteCutAndAmount(CabState& z, int quantity);
// The positions of a field as written: X and Y in dots after the two-sided rules.
void CabPosition(const CabState& z, const CabField& f, int* x, int* y);
// Pictures: the upload of a label's graphics (false when the port failed), and the label
// written as one image.
bool CabUploadGraphics(CabState& z);
void CabWriteSingleImage(CabState& z, int quantity);
// The label image of the single-image mode: every picture merged, black wins.
MonoBitmap CabMergeLabelImage(const CabState& z);
