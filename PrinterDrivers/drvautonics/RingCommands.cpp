// The RING command builder and the commands of a print job: the label format, the print
// command, head selection, the foil-saver regions, the printer reset and the adjustment.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "PrinterDrivers/drvautonics/RingDriver.h"

namespace {

constexpr int kEstValue = 128;
constexpr int kNeutralAdjust = 16;
constexpr int kMaxAdjust = 31;
constexpr int kMaxOffset = 30;
constexpr int kDownloadChunk = 512;
constexpr unsigned kBeforeCopyMs = 300;
constexpr unsigned kAfterCopyMs = 1500;
constexpr unsigned kPerFontDownloadMs = 3500;
constexpr int kResetSteps = 10;
constexpr unsigned kResetStepMs = 1000;
constexpr int kSpeedNotNumber = 150;
constexpr const char* kRegionCommands[kRingHeads] = {"RUF", "RUS", "RUT", "RUR"};

std::string Num(int v) { return std::to_string(v); }

int SendArgs(RingState& z, const char* name, const std::vector<std::string>& args) {
  std::string line = std::string(name) + "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i) line += ",";
    line += args[i];
  }
  line += ")\r\n";
  return RingSendText(z, line);
}

bool ClassTwoOrSix(const RingState& z) { return z.opt.printerClass == 2 || z.opt.printerClass == 6; }
bool FamilyFourFiveSeven(const RingState& z) {
  return z.opt.headFamily == 4 || z.opt.headFamily == 5 || z.opt.headFamily == 7;
}

// The format is never wider than the label (a wider one would print past its edge) nor
// than the printer's head (the printer refuses it).
int LabelWidthText(const RingState& z) {
  int w = z.opt.maxWidth > 0 ? std::min(z.labelWidth, z.opt.maxWidth) : z.labelWidth;
  if (z.opt.leftMargin) w -= z.leftMargin;
  return w;
}
int LabelLengthText(const RingState& z) { return z.labelLength - (z.opt.topMargin ? z.topMargin : 0); }

int FieldDrawMode(const RingState& z) { return z.opt.drawMode == kRingDrawModeDefault ? 0 : z.opt.drawMode; }
int BitmapDrawMode(const RingState& z) {
  return z.opt.bitmapDrawMode == kRingDrawModeDefault ? 1 : z.opt.bitmapDrawMode;
}

bool SendDrawModes(RingState& z, bool bitmaps) {
  if (FieldDrawMode(z) != kRingDrawModeNone && !RingSendCommand(z, "DMD", 1, FieldDrawMode(z))) return false;
  if (bitmaps && BitmapDrawMode(z) != kRingDrawModeNone && !RingSendCommand(z, "DPD", 1, BitmapDrawMode(z)))
    return false;
  return true;
}

// The download file of sub-code 37 as it is; one that cannot be read is passed over.
void SendDownloadFile(RingState& z) {
  if (z.downloadFile.empty()) return;
  std::ifstream in(z.downloadFile, std::ios::binary);
  if (!in) {
    DriverTrace("download file %s cannot be read", z.downloadFile.c_str());
    return;
  }
  char piece[kDownloadChunk];
  while (in) {
    in.read(piece, sizeof piece);
    const int n = int(in.gcount());
    if (n > 0 && RingWriteBytes(z, piece, n) != n) return;
  }
}

bool MultiHeadFormats(RingState& z, const std::string& width, const std::string& length) {
  const int heads = std::max(1, RingHeadsInUse(z));
  for (int f = 1; f <= heads; ++f) {
    if (z.opt.topMargin && !RingSendTopMargin(z)) return false;
    if (!SendArgs(z, "FMT", {Num(f), width, length, "0", "0", "1"})) return false;
    if (!RingSendCommand(z, "CLS", 0) || !RingSendCommand(z, "ACL", 0)) return false;
    if (!SendDrawModes(z, true)) return false;
  }
  SendDownloadFile(z);
  // each FMT leaves its own format selected: the next head selection must say which
  z.currentFormat = -1;
  return RingSendRegions(z) != 0;
}

bool SingleHeadFormat(RingState& z, const std::string& width, const std::string& length) {
  if (z.currentFormat > 1) z.currentFormat = 0;
  const int n = z.currentFormat + 1;
  if (z.opt.leftMargin && !SendArgs(z, "LMG", {RingPosition(z, z.leftMargin)})) return false;
  if (z.opt.topMargin && !RingSendTopMargin(z)) return false;
  if (!SendArgs(z, "FMT", {Num(n), width, length, "0", "0", "1"})) return false;
  if (!RingSendCommand(z, "SFM", 1, n) || !RingSendCommand(z, "ACL", 0)) return false;
  SendDownloadFile(z);
  return SendDrawModes(z, z.opt.printerClass != 0);
}

bool CommonEnd(RingState& z) {
  if (ClassTwoOrSix(z)) {
    if (z.adjust == 0) z.adjust = kNeutralAdjust;
    if (z.adjust > kMaxAdjust) z.adjust = kMaxAdjust;
    if (!z.opt.temp && !z.opt.noHeatPrintCut && !RingSendAdjust(z)) return false;
  }
  if (z.opt.printerClass == 0 && z.opt.eprom >= 300 && z.speed != 0) {
    const int s = std::min(z.speed, 4);
    if (!RingSendCommand(z, "SPD", 1, 5 - s)) return false;
  }
  if (FamilyFourFiveSeven(z) && !z.opt.noHeatPrintCut && !RingSendAdjust(z)) return false;
  return true;
}

// The speed list entry a job's speed picks, as a number; 150 when it is none.
int SpeedValue(const RingState& z) {
  const int count = int(z.opt.speeds.size());
  if (count == 0) return kSpeedNotNumber;
  const int index = z.speed == 0 ? 0 : std::clamp(count - z.speed, 0, count - 1);
  const std::string& t = z.opt.speeds[std::size_t(index)];
  char* end = nullptr;
  const long v = std::strtol(t.c_str(), &end, 10);
  return t.empty() || *end ? kSpeedNotNumber : int(v);
}

// CPY() with the waits a direct serial line needs around it.
bool CopyCommand(RingState& z) {
  RingWaitSerialAlways(z, kBeforeCopyMs);
  const bool ok = RingSendCommand(z, "CPY", 0) != 0;
  RingWaitSerial(z, kAfterCopyMs);
  if (z.fontDownloads) {
    RingWaitSerial(z, kPerFontDownloadMs * unsigned(z.fontDownloads));
    z.fontDownloads = 0;
  }
  return ok;
}

}  // namespace

int RingSendText(RingState& z, std::string_view command) {
  return RingWriteBytes(z, command.data(), int(command.size()));
}

int RingSendCommand(RingState& z, const char* name, int count, int first, const std::vector<std::string>& rest) {
  std::vector<std::string> args;
  if (count >= 1) {
    args.push_back(Num(first));
    for (int i = 0; i + 1 < count && i < int(rest.size()); ++i) args.push_back(rest[std::size_t(i)]);
  }
  return SendArgs(z, name, args);
}

std::string RingPosition(const RingState& z, int dots) { return RingPositionNotation(z.opt, dots); }

std::string RingXPosition(const RingState& z, int x) {
  if (z.opt.leftMargin) x -= z.leftMargin;
  return RingPosition(z, std::max(x, 0));
}

std::string RingYPosition(const RingState& z, int y) {
  if (z.opt.topMargin) y -= z.topMargin;
  return RingPosition(z, std::max(y, 0));
}

int RingSendLabelFormat(RingState& z) {
  if (z.formatSent) return 1;
  RingSendCommand(z, "EST", 1, kEstValue);  // not checked: an older printer does not know it
  const std::string width = RingPosition(z, LabelWidthText(z));
  const std::string length = RingPosition(z, LabelLengthText(z));
  if (z.opt.printerClass == 7) {
    const std::uint8_t* b = z.settings.options;
    if (!SendArgs(z, "TBE", {Num(b[0]), Num(b[1]), Num(b[2])})) return 0;
  }
  if (ClassTwoOrSix(z) && !z.opt.noReset && z.speed == 0) z.speed = 5;
  if (z.opt.headFamily == 5 && !z.opt.noCounterDisplay && !RingSendCommand(z, "CNT", 1, 2)) return 0;
  const bool sent = RingMultiHead(z.opt) ? MultiHeadFormats(z, width, length) : SingleHeadFormat(z, width, length);
  if (!sent || !CommonEnd(z)) return 0;
  z.formatSent = true;
  return 1;
}

int RingSendRegions(RingState& z) {
  if (!z.regionsGiven) return 1;
  z.currentFormat = -1;
  const int lead = RingUnitsToDots(z, 2 * SpeedValue(z));
  const int trail = RingUnitsToDots(z, z.opt.headUpGiven ? z.opt.headUp : kRingDefaultHeadUp);
  const int heads = std::clamp(RingHeadsInUse(z), 1, kRingHeads);
  int ok = 1;
  for (int k = 0; k < heads && ok; ++k)
    ok = RingSendText(
             z, RingRegionCommand(kRegionCommands[k], z.regions[std::size_t(k)], lead, trail, z.labelLength)) != 0;
  for (auto& list : z.regions) list.clear();
  z.regionsGiven = false;
  return ok;
}

int RingPrintLabels(RingState& z, int quantity) {
  if (!z.formatSent) return 1;
  if (RingMultiHead(z.opt)) CopyCommand(z);
  const int q = quantity ? quantity : 1;
  int printed = 0;
  if (z.fourArgumentPrint) {
    printed = RingSendCommand(z, "PRT", 4, q, {Num(z.cutCopies), "1", Num(z.printStep ? z.printStep : 1)});
  } else {
    std::string second = Num(z.cutCopies);
    const tagPRINTERINFO& cut = z.settings;
    if (cut.tag == kPrinterInfoTag && z.copies == 1 && cut.quantity > z.copies) {
      const int next = z.cutCounter + 1;
      second = cut.countProduct != 0 && (next % cut.countProduct == 0 || next == cut.quantity) ? "1" : "0";
      z.cutCounter = (z.cutCounter + 1) & 0xFFFF;
    }
    printed = RingSendCommand(z, "PRT", 3, q, {second, "1"});
  }
  if (!printed) return 0;
  // no format current (after the formats or the foil saver): the first head's
  if (z.currentFormat < 0) z.currentFormat = 0;
  const int selected = RingSendCommand(z, "SFM", 1, z.currentFormat + 1);
  z.formatSent = false;
  // a format select that did not reach the printer fails the label: what follows would go
  // into whichever format the printer holds
  return selected ? 1 : 0;
}

int RingSelectHeadFormat(RingState& z) {
  const int heads = RingHeadsInUse(z);
  if (!RingMultiHead(z.opt) || heads == 0) return 1;
  z.currentHead = std::min(z.currentHead, heads - 1);
  if (z.currentHead == z.currentFormat) return 1;
  if (z.pass >= 2 && z.currentFormat >= 0) CopyCommand(z);
  z.currentFormat = z.currentHead;
  return RingSendCommand(z, "SFM", 1, z.currentHead + 1) ? 1 : 0;
}

int RingSendTopMargin(RingState& z) { return SendArgs(z, "TMG", {RingPosition(z, z.topMargin)}) ? 1 : 0; }

int RingSendAdjust(RingState& z) {
  if (z.adjust == 0) z.adjust = kNeutralAdjust;
  if (z.adjust > kMaxAdjust) z.adjust = kMaxAdjust;
  const int x = std::clamp(int(std::int16_t(z.settings.adjustX)), -kMaxOffset, kMaxOffset);
  const int y = std::clamp(int(std::int16_t(z.settings.adjustY)), -kMaxOffset, kMaxOffset);
  z.settings.adjustX = x;
  z.settings.adjustY = y;
  if (z.adjust == kNeutralAdjust) {
    SendArgs(z, "ADJ", {" ", Num(x), Num(y)});  // the neutral step is not checked
    return 1;
  }
  return SendArgs(z, "ADJ", {Num(z.adjust - kNeutralAdjust), Num(x), Num(y)}) ? 1 : 0;
}

int RingResetPrinter(RingState& z) {
  const int m = z.settings.continuous ? 2 : 1;
  if (!SendArgs(z, "MDU", {Num(m), z.settings.notSkipFlag ? "1" : "2"})) return 0;
  int code = m;
  if (z.opt.printerClass == 0)
    code = 5 - std::min(z.speed, 4);
  else if (ClassTwoOrSix(z))
    code = 11 - std::min(z.speed, 10);
  if (FamilyFourFiveSeven(z) && z.speed != 0) code = 9 - std::min(z.speed, 8);
  int a = z.printMode;
  if (a == 0)
    a = 1;
  else if (a == 1)
    a = 6;
  const int b = z.mediaType < 1 || z.mediaType > 2 ? 1 : z.mediaType;
  if (z.speed == 0)
    SendArgs(z, "MOD", {" ", Num(a), Num(b)});  // not checked
  else if (!SendArgs(z, "MOD", {Num(code), Num(a), Num(b)}))
    return 0;
  if (!RingSendCommand(z, "RES", 1, 1)) return 0;
  // the printer restarts: it takes nothing for ten seconds
  RingWaitWithProgress(z, kResetSteps, kResetStepMs);
  return RingSendAdjust(z);
}
