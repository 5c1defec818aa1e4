// The EZPL driver's session: the frame's words, then the driver's own state.
#pragma once
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "PrinterDrivers/drvezpl/EzplForm.h"
#include "PrinterDrivers/drvezpl/EzplSettings.h"
#include "PrinterDrivers/framework/DriverFrame.h"
#include "PrinterDrivers/shared/DriverOutput.h"

inline constexpr int kEzplWidthCode = 300, kEzplHeightCode = 350, kEzplGapCode = 400, kEzplDirectSize = 0x4000;
inline constexpr int kEzplMostItems = 800;
inline constexpr int kEzplLowestDarkness = 1, kEzplHighestDarkness = 20;

// One command's text.
template <class... Values>
std::string EzplFmt(const char* format, Values... values) {
  char line[256];
  std::snprintf(line, sizeof line, format, values...);
  return line;
}
// A size code: a direct size (the bit 0x4000, `direct` gives its value) or a magnification
// above its base; 0 counts as 1.
inline int EzplMagnification(int code, int base, bool direct = false) {
  const int m = (code & kEzplDirectSize) ? (direct ? code & (kEzplDirectSize - 1) : 1) : code - base;
  return std::max(m, 1);
}

enum class EzplItemKind { Text, Barcode, Graphic, Line, Box };

struct EzplItem {
  EzplItemKind kind = EzplItemKind::Text;
  int number = 0;  // the call number of its kind in the label
  PrnRect rect{};  // dots
  int rotation = 0;
  // text and barcode
  std::string text;
  int font = 0, xCode = 0, yCode = 0, gapCode = 0;
  int barType = 0, ratio = 0, narrow = 0, height = 0;  // height in label units
  bool readable = false;
  std::string addOn;
  EzplFieldMarks marks;
  // graphic
  std::string graphicName;
  int border = 0;
};

// What the engine said for the next field (cleared after each field).
struct EzplPendingField {
  bool counter = false, variable = false;
  int step = 0;
  std::string variableText, addOn, mask, name;
};

struct EzplState {
  PRNIO_SESSION* session = nullptr;
  EzplSettings settings;
  std::string parameterText;  // sub-code 30
  bool parametersGiven = false;
  // job
  int quantity = 1, cutCount = 0, codePage = 0, speed = 0, darkness = 0;
  int labelLength = 0, labelWidth = 0;  // dots, sub-code 29
  int gap = 0;                          // dots, sub-code 137
  int pageLength = 0;                   // dots, of the record of 36
  int sensor = 0, media = 0, printMode = 0, barcodeFlags = 0;
  PrnWord palette = 0;
  bool formatChanged = false;  // sub-code 133
  std::string formatFile;      // sub-code 37
  std::string formName, portName, labelName;
  bool otherPort = false;
  bool aborted = false;
  EzplForm form;
  EzplPendingField pending;
  std::vector<EzplItem> items;
  int textCalls = 0, barcodeCalls = 0, graphicCalls = 0, lineCalls = 0, boxCalls = 0;
  int graphicCounter = 0;
  bool itemsOverflowed = false;  // a field did not fit: the job fails
  void* paramsHolder = nullptr;  // the options page of sub-code 162

  DriverOutput out{};
  std::string bytes;  // what waits for the port
  bool Failed() const { return OutputFailed(&out) || aborted || itemsOverflowed; }
  bool Raw(std::string_view data);
  bool Line(std::string_view command);  // the command and CR LF
  bool Flush();
  int Dots(int units) const;
  int Units(int dots) const;
};

struct EzplSession {
  PRNIO_SESSION base;
  EzplState* state;
};

inline EzplState& State(PRNIO_SESSION* s) { return *reinterpret_cast<EzplSession*>(s)->state; }

void EzplApply(EzplState& z, PRNIO_SESSION* s);
bool EzplClosePort(PRNIO_SESSION* s);

PrnWord EzplStartPrintLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord EzplNextLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord EzplEndPrintLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord EzplText(PRNIO_SESSION* s, const PrnWord* a);
PrnWord EzplBarcode(PRNIO_SESSION* s, const PrnWord* a);
PrnWord EzplLine(PRNIO_SESSION* s, const PrnWord* a);
PrnWord EzplRectangle(PRNIO_SESSION* s, const PrnWord* a);
PrnWord EzplBitBlt(PRNIO_SESSION* s, const PrnWord* a);
PrnWord EzplFieldFont(PRNIO_SESSION* s, const PrnWord* a);
PrnWord EzplFieldCharStep(PRNIO_SESSION* s, const PrnWord* a);
PrnWord EzplBarcodeWidth(PRNIO_SESSION* s, const PrnWord* a);
PrnWord EzplBarcodeHeight(PRNIO_SESSION* s, const PrnWord* a);
PrnWord EzplEnumFonts(PRNIO_SESSION* s, const PrnWord* a);
void UseEzplPrinterFunction(DriverOps& ops);

// Sub-code 162 through the dialogs module, and the page dropped with the session.
struct PRNIO_DRIVERPARAMS;
PrnWord EzplParamsRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record);
void EzplDropParamsPage(EzplState& z);
// Adds the field's item, or with the format stored updates the marked item of its kind and
// number; false when the label has no room left (the job then fails).
bool EzplKeepItem(EzplState& z, EzplItem item);
// The field commands of the items, with the prepared data of the marked ones.
std::vector<std::string> EzplFieldCommands(PRNIO_SESSION* s, const std::vector<EzplPreparedField>& prepared);
// Field data that the line framing would break: CR, LF or NUL.
bool EzplLineSafe(std::string_view data);
