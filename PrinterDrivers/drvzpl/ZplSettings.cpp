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

namespace {

// Option words that set one switch.
struct SwitchWord {
  const char* word;
  bool ZplSettings::*member;
  bool value;
};
constexpr SwitchWord kSwitchWords[] = {
    {"SB", &ZplSettings::singleImage, true},      {"GBZ", &ZplSettings::compressedGraphics, true},
    {"M", &ZplSettings::extraMemory, true},       {"R", &ZplSettings::clearMemory, true},
    {"LJ", &ZplSettings::rightJustified, true},   {"BW", &ZplSettings::monochrome, true},
    {"LL", &ZplSettings::sendLength, true},       {"LW", &ZplSettings::sendWidth, true},
    {"RM", &ZplSettings::resetMargins, true},     {"NV", &ZplSettings::noOptimisation, true},
    {"V", &ZplSettings::noOptimisation, false},   {"-D", &ZplSettings::logStream, true},
    {"BFC", &ZplSettings::backfeedCutting, true}, {"EFF", &ZplSettings::extraDataFirst, true},
    {"TT", &ZplSettings::trueType, true},         {"CL", &ZplSettings::realTimeClock, true},
    {"PA", &ZplSettings::binary, false},          {"RD", &ZplSettings::absoluteDarkness, false},
    {"AD", &ZplSettings::absoluteDarkness, true},
};

// Option words whose letter after a prefix is the value.
struct LetterWord {
  const char* word;
  std::size_t letterAt;
  char ZplSettings::*member;
};
constexpr LetterWord kLetterWords[] = {
    {"PMR", 2, &ZplSettings::printMode},      {"PMT", 2, &ZplSettings::printMode},
    {"PMP", 2, &ZplSettings::printMode},      {"PMC", 2, &ZplSettings::printMode},
    {"MTT", 2, &ZplSettings::mediaType},      {"MTD", 2, &ZplSettings::mediaType},
    {"OPCY", 3, &ZplSettings::pauseOverride}, {"OPCN", 3, &ZplSettings::pauseOverride},
};

// The words of the parameter text, each read by the first step that takes it: the custom
// characters, the inkjet words, the switches, the words with a value, and the model name.
// A step may take the words after its own (moving n on).
using WordStep = bool (*)(const std::vector<Word>& words, std::size_t& n, ZplSettings& s);

// The inkjet printers' words: resolution, direction, heads and their photocell offsets.
bool ReadInkjetWord(const std::vector<Word>& words, std::size_t& n, ZplSettings& s) {
  const std::string& w = words[n].upper;
  struct Resolution {
    const char* word;
    int dotsPerCm;
  };
  constexpr Resolution kResolutions[] = {{"HR100", 39}, {"HR150", 59}, {"HR200", 79}, {"HR300", 118}};
  for (const Resolution& r : kResolutions)
    if (w == r.word) {
      s.inkResolution = r.dotsPerCm;
      return true;
    }
  if (w == "R2L")
    s.inkLeftToRight = 0;
  else if (w == "SSE")
    s.inkShaftEncoder = 1;
  else if (w == "DM")
    s.inkDraft = 1;
  else if (w == "CP")
    s.inkContinuous = 1;
  else if (w.size() == 3 && Starts(w, "NH") && w[2] >= '1' && w[2] <= '4')
    s.inkHeads = char(w[2] - '0');
  else if (auto speed = Starts(w, "LS") ? SignedNumber(std::string_view(w).substr(2)) : std::nullopt)
    s.inkLineSpeed = *speed;
  else if (w.size() > 4 && Starts(w, "HI") && w[2] >= '1' && w[2] <= '4' && (w[3] == 'F' || w[3] == 'B')) {
    if (auto v = SignedNumber(std::string_view(w).substr(4))) {
      s.heads[w[2] - '1'].back = w[3] == 'B' ? 1 : 0;
      s.heads[w[2] - '1'].photocellOffset = *v;
    }
  } else {
    return false;
  }
  return true;
}

bool ReadSwitchWord(const std::vector<Word>& words, std::size_t& n, ZplSettings& s) {
  const std::string& w = words[n].upper;
  for (const SwitchWord& f : kSwitchWords)
    if (w == f.word) {
      s.*f.member = f.value;
      return true;
    }
  for (const LetterWord& f : kLetterWords)
    if (w == f.word) {
      s.*f.member = w[f.letterAt];
      return true;
    }
  if (w == "PB") {
    s.binary = true;
    s.controlPrefix = 0x10;
    s.formatPrefix = 0x1E;
    return true;
  }
  return false;
}

// Words of a prefix and a number or letters: cut count, adjustments, clock, tear-off,
// backfeed; and the prefixes that stand alone (high energy, half speed).
bool ReadValueWord(const std::vector<Word>& words, std::size_t& n, ZplSettings& s) {
  const Word& word = words[n];
  const std::string& w = word.upper;
  auto number = [&](std::size_t from) { return SignedNumber(std::string_view(w).substr(from)); };
  if (Starts(w, "NC") && w.size() > 2) {
    if (auto v = number(2)) {
      s.cutCountSet = true;
      s.cutCount = *v;
    }
  } else if ((Starts(w, "AX") || Starts(w, "AY")) && w.size() > 2) {
    if (auto v = number(2)) (w[1] == 'X' ? s.adjustX : s.adjustY) = *v;
  } else if (Starts(w, "HE")) {
    s.highEnergy = true;
  } else if (Starts(w, "HS")) {
    s.halfSpeed = true;
  } else if (Starts(w, "CDI") && w.size() == 6) {
    for (int k = 0; k < 3; ++k) s.clockChars[k] = word.raw[3 + k];
    s.clockIndicators = true;
  } else if (Starts(w, "CLL") && w.size() > 3) {
    if (auto v = number(3)) {
      s.clockLanguageSet = true;
      s.clockLanguage = *v;
    }
  } else if (w == "TA?") {
    s.tearOffSet = false;
  } else if (Starts(w, "TA") && w.size() > 2) {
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
  } else {
    return false;
  }
  return true;
}

// "C" takes the next word: delimiter, format prefix and control prefix, in that order.
bool ReadCustomCharacters(const std::vector<Word>& words, std::size_t& n, ZplSettings& s) {
  if (words[n].upper != "C") return false;
  if (n + 1 >= words.size()) return true;
  const std::string& v = words[++n].raw;
  if (v.size() > 0) s.delimiter = v[0];
  if (v.size() > 1) s.formatPrefix = v[1];
  if (v.size() > 2) s.controlPrefix = v[2];
  s.customCharacters = true;
  return true;
}

}  // namespace

void ParseZplParams(std::string_view text, ZplSettings& s) {
  s = ZplSettings{};
  const std::vector<Word> words = SplitWords(text);
  for (std::size_t n = 0; n < words.size(); ++n) {
    if (ReadCustomCharacters(words, n, s) || ReadInkjetWord(words, n, s) || ReadSwitchWord(words, n, s) ||
        ReadValueWord(words, n, s))
      continue;
    // the first word no other reader takes names the model (or none); a model of the other
    // mode's kind is no model here
    if (s.model) continue;
    const ZplModel* m = FindZplModel(words[n].upper);
    if (m && ZplIsInkjetModel(*m) == ZplInkjetMode()) s.model = m;
  }
  // without a model name the mode's first model row stands
  if (!s.model) s.model = &ZplDefaultModel(ZplInkjetMode());
}
