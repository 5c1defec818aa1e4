#include "PrinterDrivers/drvintermec/FingerprintParamsForm.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::size_t kHostTextChars = 299, kPageTextChars = 99;

// Leading blanks skipped, an optional minus and digits; nothing when no digit follows.
std::string EditNumber(const std::string& text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return {};
  std::string out;
  if (text[i] == '-') out += text[i++];
  const std::size_t digits = i;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) out += text[i++];
  return i == digits ? std::string() : out;
}

// A name or comment inside its word: no ">" that would end it, no blank that would split it.
std::string WordText(const std::string& text, bool blanks) {
  std::string out;
  for (char c : text.substr(0, kPageTextChars))
    if (c != '>' && (blanks || c != ' ') && static_cast<unsigned char>(c) >= 0x20) out += c;
  return out;
}

struct PageSession {
  PageSession(FpFamily family) {
    z.family = family;
    s.tp = &tp;
    s.driver = &z;
    s.base.factor = 100;
  }
  TextPrinterState tp;
  FpState z;
  TextPrinterSession s{};
};

}  // namespace

std::string FpModelWord(const std::string& model) { return model.substr(0, model.find(',')); }

std::string FpStartText(const std::string& model, const std::string& text, FpFamily family) {
  PageSession p(family);
  FpParseWords((FpModelWord(model) + " " + text.substr(0, kHostTextChars)).c_str(), family, &p.s.base);
  if (!p.z.model.autoLabel || p.z.flags[kOptEdp] != p.z.flags[kOptVdp]) return text;
  return text.empty() ? "edp" : "edp " + text;
}

void FpShowValues(const std::string& model, const std::string& text, FpFamily family, FpPageValues& v) {
  PageSession p(family);
  FpParseWords((FpModelWord(model) + " " + text.substr(0, kHostTextChars)).c_str(), family, &p.s.base);
  const FpState& z = p.z;
  v = FpPageValues{};
  v.autoLabel = z.model.autoLabel;
  v.optimise = !z.flags[kOptNv];
  if (v.autoLabel) {
    v.direct = z.flags[kOptVdp];
    v.autoLabelProtocol = z.flags[kOptEdp];
    v.printMode = z.flags[kOptAp];
    v.clock = true;
    return;
  }
  v.clock = z.flags[kOptRtc];
  v.functionCodes = z.flags[kOptFc128];
  v.rfid = z.flags[kOptRf];
  v.deleteBitmaps = z.flags[kOptDb];
  v.disk = z.flags[kOptHd];
  v.skipSettings = z.flags[kOptSfd];
  v.errorDisplay = z.flags[kOptEr];
  v.printKey = z.flags[kOptPkon];
  v.inputOn = z.flags[kOptIpon];
  v.sendStart = z.sendStart;
  v.sendStop = z.sendStop;
  v.startText = std::to_string(z.startPosition);
  v.stopText = std::to_string(z.stopPosition);
  v.downloadTrueType = z.downloadTrueType;
  v.printerTrueType = z.printerTrueType;
  v.program = !z.programName.empty();
  v.programName = z.programName;
  v.comment = !z.comment.empty();
  v.commentText = z.comment;
}

std::string FpComposeValues(const FpPageValues& v) {
  std::string out;
  const auto word = [&](bool on, const std::string& w) {
    if (!on || w.empty()) return;
    if (!out.empty()) out += " ";
    out += w;
  };
  if (v.autoLabel) {
    word(true, v.direct ? "vdp" : "edp");
    word(v.printMode, "ap");
  }
  word(true, v.optimise ? "v" : "nv");
  if (!v.autoLabel) {
    word(v.clock, "rtc");
    word(v.functionCodes, "fc128");
    word(v.rfid, "rf");
    word(v.deleteBitmaps, "db");
    word(v.disk, "hd");
    word(v.skipSettings, "sfd");
    word(v.errorDisplay, "er");
    word(v.printKey, "pkon");
    word(v.inputOn, "ipon");
    const std::string start = EditNumber(v.startText), stop = EditNumber(v.stopText);
    word(v.sendStart && !start.empty(), "stp" + start);
    word(v.sendStop && !stop.empty(), "enp" + stop);
    word(v.downloadTrueType, "ttf");
    word(!v.downloadTrueType && v.printerTrueType, "ttfnd");
    const std::string name = WordText(v.programName, false), comment = WordText(v.commentText, true);
    word(v.program && !name.empty(), "r<" + name + ">");
    word(v.comment && !comment.empty(), "c<" + comment + ">");
  } else {
    word(true, "rtc");
  }
  return out;
}

FpPageVisibility FpVisibility(const FpPageValues& v) {
  FpPageVisibility s;
  s.protocols = v.autoLabel;
  s.fingerprint = !v.autoLabel;
  s.startEdit = !v.autoLabel && v.sendStart;
  s.stopEdit = !v.autoLabel && v.sendStop;
  s.printerTrueType = !v.autoLabel && !v.downloadTrueType;
  s.programEdit = !v.autoLabel && v.program;
  s.commentEdit = !v.autoLabel && v.comment;
  return s;
}
