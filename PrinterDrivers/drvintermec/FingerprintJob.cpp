// The Fingerprint job: the header of a job, the layout program of a label with its printer
// counters and the variable-data block, and the output every command goes through.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "PrinterDrivers/drvintermec/FingerprintDriver.h"
#include "PrinterDrivers/framework/Ports.h"
#include "PrinterDrivers/framework/SessionPort.h"
#include "PrinterDrivers/textprinter/TextPrinterLabel.h"
#include "platform/trace/Clock.h"

namespace {

// Writes a print job as printer commands. FpFormatStart refuses a job without a usable model,
// FpJobStart resets the per-job state and sends the setup, and FpSendLabel sends counters, fonts,
// pictures, the layout, its data and the print command. All of it goes through FpWrite, which
// either writes to the port or, for AutoLabel jobs, collects the bytes until EndLabel sends them
// as one program. FpSetInputMode tracks whether the printer is in INPUT ON or OFF, since setup and
// layout data need different modes. Functions return 1 for success, and a 0 stops the sending at
// that point.
constexpr char kStx = 2, kEot = 4, kCr = 13, kLf = 10;
constexpr int kLabelTakenSensor = 2;
constexpr int kLblcondGapUnits = 180;  // 18 mm
constexpr std::size_t kMaskChars = 199;

// Indexed by mediaType in the order of the list that MediaTypeList offers; the texts are sent to
// the printer exactly as they stand here.
constexpr const char* kMediaTypes[] = {"Label (w gaps)", "Ticket (w mark)", "Fix length strip ", "Var length strip",
                                       "Ticket (w gaps)"};
struct ErrorText {
  int number;
  const char* text;
};
constexpr ErrorText kErrorTexts[] = {{15, "Font not Found"},         {18, "Disk Full"},
                                     {23, "Image Not Found"},        {26, "Parameter to Large"},
                                     {27, "Parameter to Small"},     {37, "Cutter Device not Found"},
                                     {43, "Memory overflow"},        {1003, "Field out of label"}};
// A program kept on the printer that removes the pictures this driver loaded.
constexpr const char* kPictureCleanUp[] = {"NEW",
                                           "100 IM$=IMAGENAME$(0) : GOTO 200",
                                           "150 IM$=IMAGENAME$(-1)",
                                           "200 IF LEN(IM$)<2 THEN IMAGENAME$ : VERBON : END",
                                           "400 IF INSTR(IM$,\".CS\")<4 THEN GOTO 150",
                                           "500 REMOVE IMAGE IM$",
                                           "600 GOTO 100",
                                           "SAVE \"DelIm.prg\""};

std::string Two(int v) {
  char text[8];
  // The remainder keeps two digits, so the year 2025 is written as 25.
  std::snprintf(text, sizeof text, "%02d", v % 100);
  return text;
}

int LabelLengthDots(TextPrinterSession* s) {
  // Without a label height of its own, the label takes its length from start1, converted from
  // units to dots.
  return s->tp->labelHeight > 0 ? s->tp->labelHeight : FpUnitsToDots(Fp(s), s->tp->start1);
}
int LabelWidthDots(TextPrinterSession* s) {
  return s->tp->labelWidth > 0 ? s->tp->labelWidth : Fp(s).model.maxWidth;
}

// Converts as the SetSpeed handler does, so the two must change together: with a top of 300, speed
// 255 is sent as 300; an AutoLabel speed of 0 is sent as speedLow * 10.
int PrinterSpeed(const FpModel& m, int speed) {
  if (m.autoLabel) return (speed ? speed : m.speedLow) * 10;
  if (m.speedHigh >= 256) speed += m.speedHigh - 255;
  return std::min(speed, m.speedHigh);
}

// Returned with its quotes. KILL, LAYOUT INPUT and LAYOUT RUN must all name the same file, so they
// share this one result.
std::string LayoutFile(const FpState& z) { return "\"" + FpDevice(z) + "ORVANEFM.LAY\""; }

bool IsField(const PrnioItem& it) { return it.kind == ItemKind::Text || it.kind == ItemKind::Barcode; }

// The prefix, start value and suffix of a counting mask against its data.
struct MaskSplit {
  std::string prefix, start, suffix;
};
// Cuts the data by the first run of ^ in the mask. Mask AB^^^^C with data AB0012C gives prefix AB,
// start 0012 and suffix C; prefix and suffix come from the mask, only the start from the data.
MaskSplit SplitMask(const std::string& mask, const std::string& content) {
  std::string data;
  // Bytes from 0x80 up are dropped before positions are counted, and the data is capped at 199
  // characters.
  for (char c : content)
    if (static_cast<unsigned char>(c) < 0x80 && data.size() < kMaskChars) data += c;
  MaskSplit m;
  const std::size_t first = mask.find('^');
  // With no ^ all three parts stay empty, and an empty start tells the caller that there is
  // nothing to count.
  if (first == std::string::npos) return m;
  std::size_t end = first;
  while (end < mask.size() && mask[end] == '^') ++end;
  m.prefix = mask.substr(0, first);
  // Data shorter than the mask gives a shorter start: AB00 under AB^^^^ yields 00, and AB alone
  // yields none.
  if (first < data.size()) m.start = data.substr(first, std::min(end, data.size()) - first);
  m.suffix = mask.substr(end);
  return m;
}
// Text beginning with <<d goes into the expression unquoted; anything else is a quoted literal.
std::string ExpressionPart(const std::string& text) { return text.starts_with("<<d") ? text : FpQuoted(text); }

// The printer counters of the label's serial fields and the fonts its texts download.
int CountersAndFonts(TextPrinterSession* s, std::vector<std::string>& counters) {
  FpState& z = Fp(s);
  TextPrinterState& tp = *s->tp;
  // One entry per item, at the same index; an empty string means that the item has no printer
  // counter.
  counters.assign(tp.items.size(), std::string());
  // Printer counters are numbered from 1, and the number advances only when a field really gets
  // one.
  int n = 1;
  for (std::size_t i = 0; i < tp.items.size(); ++i) {
    PrnioItem& it = tp.items[i];
    if (IsField(it) && it.serial) {
      const MaskSplit m = SplitMask(it.formatMask, it.content);
      if (!m.start.empty()) {
        const std::string number = std::to_string(n), width = std::to_string(m.start.size());
        // Start 0012 gives WIDTH 4 and STOP 9999, and RESTART returns to 0012. COPY is raised to
        // at least 1.
        const std::string lines[] = {
            "COUNT& \"START\"," + number + "," + FpQuoted(m.start),
            "COUNT& \"WIDTH\"," + number + ",\"" + width + "\"",
            "COUNT& \"COPY\"," + number + ",\"" + std::to_string(std::max(it.counter[0], 1)) + "\"",
            "COUNT& \"INC\"," + number + ",\"" + std::to_string(it.counter[1]) + "\"",
            "COUNT& \"STOP\"," + number + ",\"" + std::string(m.start.size(), '9') + "\"",
            "COUNT& \"RESTART\"," + number + "," + FpQuoted(m.start)};
        for (const std::string& line : lines)
          if (!FpLine(s, line)) return 0;
        std::string expression;
        if (!m.prefix.empty()) expression += ExpressionPart(m.prefix) + ";";
        // The parts are joined with semicolons, so prefix AB, counter 1 and suffix C read
        // "AB";CNT1$;"C".
        expression += "CNT" + number + "$";
        if (!m.suffix.empty()) expression += ";" + ExpressionPart(m.suffix);
        counters[i] = expression;
        ++n;
        z.variableData = true;
      }
    }
    if (IsField(it) && it.variable) z.variableData = true;
    // Font 0 marks a text in a TrueType face, which is sent now, ahead of the layout. The index
    // test covers items without a recorded face.
    if (it.kind == ItemKind::Text && it.text.font == 0 && i < z.itemFaces.size() &&
        !FpDownloadTrueType(s, z.itemFaces[i], it.text.style))
      return 0;
  }
  return 1;
}

// STX, each variable's value and CR, then EOT CR LF; 0 when a value cannot travel in it.
int VariableBlock(TextPrinterSession* s) {
  FpState& z = Fp(s);
  TextPrinterState& tp = *s->tp;
  std::string block(1, kStx);
  // Values must go out in the order of their numbers, not of the items, so each round searches for
  // the field numbered n. The first number without a match ends the block.
  for (int n = 0;; ++n) {
    const PrnioItem* found = nullptr;
    for (std::size_t i = 0; i < tp.items.size(); ++i) {
      const PrnioItem& it = tp.items[i];
      if (IsField(it) && it.variable && !it.serial && i < z.variableNumbers.size() && z.variableNumbers[i] == n)
        found = &it;
    }
    if (!found) break;
    std::string value = found->content;
    if (found->kind == ItemKind::Barcode) {
      bool expression = false;
      // A barcode sends its value as FpBarcodeValue prepares it, not its raw content; the
      // expression flag is not needed here.
      value = FpBarcodeValue(s, *found, &expression);
    }
    // the block's own delimiters cannot be carried inside a value
    if (value.find_first_of(std::string{kStx, kEot, kCr, kLf, '\0'}) != std::string::npos) {
      DriverTrace("variable field %d: its value holds a delimiter of the data block", n + 1);
      return 0;
    }
    block += value + kCr;
  }
  // Values A and B travel as STX A CR B CR EOT CR LF. With no values the frame is still sent.
  block += std::string{kEot, kCr, kLf};
  return FpWrite(s, block);
}

// Every text and barcode field that is variable, numbered by name without regard to case.
void NumberVariables(TextPrinterSession* s) {
  FpState& z = Fp(s);
  TextPrinterState& tp = *s->tp;
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < tp.items.size(); ++i)
    if (IsField(tp.items[i]) && tp.items[i].variable) order.push_back(i);
  const auto lower = [](std::string t) {
    // The cast matters: tolower is undefined for a negative char other than EOF.
    for (char& c : t) c = char(std::tolower(static_cast<unsigned char>(c)));
    return t;
  };
  // A stable sort leaves fields whose names differ only in case in layout order, which keeps the
  // numbering repeatable.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return lower(tp.items[a].extra) < lower(tp.items[b].extra);
  });
  // -1 marks items that are not variable. Fields named Lot and batch get 1 and 0, whatever their
  // order on the label.
  z.variableNumbers.assign(tp.items.size(), -1);
  for (std::size_t k = 0; k < order.size(); ++k) z.variableNumbers[order[k]] = int(k);
}

int EndLabel(TextPrinterSession* s) {
  FpState& z = Fp(s);
  int ok = 1;
  // The collected program has to go out before the spooler page is closed below; its result
  // becomes the label's result.
  if (z.collecting) ok = FpSendAutoLabelProgram(s);
  if (PORT_RECORD* port = SessionPort(&s->base)) PortEndSpoolerPage(port);
  z.jobOpen = false;
  return ok;
}

}  // namespace

int FpWrite(TextPrinterSession* s, const std::string& bytes) {
  // Nothing to send counts as success, so callers may pass an empty rest.
  if (bytes.empty()) return 1;
  FpState& z = Fp(s);
  // While collecting, nothing reaches the port and the call cannot report a port error; that shows
  // only when EndLabel sends the program.
  if (z.collecting) {
    z.autoLabelBuffer += bytes;
    return 1;
  }
  // A partly written block counts as failure.
  return SessionWritePortLatched(bytes.data(), int(bytes.size()), &s->out) == int(bytes.size()) ? 1 : 0;
}

int FpLine(TextPrinterSession* s, const std::string& line) { return FpWrite(s, line + "\r\n"); }

int FpSetInputMode(TextPrinterSession* s, int on) {
  FpState& z = Fp(s);
  // Sends the command only on a change. FpJobStart sets the state to -1, which equals neither
  // mode, so the first call of a job does send.
  if (z.inputState == on) return 1;
  z.inputState = on;
  return FpLine(s, on ? "INPUT ON" : "INPUT OFF");
}

int FpFormatStart(TextPrinterSession* s) {
  FpState& z = Fp(s);
  // The job converts lengths to dots, which needs a positive resolution from the model.
  if (!z.hasModel || z.model.dotsPerCm <= 0) {
    DriverTrace("no printer model in the printer's parameters: the job is refused");
    return 0;
  }
  z.jobOpen = true;
  return 1;
}

int FpJobStart(TextPrinterSession* s) {
  FpState& z = Fp(s);
  TextPrinterState& tp = *s->tp;
  const FpModel& m = z.model;
  z.verticalOffset = 0;
  z.dateFormatsUsed = false;
  z.autoLabelBuffer.clear();
  // Must be set before the first line is written, because FpWrite looks at it to choose between
  // buffer and port.
  z.collecting = m.autoLabel && !z.flags[kOptVdp];
  z.inputState = -1;
  // A job that only brings new data for a stored layout needs no header; FpSendLabel takes its
  // short path under the same two conditions.
  if (!tp.formatMode && !z.flags[kOptNv]) return 1;
  std::vector<std::string> lines;
  if (!z.comment.empty()) lines.push_back("' " + z.comment);
  const int rows = tp.printerInfo[0];
  std::int32_t height = 0;
  // The height sits at byte 8 of the raw printer info and is copied out rather than read through a
  // cast pointer.
  std::memcpy(&height, tp.printerInfo.data() + 8, sizeof height);
  const int start = tp.start1 & 0xFFFF;
  if (rows < 2 && start < height) {
    const int gap = FpUnitsToDots(z, kLblcondGapUnits);
    if (gap < height) {
      // Applies when there is at most one row and the start distance is less than the height. With
      // height 400, start 380 and a gap of 144 dots it sends 144 + 400 - 380 = 164 and sets
      // verticalOffset to -20.
      lines.push_back("LBLCOND 2," + std::to_string(gap + height - start));
      z.verticalOffset = start - height;
    }
  }
  // The printer's clock is set from the computer's unless the kOptRtc option is on.
  if (!z.flags[kOptRtc]) {
    const plat::LocalTime t = plat::LocalNow();
    lines.push_back("DATE$=\"" + Two(t.year) + Two(t.month) + Two(t.day) + "\"");
    lines.push_back("TIME$=\"" + Two(t.hour) + Two(t.minute) + Two(t.second) + "\"");
  }
  lines.push_back(z.flags[kOptEr] ? "SYSVAR(18)=1" : "SYSVAR(18)=0");
  for (const std::string& line : lines)
    if (!FpLine(s, line)) return 0;
  const bool settings = !z.flags[kOptSfd];
  if (settings) {
    // The SETUP lines are sent in INPUT OFF; the mode is turned back on once they and the error
    // texts are through.
    if (!FpSetInputMode(s, 0)) return 0;
    lines.clear();
    const int length = LabelLengthDots(s);
    lines.push_back("SETUP \"MEDIA,MEDIA SIZE,LENGTH," + std::to_string(length) + "\"");
    lines.push_back("SETUP \"MEDIA,MEDIA SIZE,WIDTH," + std::to_string(LabelWidthDots(s)) + "\"");
    // The clamp keeps an out-of-range stored type from reading past the five texts.
    lines.push_back(std::string("SETUP \"MEDIA,MEDIA TYPE,") + kMediaTypes[std::clamp(z.mediaType, 0, 4)] + "\"");
    lines.push_back(z.labelTaken == kLabelTakenSensor ? "LTS& ON" : "LTS& OFF");
    // An adjust in the model wins over startPosition, which is used only when sendStart is set;
    // the stop adjust follows the same rule.
    if (m.startAdjust != 0 || z.sendStart)
      lines.push_back("SETUP \"FEEDADJ,STARTADJ," +
                      std::to_string(FpUnitsToDots(z, m.startAdjust ? m.startAdjust : z.startPosition)) + "\"");
    if (m.stopAdjust != 0 || z.sendStop)
      lines.push_back("SETUP \"FEEDADJ,STOPADJ," +
                      std::to_string(FpUnitsToDots(z, m.stopAdjust ? m.stopAdjust : z.stopPosition)) + "\"");
    lines.push_back("SETUP \"PRINT DEFS,PRINT SPEED," + std::to_string(PrinterSpeed(m, tp.speed)) + "\"");
    lines.push_back(z.paperType ? "SETUP \"MEDIA,PAPER TYPE,DIRECT THERMAL\"" : "SETUP \"MEDIA,PAPER TYPE,TRANSFER\"");
    // Darkness 0 leaves the printer's contrast alone. Otherwise each step is 2%: 1 gives -10%, 6
    // gives 0% and 11 gives 10%.
    if (tp.darkness != 0 && tp.darkness <= m.darkHigh)
      lines.push_back("SETUP \"MEDIA,CONTRAST," + std::to_string(2 * tp.darkness - 12) + "%\"");
    lines.push_back("SETUP \"SERVICE,TESTFEED,LENGTH," + std::to_string(length) + "\"");
    for (const std::string& line : lines)
      if (!FpLine(s, line)) return 0;
  }
  // Outside the settings test on purpose of order: RFID setup is sent even when kOptSfd suppresses
  // the other settings, and before the batch commands.
  if (z.flags[kOptRf] && !FpWriteRfidSetup(s)) return 0;
  if (settings) {
    if (!FpLine(s, "OPTIMIZE \"BATCH\" ON") || !FpLine(s, "PRINT KEY OFF")) return 0;
    for (const ErrorText& e : kErrorTexts)
      if (!FpLine(s, "ERROR " + std::to_string(e.number) + ",\"" + e.text + "\"")) return 0;
    if (!FpSetInputMode(s, 1)) return 0;
    if (tp.preFile.empty() && z.flags[kOptDb])
      for (const char* line : kPictureCleanUp)
        if (!FpLine(s, line)) return 0;
  }
  return 1;
}

int FpSendLabel(TextPrinterSession* s, int quantity) {
  FpState& z = Fp(s);
  TextPrinterState& tp = *s->tp;
  if (!FpSetInputMode(s, 1)) return 0;
  if (z.flags[kOptRf]) {
    // Setting this flag rules out the data-only path below, so an RFID label always sends its
    // whole layout and no variable block. The flag stays set after this label.
    z.flags[kOptNv] = true;
    tp.formatLock = 1;
  }
  z.imageCounter = 0;
  // Runs first because it also sets variableData, which decides between the short and the full
  // path.
  if (!CountersAndFonts(s, z.counterExpressions)) return 0;
  if (!FpLine(s, "' PROGRAM BREAK")) return 0;
  for (std::size_t i = 0; i < tp.items.size() && i < z.pictureBlocks.size(); ++i) {
    const FpPicture& picture = z.pictureBlocks[i];
    if (tp.items[i].kind != ItemKind::Bitmap || picture.empty()) continue;
    if (!FpSendPicture(s, picture)) return 0;
  }
  // a picture goes once: later labels of the layout find it on the printer
  z.pictureBlocks.clear();
  const std::string layout = LayoutFile(z);
  // The short path relies on the variable numbers that an earlier full pass left in the state;
  // NumberVariables is not run here.
  if (z.variableData && !tp.formatMode && !z.flags[kOptNv]) {
    // the layout is on the printer: only its data
    if (!FpSetInputMode(s, 1) || !FpLine(s, "LAYOUT RUN " + layout) || !VariableBlock(s) ||
        !FpLine(s, "PF " + std::to_string(quantity)))
      return 0;
    return EndLabel(s);
  }
  // the separators are set outside the direct protocol
  if (!FpSetInputMode(s, 0) || !FpLine(s, "FORMAT INPUT CHR$(2),CHR$(4),CHR$(13)") || !FpSetInputMode(s, 1))
    return 0;
  if (tp.formatMode && !FpLine(s, "CLL")) return 0;
  // KILL comes first so that the layout is recorded anew under the same name.
  const std::string head[] = {"KILL " + layout, "LAYOUT INPUT " + layout, "NASC -2", "CLIP ON"};
  for (const std::string& line : head)
    if (!FpLine(s, line)) return 0;
  // Has to precede VariableBlock, which finds its fields by these numbers.
  NumberVariables(s);
  if (!RunScriptItems(s)) return 0;
  if (tp.copiesDivisor && !FpSetInputMode(s, 1)) return 0;
  if (!FpLine(s, "LAYOUT END") || !FpLine(s, tp.copiesDivisor ? "CUT ON" : "CUT OFF")) return 0;
  // With a negative quantity the layout is stored but not run.
  if (tp.quantity >= 0) {
    if (!FpLine(s, "LAYOUT RUN " + layout)) return 0;
    if (z.variableData && !z.flags[kOptNv] && !VariableBlock(s)) return 0;
    if (!FpLine(s, "PF " + std::to_string(quantity))) return 0;
  }
  // Dates formatted by the printer keep INPUT ON after the label, just as the kOptIpon option
  // does.
  if (!FpSetInputMode(s, z.flags[kOptIpon] || z.dateFormatsUsed ? 1 : 0)) return 0;
  if (!FpLine(s, z.flags[kOptPkon] ? "PRINT KEY ON" : "PRINT KEY OFF")) return 0;
  if (!z.programName.empty() && !FpLine(s, "RUN " + FpQuoted(z.programName))) return 0;
  tp.jobMode = 0;
  // Comes last so that this option leaves INPUT ON whatever the earlier choice was.
  if (z.flags[kOptEdp] && !FpSetInputMode(s, 1)) return 0;
  return EndLabel(s);
}
