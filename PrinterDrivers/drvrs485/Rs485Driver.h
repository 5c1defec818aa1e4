// The labeller driver's session: the frame's words, then the driver's own state.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "PrinterDrivers/drvrs485/Rs485ItemTable.h"
#include "PrinterDrivers/drvrs485/Rs485Languages.h"
#include "PrinterDrivers/drvrs485/Rs485Line.h"
#include "PrinterDrivers/drvrs485/Rs485Markers.h"
#include "PrinterDrivers/drvrs485/Rs485Models.h"
#include "PrinterDrivers/drvrs485/Rs485Settings.h"
#include "PrinterDrivers/drvrs485/Rs485TrueType.h"
#include "PrinterDrivers/drvrs485/porttable/OpenPortTable.h"
#include "PrinterDrivers/framework/DriverFrame.h"
#include "platform/gdi/GdiTypes.h"

struct ComPort;
struct PORT_RECORD;

// One side's port: the print path's, or the one a holder opened through PortOpen.
struct Rs485Link {
  std::string name;     // as opened (upper case on the print side)
  int value = 0;        // line settings word
  bool twoWay = false;  // the port can answer
  bool directCom = false;
  int comIndex = 0;
  int comFlow = 0;  // 1 XON/XOFF, 2 hardware
  ComPort* com = nullptr;
  PORT_RECORD* port = nullptr;
  PORT_RECORD* attached = nullptr;
  bool registered = false;
};

inline constexpr int kReadAheadBytes = 50;
inline constexpr const char* kRs485DialogsModule = "Rs485Dialogs.so";

struct Rs485State {
  PRNIO_SESSION* session = nullptr;
  std::string settingsLine;
  Rs485Settings settings;
  Rs485Geometry geometry;
  char configuredModel = 0, connectedModel = 0, detectedModel = 0;
  std::string lastSettingsLine, lastPortName;
  bool lastOpenFailed = false;

  // the job
  std::string portName;  // sub-code 31 or the job's, upper case
  bool noPauses = false;
  bool jobActive = false, printerReady = false, checkModel = false;
  bool sendFormat = true, formatPending = false;
  rs485::HandshakeState handshake;
  volatile int abortFlag = 0;
  int copies = 1, repeatCount = 0, charTable = 0;
  int labelHeight = 0, labelHeightHigh = 0;  // sub-code 29, 0.1 mm
  int xOffset = 0, yOffset = 0;              // dots
  bool noTrailingRepeat = false;

  // what the engine says of the next field (sub-codes 13, 76, 85, 128, 201), and the
  // counters defined in the label being written
  bool counterField = false, varField = false;
  int counterArg = 0, counterStep = 0, counterParam3 = 0, counterParam4 = 0;
  std::string varText, fieldMask, fieldVarName, extraText82, extraText189, jobInfoText;
  bool dateFieldPending = false;
  int dateFieldValue1 = 0, dateFieldValue2 = 0;
  std::vector<std::string> counterDefs;  // each from the character after its number
  std::string ttFontName;                // sub-code 108, with the byte and style word after it
  int ttFontByte = 0, ttFontStyle = 0;
  PrnWord ttFontFound = 0;
  Rs485Language language;        // the dialogs' and lists' words
  void* paramsHolder = nullptr;  // the DRIVERPARAMS page, made by the dialogs module
  int currentBarcode = 0, barcodeExtra = 0, menuState120 = 0, trueTypeCharset = 0;
  bool fieldMark = false;
  bool varGroupStart = false, varGroupActive = false;
  int varGroupValue = 0;
  // an RFID request of sub-code 194, sent when the label ends
  bool rfidPending = false;
  Rs485RfidRequest rfidRequest;

  // the ports
  Rs485Link print, util;
  bool utilMode = false;
  unsigned char readAhead[kReadAheadBytes] = {};
  int readAheadCount = 0;
  // the notices to the holder's window (PortOpen), heard in the dialogs module
  void* noticeListener = nullptr;
  PrnWord noticeOwner = 0;
  std::string noticeName;

  // the service commands (sub-code 185): the port they use and whether it stays open,
  // and the print port's name kept while one runs
  std::string servicePortName, savedPortName;
  bool servicePortOpen = false;
  // the panel's service buttons, answered by the driver for the dialogs module; showPanel
  // hides the panel while the labeller is reset
  int (*panelButton)(Rs485State& z, int id, const std::function<void(bool shown)>& showPanel) = nullptr;

  // the TrueType files here (read at the first need) and the fonts of each labeller port
  std::shared_ptr<FontFileList> fontFiles;
  Rs485PrinterFonts printerFonts;
  bool fontOpenFailed = false;  // a labeller's list is not asked again after its port failed to open
  bool fontsChanged = false;    // a font was stored or deleted since the labeller's list was last asked
  const Rs485FontOps* fontOps = nullptr;  // for the TTFONTS dialog
  // The ports whose labeller took a font file's header and not all of its bytes: it takes
  // whatever comes next as the file's rest, until it is switched off and on.
  std::set<std::string> fontRestAwaited;

  Rs485Link& Side() { return utilMode ? util : print; }

  // "Optimize Variable Data": the label's fields as items, and what the current label met
  Rs485ItemTable items;
  int fieldIndex = 0, varFieldCount = 0, bitmapCount = 0;
  bool itemsFull = false;        // a field found no room: the job fails
  bool formatEveryLabel = false;  // more variable fields than letters: no format kept
  int replayLetter = -1;          // the variable letter of the field written again
  // The job's further values (sub-codes 36, 38, 50, 66, 68, 116), kept for the engine; the
  // file sent raw at the job's end (37); the job information of "JI" (170, 171).
  int labelRows = 0, labelColumns = 0, labelPitch = 0, labelContinuous = 0, labelAdjust = 0;
  int value38Low = 0, value38High = 0;
  PrnWord ttMeasure = 0, ribbonSwitch = 0, ribbonZones = 0, paletteValue = 0;
  std::string sendFileName;
  bool jobInfoStartPending = false, jobInfoStarted = false;
};

struct Rs485Session {
  PRNIO_SESSION base;
  Rs485State* state;
};

inline Rs485State& State(PRNIO_SESSION* s) { return *reinterpret_cast<Rs485Session*>(s)->state; }

// The settings line read into the session, the model chosen and the geometry set.
void Rs485ApplySettings(Rs485State& z, bool forService = false);
// Which kind of port a text names, into the link.
void Rs485ClassifyPort(Rs485State& z, Rs485Link& link, const std::string& text);

// The port layer. Open: 1 opened and registered; 0 failed; -1 busy.
int Rs485OpenPort(Rs485State& z, const rs485::PortHolder& owner, unsigned timeoutMs);
int Rs485ClosePort(Rs485State& z);
bool Rs485PortRegistered(Rs485State& z);
// All bytes to the current side's port; drains the input of a two-way link first.
bool Rs485SendBlock(Rs485State& z, std::string_view bytes);
bool Rs485WriteRaw(Rs485State& z, std::string_view bytes);
int Rs485ReadBytes(Rs485State& z, char* buffer, int size);
// The line protocol over the current side.
rs485::LineLink Rs485LineOf(Rs485State& z);

// The print path.
PrnWord Rs485StartPrintLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord Rs485NextLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord Rs485EndPrintLabel(PRNIO_SESSION* s, const PrnWord* a);
bool Rs485WaitReady(Rs485State& z, rs485::HandshakeMode mode, bool quiet);
// The field commands (Rs485Fields.cpp): text and barcode fields as records on the line,
// and what a label's end sends of them.
PrnWord Rs485TextField(PRNIO_SESSION* s, const PrnWord* a);
PrnWord Rs485BarcodeField(PRNIO_SESSION* s, const PrnWord* a);
bool Rs485LabelEnd(Rs485State& z);
// The resident fonts listed and measured (Rs485Metrics.cpp).
PrnWord Rs485EnumFonts(PRNIO_SESSION* s, const PrnWord* a);
PrnWord Rs485FieldCharStep(PRNIO_SESSION* s, const PrnWord* a);
// A resident font's character in 0.1 mm; a number the labeller lacks counts as the scalable font.
void Rs485PrinterFontSize(Rs485State& z, int font, int width, int height, int* outWidth, int* outHeight);
// A text's size in the proportional font 106 (Rs485PropSize.cpp).
PrnWord Rs485PropFieldSize(PRNIO_SESSION* s, const PrnWord* a);
void Rs485LabelBegins(Rs485State& z);
// The labeller on the session's print port waits for the rest of a font file; marked when
// a download stops inside a file, forgotten when the user says it was switched off and on.
bool Rs485AwaitsFontRest(Rs485State& z);
void Rs485MarkFontRest(Rs485State& z);
void Rs485ForgetFontRest(Rs485State& z);
// A TrueType face the labeller holds (its font list comes with the font download).
bool Rs485FindPrinterFont(Rs485State& z);
// The same from a list read before, asking no labeller (a job holds the line); none when no
// list of the port is kept.
std::optional<bool> Rs485KnownPrinterFont(Rs485State& z);
// A text's size in the TrueType face of sub-code 108 (Rs485TrueTypeSize.cpp), the face as
// the size codes, sub-code 50's rotation and sub-code 253's character set make it, and a
// spacing code in dots (none below the code's base).
PrnWord Rs485TrueTypeFieldSize(PRNIO_SESSION* s, const PrnWord* a);
LOGFONTW Rs485TrueTypeLogFont(const Rs485State& z, int widthCode, int heightCode);
int Rs485TrueTypeSpacingDots(const Rs485State& z, int spacingCode);
// A font 0 text goes in the TrueType face when the labeller has one of that name.
inline bool Rs485TrueTypeText(const Rs485State& z, int font) {
  return font == 0 && z.settings.trueTypeFonts && !z.ttFontName.empty();
}
// What the TTFONTS dialog asks of the driver (Rs485TrueTypeFonts.cpp).
const Rs485FontOps* Rs485FontOperations();
// The DRIVERPARAMS page through the dialogs module, and the page dropped with the session.
struct PRNIO_DRIVERPARAMS;
PrnWord Rs485ParamsRequest(Rs485State& z, const PRNIO_DRIVERPARAMS* record);
void Rs485DropParamsPage(Rs485State& z);
// MODELINFO, DRIVERINFO, COUNTRYINFO and the control panel over the owner (0: the active
// window) in the session's language: 1 for OK; 0 for Cancel or without a screen.
enum class Rs485Info { kModel, kDriver, kCountry, kPanel };
int Rs485ShowInfo(Rs485State& z, Rs485Info which, PrnWord owner);
// The session's language chosen by the engine's (Italian without an engine) and loaded
// once; a text of it as the host's 8-bit text.
void Rs485UseLanguage(Rs485State& z);
std::string Rs485SessionText(const Rs485State& z, int number);
// The driver's words by number (DrvRs485.atx); empty when missing.
std::string Rs485Text(int number);
void UseRs485PrinterFunction(DriverOps& ops);
// Pictures, boxes, lines and ellipses (Rs485Graphics.cpp).
PrnWord Rs485BitBlt(PRNIO_SESSION* s, const PrnWord* a);
PrnWord Rs485Rectangle(PRNIO_SESSION* s, const PrnWord* a);
PrnWord Rs485Line(PRNIO_SESSION* s, const PrnWord* a);
PrnWord Rs485Circle(PRNIO_SESSION* s, const PrnWord* a);
bool Rs485SendGraphicItem(Rs485State& z, const Rs485Item& item);
// The item table of "Optimize Variable Data" (Rs485VarData.cpp): a field call kept as an
// item (1 kept, 0 no room); the start and the end of a label; the table dropped.
PrnWord Rs485KeepField(PRNIO_SESSION* s, const PrnWord* a, Rs485ItemKind kind);
Rs485FieldMarks Rs485TakeFieldMarks(Rs485State& z);
void Rs485ItemsLabelBegins(Rs485State& z);
bool Rs485ItemsLabelEnd(Rs485State& z, int count);
void Rs485ResetItems(Rs485State& z);
// GS1 check digits the labeller computes beside its counters, and a Code 128 data line in
// its byte codes (Rs485DataPrep.cpp).
std::string Rs485BarcodeCheckDigits(const Rs485State& z, int type, std::string data);
// The readable text of such data, at the AI position and symbol kind sub-code 201 gave (a
// position of -1: the whole text); true when a check-digit code went in.
bool Rs485TextCheckDigits(const Rs485State& z, std::string& text);
std::string Rs485Code128DataLine(Rs485State& z, int type, const std::string& text);
// The file of sub-code 37 as it stands, in blocks to the print port; true without one.
bool Rs485SendJobFile(Rs485State& z);
// The job information's start line of "JI", when the host record asked for it.
bool Rs485StartJobInfo(Rs485State& z);

// The holder's notices arrive as Qt events posted to its window: heard in the dialogs
// module, loaded when a holder first opens a port, so printing maps no Widgets.
bool Rs485ListenForNotices(Rs485State& z, PrnWord owner);
void Rs485StopNotices(Rs485State& z);
