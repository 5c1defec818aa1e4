// The ZE4000 driver's session: the frame's words, then the driver's own state.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "PrinterDrivers/drvze4000/Ze4000Commands.h"
#include "PrinterDrivers/drvze4000/Ze4000Settings.h"
#include "PrinterDrivers/framework/DriverFrame.h"
#include "PrinterDrivers/framework/util/DriverTexts.h"
#include "PrinterDrivers/shared/DriverOutput.h"

enum class Ze4000Kind { Text, Barcode, Picture, Line, Box, Circle, Counter };

// The field context the sub-codes leave for the next field.
struct Ze4000FieldContext {
  bool counter = false;  // sub-code 13
  std::int32_t counterValues[4] = {};
  bool link = false;       // sub-code 76
  bool nextField = false;  // sub-code 188
  std::string variableName;  // sub-code 128
  std::string mask;          // sub-code 85
};

// One element of the label, numbered in call order.
struct Ze4000Item {
  Ze4000Kind kind = Ze4000Kind::Text;
  int call = 0;
  PrnRect box{};  // dots
  int rotation = 0;
  Ze4000FieldContext context;
  std::string data;
  int font = 0, points = 0, xArgument = 0;
  bool styleFlag = false;
  int barType = 0, narrow = 0, ratio = 0, height = 0, module = 0;
  bool readable = false;
  bool vertical = false;  // lines
  int border = 0;         // boxes, dots
  // pictures: rows of one bit a pixel (1 white), kept height H, stride, bytes per row
  std::vector<std::uint8_t> rows;
  int width = 0, rowCount = 0, stride = 0, rowBytes = 0, graphicNumber = 0;
  std::string graphicName;
};

inline constexpr std::size_t kZe4000MaxItems = 1500;

using Ze4000PanelCallback = PrnWord (*)(PRNIO_SESSION* session, int operation, void* record);
using Ze4000PanelEntry = int (*)(PRNIO_SESSION* session, PrnWord window, Ze4000PanelCallback callback);

struct Ze4000State {
  PRNIO_SESSION* session = nullptr;
  drvutil::DriverTexts texts;  // the language file's texts
  void* servicePanelModule = nullptr;  // SvcConsole, when it is there
  Ze4000PanelEntry servicePanel = nullptr;
  void* paramsHolder = nullptr;  // the options page of sub-code 162
  std::string panelPort;         // the address the service panel talks to
  Ze4000Settings settings;
  bool haveParameters = false;
  std::string parameterText;
  Ze4000FontTable fonts = Ze4000BuiltinFonts();
  // values the host hands in
  int labelHeightDots = 0, labelWidthDots = 0;  // sub-code 29
  int marginLow = 0, marginHigh = 0;            // sub-code 173
  bool firstPass = true;                        // sub-code 133
  bool engineConverts = false;                  // sub-code 225
  bool ribbonSaver = false;                     // sub-code 66
  std::vector<int> ribbonSaverZones;            // sub-code 68, dots
  Ze4000PrinterData printerData;                // sub-code 217
  int currentFont = 100;                        // sub-code 78
  PrnWord palette = 0;                          // sub-code 116
  int languageMode = 3, countryCode = 0;
  int hostKind = 0;  // the engine's language: 1 EN, 2 FR, 3 DE, 4 SP, else 0
  Ze4000FieldContext pending;
  // job
  std::string formatName, portName;
  bool slowPort = false;  // COM, LPT, USB: the driver pauses
  bool formatMustBeSent = true;
  bool aborted = false;
  int quantity = 1, cutCount = 0, speedIndex = 0, darkness = 0;
  int dateNumber = 1, timeNumber = 1, incrementNumber = 1, maskNumber = 0, graphicNumber = 0;
  int calls = 0;
  std::vector<Ze4000Item> items;
  bool itemsOverflowed = false;

  // Writing: bytes wait in `pending` and go to the port at each label's end (or once many
  // wait); while the angle dialect builds its memory format they go there instead. After a
  // failed write or an abort nothing more goes out until the next job.
  DriverOutput out{};
  std::string waiting;
  bool buildingMemory = false;
  std::string memoryFormat;
  bool Failed() const { return OutputFailed(&out); }
  bool Write(std::string_view bytes);
  bool Flush();
  // A write straight to the port, after what waits.
  bool WritePort(std::string_view bytes);
  const char* LineEnd() const { return settings.lineBreaks ? "\r\n" : ""; }
  Ze4000Dialect Dialect() const { return settings.Dialect(); }
  const Ze4000Model& Model() const { return settings.Model(); }
};

struct Ze4000Session {
  PRNIO_SESSION base;
  Ze4000State* state;
};

inline Ze4000State& State(PRNIO_SESSION* s) { return *reinterpret_cast<Ze4000Session*>(s)->state; }

// The parameter text applied: settings, fonts and the session's factor.
void Ze4000Apply(Ze4000State& z);
bool Ze4000ClosePort(PRNIO_SESSION* s);
// Waits where the port is one of the slow local kinds.
void Ze4000Pause(Ze4000State& z, unsigned ms);

// Operations by function code.
PrnWord Ze4000StartPrintLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord Ze4000NextLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord Ze4000EndPrintLabel(PRNIO_SESSION* s, const PrnWord* a);
PrnWord Ze4000Text(PRNIO_SESSION* s, const PrnWord* a);
PrnWord Ze4000Barcode(PRNIO_SESSION* s, const PrnWord* a);
PrnWord Ze4000Line(PRNIO_SESSION* s, const PrnWord* a);
PrnWord Ze4000Rectangle(PRNIO_SESSION* s, const PrnWord* a);
PrnWord Ze4000Circle(PRNIO_SESSION* s, const PrnWord* a);
PrnWord Ze4000BitBlt(PRNIO_SESSION* s, const PrnWord* a);
PrnWord Ze4000EnumFonts(PRNIO_SESSION* s, const PrnWord* a);
PrnWord Ze4000FieldCharStep(PRNIO_SESSION* s, const PrnWord* a);
PrnWord Ze4000FieldFont(PRNIO_SESSION* s, const PrnWord* a);
PrnWord Ze4000BarcodeWidth(PRNIO_SESSION* s, const PrnWord* a);
PrnWord Ze4000BarcodeHeight(PRNIO_SESSION* s, const PrnWord* a);
void UseZe4000PrinterFunction(DriverOps& ops);
// Sub-code 162: the options page, and its end.
struct PRNIO_DRIVERPARAMS;
PrnWord Ze4000ParamsRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record);
void Ze4000DropParamsPage(Ze4000State& z);
// Sub-code 41 and the export fnDriverInfo: the texts that explain the parameter words, and
// the dialog that lists them (1 when it was shown and closed with OK).
std::vector<std::string> Ze4000InfoLines(const Ze4000State& z);
PrnWord Ze4000DriverInfo(const Ze4000State& z, void* parent);
// ZE4000_PRINTERDATA for the host's two words (sub-code 216): 1 when OK stored new values.
PrnWord Ze4000PrinterDataDialog(PRNIO_SESSION* s, std::int32_t words[2]);
// SELECTPORT over the ports the service panel can reach; false when cancelled.
bool Ze4000SelectPort(const Ze4000State& z, PrnWord window, const std::vector<std::string>& ports, std::string* chosen);
// Sub-codes 150 to 152: the host page's fixed option controls (its QWidget*).
enum class Ze4000PageChange { Disable = 0, Enable = 1, Hide = 2 };
void Ze4000PageControls(PrnWord page, Ze4000PageChange change);
// The engine's language as the host kind (request 11), asked before the service panel and the
// information dialog.
void Ze4000RefreshHostKind(PRNIO_SESSION* s);
// The service panel: loaded from the driver's folder, its menu item and its run.
void Ze4000LoadServicePanel(Ze4000State& z, const std::filesystem::path& folder);
void Ze4000FreeServicePanel(Ze4000State& z);
PrnWord Ze4000ServiceMenu(Ze4000State& z, PrnWord menu, bool add);
PrnWord Ze4000RunServicePanel(PRNIO_SESSION* s, PrnWord window);
// The port the service panel talks to: a spooler queue whose device is a TCP/IP socket
// becomes "ip:host:port"; other queues none (empty); every other port itself.
std::string Ze4000DirectPort(const std::string& port);

// The item a field call adds, or updates when the format stays in the printer; null when
// the field is not kept.
Ze4000Item* Ze4000NewItem(Ze4000State& z, Ze4000Kind kind);
// The label's items as commands (brace: everything; angle: after the inline graphics).
bool Ze4000WriteItems(PRNIO_SESSION* s, Ze4000State& z);
// The pictures downloaded (brace) or written inline (angle).
bool Ze4000DownloadGraphics(PRNIO_SESSION* s, Ze4000State& z);
// The field's data with its placeholders, and the lines that define them.
bool Ze4000PrepareData(PRNIO_SESSION* s, Ze4000State& z, const Ze4000Item& item, std::string* data,
                       std::vector<std::string>* prefix);
// The text offset below a barcode by its narrow bar.
int Ze4000TextOffset(int narrow);
