// The parameter words of the coder driver, read in order; the first word of the table that
// matches applies, a word that matches nothing is passed over.
#include "PrinterDrivers/drvcoder/CoderSettings.h"

#include <cctype>
#include <cstdlib>
#include <initializer_list>

namespace {

struct BuiltinFont {
  const char* name;
  int width, height, coderFont;
  bool table;
};
constexpr BuiltinFont kBuiltinFonts[] = {
    {"Gill Bold", 16, 16, 1, true}, {"Helvetica", 32, 40, 2, true}, {"Centura Gothic", 32, 40, 3, true},
    {"Arial", 32, 40, 5, true},     {"Arial Bold", 32, 40, 4, true}, {"DUMMY", 24, 36, 0, false},
    {"OCR-B", 24, 36, 0, false},
};
constexpr int kDefaultRow = 3;  // "Arial"
constexpr int kFirstExtraFont = 8, kLastExtraFont = 50;
constexpr int kFirstUnicodeFont = 8, kLastUnicodeFont = 51;
constexpr std::size_t kLongestFontName = 99;

// A model word: its model number and what the word adds.
struct ModelWord {
  const char* word;
  int model;
  bool continuous, eVariant, ng;
};
constexpr ModelWord kClassFourWords[] = {
    {"NG6", 206, false, false, true},        {"NG6-IM", 206, false, false, true},
    {"NG6-CM", 206, true, false, true},      {"NG6-E", 206, false, true, true},
    {"NG8", 208, false, false, true},        {"NG8-IM", 208, false, false, true},
    {"NG8-CM", 208, true, false, true},      {"NG8-E", 208, false, true, true},
    {"NG4-IM", 209, false, false, true},     {"NG4-CM", 209, true, false, true},
    {"NG2-IM", 210, false, false, true},     {"NG2-CM", 210, true, false, true},
    {"NX2", 202, false, false, false},       {"NX2CM", 203, true, false, false},
    {"NX2-CM", 203, true, false, false},     {"NX4", 204, false, false, false},
    {"NX4CM", 205, true, false, false},      {"NX4-CM", 205, true, false, false},
    {"JUNIOR-IM", 220, false, false, false}, {"JUNIOR-CM", 221, true, false, false},
    {"AC53IM", 253, false, false, false},    {"AC53CM", 254, true, false, false},
    {"AC107IM", 207, false, false, false},
};
struct TtWord {
  const char* word;
  int model, firmware;  // firmware 0: none
  bool continuous;
};
constexpr TtWord kTtWords[] = {
    {"TT53", 54, 520, false},  {"TT53IM", 54, 0, false},    {"TT53CM", 54, 600, true},
    {"TT85IM", 85, 600, false}, {"TT85CM", 85, 600, true},  {"TT107IM", 107, 600, false},
    {"TT107CM", 107, 600, true}, {"TT160", 160, 600, false},
};

// The number after a word's prefix: false without one (a bare "PAD" changes nothing).
bool NumberAfter(const std::string& word, std::string_view prefix, int* n) {
  if (word.size() <= prefix.size() || word.compare(0, prefix.size(), prefix) != 0) return false;
  const char* digits = word.c_str() + prefix.size();
  if (!std::isdigit(static_cast<unsigned char>(*digits))) return false;
  *n = std::atoi(digits);
  return true;
}

struct Parse {
  CoderSettings& s;
  bool conflict = false;
  bool tt64Seen = false;

  void SetFirmware(int version, bool given) {
    s.firmware = version;
    s.firmwareGiven = given;
    if (version > 699) s.firmwareAbove699 = true;
  }
  void ModelWordSeen() {
    if (tt64Seen) conflict = true;
    s.modelGiven = true;
  }

  void DefineExtraFont(const std::string& word) {
    // "EFnn(name)", nn 08-50
    if (word.size() < 5 || !std::isdigit(static_cast<unsigned char>(word[2])) ||
        !std::isdigit(static_cast<unsigned char>(word[3])) || word[4] != '(' || word.back() != ')')
      return;
    const int nn = (word[2] - '0') * 10 + (word[3] - '0');
    const std::string name = word.substr(5, word.size() - 6);
    if (nn < kFirstExtraFont || nn > kLastExtraFont || name.size() > kLongestFontName) return;
    CoderFontRow row = s.fonts[kDefaultRow];
    row.name = name;
    row.coderFont = nn - 1;
    s.fonts[std::size_t(nn - 1)] = row;
  }

  void Word(const std::string& word) {
    int n = 0;
    if (NumberAfter(word, "U", &n)) {
      if (n >= kFirstUnicodeFont && n <= kLastUnicodeFont) s.unicode[std::size_t(n - 1)] = true;
    } else if (NumberAfter(word, "PAD", &n)) {
      s.pad = char(n);
      s.padGiven = true;
    } else if (NumberAfter(word, "DQ", &n)) {
      s.defaultQuantity = n;
      s.quantityGiven = true;
    } else if (NumberAfter(word, "PW", &n)) {
      s.printWidth = n;
      s.printWidthGiven = true;
    } else if (NumberAfter(word, "H+", &n) || NumberAfter(word, "H-", &n)) {
      s.heat = word[1] == '-' ? -n : n;
      s.heatGiven = true;
    } else if (word == "EL") {
      s.extendedLength = true;
    } else if (word == "Q0") {
      s.continuousPrint = true;
    } else if (word == "MF") {
      s.multipleFormats = true;
    } else if (word == "OLD") {
      if (s.model == 54) s.model = 53;
    } else if (word == "CC" || word == "EN") {
      if (s.modelGiven) conflict = true;
      s.modelClass = word == "CC" ? kClassCc : kClassEn;
    } else if (word == "IM") {
      s.modelClass = kClassIm;
    } else if (word == "NODELAY" || word == "ND") {
      s.noDelay = true;
    } else if (word == "NS") {
      s.noRibbonCheck = true;
    } else if (word == "ED") {
      s.extraCharDelay = true;
    } else if (word == "LF") {
      s.binary = false;
    } else if (NumberAfter(word, "V", &n)) {
      if (!s.firmwareGiven && !(s.modelClass == kClassNg && n < 600)) SetFirmware(n, true);
    } else if (word == "12D") {
      s.modelGiven = true;
    } else if (word == "TT64") {
      if (s.modelGiven) conflict = true;
      s.model = 64;
      tt64Seen = true;
    } else if (word == "PST" || word == "PSR") {
      s.trigger = word[2] == 'T' ? 'T' : 'R';
    } else if (word == "H") {
      s.headers = true;
    } else if (word == "NH") {
      s.noHeaders = true;
    } else if (word == "OE") {
      s.shortNumbers = true;
    } else if (word == "W") {
      s.spooler = true;
    } else if (word == "FBM") {
      s.fastBitmap = true;
    } else {
      ModelWords(word);
    }
  }

  void ModelWords(const std::string& word) {
    for (const TtWord& t : kTtWords) {
      if (word != t.word) continue;
      ModelWordSeen();
      s.model = t.model;
      s.modelClass = kClassIm;
      s.continuousMotion = s.continuousMotion || t.continuous;
      if (t.firmware) SetFirmware(t.firmware, true);
      return;
    }
    for (const ModelWord& m : kClassFourWords) {
      if (word != m.word) continue;
      ModelWordSeen();
      s.model = m.model;
      s.modelClass = kClassNg;
      s.continuousMotion = s.continuousMotion || m.continuous;
      s.eVariant = s.eVariant || m.eVariant;
      s.ngFamily = s.ngFamily || m.ng;
      s.noDelay = true;
      SetFirmware(600, false);
      return;
    }
  }
};

struct Size {
  int length, width;
};

Size ModelSize(const CoderSettings& s) {
  switch (s.model) {
    case 85: return {750, 850};
    case 107: case 207: return {750, 1066};
    case 160: return {1000, 1599};
    case 202: return {900, 530};
    case 203: return {2000, 530};
    case 204: return {900, 1066};
    case 205: return {1000, 1066};
    case 206: return {s.eVariant ? 1550 : 1000, 1600};
    case 208: return {s.continuousMotion ? 5000 : s.eVariant ? 1550 : 1000, 2130};
    case 209: return {s.continuousMotion ? 5000 : 900, 1070};
    case 210: return {s.continuousMotion ? 10000 : 750, 530};
    case 220: case 221: return {400, 300};
    default: return {750, 530};
  }
}

void ApplyGeometry(CoderSettings& s) {
  s.dotsPerCmX = s.dotsPerCmY = s.modelGiven ? 120 : 80;
  s.dpiTimes10 = s.dotsPerCmX * 10 * 254 / 100;
  if (!s.modelGiven) {
    s.maxWidth = 640;
    s.maxLength = s.normalLength = s.modelClass == kClassIm ? 640 : 1500;
    return;
  }
  const Size size = ModelSize(s);
  s.maxWidth = size.width;
  s.maxLength = s.normalLength = size.length;
  if (s.ngFamily && s.continuousMotion && s.extendedLength) s.maxLength = 10000;
}

bool IsOneOf(int model, std::initializer_list<int> models) {
  for (int m : models)
    if (m == model) return true;
  return false;
}

}  // namespace

bool ParseCoderParams(std::string_view text, CoderSettings& out) {
  out = CoderSettings{};
  for (std::size_t i = 0; i < std::size(kBuiltinFonts); ++i) {
    const BuiltinFont& f = kBuiltinFonts[i];
    out.fonts[i] = {f.name, f.width, f.height, f.coderFont, f.table};
  }
  Parse p{out};
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) break;
    std::size_t end = 0;
    const bool font = text.size() - i >= 2 && std::toupper(static_cast<unsigned char>(text[i])) == 'E' &&
                      std::toupper(static_cast<unsigned char>(text[i + 1])) == 'F';
    if (font) {
      // the name may hold blanks: up to and with the next ")"
      end = text.find(')', i);
      end = end == std::string_view::npos ? text.size() : end + 1;
      std::string word(text.substr(i, end - i));
      word[0] = 'E';
      word[1] = 'F';
      p.DefineExtraFont(word);
    } else {
      end = text.find(' ', i);
      if (end == std::string_view::npos) end = text.size();
      std::string word(text.substr(i, end - i));
      for (char& c : word) c = char(std::toupper(static_cast<unsigned char>(c)));
      p.Word(word);
    }
    i = end;
  }
  ApplyGeometry(out);
  const bool modelMissing = out.modelGiven && out.model == 64;
  return !(modelMissing || p.conflict);
}

const CoderFontRow* CoderFontRowFor(const CoderSettings& s, int font) {
  if (font < kCoderFirstFont || font > kCoderLastFont || font == 105 || font == 106) return nullptr;
  const CoderFontRow& row = s.fonts[std::size_t(font - kCoderFirstFont)];
  return row.name.empty() ? nullptr : &row;
}

bool CoderFontIsUnicode(const CoderSettings& s, int font) {
  return font >= kCoderFirstFont && font <= kCoderLastFont && s.unicode[std::size_t(font - kCoderFirstFont)];
}

int CoderFontNumber(const CoderSettings& s, int font) {
  switch (font) {
    case 100: return 1;
    case 101: return 2;
    case 102: return 3;
    case 103: return 5;
    case 104: return 4;
    case 106: return 0;
    default: break;
  }
  const CoderFontRow* row = CoderFontRowFor(s, font);
  return row ? row->coderFont : -1;
}

bool IsNewCommandSet(const CoderSettings& s) { return s.ngFamily && s.firmwareAbove699; }
bool WideNumbers(const CoderSettings& s) { return s.modelClass == kClassNg && !s.shortNumbers; }
bool HeadersOn(const CoderSettings& s) { return s.modelClass == kClassNg ? !s.noHeaders : s.headers; }

bool SteppedSpeedModel(int model) {
  return IsOneOf(model, {54, 85, 107, 160, 202, 203, 204, 205, 207, 220, 221, 253, 254});
}
bool NgSpeedModel(int model) { return IsOneOf(model, {206, 208, 209, 210}); }

int ModelSpeedMax(const CoderSettings& s) {
  const int m = s.model;
  if (m == 53) return 52;
  if (IsOneOf(m, {54, 85, 107, 160, 207, 253, 254})) return 11;
  if (IsOneOf(m, {202, 203, 204, 205})) return 22;
  if (NgSpeedModel(m)) return 251;
  if (m == 220) return 7;
  if (m == 221) return 12;
  return 32;
}

int LastListedFont(const CoderSettings& s) {
  if (NgSpeedModel(s.model)) return kCoderLastFont;
  if (SteppedSpeedModel(s.model)) return 106;
  return 102;
}

bool IsOutsidePrintWidth(const CoderSettings& s, int left) { return s.printWidthGiven && left > s.printWidth; }

CoderModelConstants CoderModelValues(const CoderSettings& s) {
  struct Row {
    std::initializer_list<int> models;
    int densityMax, densityMin, speedMax, speedMin, answer64, answer63;
  };
  static const Row kRows[] = {
      {{53}, 2, 2, 52, 12, 2, 32},
      {{54, 85, 107, 160}, 16, 1, 11, 2, 8, 5},
      {{202, 203, 204, 205}, 32, 1, 22, 2, 16, 7},
      {{206, 208}, 33, 1, 251, 1, 16, 5},
      {{209, 210}, 33, 1, 251, 1, 7, 22},
      {{207, 253, 254}, 32, 1, 11, 2, 16, 5},
      {{220}, 32, 1, 7, 2, 16, 5},
      {{221}, 32, 1, 12, 2, 16, 5},
  };
  Row r{{}, 13, 2, 32, 2, 7, 22};
  for (const Row& row : kRows)
    if (IsOneOf(s.model, row.models)) r = row;
  CoderModelConstants c{(r.speedMax << 8) | r.speedMin, (r.densityMax << 8) | r.densityMin, r.answer63, r.answer64};
  if (s.continuousMotion) {
    if (s.model == 54) {
      c.densityRange = (32 << 8) | 1;
      c.defaultDarkness = 16;
    }
    c.speedRange = c.defaultSpeed = 0;
  }
  return c;
}

int CoderSkipSpeedSteps(const CoderSettings& s) {
  if (s.continuousMotion) return 0;
  const int m = s.model;
  if (IsOneOf(m, {53, 54, 85, 107, 160})) return 52;
  if (IsOneOf(m, {202, 203, 204, 205})) return 22;
  if (NgSpeedModel(m)) return 251;
  if (IsOneOf(m, {207, 253, 254})) return 11;
  if (m == 220) return 7;
  if (m == 221) return 12;
  return 32;
}
