// Job start, the passes over a label's fields, the set-up and header commands, the print
// command, the next label and the job's end.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>

#include "PrinterDrivers/drvepl/EplDriver.h"
#include "PrinterDrivers/drvepl/EplFormat.h"
#include "PrinterDrivers/drvepl/EplModels.h"
#include "PrinterDrivers/shared/PortNameTests.h"
#include "platform/WinMath.h"

namespace {

constexpr int kBlankFont = 102, kEndBlankFont = 100;
constexpr int kSingleWidth = 301, kSingleHeight = 351;
constexpr int kFormNameLength = 8;
constexpr int kShortLabelUnits = 75;  // 7.5 mm
constexpr int kShortLabelLength = 76;

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// The label name without folder and extension, at most 8 characters.
std::string FormName(const std::string& label) {
  std::string name = label.substr(label.find_last_of("/\\") + 1);
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  if (name.empty()) name = "FORM";
  return name.substr(0, kFormNameLength);
}

void SendExtraFile(EplState& z) {
  if (z.extraFile.empty()) return;
  std::ifstream in(z.extraFile, std::ios::binary);
  char block[1024];
  while (in) {
    in.read(block, sizeof block);
    if (in.gcount() > 0 && !z.Raw(std::string_view(block, std::size_t(in.gcount())))) return;
  }
}

void RecallNow(EplState& z) {
  z.Line("");
  z.Line("FR" + Quoted(FormName(z.labelName)));
  z.formRecalled = true;
}

void FormRecall(EplState& z) {
  if (z.formRecalled || !z.StoredFormat()) return;
  if (z.settings.directGraphicsMode && !z.wholeFormat) return;
  RecallNow(z);
}

// The image buffer, 5 KB for forms, the rest for graphics (KB).
void MemoryCommand(EplState& z) {
  const EplSettings& e = z.settings;
  if (e.noMemory) return;
  const int lengthMm = z.labelLength * 10 / std::max(e.vertical, 1);
  const int widthMm = e.maxWidth * 10 / std::max(e.horizontal, 1);
  const int image = std::min((e.horizontal <= 80 ? 64 : 144) * lengthMm * widthMm / 8192 + 1, e.memory - 5);
  const int graphics = e.memory - image - (e.memory <= 128 ? 7 : 5);
  if (graphics <= 10) return;
  if (e.printerClass == 2 && !(e.flashGraphics && !e.noNonEmbedded)) return;
  z.Line(EplFmt("M%d,%d,%d", image, 5, graphics));
}

void SendSetup(EplState& z) {
  z.Line("WN");
  MemoryCommand(z);
  z.Line(EplFmt("I8,%d,%03d", z.codePage, z.settings.country));
  if (z.settings.noNonEmbedded || z.settings.printerClass == 2) return;
  z.Line("GK\"*\"");
  if (!z.StoredFormat()) z.Line("FK\"*\"");
}

// The label length and gap, by the sensor and the media.
void LengthCommand(EplState& z) {
  const EplSettings& e = z.settings;
  if (e.noLabelLength) return;
  int length = z.labelLength;
  int gap = EplToDotsY(z, z.gap);
  const int feed = EplToDotsY(z, z.feedOffset);
  const bool blackMark = z.sensor == 1 && e.printerClass == 0 && !z.continuous;
  if ((e.model == 2 || e.model == 3) && !e.subtractLeftOffset && e.pitch > 0 && !z.continuous && !blackMark) {
    const int pitch = EplToDotsY(z, e.pitch);
    if (length > EplToDotsY(z, kShortLabelUnits)) {
      if (pitch > length) length += (pitch - length) / 5;
    } else {
      length = EplToDotsY(z, kShortLabelLength);
    }
    if (pitch - length > 0) gap = pitch - length;
  }
  const int offset = e.subtractLeftOffset && z.leftOffset > 0 ? z.leftOffset : 0;
  // the offset is the command's third parameter
  if (blackMark)
    z.Line(EplFmt("Q%d,B%d,%c%d", z.labelLength - offset, gap, feed < 0 ? '-' : '+', std::abs(feed)));
  else if (z.continuous)
    z.Line("Q0,0");
  else if (feed > 0)
    z.Line(EplFmt("Q%d,%d,+%d", length - offset, gap, feed));
  else
    z.Line(EplFmt("Q%d,%d", length - offset, gap));
  z.Line("R0,0");
}

int PrinterSpeed(EplState& z) {
  const EplSettings& e = z.settings;
  if (e.speedTable && (z.speed < 1 || z.speed > 4)) z.speed = 0;
  if (z.speed == 0) return 0;
  if (e.speedTable) return z.speed;  // the table gives 1-4 for 1-4
  switch (EplModel(e.model).speedMap) {
    case EplSpeedMap::LessOne:
      return z.speed - 1;
    case EplSpeedMap::Mobile440:
      return z.speed == 2 ? 6 : z.speed == 3 ? 10 : 3;
    case EplSpeedMap::Mobile450:
      return z.speed == 2 ? 5 : z.speed == 3 ? 8 : 3;
    case EplSpeedMap::Eclipse:
      return z.speed == 2 ? 4 : 2;
    case EplSpeedMap::AsIs:
      break;
  }
  return z.speed;
}

void SendFormatHeader(EplState& z) {
  if (z.headerSent || !(z.wholeFormat || z.forms.Resending())) return;
  z.Line("");
  if (z.StoredFormat()) {
    const std::string name = Quoted(FormName(z.labelName));
    z.Line("FK" + name);
    z.Line("FS" + name);
    for (const std::string& line : z.forms.Definitions()) z.Line(line);
  }
  z.Line(z.direction ? "ZT" : "ZB");
  if (!z.forms.dates.date.empty()) z.Line("TD" + z.forms.dates.date);
  if (!z.forms.dates.time.empty()) z.Line("TT" + z.forms.dates.time);
  LengthCommand(z);
  if (const int speed = PrinterSpeed(z); z.speed) z.Line(EplFmt("S%d", speed));
  z.Line(EplFmt("D%d", z.darkness));
  z.formatHeaderSent = z.headerSent = true;
}

void SendOptions(EplState& z) {
  const EplSettings& e = z.settings;
  std::string o = "O";
  if (e.printerClass == 2) {
    if (e.cutter && z.cutInterval) o += EplFmt("C%d", z.cutInterval);
    if (z.printMode == 1)
      o += "N";
    else if (z.printMode)
      o += "P";
    if (z.rSwitch == 0) o += "R";
    if (z.printMethod == 2) o += "D";
    o += e.levelCommand.empty() && e.optionsCommand.empty() ? "F" : e.levelCommand + e.optionsCommand;
    z.Line(o);
    return;
  }
  auto add = [&](const std::string& part) {
    if (o.size() > 1) o += ',';
    o += part;
  };
  if (e.tearOff || z.printMode == 1)
    add("N");
  else if (z.printMode == 2)
    add("L");
  else if (z.printMode == 3)
    add("P");
  if (z.sensor == 1) add("S");
  if (e.cutter && z.cutInterval) add(EplFmt("C%d", z.cutInterval));
  if ((e.directThermal || z.printMethod > 0) && !e.directThermalOnly) add("D");
  z.Line(o);
}

void SendPrint(EplState& z) {
  if (!z.headerSent) return;
  if (z.continuous) {
    const std::string blank = EplFmt("A0,%d,0,1,1,1,N,\" \"", z.labelLength - 16);
    z.Line(blank);
    if (z.formatHeaderSent) z.Line(blank);
  }
  if (z.formatHeaderSent && z.StoredFormat()) {
    z.Line("FE");
    // the label that stored the form prints from it: a direct-graphics printer too, whose
    // later labels keep it in the image buffer and write their pictures over it
    if (z.settings.directGraphicsMode && !z.formRecalled) RecallNow(z);
    else if (!z.wholeFormat) FormRecall(z);
  }
  if (z.formatHeaderSent) z.formRecalled = false;
  z.formatHeaderSent = false;
  if (z.copies == 0) {
    z.headerSent = false;
    return;
  }
  if (z.StoredFormat() && z.wholeFormat) FormRecall(z);
  SendOptions(z);
  EplSendGraphics(z);
  if (z.StoredFormat() && z.forms.HasData()) {
    z.Line("?");
    for (const std::string& line : z.forms.DataLines()) z.Line(line);
  }
  z.forms.graphics.clear();
  if (z.StoredFormat() && z.forms.HasCounters())
    z.Line(EplFmt("P%d,%d", z.copies, z.forms.Repeat()));
  else
    z.Line(EplFmt("P%d", z.copies));
  z.headerSent = z.formRecalled = false;
  z.forms.Printed();
}

void BlankLabelText(PRNIO_SESSION* s, int font) {
  EplWriteText(s, PrnRect{10, 10, 20, 20}, " ", 0, kSingleWidth, kSingleHeight, font, 0);
}

}  // namespace

PrnWord EplStartPrintLabel(PRNIO_SESSION* s, const PrnWord* a) {
  EplState& z = State(s);
  if (!z.settings.optimize) z.wholeFormat = true;
  if (z.aborted) return 0;
  ResetDriverOutput(&z.out);
  z.pending.clear();
  z.forms.ClearMarks();
  z.graphicCounter = 0;
  z.forms.StartPass();
  z.printed = false;
  z.headerSent = z.formatHeaderSent = z.formRecalled = false;
  z.labelName = a[1] ? FromPrnWord<const char>(a[1]) : "";
  if (z.wholeFormat) {
    z.forms.Clear();
    z.names.Clear();
  }
  z.speed = int(a[6] & 0xFF);
  z.darkness = int(a[7] & 0xFF);
  z.copies = int(a[2] & 0xFFFF);
  z.cutInterval = std::min(int(a[8] & 0xFFFF), z.copies);
  z.pass = 0;
  z.codePage = int(a[5] & 0xFF);
  if (a[3]) z.labelLength = EplToDotsY(z, int(a[3]));
  z.portName = a[0] ? FromPrnWord<const char>(a[0]) : "";
  std::string upper = z.portName;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  z.localPort = !IsNonComLptPortName(upper.c_str());
  if (!EplOpenPort(s, z.portName.c_str(), z.labelName.c_str())) {
    EplClosePort(s);
    return 0;
  }
  if (!z.StoredFormat()) {
    if (z.wholeFormat) {
      z.Line("");
      z.Line("");
    }
    z.Line("N");
  } else if (z.settings.directGraphicsMode && !z.wholeFormat) {
    FormRecall(z);
  }
  if (z.wholeFormat && z.cutInterval == 0)
    z.Line(z.settings.backfeed ? "JF" : "JB");
  else if (z.settings.backfeed)
    z.Line("JF");
  SendExtraFile(z);
  return z.Failed() ? 0 : 1;
}

PrnWord EplPass(EplState& z) {
  z.graphicCounter = 0;
  z.forms.StartPass();
  const int pass = ++z.pass;
  if (pass > 2) return 0;
  if (pass == 1) {
    if (z.wholeFormat && z.copies) SendSetup(z);
    return 1;
  }
  if (z.wholeFormat || z.forms.Resending()) {
    SendFormatHeader(z);
  } else {
    if (z.StoredFormat()) FormRecall(z);
    z.headerSent = true;
  }
  return 1;
}

PrnWord EplNextLabel(PRNIO_SESSION* s, const PrnWord*) {
  EplState& z = State(s);
  z.wholeFormat = false;
  z.pass = 0;
  z.forms.StartPass();
  SendPrint(z);
  if (z.forms.Resending()) {
    z.forms.Clear();
  } else if (z.StoredFormat()) {
    FormRecall(z);
  } else {
    z.Line("N");
  }
  return z.Flush() ? 1 : 0;
}

PrnWord EplEndPrintLabel(PRNIO_SESSION* s, const PrnWord* a) {
  EplState& z = State(s);
  if (!z.printed) {
    if (z.pass < 2) {
      // no pass ran: the label's header goes first
      z.pass = 2;
      SendFormatHeader(z);
      z.headerSent = true;
    }
    BlankLabelText(s, kBlankFont);
  }
  SendPrint(z);
  if (a[0]) {
    z.pass = 2;
    z.forms.Clear();
    z.wholeFormat = true;
    // the printer keeps its image buffer after printing: the blank label starts from a clear one
    if (!z.StoredFormat()) z.Line("N");
    SendFormatHeader(z);
    BlankLabelText(s, kEndBlankFont);
    SendPrint(z);
  }
  const bool closed = EplClosePort(s);
  z.wholeFormat = false;
  return closed && !z.Failed() ? 1 : 0;
}
