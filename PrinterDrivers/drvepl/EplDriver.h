// The EPL driver's session: the frame's words, then the driver's own state.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "PrinterDrivers/drvepl/EplForms.h"
#include "PrinterDrivers/drvepl/EplNames.h"
#include "PrinterDrivers/drvepl/EplSettings.h"
#include "PrinterDrivers/framework/DriverFrame.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/shared/DriverOutput.h"

struct EplState {
  PRNIO_SESSION* session = nullptr;
  EplSettings settings;
  std::string parameterText;  // sub-code 30
  // job (the start of the job)
  int copies = 1, cutInterval = 0, codePage = 0, speed = 0, darkness = 0;
  std::string labelName, portName;
  bool localPort = false;
  // media (sub-codes)
  int labelLength = 0;  // dots, sub-code 29
  int leftOffset = 0;   // dots, sub-code 173
  int gap = 0, feedOffset = 0;  // label units, 137 and 138
  int sensor = 0;               // 60: 1 black mark
  int printMethod = 0, printMode = 0;  // 96, 97
  int rSwitch = 0;                     // 66
  bool continuous = false;             // of the record of 36
  int direction = 0;                   // 121
  PrnWord palette = 0;                 // 116
  // label
  int pass = 0;
  bool wholeFormat = false, headerSent = false, formatHeaderSent = false, formRecalled = false;
  bool printed = false;  // a field operation ran since the start
  bool aborted = false;
  int graphicCounter = 0;
  bool checkDigit = false;  // 42
  int barcodeType = 0;      // of the engine's record (33)
  int rotation = 0;         // 50
  std::string addOn;        // 82
  std::string nextName;     // 128
  std::string extraFile;    // 37
  std::string servicePort;  // 161
  int fontEnumeration = 0;  // the last font PRNIO_PrinterEnumFonts named
  int printPosition = 0;    // tenths of a millimetre, of the service dialog
  void* paramsHolder = nullptr;  // the options page of sub-code 162
  EplNameTable names;
  EplForms forms;

  // Writing: the bytes of a label wait and go to the port at its end; after a short write or
  // an abort nothing more goes out in the job.
  DriverOutput out{};
  std::string pending;
  bool Failed() const { return OutputFailed(&out) || aborted; }
  bool Raw(std::string_view bytes);
  bool Line(std::string_view command);  // the command and CR LF
  bool Flush();
  bool StoredFormat() const { return settings.storedFormat; }
  // the format (set-up, header, fields) goes out in this label
  bool FormatThisLabel() const { return wholeFormat || forms.Resending(); }
  bool FormatSent() const { return pass == 2 && FormatThisLabel(); }
};

struct EplSession {
  PRNIO_SESSION base;
  EplState* state;
};

inline EplState& State(PRNIO_SESSION* s) { return *reinterpret_cast<EplSession*>(s)->state; }

void EplApply(EplState& z, PRNIO_SESSION* s);
bool EplOpenPort(PRNIO_SESSION* s, const char* name, const char* job);
bool EplClosePort(PRNIO_SESSION* s);
int EplToDotsX(const EplState& z, int units);
int EplToDotsY(const EplState& z, int units);

// Operations by function code.
PrnWord EplStartPrintLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord EplNextLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord EplEndPrintLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord EplPass(EplState& z);
PrnWord EplText(PRNIO_SESSION* s, const PrnWord* a);
PrnWord EplBarcode(PRNIO_SESSION* s, const PrnWord* a);
PrnWord EplRectangle(PRNIO_SESSION* s, const PrnWord* a);
PrnWord EplLine(PRNIO_SESSION* s, const PrnWord* a);
PrnWord EplBitBlt(PRNIO_SESSION* s, const PrnWord* a);
PrnWord EplFieldFont(PRNIO_SESSION* s, const PrnWord* a);
PrnWord EplFieldCharStep(PRNIO_SESSION* s, const PrnWord* a);
PrnWord EplBarcodeWidth(PRNIO_SESSION* s, const PrnWord* a);
PrnWord EplBarcodeHeight(PRNIO_SESSION* s, const PrnWord* a);
PrnWord EplEnumFonts(PRNIO_SESSION* s, const PrnWord* a);
void UseEplPrinterFunction(DriverOps& ops);

// The text command (also the blank text of a label without fields).
bool EplWriteText(PRNIO_SESSION* s, PrnRect box, std::string text, int attributes, int xCode, int yCode, int font,
                  int rotation);
// Sub-codes 162 and 161 through the dialogs module, and the page dropped with the session.
struct PRNIO_DRIVERPARAMS;
PrnWord EplParamsRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record);
void EplDropParamsPage(EplState& z);
PrnWord EplServiceRequest(PRNIO_SESSION* s, PrnWord owner);
// The variable graphics of the label, written before the print command.
void EplSendGraphics(EplState& z);
