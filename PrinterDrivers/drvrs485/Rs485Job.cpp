// The road of a job to the labeller: the settings read and the model chosen, the port opened
// and the labeller found ready, the job header and the format start of each label, the print
// command that ends it, and the port closed at the end.
#include <cctype>
#include <cstdio>
#include <string>

#include "PrinterDrivers/drvrs485/Rs485Driver.h"
#include "PrinterDrivers/drvrs485/Rs485PortKind.h"
#include "PrinterDrivers/drvrs485/Rs485TextIds.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "PrinterDrivers/framework/dialogs/DialogsModule.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "PrinterDrivers/framework/util/DriverSystem.h"
#include "PrinterDrivers/shared/HostCallback.h"
#include "PrinterDrivers/shared/PortNameTests.h"
#include "platform/WinMath.h"
#include "platform/text/Codepage.h"

namespace {

using rs485::HandshakeMode;
using rs485::Ready;

constexpr int kSpeedTable[] = {80, 90, 100, 110, 120, 130, 140, 150, 160};
constexpr int kDarknessTable[] = {40, 50, 60, 70, 80, 85, 90, 95, 100};
constexpr unsigned kRetryPauseMs = 200;
constexpr char kDefaultModel = 'A', kUnknownModel = '?';
// the trailing blank label's one field
constexpr int kBlankAt = 10, kBlankFont = 100, kSmallestWidth = 301, kSmallestHeight = 351;

std::string Fmt(const char* format, int value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string Upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool Line(Rs485State& z, const std::string& command) {
  rs485::LineLink link = Rs485LineOf(z);
  return rs485::SendCommandLine(link, command);
}

// A box of the driver: its caption 501 and the texts; Yes/No answers true for Yes.
// A text in the session's language; the driver's own words where that language has none.
std::string Words(Rs485State& z, int number) {
  // the engine's language, asked when a box is due (the session opens before its link)
  Rs485UseLanguage(z);
  std::string text = plat::Utf16ToUtf8(Rs485LanguageText(z.language, number));
  return text.empty() ? Rs485Text(number) : text;
}
bool Ask(Rs485State& z, const char* id, const std::string& text, HostButtons buttons) {
  const std::string caption = Words(z, rs485text::IDS_ALARM);
  return HostAsk({id, caption, text, {}, buttons}) == 1;
}
void ShowCommunicationError(Rs485State& z) {
  Ask(z, "ALARM", Words(z, rs485text::IDS_OPENPRINTFAIL), HostButtons::Ok);
}

void SetGeometry(Rs485State& z, char letter) {
  z.geometry = Rs485GeometryOf(letter);
  z.session->factor = z.geometry.dotsPer10mm;
}

bool TwoWay(Rs485State& z) { return z.print.twoWay; }

// Asks the labeller for its model; the letter of the table row that matches, or '?'.
char AskModel(Rs485State& z) {
  rs485::LineLink link = Rs485LineOf(z);
  const std::optional<rs485::ModelAnswer> answer = rs485::QueryModel(link);
  if (!answer) return kUnknownModel;
  const char letter = Rs485FindModel(answer->width, answer->dotsPer10mm);
  return letter ? letter : kUnknownModel;
}

bool FormatStart(Rs485State& z) {
  Rs485LabelBegins(z);
  Rs485ItemsLabelBegins(z);
  bool ok;
  if (z.settings.optimizeVarData && !z.sendFormat) {
    ok = Line(z, "^10");  // data for the format the labeller keeps
  } else {
    ok = Line(z, "^6") && Line(z, "=13,0") && Line(z, "/");
    if (ok && z.settings.formatDelaySet) {
      rs485::LineLink link = Rs485LineOf(z);
      rs485::Pause(link, unsigned(z.settings.formatDelay));
    }
  }
  if (ok && !z.jobInfoText.empty()) ok = Line(z, "wi" + z.jobInfoText);
  return ok;
}

// The print command for `count` labels and the end of the format.
bool PrintLabelCopies(Rs485State& z, int count) {
  bool ok = Rs485LabelEnd(z);
  if (ok && z.settings.optimizeVarData) ok = Rs485ItemsLabelEnd(z, count);
  if (ok && count != 0 && !z.abortFlag)
    ok = Line(z, Fmt("(%u)", count)) && Rs485SendBlock(z, std::string(1, rs485::kEtx));
  z.printerReady = false;
  return ok;
}

bool RepeatCommand(Rs485State& z) { return z.repeatCount == 0 || Line(z, Fmt("!M00%04u", z.repeatCount)); }

bool JobHeader(Rs485State& z, int speed, int darkness) {
  if (!Line(z, "!n000000")) return false;
  if (speed >= 1 && speed <= 9 && !Line(z, Fmt("!s00%04d", kSpeedTable[speed - 1]))) return false;
  const int units = (darkness % 100) % 10;
  if (darkness != 0 && units >= 1 && units <= 9 && !Line(z, Fmt("!t000%03d", kDarknessTable[units - 1]))) return false;
  const int length = z.labelHeight + DotsToActual(z.yOffset, z.session);
  return Line(z, Fmt("!Z00%04d", length)) && Line(z, Fmt("!F00%04d", length));
}

// MODELINFO shows the models: OK prints on, Cancel stops the job. Without a screen the
// host's answer to the question stands in for it.
bool ModelDialog(Rs485State& z) {
  if (!DriverHasScreen()) return Ask(z, "MODELINFO", Words(z, rs485text::IDS_MODELINFOHEADING), HostButtons::OkCancel);
  return Rs485ShowInfo(z, Rs485Info::kModel, 0) == 1;
}

// The model of the labeller against the set-up and the label; false to stop the job.
bool ModelFits(Rs485State& z, int labelWidthDots) {
  const char connected = z.connectedModel ? z.connectedModel : kUnknownModel;
  if (z.configuredModel) {
    // a model set up and a different one answering
    if (connected != kUnknownModel && connected != z.configuredModel) return ModelDialog(z);
    return true;
  }
  if (connected == kUnknownModel) return ModelDialog(z);
  const Rs485ModelRow& m = Rs485Model(connected);
  const int longest = plat::MulDiv(m.length, m.dotsPer10mm, 10);
  const int heightDots = ActualToDots(z.labelHeight, z.session);
  if (z.sendFormat && (m.width < labelWidthDots + z.xOffset || longest < heightDots + z.yOffset))
    return Ask(z, "LABELSIZE", Words(z, rs485text::IDS_TOOBIGLABEL) + " " + Words(z, rs485text::IDS_GOON),
               HostButtons::YesNo);
  return true;
}

// Labels that carry one blank only, to feed the last printed ones out, without the item
// table's format.
void BlankLabels(Rs485State& z, int count) {
  Rs485ResetItems(z);
  const bool optimize = z.settings.optimizeVarData;
  z.settings.optimizeVarData = false;
  if (Rs485WaitReady(z, HandshakeMode::kJob, true)) {
    z.printerReady = true;
    FormatStart(z);
    const PrnRect at{kBlankAt, kBlankAt, kBlankAt, kBlankAt};
    const PrnWord field[] = {ToPrnWord(&at), ToPrnWord(" "), 0, 0, kSmallestWidth, kSmallestHeight, kBlankFont, 0, 0, 0};
    Rs485TextField(z.session, field);
    if (z.noTrailingRepeat) z.repeatCount = 0;
    RepeatCommand(z);
    PrintLabelCopies(z, count);
  }
  z.settings.optimizeVarData = optimize;
}

void EndJob(Rs485State& z) {
  Rs485ClosePort(z);
  z.jobActive = false;
  z.printerReady = false;
}

}  // namespace

void Rs485ApplySettings(Rs485State& z, bool forService) {
  z.settings = ParseRs485Settings(z.settingsLine);
  if (z.settingsLine == z.lastSettingsLine && z.portName == z.lastPortName && z.lastOpenFailed) forService = true;
  if (z.settingsLine != z.lastSettingsLine || z.portName != z.lastPortName) {
    z.lastSettingsLine = z.settingsLine;
    z.lastPortName = z.portName;
    z.connectedModel = z.detectedModel = 0;
    z.configuredModel = 0;
    z.lastOpenFailed = false;
  }
  if (z.settings.model) z.configuredModel = z.settings.model;
  char letter = kDefaultModel;
  if (forService) {
    letter = z.settings.model ? z.settings.model : kDefaultModel;
  } else if (z.configuredModel || (z.connectedModel && z.connectedModel != kUnknownModel)) {
    letter = z.connectedModel && z.connectedModel != kUnknownModel ? z.connectedModel
             : z.settings.model                                    ? z.settings.model
                                                                   : kDefaultModel;
  } else {
    Rs485ClassifyPort(z, z.print, z.portName);
    if (TwoWay(z) && !z.jobActive && !z.portName.empty()) {
      const rs485::PortHolder self = rs485::ThisProcess();
      if (Rs485OpenPort(z, self, unsigned(z.settings.ipStatusTimeout)) != 1) {
        z.lastOpenFailed = true;
      } else {
        rs485::LineLink link = Rs485LineOf(z);
        rs485::HandshakeState once;
        if (rs485::Handshake(link, HandshakeMode::kShort, once) != Ready::kNoAnswer) {
          const char found = AskModel(z);
          if (found != kUnknownModel) z.connectedModel = z.detectedModel = found;
        }
        Rs485ClosePort(z);
        if (z.connectedModel) letter = z.connectedModel;
      }
    }
  }
  SetGeometry(z, letter == '[' ? kDefaultModel : letter);
}

bool Rs485WaitReady(Rs485State& z, HandshakeMode mode, bool quiet) {
  if (z.settings.resetJobBeforeLabel && z.sendFormat) {
    rs485::LineLink link = Rs485LineOf(z);
    rs485::JobReset(link);
  }
  if (!TwoWay(z) || z.printerReady) return true;
  int allowance = 2, question = 0;
  const bool mayAsk = !quiet && mode != HandshakeMode::kJob && !z.settings.silentMode;
  for (;;) {
    rs485::LineLink link = Rs485LineOf(z);
    z.handshake.labelDelay = z.settings.labelDelaySet && !z.checkModel ? unsigned(z.settings.labelDelay) : 0;
    const Ready r = rs485::Handshake(link, mode, z.handshake);
    if (z.abortFlag) {
      z.abortFlag = 0;
      if (!question || !Ask(z, "ALARM", Words(z, question), HostButtons::YesNo)) return false;
      rs485::JobReset(link);
      Rs485ResetItems(z);
      CallDriverHostCallback(SRV_ClearStop, 0, z.session);
      continue;
    }
    switch (r) {
      case Ready::kReady:
        return true;
      case Ready::kPrinting:
        question = rs485text::IDS_PRNBUSYGOON;
        break;
      case Ready::kPaused:
        question = rs485text::IDS_PRNPAUSEDGOON;
        break;
      case Ready::kWaitingSignal:
        question = rs485text::IDS_PRNWAITINGGOON;
        break;
      case Ready::kNoAnswer:
        if (allowance == 1) {
          if (mode != HandshakeMode::kJob || !z.settings.silentMode) ShowCommunicationError(z);
          return false;
        }
        --allowance;
        continue;
      case Ready::kAlarmEm:
      case Ready::kAlarmW: {
        const bool retried = rs485::AlarmCheck(link, [&z](int number) {
          return Ask(z, "ALARM", Words(z, number) + " " + Words(z, rs485text::IDS_RESET), HostButtons::YesNo);
        });
        if (!retried) return false;
        continue;
      }
    }
    if (mayAsk) {
      // Yes cancels the labeller's job, No the print job
      if (!Ask(z, "ALARM", Words(z, question), HostButtons::YesNo)) return false;
      z.abortFlag = 0;
      rs485::JobReset(link);
      Rs485ResetItems(z);
      continue;
    }
    rs485::Pause(link, kRetryPauseMs);
  }
}

PrnWord Rs485StartPrintLabel(PRNIO_SESSION* s, const PrnWord* a) {
  Rs485State& z = State(s);
  z.handshake = {};
  z.handshake.firstOfJob = true;
  z.repeatCount = int(a[8] & 0xFFFF);
  z.printerReady = false;
  z.abortFlag = 0;
  // without the labeller's counters each print command prints one label
  const int copies = int(a[2] & 0xFFFF);
  z.copies = z.settings.noPrinterCounters && copies > 1 ? 1 : copies;
  z.charTable = int(a[5] & 0xFF);
  const char* port = a[0] ? FromPrnWord<const char>(a[0]) : "";
  if (*port) z.portName = Rs485PortText(port);
  z.noPauses = IsNonDevicePortName(z.portName.c_str()) != 0 || z.settings.skipReadyCheck;
  z.jobActive = true;

  // a spooler queue that prints to a TCP/IP address is printed to over that address itself
  std::string host;
  int tcpPort = 0;
  const bool network = drvutil::ReadTcpIpPortSettings(port, host, &tcpPort) != 0;
  if (network) z.portName = Upper("IP:" + host + ":" + std::to_string(tcpPort));
  // a labeller left inside a font file would print nothing and take the job as its rest
  if (Rs485AwaitsFontRest(z)) {
    if (!Ask(z, "FONTRESTAWAITED", Words(z, rs485text::IDS_FONTRESTAWAITED), HostButtons::YesNo)) {
      z.jobActive = false;
      return 0;
    }
    Rs485ForgetFontRest(z);
  }
  const rs485::PortHolder self = rs485::ThisProcess();
  if (Rs485OpenPort(z, self, unsigned(z.settings.ipConnectTimeout)) != 1) {
    z.jobActive = false;
    ShowCommunicationError(z);
    return 0;
  }
  const bool sendNow = z.settings.optimizeVarData ? z.sendFormat : true;
  if (!network && !Rs485WaitReady(z, sendNow ? HandshakeMode::kQuestion : HandshakeMode::kJob, !sendNow)) {
    EndJob(z);
    return 0;
  }
  // a series start asks the labeller again, set up or not; so does a job that knows no model
  if (sendNow && TwoWay(z) && !network && (z.checkModel || (!z.configuredModel && !z.connectedModel))) {
    const char found = AskModel(z);
    if (found != kUnknownModel || !z.configuredModel) z.connectedModel = z.detectedModel = found;
    if (found != kUnknownModel) SetGeometry(z, found);
  }
  if (TwoWay(z) && !network && !ModelFits(z, int(a[4]))) {
    EndJob(z);
    return 0;
  }
  if (!Rs485StartJobInfo(z) || (sendNow && !JobHeader(z, int(a[6] & 0xFF), int(a[7] & 0xFF)))) {
    EndJob(z);
    return 0;
  }
  if (!FormatStart(z)) {
    EndJob(z);
    return 0;
  }
  z.printerReady = true;
  z.checkModel = false;
  return 1;
}

PrnWord Rs485NextLabel(PRNIO_SESSION* s, const PrnWord*) {
  Rs485State& z = State(s);
  if (!z.settings.optimizeVarData) z.sendFormat = false;
  rs485::LineLink link = Rs485LineOf(z);
  rs485::Drain(link);
  if (z.repeatCount > 1) z.repeatCount = 1;
  RepeatCommand(z);
  PrintLabelCopies(z, 1);
  if (z.settings.optimizeVarData) z.sendFormat = false;
  if (z.settings.optimizeVarData && z.formatEveryLabel) z.sendFormat = true;
  if (!Rs485WaitReady(z, HandshakeMode::kJob, true)) CallDriverHostCallback(SRV_PrintError, 1, z.session);
  z.printerReady = true;
  return FormatStart(z) ? 1 : 0;
}

PrnWord Rs485EndPrintLabel(PRNIO_SESSION* s, const PrnWord* a) {
  Rs485State& z = State(s);
  Rs485SendJobFile(z);
  RepeatCommand(z);
  PrintLabelCopies(z, z.repeatCount ? z.copies / z.repeatCount : z.copies);
  z.sendFormat = true;
  const int blanks = int(a[0] & 0xFFFF);
  if (blanks != 0 && !z.abortFlag) BlankLabels(z, blanks);
  const int closed = Rs485ClosePort(z);
  z.jobActive = false;
  if (z.itemsFull) return 0;
  return closed;
}
