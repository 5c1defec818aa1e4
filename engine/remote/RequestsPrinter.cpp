// Requests that reach the printer of the current label through its driver's sub-code
// call: printer operations, ranges and capabilities, the multi-up print position, group
// printing and the workspace's printer configurations. Raw printer commands and driver
// parameter changes from clients stay off unless the setting allows them.
#include <cstring>

#include "engine/core/pages/ColRow.h"
#include "platform/text/WideStrings.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "engine/label/control/SrvExtProg.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "engine/remote/ExternProg.h"
#include "engine/remote/RequestHandlers.h"
#include "platform/text/Codepage.h"
#include "platform/trace/Trace.h"

namespace remotereq {

namespace {

constexpr int kTextBytes = 268;
constexpr std::size_t kCommandBytes = 259;
constexpr std::size_t kPortChars = 260;
constexpr std::size_t kGroupNameChars = 300;

enum Operation {
  kOpStatus = 0,
  kOpLabelsPrinted = 3,
  kOpLabelsRemaining = 4,
  kOpResetData = 14,
  kOpSendCommand = 12,
  kOpOpenOutput = 13,
  kOpCardId = 15,
  kOpEjectCard = 16,
  kOpNewCardBatch = 17,
  kOpPrepareCutter = 18,
};

bool PrinterSet(const CommandCall& c) { return c.label && c.label->GetDriver() && !c.data.noPrinter; }

bool RemoteCommandsAllowed(CommandCall& c, const char* word) {
  CWorkspace* ws = c.ep.Workspace();
  if (ws && ws->remotePrinterCommands) return true;
  plat::Trace("remote", std::string(word) + " refused: printer commands from clients are switched off");
  return false;
}

// The operation record of sub-code 185: operation, value, text address and two zero words.
struct OperationRecord {
  std::intptr_t words[5] = {};
};

int Operate(CommandCall& c, int operation, std::intptr_t value, char* text, std::intptr_t* valueOut = nullptr) {
  OperationRecord record;
  record.words[0] = operation;
  record.words[1] = value;
  record.words[2] = reinterpret_cast<std::intptr_t>(text);
  const int answer =
      c.label->Printer().ServiceOperation(reinterpret_cast<std::intptr_t>(record.words));
  if (valueOut) *valueOut = record.words[1];
  return answer;
}

int SubCode(CommandCall& c, Question question, std::intptr_t parameter, char16_t* buffer = nullptr) {
  return c.label ? (c.label->Printer().*question)(buffer, parameter) : 0;
}

}  // namespace

// --- Operations of sub-code 185 ---

int PrinterOperation(CommandCall& c, int operation) {
  if (!c.label) {
    Reply(c, "0");
    return 1;
  }
  if (operation == kOpResetData || operation == kOpEjectCard || operation == kOpNewCardBatch)
    if (CWorkspace* ws = c.ep.Workspace()) ws->printedLabels = 0;
  std::intptr_t value = 0;
  if (operation == kOpPrepareCutter) value = Number(c.args).value_or(0);
  ReplyNumber(c, Operate(c, operation, value, nullptr));
  return 1;
}

int OpenOutputDevice(CommandCall& c) {
  Reply(c, "0");
  std::optional<std::string> device = Token(c.args, kPortChars);
  if (!c.label || !device) return 1;
  // a device from outside reaches the driver only when it is a configured port or a plain
  // device name
  if (!c.label->SrvExtProg().IsAcceptedPort(Widen(*device))) {
    plat::Trace("remote", "PRN_OPENOUTPUTDEVICE refused: port not configured");
    return 1;
  }
  ReplyNumber(c, Operate(c, kOpOpenOutput, reinterpret_cast<std::intptr_t>(device->c_str()), nullptr));
  return 1;
}

int LabelsCount(CommandCall& c, int operation) {
  Reply(c, "-1");
  if (!c.label) return 1;
  std::intptr_t count = 0;
  if (Operate(c, operation, 0, nullptr, &count)) ReplyNumber(c, static_cast<long>(count));
  return 1;
}

int SendCommandToPrinter(CommandCall& c) {
  std::optional<int> number = Number(c.args);
  if (!number) return 0;
  std::string command;
  const char* p = c.args.Position();
  while (*p == ' ') ++p;
  if (*p == '"') {
    const char* end = std::strchr(p + 1, '"');
    command.assign(p + 1, end ? end : p + 1 + std::strlen(p + 1));
  } else {
    command = Token(c.args, std::string::npos).value_or("");
  }
  if (command.size() > kCommandBytes) return 0;  // never cut to fit the driver's buffer
  if (!RemoteCommandsAllowed(c, "PRN_SENDCOMMANDTOPRINTER")) {
    Reply(c, "0 ");
    return 0;
  }
  char text[kTextBytes] = {};
  std::memcpy(text, command.data(), command.size());
  int answer = 0;
  if (c.label) answer = Operate(c, kOpSendCommand, *number, text);
  text[kTextBytes - 1] = 0;
  if (!answer || !c.label || *number == 0) text[0] = 0;
  Reply(c, std::to_string(answer) + " " + text);
  return 1;
}

int GetRfidCardId(CommandCall& c) {
  std::optional<int> number = Number(c.args);
  if (!number) return 0;
  if (!c.label) {
    Reply(c, "0");
    return 1;
  }
  char text[kTextBytes] = {};
  const int answer = Operate(c, kOpCardId, *number, text);
  text[kTextBytes - 1] = 0;
  Reply(c, std::to_string(answer) + (answer ? text : ""));
  return 1;
}

#define OPERATION(name, code) \
  int name(CommandCall& c) { return PrinterOperation(c, code); }
OPERATION(PrnGetPrinterStatus, 0)
OPERATION(PrnPausePrinter, 1)
OPERATION(PrnRestartPrinter, 2)
OPERATION(PrnResetPrinter, 5)
OPERATION(PrnResetAlarm, 6)
OPERATION(PrnResetPreAlarm, 7)
OPERATION(PrnMobileCutLabel, 8)
OPERATION(PrnCutLabel, 9)
OPERATION(PrnMessureLabelLength, 10)
OPERATION(PrnCalibratePhotocell, 11)
OPERATION(PrnResetData, 14)
OPERATION(EjectCard, 16)
OPERATION(SetNewCardBatch, 17)
OPERATION(PrepareCutter, 18)
#undef OPERATION
int PrnGetLabelsPrinted(CommandCall& c) { return LabelsCount(c, kOpLabelsPrinted); }
int PrnGetRemainingLabelsToPrint(CommandCall& c) { return LabelsCount(c, kOpLabelsRemaining); }

// --- Groups ---

namespace {
struct GroupRecord {
  std::intptr_t operation;
  char16_t name[kGroupNameChars + 1];
};

int Group(CommandCall& c, int operation) {
  GroupRecord record{};
  record.operation = operation;
  if (operation == 1) {
    std::string name;
    if (c.args.Rest(name, std::string::npos) != CommandArgs::Got::kMissing) {
      const std::u16string wide = Widen(name);
      if (wide.size() > kGroupNameChars) return 0;
      std::char_traits<char16_t>::copy(record.name, wide.c_str(), wide.size());
    }
  }
  ReplyNumber(c, SubCode(c, &PrinterQuestions::Group, reinterpret_cast<std::intptr_t>(&record)));
  return 1;
}
}  // namespace

int MfCheckSupport(CommandCall& c) { return Group(c, 0); }
int MfCreateGroup(CommandCall& c) { return Group(c, 1); }
int MfCloseGroup(CommandCall& c) { return Group(c, 2); }
int MfAbortGroup(CommandCall& c) { return Group(c, 3); }

// --- Questions ---

namespace {
int Range(CommandCall& c, Question rangeCode, Question physicalCode) {
  if (!c.label) {
    Reply(c, "0 0 1");
    return 1;
  }
  const int word = SubCode(c, rangeCode, 0);
  int low = word & 0xFF, high = (word >> 8) & 0xFF, next = low + 1;
  for (int* v : {&low, &high, &next}) SubCode(c, physicalCode, reinterpret_cast<std::intptr_t>(v));
  Reply(c, std::to_string(low) + " " + std::to_string(high) + " " + std::to_string(next - low));
  return 1;
}

std::u16string ConfiguredPort(CommandCall& c) {
  CWorkspace* ws = c.ep.Workspace();
  clsPrinters* printers = ws ? PrintersOf(*ws) : nullptr;
  const int index = c.data.printerIndex;
  if (!printers || index < 0 || index > 99) return {};
  clsPrinterConfig* config = printers->GetPrinterByIndex(index);
  return config && config->HasValidName() ? config->Port() : std::u16string();
}

int PortQuestion(CommandCall& c, Question subCode, bool refreshPort) {
  if (!c.label) {
    Reply(c, "0");
    return 1;
  }
  if (refreshPort) c.label->GetDefaultPrinterPortEx(c.label->Record());
  char16_t port[kPortChars + 1] = {};
  const std::u16string text = ConfiguredPort(c);
  std::char_traits<char16_t>::copy(port, text.c_str(), std::min(text.size(), kPortChars));
  ReplyNumber(c, SubCode(c, subCode, kPortChars, port));
  return 1;
}

int XPortQuestion(CommandCall& c, Question subCode, bool wide) {
  std::string port;
  c.args.Rest(port, std::string::npos);
  Reply(c, "0");
  if (!c.label) return 1;
  const std::u16string widePort = Widen(port);
  if (widePort.size() > kPortChars) return 0;
  // a port from outside reaches the driver only when it is a configured port or a plain
  // device name
  if (!c.label->SrvExtProg().IsAcceptedPort(widePort)) {
    plat::Trace("remote", "port question refused: port not configured");
    return 1;
  }
  if (wide) {
    char16_t buffer[kPortChars + 1] = {};
    std::char_traits<char16_t>::copy(buffer, widePort.c_str(), widePort.size());
    ReplyNumber(c, SubCode(c, subCode, kPortChars, buffer));
  } else {
    char buffer[kPortChars + 1] = {};
    std::memcpy(buffer, port.data(), std::min(port.size(), kPortChars));
    ReplyNumber(c, SubCode(c, subCode, 0, reinterpret_cast<char16_t*>(buffer)));
  }
  return 1;
}

int Adjust(CommandCall& c, Question subCode) {
  std::optional<int> position = Number(c.args);
  if (!position) return 0;
  std::optional<int> font = Number(c.args);
  int value = *position;
  if (PrinterSet(c)) {
    if (font && *font) SubCode(c, &PrinterQuestions::DriverAligns, *font);
    SubCode(c, subCode, reinterpret_cast<std::intptr_t>(&value));
  }
  ReplyNumber(c, value);
  return 1;
}

int MaxSize(CommandCall& c, bool width) {
  if (!c.label || !c.label->GetDriver()) {
    Reply(c, "0");
    return 1;
  }
  const int size = width ? c.label->GetPrintMaxWidth() : c.label->GetPrintMaxHeight();
  RECT printer{0, 0, size, size}, actual{};
  c.label->GetDriver()->PrinterToActual(&printer, &actual);
  ReplyNumber(c, width ? actual.right : actual.bottom);
  return 1;
}
}  // namespace

int SpeedRange(CommandCall& c) { return Range(c, &PrinterQuestions::SpeedSteps, &PrinterQuestions::SetSpeed); }
int DensityRange(CommandCall& c) { return Range(c, &PrinterQuestions::DarknessSteps, &PrinterQuestions::SetDarkness); }

int LogSpeedToPhys(CommandCall& c) {
  std::optional<int> speed = Number(c.args);
  if (!speed) return 0;
  int value = *speed;
  SubCode(c, &PrinterQuestions::SetSpeed, reinterpret_cast<std::intptr_t>(&value));
  ReplyNumber(c, value);
  return 1;
}

int GetAlarm(CommandCall& c) { return PortQuestion(c, &PrinterQuestions::Alarm, true); }
int XGetAlarm(CommandCall& c) { return XPortQuestion(c, &PrinterQuestions::Alarm, false); }
int GetRibbonLength(CommandCall& c) { return PortQuestion(c, &PrinterQuestions::RibbonLength, true); }
int XGetRibbonLength(CommandCall& c) { return XPortQuestion(c, &PrinterQuestions::RibbonLength, true); }
int GetMaxRibbonLength(CommandCall& c) { return PortQuestion(c, &PrinterQuestions::MaxRibbonLength, false); }
int XGetMaxRibbonLength(CommandCall& c) { return XPortQuestion(c, &PrinterQuestions::MaxRibbonLength, true); }

int GetDotsPer10mm(CommandCall& c) {
  if (!c.label) {
    Reply(c, "100 100");
    return 1;
  }
  if (!PrinterSet(c)) {
    Reply(c, "0 0");
    return 1;
  }
  RECT actual{0, 0, 100, 100}, printer{};
  c.label->GetDriver()->ActualToPrinter(&actual, &printer);
  SubCode(c, &PrinterQuestions::BitmapRect, reinterpret_cast<std::intptr_t>(&printer));
  Reply(c, std::to_string(printer.right) + " " + std::to_string(printer.bottom));
  return 1;
}

int PrnGetMaxLabelWidth(CommandCall& c) { return MaxSize(c, true); }
int PrnGetMaxLabelLength(CommandCall& c) { return MaxSize(c, false); }

int GetLabelWidth(CommandCall& c) {
  ReplyNumber(c, c.data.rec.width);
  return 1;
}

int GetLabelLength(CommandCall& c) {
  ReplyNumber(c, c.data.rec.height);
  return 1;
}

int GetLabelConfigIndex(CommandCall& c) {
  const int index = c.data.printerIndex;
  ReplyNumber(c, index >= 0 && index <= 100 ? index : 0);
  return 1;
}

int GetLabelPort(CommandCall& c) {
  char16_t text[kPortChars + 1] = {};
  if (c.label) c.label->GetDefaultPortForLabel(text, int(kPortChars));
  ReplyWide(c, text);
  return 1;
}

int GetLabelDriver(CommandCall& c) {
  char16_t text[kPortChars + 1] = {};
  if (c.label) c.label->GetDefaultDriverForLabel(text, int(kPortChars));
  ReplyWide(c, text);
  return 1;
}

int AdjustXPos(CommandCall& c) { return Adjust(c, &PrinterQuestions::AdjustX); }
int AdjustYPos(CommandCall& c) { return Adjust(c, &PrinterQuestions::AdjustY); }

int GetColorTable(CommandCall& c) {
  const BYTE* table = nullptr;
  int count = 0;
  // the driver's own table: the label's stand-in for a driver without colours is not one
  if (PrinterSet(c))
    count = c.label->DriverPalette(&table);
  std::string block;
  auto word = [&block](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) block += char((v >> (8 * i)) & 0xFF);
  };
  if (count <= 0 || !table || count > 256) {
    word(1);
    word(0);
  } else {
    word(std::uint32_t(count));
    for (int i = 0; i < count; ++i)
      word(std::uint32_t(table[3 * i]) | std::uint32_t(table[3 * i + 1]) << 8 | std::uint32_t(table[3 * i + 2]) << 16);
  }
  return HandOut(c, block) ? 1 : 0;
}

int PrnStatProperty(CommandCall& c) {
  CWorkspace* ws = c.ep.Workspace();
  if (c.label) c.data.remote.firstLabel = 1;  // the next print job starts as the first
  ReplyNumber(c, ws ? ws->printerStatusMode : 0);
  if (std::optional<int> mode = Number(c.args); mode && ws) ws->printerStatusMode = *mode;
  return 1;
}

// --- Multi-up position ---

namespace {
// The count of digits of a valid number, 0 for an invalid one.
int Digits(CommandCall& c, int& value) {
  const char* p = c.args.Position();
  while (*p == ' ') ++p;
  std::optional<int> n = Number(c.args);
  if (!n) return 0;
  value = *n;
  int digits = 0;
  for (; *p && *p != ' '; ++p) digits += *p >= '0' && *p <= '9';
  return digits;
}
}  // namespace

int GetPrintHeadPos(CommandCall& c) {
  ReplyNumber(c, c.label ? c.label->ColRow().ColRow_GetPrintHeadPos() : 0);
  return 1;
}

int GetStartSubLabel(CommandCall& c) {
  ReplyNumber(c, c.label ? c.label->ColRow().ColRow_GetStartSubLabel() : 0);
  return 1;
}

int SetPrintHeadPos(CommandCall& c) {
  int value = 0;
  const int digits = Digits(c, value);
  if (digits && c.label) c.label->ColRow().ColRow_SetPrintHeadPos(value);
  ReplyNumber(c, digits);
  return 1;
}

int SetStartSubLabel(CommandCall& c) {
  int value = 0;
  const int digits = Digits(c, value);
  if (digits && c.label) c.label->ColRow().ColRow_SetStartSubLabel(value);
  ReplyNumber(c, digits);
  return 1;
}

int DisablePageFlushEject(CommandCall& c) {
  int value = 0;
  const int digits = Digits(c, value);
  if (digits && c.label) c.label->ColRow().ColRow_DisablePageFlushEject(value != 0);
  ReplyNumber(c, digits);
  return 1;
}

// --- Printer configurations ---

int EnumConfigData(CommandCall& c) {
  std::optional<int> restart = Number(c.args);
  CWorkspace* ws = c.ep.Workspace();
  if (!restart || !ws) return 0;
  if (*restart) c.ep.configCursor = 0;
  std::string text(4096, '\0');
  ws->EnumConfigData(text.data(), int(text.size()), &c.ep.configCursor);
  Reply(c, text.c_str());
  return 1;
}

int ExEnumConfigData(CommandCall& c) {
  std::optional<int> restart = Number(c.args);
  CWorkspace* ws = c.ep.Workspace();
  if (!restart || !ws) return 0;
  if (*restart) c.ep.configCursor = 0;
  std::string text(4096, '\0');
  ws->ExEnumConfigData(text.data(), int(text.size()), &c.ep.configCursor);
  Reply(c, text.c_str());
  return 1;
}

int ChangeConfigPrnParam(CommandCall& c) {
  Reply(c, "0");
  std::optional<std::string> description = Token(c.args, 1040), configuration = Token(c.args, 64),
                             driver = Token(c.args, 1040), parameters = Token(c.args, 4096);
  if (!description || !configuration || !driver || !parameters) return 1;
  CommandArgs inner(configuration->c_str());
  std::optional<int> index = Number(inner);
  if (!index) return 1;
  if (!RemoteCommandsAllowed(c, "CHANGECONFIGPRNPARAM")) return 1;
  CWorkspace* ws = c.ep.Workspace();
  clsPrinters* printers = ws ? PrintersOf(*ws) : nullptr;
  clsPrinterConfig* config = printers ? printers->GetPrinterByIndex(*index, 1) : nullptr;
  if (!config) return 1;
  const std::u16string wantedDescription = plat::Utf8ToUtf16(*description), wantedDriver = plat::Utf8ToUtf16(*driver);
  if (!wantedDescription.empty() && ovn::CompareNoCase(wantedDescription, config->Description()) != 0) return 1;
  if (!wantedDriver.empty() && ovn::CompareNoCase(wantedDriver, config->DriverName()) != 0) return 1;
  std::u16string wide = plat::Utf8ToUtf16(*parameters);
  {
    PrinterStoreWriting changing;
    config->SetDriverParameters(wide);
  }
  if (c.label) c.label->Printer().DriverParameters(wide.data(), 0);
  Reply(c, "1");
  return 1;
}

}  // namespace remotereq
