// The SLCS driver's session: the frame's words, then the driver's own state with the field
// table of the label being recorded.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "PrinterDrivers/drvbixolon/BixModels.h"
#include "PrinterDrivers/drvbixolon/BixSettings.h"
#include "PrinterDrivers/framework/DriverFrame.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/shared/DriverOutput.h"

// Size codes of the driver interface.
inline constexpr int kBixWidthCode = 300, kBixHeightCode = 350, kBixSpacingCode = 400, kBixDirectSize = 0x4000;
inline constexpr int kBixMaxEntries = 800, kBixMaxCounters = 10, kBixMaxVariables = 99;

enum class BixKind { Text, Barcode, Graphic, Line, Box };

struct BixEntry {
  BixKind kind = BixKind::Text;
  int call = 0;  // the call number within the label, from 1
  PrnRect r{};   // dots
  int rotation = 0;
  bool counter = false, variable = false;
  // a counter or variable beyond the printer's limits: written as data, refreshed every label
  bool beyondLimits = false;
  int counterStep = 0;
  int counterNumber = 0;  // from 1
  std::string fieldName, variableName, pattern, data;
  std::string templateData;  // the data when the stored template was written
  // text
  bool reverse = false, bold = false;
  int hMag = 1, vMag = 1, font = 100, spacing = 0;
  // barcode
  int barType = 0, ratio = 0, narrow = 1, height = 0;
  bool readable = false;
  unsigned params2d = 0;
  // graphic
  std::string graphicName;
  // line and box
  int lineWidth = 1;
};

struct BixState {
  PRNIO_SESSION* session = nullptr;
  BixSettings settings;
  std::string parameterText;  // sub-code 30
  std::string portName;       // sub-code 31, upper-cased at the job start
  bool nonDevicePort = false;
  bool usb = false;  // the job's port is a USB printer
  // job
  int codePage = 0, copies = 1, cutInterval = 0, speed = 0, darkness = 0;
  int sensing = 0;       // sub-code 60: 1 gap, 2 black mark, other continuous
  int gapDots = 0;       // sub-code 137
  int mediaType = 0;     // sub-code 96: 1 thermal transfer
  int labelLength = 0, labelWidth = 0;  // dots, sub-code 29
  bool continuous = false;
  int marginX = 0, marginY = 0;  // of the record of 36
  bool firstLabel = true, recording = true;
  int languageType = 0;   // of the dialogs, BixLanguage.h
  PrnWord rfidOwner = 0;  // the window of the engine's RFID page (198)
  PrnWord palette = 0;  // 116
  void* paramsHolder = nullptr;  // the DRIVERPARAMS page of sub-code 162
  // notices for the next field
  bool nextCounter = false, nextVariable = false;
  int nextCounterStep = 0;
  std::string nextVariableName, nextFieldName, nextPattern, nextText;
  int barcodeType = 0;  // of the engine's record (33)
  // the label
  std::vector<BixEntry> entries;
  int calls = 0, counters = 0, variables = 0, graphicsSent = 0;
  bool aborted = false;

  DriverOutput out{};
  std::string pending;
  bool Failed() const { return OutputFailed(&out) || aborted; }
  bool Raw(std::string_view bytes);
  bool Line(std::string_view command);  // the command and CR LF
  bool Flush();
  int Dots(int units) const;
  int Units(int dots) const;
};

struct BixSession {
  PRNIO_SESSION base;
  BixState* state;
};

inline BixState& State(PRNIO_SESSION* s) { return *reinterpret_cast<BixSession*>(s)->state; }

void BixApply(BixState& z, PRNIO_SESSION* s);
bool BixClosePort(PRNIO_SESSION* s);

PrnWord BixStartPrintLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord BixNextLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord BixEndPrintLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord BixText(PRNIO_SESSION* s, const PrnWord* a);
PrnWord BixBarcode(PRNIO_SESSION* s, const PrnWord* a);
PrnWord BixRectangle(PRNIO_SESSION* s, const PrnWord* a);
PrnWord BixLine(PRNIO_SESSION* s, const PrnWord* a);
PrnWord BixBitBlt(PRNIO_SESSION* s, const PrnWord* a);
PrnWord BixFieldFont(PRNIO_SESSION* s, const PrnWord* a);
PrnWord BixFieldCharStep(PRNIO_SESSION* s, const PrnWord* a);
PrnWord BixBarcodeHeight(PRNIO_SESSION* s, const PrnWord* a);
PrnWord BixEnumFonts(PRNIO_SESSION* s, const PrnWord* a);
void UseBixPrinterFunction(DriverOps& ops);

// The field table: the entry a field call fills (a new one while recording, the recorded
// one of the same kind and call number after), or null when the call is skipped.
BixEntry* BixTakeEntry(BixState& z, BixKind kind, bool refreshed);
void BixDropEntry(BixState& z, const BixEntry* e);
void BixClearNotices(BixState& z);
// Sub-code 162 through the dialogs module, and the page dropped with the session.
struct PRNIO_DRIVERPARAMS;
PrnWord BixParamsRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record);
void BixDropParamsPage(BixState& z);
// Sub-code 41 and the export fnDriverInfo: the driver information dialog, modal; 0 without
// a screen.
PrnWord BixInfoRequest(BixState& z, PrnWord owner);
// Sub-code 198: hides the host's window and enables the window it sits in; that window, or 0.
PrnWord BixHideHostWindow(PrnWord window);
// Sub-code 214, sub-function 7: the RFID service panel, modal; 0 without a screen.
PrnWord BixRfidPanelRequest(PRNIO_SESSION* s, PRNIO_RFIDENCODE* record, PrnWord owner);
// Writes the recorded label with the quantity q (none for 0 or after an abort).
void BixWriteLabel(BixState& z, int q);
// The RFID tag commands of sub-code 194; false when the record is refused or a line is not taken.
bool BixWriteRfid(BixState& z, const struct BixRfidRecord& record);
