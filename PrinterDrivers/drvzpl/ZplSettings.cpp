#include "PrinterDrivers/drvzpl/ZplSettings.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// Signed decimal: an optional sign, then digits only, at least one.
std::optional<int> SignedNumber(std::string_view s) {
  std::size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
  if (i == s.size() || s.size() - i > 9) return std::nullopt;
  for (std::size_t k = i; k < s.size(); ++k)
    if (s[k] < '0' || s[k] > '9') return std::nullopt;
  int v = std::stoi(std::string(s.substr(i)));
  return s[0] == '-' ? -v : v;
}

struct Word {
  std::string upper;
  std::string raw;  // as written, for the value of "C="
};

// Words end at blanks and at "="; a value in double quotes may hold blanks.
std::vector<Word> SplitWords(std::string_view text) {
  std::vector<Word> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '=')) ++i;
    if (i >= text.size()) break;
    std::string raw;
    if (text[i] == '"') {
      std::size_t end = text.find('"', i + 1);
      if (end == std::string_view::npos) end = text.size();
      raw = std::string(text.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      while (i < text.size() && text[i] != ' ' && text[i] != '=') raw += text[i++];
    }
    std::string upper = raw;
    for (char& c : upper)
      if (c >= 'a' && c <= 'z') c = char(c - 32);
    words.push_back({upper, raw});
  }
  return words;
}

bool Starts(const std::string& w, std::string_view prefix) { return w.rfind(prefix, 0) == 0; }

}  // namespace

const char* const kZplOptionWords[34] = {"m",   "pa",  "pb",  "lj",  "-d",   "cl",   "cdi%}{", "cll1", "r",
                                         "tt",  "he",  "hs",  "eff", "bfc",  "pmR",  "pmT",    "pmP",  "pmC",
                                         "mtT", "mtD", "nc1", "nc0", "opcY", "opcN", "ad",     "rd",   "bw",
                                         "nv",  "ll",  "lw",  "rm",  "ax",   "ay",   ""};

void ParseZplParams(std::string_view text, ZplSettings& s) {
  s = ZplSettings{};
  const std::vector<Word> words = SplitWords(text);
  for (std::size_t n = 0; n < words.size(); ++n) {
    const std::string& w = words[n].upper;
    auto number = [&](std::size_t from) { return SignedNumber(std::string_view(w).substr(from)); };
    if (w == "C") {
      if (n + 1 < words.size()) {
        const std::string& v = words[++n].raw;
        if (v.size() > 0) s.delimiter = v[0];
        if (v.size() > 1) s.formatPrefix = v[1];
        if (v.size() > 2) s.controlPrefix = v[2];
        s.customCharacters = true;
      }
    } else if (w == "HR100")
      s.inkResolution = 39;
    else if (w == "HR150")
      s.inkResolution = 59;
    else if (w == "HR200")
      s.inkResolution = 79;
    else if (w == "HR300")
      s.inkResolution = 118;
    else if (w == "R2L")
      s.inkLeftToRight = 0;
    else if (w == "SSE")
      s.inkShaftEncoder = 1;
    else if (w == "DM")
      s.inkDraft = 1;
    else if (w == "CP")
      s.inkContinuous = 1;
    else if (w.size() == 3 && Starts(w, "NH") && w[2] >= '1' && w[2] <= '4')
      s.inkHeads = char(w[2] - '0');
    else if (Starts(w, "LS") && number(2))
      s.inkLineSpeed = *number(2);
    else if (w.size() > 4 && Starts(w, "HI") && w[2] >= '1' && w[2] <= '4' && (w[3] == 'F' || w[3] == 'B')) {
      if (auto v = number(4)) {
        s.heads[w[2] - '1'].back = w[3] == 'B' ? 1 : 0;
        s.heads[w[2] - '1'].photocellOffset = *v;
      }
    } else if (w == "SB")
      s.singleImage = true;
    else if (w == "GBZ")
      s.compressedGraphics = true;
    else if (w == "M")
      s.extraMemory = true;
    else if (w == "R")
      s.clearMemory = true;
    else if (w == "LJ")
      s.rightJustified = true;
    else if (w == "BW")
      s.monochrome = true;
    else if (w == "LL")
      s.sendLength = true;
    else if (w == "LW")
      s.sendWidth = true;
    else if (w == "RM")
      s.resetMargins = true;
    else if (w == "PMR" || w == "PMT" || w == "PMP" || w == "PMC")
      s.printMode = w[2];
    else if (w == "MTT" || w == "MTD")
      s.mediaType = w[2];
    else if (Starts(w, "NC") && w.size() > 2) {
      if (auto v = number(2)) {
        s.cutCountSet = true;
        s.cutCount = *v;
      }
    } else if (w == "OPCY" || w == "OPCN")
      s.pauseOverride = w[3];
    else if (w == "NV")
      s.noOptimisation = true;
    else if (w == "V")
      s.noOptimisation = false;
    else if (w == "-D")
      s.logStream = true;
    else if (w == "BFC")
      s.backfeedCutting = true;
    else if (w == "EFF")
      s.extraDataFirst = true;
    else if (w == "TT")
      s.trueType = true;
    else if ((Starts(w, "AX") || Starts(w, "AY")) && w.size() > 2) {
      if (auto v = number(2)) (w[1] == 'X' ? s.adjustX : s.adjustY) = *v;
    } else if (Starts(w, "HE"))
      s.highEnergy = true;
    else if (Starts(w, "HS"))
      s.halfSpeed = true;
    else if (w == "CL")
      s.realTimeClock = true;
    else if (Starts(w, "CDI") && w.size() == 6) {
      for (int k = 0; k < 3; ++k) s.clockChars[k] = words[n].raw[3 + k];
      s.clockIndicators = true;
    } else if (Starts(w, "CLL") && w.size() > 3) {
      if (auto v = number(3)) {
        s.clockLanguageSet = true;
        s.clockLanguage = *v;
      }
    } else if (w == "PA")
      s.binary = false;
    else if (w == "PB") {
      s.binary = true;
      s.controlPrefix = 0x10;
      s.formatPrefix = 0x1E;
    } else if (w == "RD")
      s.absoluteDarkness = false;
    else if (w == "AD")
      s.absoluteDarkness = true;
    else if (w == "TA?")
      s.tearOffSet = false;
    else if (Starts(w, "TA") && w.size() > 2) {
      if (auto v = number(2)) {
        s.tearOffSet = true;
        s.tearOff = *v;
      }
    } else if (Starts(w, "JS") && w.size() > 2) {
      if (w.size() == 3 && std::string_view("NAB?O").find(w[2]) != std::string_view::npos) {
        s.backfeed = w[2];
        s.backfeedValue = 0;
      } else if (auto v = number(2); v && *v >= 10 && *v <= 90 && *v % 10 == 0) {
        s.backfeedValue = *v;
      }
    } else if (!s.model) {
      s.model = FindZplModel(w);
    }
  }
  if (!s.model) s.model = &ZplModels()[0];
}
