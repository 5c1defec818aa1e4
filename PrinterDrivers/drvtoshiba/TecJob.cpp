// Job start (label size, header, form-stop feed), the passes over a label, the issue
// command with its darkness adjustment, the next label and the job's end.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

#include "PrinterDrivers/drvtoshiba/TecDialect.h"
#include "PrinterDrivers/drvtoshiba/TecDriver.h"
#include "PrinterDrivers/shared/PortNameTests.h"

namespace {

constexpr unsigned kShortWaitMs = 3000, kLongWaitMs = 6000, kResetWaitMs = 5000;
constexpr std::size_t kHeaderBlock = 512;

void WaitBetweenJobs(TecState& z) {
  const int type = z.Type();
  if (type == 1 || type == 3) TecWait(z, kShortWaitMs);
  if (type == 2) TecWait(z, kLongWaitMs);
}

void LabelSize(TecState& z) {
  const int l = z.labelLength, w = z.labelWidth;
  if (z.Family() == 3) {
    z.Command(TecFmt("D%04d,%04d,%04d", l + z.feedAdjust, w + z.widthAdjust, l));
    return;
  }
  const char lineEnd = z.settings.brace ? '|' : '\n';
  z.Command(TecFmt("D%04d", l) + lineEnd + z.Start() + TecDialectOf(z.Family()).sizeTail);
  if (z.Family() == 1 || (z.Type() != 1 && z.Type() != 2)) z.Command(TecFmt("LW;%04d", w));
}

void Header(TecState& z) {
  const bool fast = z.settings.fastBitmap;
  switch (z.Family()) {
    case 1:
      z.Command(TecFmt("AX;D%04d", z.feedAdjust));
      if (!fast) z.Command("C;2");
      break;
    case 2:
      z.Command(TecFmt("AX;D%04d,I0000", z.feedAdjust));
      if (!fast) z.Command("C");
      break;
    default:
      z.Command("C");
      return;
  }
  if (fast)
    z.Raw(z.Start() + kTecClearByte + "!;0000,0000,0000,0000,0000,0000,0001,0001,0," + std::string(1, '\0') + z.End());
}

bool FormStop(const TecState& z) { return z.settings.formStop && z.Type() != 1; }
void FeedBefore(TecState& z) {
  if (FormStop(z)) z.Command(TecFmt("U2;%04d", z.settings.formStopLength));
}
void FeedAfter(TecState& z) {
  if (FormStop(z)) z.Command(TecFmt("U1;%04d", z.settings.formStopLength));
}

bool HeaderFile(TecState& z) {
  if (z.headerFile.empty()) return true;
  std::ifstream in(z.headerFile, std::ios::binary);
  if (!in) return false;
  char block[kHeaderBlock];
  while (in) {
    in.read(block, sizeof block);
    if (in.gcount() > 0 && !z.Raw(std::string_view(block, std::size_t(in.gcount())))) return false;
  }
  return true;
}

void Darkness(TecState& z) {
  const TecModelRow& m = z.Model();
  const int half = m.darknessHigh / 2;
  const int method = m.darknessMethod;
  const int d = z.darkness - half - (method == 2 ? 0 : 1);
  const char sign = d < 0 ? '-' : '+';
  if (method == 3)
    z.Command(TecFmt("AY;%c%02d", d < 0 ? 'D' : 'I', std::abs(d)));
  else
    z.Command(TecFmt("AY;%c%02d,%d", sign, std::abs(d), z.printMethod == 1 ? 1 : 0));
}

int SpeedCode(const TecState& z) {
  const TecModelRow& m = z.Model();
  int index = z.speed ? z.speed : TecDefaultSpeed(m.number);
  index = std::clamp(index, 0, 7);
  const int code = m.speedCodes[index];
  return code == 255 ? m.speedCodes[TecDefaultSpeed(m.number)] : code;
}

int RibbonCode(const TecState& z) {
  if (z.Model().directThermalOnly || z.printMethod < 2) return 0;
  return z.Family() != 3 || z.uOption ? 1 : 2;
}

void Issue(TecState& z, int copies) {
  Darkness(z);
  const int speed = SpeedCode(z), ribbon = RibbonCode(z);
  const int sensor = z.continuous ? 0 : z.sensor;
  const int repeat = 1;
  const int type = z.Type();
  if (z.Family() == 1) {
    z.Command(z.uOption ? TecFmt("XS;UC,%03d,%03d,%03d%dC%d%d00U", copies, repeat, z.cutInterval, sensor, speed, ribbon)
                        : TecFmt("XS;IC,%03d,%03d,%03d%dC%d%d00", copies, repeat, z.cutInterval, sensor, speed, ribbon));
    FeedAfter(z);
    return;
  }
  if (type == 1 || type == 3 || type == 2) {
    if (z.cutInterval) z.Command("Q1");
    if (type == 2) {
      const int index = TecDefaultSpeed(z.Model().number);
      z.Command(TecFmt("rC01;%c%03d,%03d,%d%03dC%d%d0", '\n', copies, repeat, z.cutInterval ? 1 : 0, z.cutInterval,
                       index, ribbon));
      if (z.format) z.Command(TecFmt("T%d%d%c%d%d", sensor, z.cutInterval ? 1 : 0, 'C', index, ribbon));
      z.Command("i");
    } else {
      z.Command(TecFmt("XS;I,%04d,%03d,%03d%dC%d%d00", copies, repeat, z.cutInterval, sensor, speed, ribbon));
    }
    FeedAfter(z);
    z.Command("Q2");
    return;
  }
  z.Command(TecFmt("XS;I,%04d,%03d%d%c%X%d00", copies, z.cutInterval, sensor, z.printMode == 2 ? 'D' : 'C', speed,
                   ribbon));
  FeedAfter(z);
}

void ResetNumbering(TecState& z) {
  z.textNumber = z.Type() == 2 ? 1 : 0;
  z.barcodeNumber = 0;
  z.graphicNumber = 0;
}

void FormatStart(TecState& z) {
  LabelSize(z);
  Header(z);
  FeedBefore(z);
}

}  // namespace

PrnWord TecStartPrintLabel(PRNIO_SESSION* s, const PrnWord* a) {
  TecState& z = State(s);
  z.nextVariable = z.nextCounter = false;
  z.pass = 0;
  ResetNumbering(z);
  z.printed = false;
  z.speed = int(a[6] & 0xFF);
  z.darkness = int(a[7] & 0xFF);
  z.copies = int(a[2] & 0xFFFF);
  z.cutInterval = std::min(int(a[8] & 0xFFFF), z.copies);
  z.codePage = int(a[5] & 0xFF);
  if (z.Failed()) return 0;
  z.pending.clear();
  if (!z.settings.optimize) z.format = true;
  if (!z.format) WaitBetweenJobs(z);
  const char* port = a[0] ? FromPrnWord<const char>(a[0]) : "";
  // the job's port; sub-code 31's when the job names none. Opened as given: a file path keeps its case
  if (*port) z.portName = port;
  std::string upper = z.portName;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  z.localPort = !IsNonComLptPortName(upper.c_str());
  z.labelName = a[1] ? FromPrnWord<const char>(a[1]) : "";
  if (z.format && z.settings.reset) {
    if (TecOpenPort(s, z.portName.c_str(), z.labelName.c_str())) {
      z.Command("WR");
      TecClosePort(s);
    }
    TecWait(z, kResetWaitMs);
  }
  if (!TecOpenPort(s, z.portName.c_str(), z.labelName.c_str())) {
    TecClosePort(s);
    return 0;
  }
  if (z.format) FormatStart(z);
  if (z.Type() == 2) z.Command("PC01;0050,0050,1,1,A,00,B");
  if (!HeaderFile(z) || z.Failed()) {
    TecClosePort(s);
    return 0;
  }
  return 1;
}

PrnWord TecPass(TecState& z) {
  ResetNumbering(z);
  if (z.pass >= 3) return 0;
  ++z.pass;
  return 1;
}

PrnWord TecNextLabel(PRNIO_SESSION* s, const PrnWord*) {
  TecState& z = State(s);
  ResetNumbering(z);
  Issue(z, 1);
  if (z.Type() >= 1) WaitBetweenJobs(z);
  z.format = false;
  z.pass = 0;
  return z.Flush() ? 1 : 0;
}

PrnWord TecEndPrintLabel(PRNIO_SESSION* s, const PrnWord* a) {
  TecState& z = State(s);
  if (!z.printed) {
    HeaderFile(z);
    FeedBefore(z);
  }
  Issue(z, z.copies);
  if (const int extra = int(a[0])) {
    HeaderFile(z);
    FeedBefore(z);
    const int cut = z.cutInterval;
    if (z.extraWithoutCut) z.cutInterval = 0;
    Issue(z, extra);
    z.cutInterval = cut;
  }
  ResetNumbering(z);
  const bool closed = TecClosePort(s);
  z.format = false;
  return closed && !z.Failed() ? 1 : 0;
}
