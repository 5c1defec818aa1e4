// The coder driver's session: the frame's words, then the driver's own state: the settings
// the parameter text gives, the job, the values the engine hands per field, and the port
// under the transport (the driver's own serial link for a COM port, else the frame's port).
#pragma once
#include <string>
#include <vector>

#include "PrinterDrivers/drvcoder/CoderLink.h"
#include "PrinterDrivers/drvcoder/CoderEscapes.h"
#include "PrinterDrivers/drvcoder/CoderReplies.h"
#include "PrinterDrivers/drvcoder/CoderVariables.h"
#include "PrinterDrivers/drvcoder/CoderSettings.h"
#include "PrinterDrivers/framework/DriverFrame.h"
#include "PrinterDrivers/framework/util/DriverTexts.h"

struct ComPort;
struct CoderState;

// The port of the job the transport writes to and reads from.
class CoderPort : public CoderLine {
 public:
  explicit CoderPort(CoderState& z) : z_(z) {}
  std::size_t Write(const char* bytes, std::size_t count) override;
  int ReadByte(int timeoutMs) override;
  bool Bidirectional() const override { return bidirectional; }
  bool Open(const std::string& port, const std::string& document) override;
  void Close() override;

  bool bidirectional = false;
  bool framedQueries = false;  // a service exchange's queries carry a message header
  ComPort* serial = nullptr;  // the serial link of a COM port
  bool open = false;

 private:
  CoderState& z_;
};

struct CoderState {
  PRNIO_SESSION* session = nullptr;
  CoderSettings settings;
  bool settingsRead = false;  // a session answers as the default model until then
  std::string parameterText;  // sub-code 30
  drvutil::DriverTexts texts;
  CoderPort port{*this};
  CoderLink link;
  // job
  int quantity = 1, speed = 0, density = 0;
  std::string portName, labelName;
  bool replaceOutputFile = false;
  int pressure = 0;  // sub-code 84
  // per field, from the dispatcher
  bool counterGiven = false;
  int counterRepeat = 0, counterStep = 0;
  std::string addOnText, variableMask, fieldDataName;
  std::string fieldVariableName;  // sub-code 76
  bool noVariableData = false;    // sub-code 188, for the next field
  // the format's declared variables and the running numbers of automatic names
  std::vector<CoderVariable> variables;
  int countNameSeq = 0, dateNameSeq = 0;
  CoderDateText date;       // the escape items of the current text field
  bool dateOrderSent = false;  // "ZC" goes before the job's first older date field
  std::string headerFile;  // sub-code 37
  PrnWord printerConfig = 0, hostDc = 0;
  bool colourBitmaps = false;
  int orientation = 0;
  bool serviceSession = false;
  bool longConfigReply = false;
  bool serviceMode = false;  // a status or service exchange is running
  bool lineBusy = false;     // a query exchange holds the line
  bool replyOk = true;       // cleared by a reply that failed
  CoderReplyValues replies;
  bool sendingBitmap = false;  // the serial link writes a picture's rows byte by byte
  int fontEnumeration = 0;
  void* paramsHolder = nullptr;  // the options page of sub-code 162
  std::string servicePort;       // the port chosen last for the service

  CoderState();
  CoderState(const CoderState&) = delete;
  CoderState& operator=(const CoderState&) = delete;
};

struct CoderSession {
  PRNIO_SESSION base;
  CoderState* state;
};

inline CoderState& State(PRNIO_SESSION* s) { return *reinterpret_cast<CoderSession*>(s)->state; }
// An 8-bit text word of the engine; empty for none.
inline const char* CoderWordText(PrnWord word) { return word ? FromPrnWord<const char>(word) : ""; }
// The barcode record the engine handed with sub-code 33; null for none.
struct tagOLD_LABEL_BARCODE;
inline const tagOLD_LABEL_BARCODE* CoderBarcodeConfig(const CoderState& z) {
  return FromPrnWord<const tagOLD_LABEL_BARCODE>(z.printerConfig);
}

// The parameter text read, told to the user when its words conflict.
void CoderApplyParams(CoderState& z);
// The job's port: opened (or, in a batch, only noted), and closed.
bool CoderOpenJobPort(CoderState& z, const std::string& name, const std::string& document);
void CoderCloseJobPort(CoderState& z);
int CoderToDots(const CoderState& z, int units);
// The language file's text; empty without one.
std::string CoderText(const CoderState& z, int number);
void CoderLoadTexts(CoderState& z);
// The text of a coder error code (0 to 18), or of an unknown one.
std::string CoderErrorText(const CoderState& z, int code);
// What the engine tells about dates, through the session's server entry.
CoderDateHost CoderDateHostOf(CoderState& z);

// Operations by function code.
PrnWord CoderStartPrintLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord CoderNextLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord CoderEndPrintLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord CoderTextField(PRNIO_SESSION* s, const PrnWord* a);
PrnWord CoderBarcodeField(PRNIO_SESSION* s, const PrnWord* a);
PrnWord CoderRectangleField(PRNIO_SESSION* s, const PrnWord* a);
PrnWord CoderLineField(PRNIO_SESSION* s, const PrnWord* a);
PrnWord CoderBitmapField(PRNIO_SESSION* s, const PrnWord* a);
PrnWord CoderPrintOrigin(PRNIO_SESSION* s, const PrnWord* a);
PrnWord CoderBarcodeWidth(PRNIO_SESSION* s, const PrnWord* a);
PrnWord CoderBarcodeHeight(PRNIO_SESSION* s, const PrnWord* a);
PrnWord CoderFieldCharStep(PRNIO_SESSION* s, const PrnWord* a);
PrnWord CoderFieldFont(PRNIO_SESSION* s, const PrnWord* a);
PrnWord CoderEnumFonts(PRNIO_SESSION* s, const PrnWord* a);
void UseCoderPrinterFunction(DriverOps& ops);
// The status read for the engine: 1 read; else 0 and *result -1 (no port), -2 (no answer
// to the start) or -3 (a port name status reads cannot use, or no status).
int CoderReadStatus(CoderState& z, const char* port, int* result);
// The same with the configuration query (the limits and the ribbon length).
int CoderReadConfig(CoderState& z, const char* port, int* result);
// The print count of the status reply on the job's port; 1 read.
int CoderReadPrintCount(CoderState& z, int* value);
// The ribbon length set back to its full length; 1 when the port opened.
int CoderResetRibbonLength(CoderState& z, const char* port);
// The line for one query exchange: waits while another holds it, up to 5 s.
bool CoderAcquireLine(CoderState& z);
void CoderReleaseLine(CoderState& z);
// ESC and the query (in a frame when queries are framed), after the waiting input.
bool CoderSendQuery(CoderState& z, std::string_view text);
// The start-up exchange: the configuration and the printer's type.
bool CoderStartPrinterSession(CoderState& z, int mode);
// One query and its reply, the line held around them.
bool CoderQueryReply(CoderState& z, std::string_view query, int type);
// The ports configured for the coder drivers, through the engine (1 when all are one port).
int CoderCountConfiguredPorts(CoderState& z, const std::vector<std::string>& drivers,
                              std::vector<std::string>* ports = nullptr);
// Sub-code 161: the service sheet over `owner`; 1 when it was reached, 0 when the port
// choice was cancelled or there is no screen.
PrnWord CoderServiceEntry(PRNIO_SESSION* s, PrnWord owner);
// Sub-code 162's options page, made by the dialogs module, and dropping it.
struct PRNIO_DRIVERPARAMS;
PrnWord CoderParamsRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record);
void CoderDropParamsPage(CoderState& z);
// Sub-codes 150 to 152 on the host's page (the dialogs module takes the value as a number).
enum class CoderPageChange : int { GreyOut = 0, Enable = 1, Hide = 2 };
void CoderPageControls(PrnWord page, CoderPageChange change);
// The driver's folder file beside the module ("CoderSvc.ini", "label.ini").
std::filesystem::path CoderFolderFile(const char* name);
