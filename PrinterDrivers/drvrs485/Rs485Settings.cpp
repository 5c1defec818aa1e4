#include "PrinterDrivers/drvrs485/Rs485Settings.h"

#include <cctype>
#include <string>
#include <vector>

#include "PrinterDrivers/framework/util/DriverText.h"

namespace {

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The value of a text of digits alone (empty: 0); false for anything else.
bool Digits(std::string_view text, int* value) {
  long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    if (v > 0x7FFFFFFF) return false;
  }
  *value = int(v);
  return true;
}

// Blanks around commas go, so that "9600 , e,7, 2" stays one word.
std::string JoinedAtCommas(std::string_view line) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ' ' || c == '\t') {
      std::size_t j = i;
      while (j < line.size() && (line[j] == ' ' || line[j] == '\t')) ++j;
      const bool beforeComma = j < line.size() && line[j] == ',';
      const bool afterComma = !out.empty() && out.back() == ',';
      if (beforeComma || afterComma) {
        i = j - 1;
        continue;
      }
    }
    out += c;
  }
  return out;
}

std::vector<std::string> Words(std::string_view line) {
  const std::string text = JoinedAtCommas(line);
  std::vector<std::string> words;
  const char* p = text.c_str();
  while (*p) {
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) break;
    std::string word;
    if (*p == '"') {
      int length = 0;
      p = drvutil::UnescapeQuotedText(&length, word, p + 1);
    } else {
      while (*p && *p != ' ' && *p != '\t') word += *p++;
    }
    words.push_back(word);
  }
  return words;
}

struct NumberWord {
  const char* prefix;
  int Rs485Settings::*value;
  bool Rs485Settings::*set;
};
constexpr NumberWord kNumberWords[] = {
    {"IPST", &Rs485Settings::ipStatusTimeout, &Rs485Settings::ipStatusSet},
    {"IPFT", &Rs485Settings::ipConnectTimeout, &Rs485Settings::ipConnectSet},
    {"ZL", &Rs485Settings::labelDelay, &Rs485Settings::labelDelaySet},
    {"ZF", &Rs485Settings::formatDelay, &Rs485Settings::formatDelaySet},
};

struct FlagWord {
  const char* word;
  bool Rs485Settings::*flag;
  bool value;
};
constexpr FlagWord kFlagWords[] = {
    {"NBT", &Rs485Settings::barcodeWidthFromTable, false},
    {"RF", &Rs485Settings::rfid, true},
    {"NS", &Rs485Settings::noPrinterCounters, true},
    {"TT", &Rs485Settings::trueTypeFonts, true},
    {"JI", &Rs485Settings::jobInfo, true},
    {"PP", &Rs485Settings::skipReadyCheck, true},
    {"MM", &Rs485Settings::millennium, true},
    {"VV", &Rs485Settings::optimizeVarData, true},
    {"NV", &Rs485Settings::optimizeVarData, false},
    {"ND", &Rs485Settings::noDelay, true},
    {"BW", &Rs485Settings::colourAsMono, true},
    {"SM", &Rs485Settings::silentMode, true},
    {"ED", &Rs485Settings::dateOffsets, true},
    {"RLE", &Rs485Settings::rleGraphics, true},
    {"NAW", &Rs485Settings::noAckWait, true},
    {"ZZ", &Rs485Settings::varDataDelay, true},
    {"SI", &Rs485Settings::simulate, true},
    {"RJ", &Rs485Settings::resetJobBeforeLabel, true},
};
constexpr const char* kIgnoredWord = "PB";

bool NumberSetting(const std::string& word, Rs485Settings& s) {
  for (const NumberWord& n : kNumberWords) {
    const std::string_view prefix = n.prefix;
    if (!std::string_view(word).starts_with(prefix)) continue;
    int value = 0;
    if (!Digits(std::string_view(word).substr(prefix.size()), &value)) return true;  // known, but ignored
    s.*n.value = value;
    s.*n.set = true;
    return true;
  }
  return false;
}

}  // namespace

bool ParseRs485PortMode(std::string_view word, int* mode, char* handshake) {
  std::vector<std::string> parts;
  drvutil::SplitStringA(parts, word, ',');
  if (parts.size() != 4 && parts.size() != 5) return false;
  int speed = 0, index = -1;
  if (!Digits(parts[0], &speed) || parts[0].empty()) return false;
  for (std::size_t i = 0; i < std::size(kRs485Speeds); ++i)
    if (kRs485Speeds[i] == speed) index = int(i);
  if (index < 0 || parts[1].size() != 1 || parts[2].size() != 1 || parts[3].size() != 1) return false;
  int bits = index << kRs485SpeedShift;
  switch (std::toupper(static_cast<unsigned char>(parts[1][0]))) {
    case 'E':
      bits += kRs485ParityEven;
      break;
    case 'O':
      bits += kRs485ParityOdd;
      break;
    case 'N':
      break;
    default:
      return false;
  }
  if (parts[2] == "7")
    bits += kRs485SevenBits;
  else if (parts[2] == "8")
    bits += kRs485EightBits;
  else
    return false;
  if (parts[3] == "2")
    bits += kRs485TwoStopBits;
  else if (parts[3] != "1")
    return false;
  char flow = handshake ? *handshake : 0;
  if (parts.size() == 5) {
    if (parts[4].size() != 1) return false;
    flow = char(std::tolower(static_cast<unsigned char>(parts[4][0])));
  }
  *mode = bits;
  if (handshake) *handshake = flow;
  return true;
}

Rs485Settings ParseRs485Settings(std::string_view line) {
  Rs485Settings s;
  for (const std::string& raw : Words(line)) {
    if (raw.empty()) continue;
    const std::string word = Upper(raw);
    if (word[0] >= '0' && word[0] <= '9') {
      ParseRs485PortMode(word, &s.portMode, &s.handshake);
      continue;
    }
    if (NumberSetting(word, s)) continue;
    bool matched = false;
    for (const FlagWord& f : kFlagWords)
      if (word == f.word) {
        s.*f.flag = f.value;
        matched = true;
      }
    if (matched) {
      if (word == "MM") s.dateOffsets = true;
      continue;
    }
    if (word == kIgnoredWord) continue;
    if ((word[0] >= 'A' && word[0] <= 'Z') || word[0] == '[') s.model = word[0];
  }
  return s;
}
