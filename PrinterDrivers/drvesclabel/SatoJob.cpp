// The Sato job: the printer set-up, the job header with size, speed, darkness and print
// area, and the label's end with its quantity.
#include <cctype>
#include <cstdarg>
#include <cstdio>

#include "PrinterDrivers/drvesclabel/SatoDriver.h"
#include "PrinterDrivers/framework/Ports.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/textprinter/TextPrinterLabel.h"
#include "PrinterDrivers/textprinter/TextPrinterPort.h"
#include "platform/WinMath.h"
#include "platform/event/MessagePump.h"

namespace {

constexpr char kEsc = 27, kStx = 2, kEtx = 3, kCan = 24;
constexpr int kResetWaitMs = 1000;
constexpr int kSizeLimitTenthsMm = 1780;  // 178 mm: the standard print area's length

bool OnComPort(const TextPrinterSession* s) {
  std::string name = s->tp->portName;
  for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
  return name.starts_with("COM");
}

// One set-up command between ESC "A" and ESC "Z", framed by STX and ETX on a serial port.
int SetupFrame(TextPrinterSession* s, const std::string& commands) {
  const bool stx = OnComPort(s);
  return SatoWrite(s, (stx ? std::string(1, kStx) : "") + kSatoEsc + "A" + commands + kSatoEsc + "Z" +
                          (stx ? std::string(1, kEtx) : ""));
}

int SensorCode(int sensor) { return sensor == 1 ? 0 : sensor == 2 ? 1 : 2; }
int MediaCode(int media) { return media == 1 ? 0 : 1; }
int PrintModeCode(int mode) { return mode == 0 ? 2 : 1; }

int ResetJob(TextPrinterSession* s, const SatoModel& m, const SatoState& z) {
  if (m.kind == 4)
    return SetupFrame(s, SatoFormat("%sCP%d%sCI%d%sCA", kSatoEsc.c_str(), z.mediaType, kSatoEsc.c_str(), z.sensorType, kSatoEsc.c_str()));
  return SetupFrame(s, SatoFormat("%sPH%d%sIG%d", kSatoEsc.c_str(), MediaCode(z.mediaType), kSatoEsc.c_str(),
                                  SensorCode(z.sensorType)));
}

int SpeedCode(const SatoModel& m, int speed) {
  switch (m.speedKind) {
    case 1: return speed + 1;
    case 2: return speed + 3;
    case 3: return speed * 2;
    case 4: return speed * 2 + 2;
    case 5: return speed + 2;
    default: return speed;
  }
}

std::string Darkness(const SatoModel& m, int darkness) {
  const std::string command = kSatoEsc + (m.darknessF ? "#F" : "#E");
  if (m.kind == 3) return command + SatoFormat("%d%c", (darkness - 1) / 6 + 1, char('A' + (darkness - 1) % 6));
  return command + std::to_string(darkness);
}

// The print-area command for a label of `height` dots.
int WriteArea(TextPrinterSession* s, const SatoModel& m, int height) {
  const SatoState& z = Sato(s);
  const int limit = kSizeLimitTenthsMm * m.factor / 100;
  const std::string standard = z.eModel ? kSatoEsc + "EX0" : kSatoEsc + (height > limit ? "AX" : "AR");
  const std::string half = z.eModel ? kSatoEsc + "EX0" : kSatoEsc + (height > z.maxLength / 2 ? "AX" : "AR");
  const bool extended = z.extraMemory && height > z.maxLength;
  switch (m.cutKind) {
    case 1: return z.formatSent ? SatoWrite(s, standard) : 1;
    case 2: return SatoWrite(s, half);
    case 3:
      if (extended && m.family != 14) return SatoWrite(s, kSatoEsc + "CC1" + kSatoEsc + "EX1");
      return SatoWrite(s, standard);
    case 4:
      if (!z.formatSent) return 1;
      if (extended) return SatoWrite(s, kSatoEsc + "CC1" + kSatoEsc + "EX1");
      return SatoWrite(s, standard);
    default: return 1;
  }
}

bool HasSerialOrVariable(const TextPrinterState& tp) {
  for (const PrnioItem& it : tp.items)
    if ((it.kind == ItemKind::Text || it.kind == ItemKind::Barcode) && (it.serial || it.variable)) return true;
  return false;
}

// Clears the printer's memory before the format: the port is closed for the clear delay.
int SendClearMemory(TextPrinterSession* s, const SatoModel& m) {
  SatoState& z = Sato(s);
  const std::string stx(1, kStx), etx(1, kEtx);
  if (!SatoWrite(s, stx + kSatoEsc + "A" + std::string(1, kCan))) return 0;
  if (m.resetKind == 1) plat::WaitForMessages(kResetWaitMs);
  if (m.resetKind == 2 && !SatoWrite(s, kSatoEsc + "Z" + etx)) return 0;
  if (!SatoWrite(s, stx + kSatoEsc + "A" + kSatoEsc + "*" + kSatoEsc + "Z" + etx)) return 0;
  const std::string port = s->tp->openedPort, document = s->tp->openedDocument;
  CloseDriverOutput(s);
  if (z.clearDelay > 0) plat::WaitForMessages(unsigned(z.clearDelay));
  return OpenDriverOutputPort(port.c_str(), document.c_str(), s);
}

}  // namespace

std::string SatoFormat(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return n < 0 ? std::string() : std::string(text, std::size_t(std::min(n, int(sizeof text) - 1)));
}

int SatoWrite(TextPrinterSession* s, const std::string& bytes) {
  if (bytes.empty()) return 1;
  return SessionWritePortLatched(bytes.data(), int(bytes.size()), &s->out) == int(bytes.size()) ? 1 : 0;
}

int SatoLabelHeightDots(TextPrinterSession* s) {
  const int units = s->tp->start1 > 0 ? s->tp->start1 : s->tp->labelHeight;
  return ActualToDots(units, &s->base);
}

int SatoStartFormat(TextPrinterSession* s) {
  const SatoModel& m = SatoModelOf(s);
  SatoState& z = Sato(s);
  if (s->tp->resetMode) return ResetJob(s, m, z) ? 1 : 0;
  const bool choices = m.sensorChoice || m.printModeChoice || m.backfeedChoice;
  if (choices && (z.firstSetup || z.sensorType || z.mediaType || z.printMode)) {
    const SatoSetupMemory last = ReadSatoSetupMemory();
    const bool all = z.firstSetup;
    const bool k4 = m.kind == 4;
    if (all || last.sensorType != z.sensorType)
      if (!SetupFrame(s, k4 ? SatoFormat("%sCI%d", kSatoEsc.c_str(), z.sensorType)
                            : SatoFormat("%sIG%d", kSatoEsc.c_str(), SensorCode(z.sensorType))))
        return 0;
    if (all || last.printMode != z.printMode)
      if (!SetupFrame(s, k4 ? SatoFormat("%sCE%d", kSatoEsc.c_str(), z.printMode)
                            : SatoFormat("%sPM%d", kSatoEsc.c_str(), PrintModeCode(z.printMode))))
        return 0;
    if (all || last.mediaType != z.mediaType)
      if (!SetupFrame(s, k4 ? SatoFormat("%sCP%d", kSatoEsc.c_str(), z.mediaType)
                            : SatoFormat("%sPH%d", kSatoEsc.c_str(), MediaCode(z.mediaType))))
        return 0;
    if (k4 && !SetupFrame(s, kSatoEsc + "Q1")) return 0;
    WriteSatoSetupMemory({z.sensorType, z.mediaType, z.printMode});
  }
  z.firstSetup = false;
  return 1;
}

int SatoBeginJob(TextPrinterSession* s) {
  SatoState& z = Sato(s);
  if (z.jobBegun) return 1;
  std::string bytes = (z.stxFraming ? std::string(1, kStx) : "") + kSatoEsc + "A";
  if (SatoModelOf(s).family == 14 && !z.formatSent) bytes += kSatoEsc + "0";
  z.jobBegun = true;
  return SatoWrite(s, bytes);
}

int SatoStartJob(TextPrinterSession* s) {
  const SatoModel& m = SatoModelOf(s);
  SatoState& z = Sato(s);
  TextPrinterState& tp = *s->tp;
  z.jobBegun = false;
  // a label sent whole stores every field again
  if ((z.optimisationOff || !HasSerialOrVariable(tp)) && !tp.formatMode) {
    tp.formatMode = 1;
    tp.items.clear();
    z.stored.clear();
  }
  if (z.optimisationOff || !HasSerialOrVariable(tp)) tp.formatMode = 1;
  z.formatSent = tp.formatMode != 0 || m.kind == 3 || m.kind == 5 || m.family == 3 || m.family == 4 ||
                 m.family == 14 || m.family == 16;
  z.stxFraming = OnComPort(s);
  const auto fail = [s] {
    CloseDriverOutput(s);
    return 0;
  };
  if (z.clearBeforeFormat && (m.resetKind == 1 || m.resetKind == 2) && !SendClearMemory(s, m)) return fail();
  if (!SatoBeginJob(s)) return fail();
  const int height = SatoLabelHeightDots(s);
  if (m.sendsSize && !z.noLabelSize && !SatoWrite(s, SatoFormat("%sA1%04d%04d", kSatoEsc.c_str(), height, m.maxWidth)))
    return fail();
  if (!z.formatSent && m.family != 1) return 1;
  if (tp.speed >= m.speedLow && tp.speed <= m.speedHigh && tp.speed > 0 &&
      !SatoWrite(s, SatoFormat("%sCS%d", kSatoEsc.c_str(), SpeedCode(m, tp.speed))))
    return fail();
  if (m.darkLow > 0 && m.darkHigh > 0 && tp.darkness >= m.darkLow && tp.darkness <= m.darkHigh &&
      !SatoWrite(s, Darkness(m, tp.darkness)))
    return fail();
  if (!WriteArea(s, m, height)) return fail();
  return 1;
}

int SatoSendLabel(TextPrinterSession* s, int quantity) {
  SatoState& z = Sato(s);
  TextPrinterState& tp = *s->tp;
  if ((tp.formatMode || z.optimisationOff || tp.serialCount || tp.variableCount) && !RunScriptItems(s)) return 0;
  if (!SatoBeginJob(s)) return 0;
  const int d = tp.copiesDivisor;
  int count = quantity, unit = 0;
  if (d == tp.quantity && d > 0) {
    count = 1;
    unit = quantity;
  } else if (d > 0) {
    count = (quantity + d - 1) / d;
    unit = d;
  }
  std::string end;
  if (!z.eModel && unit) end += kSatoEsc + std::string(1, '\0') + std::to_string(unit);
  end += kSatoEsc + "Q" + std::to_string(count);
  if (z.eModel && unit) end += kSatoEsc + "~" + std::to_string(unit);
  if (z.jobBegun) end += kSatoEsc + "Z" + (z.stxFraming ? std::string(1, kEtx) : "");
  z.jobBegun = false;
  const int ok = SatoWrite(s, end);
  tp.formatMode = z.optimisationOff ? 1 : 0;
  z.formatSent = z.optimisationOff;
  if (PORT_RECORD* port = SessionPort(&s->base)) PortEndSpoolerPage(port);
  return ok;
}
