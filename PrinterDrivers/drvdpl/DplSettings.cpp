#include "PrinterDrivers/drvdpl/DplSettings.h"

#include <cctype>
#include <charconv>
#include <string>
#include <vector>

#include "platform/WinMath.h"

namespace {

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '=') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c >= 'a' && c <= 'z' ? char(c - 32) : c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

bool ThreeDigits(std::string_view s) {
  return s.size() == 3 && std::isdigit(static_cast<unsigned char>(s[0])) &&
         std::isdigit(static_cast<unsigned char>(s[1])) && std::isdigit(static_cast<unsigned char>(s[2]));
}

// A signed decimal number, the whole word; 0 for anything else.
int SignedNumber(std::string_view s) {
  int value = 0;
  const char* first = s.data();
  if (!s.empty() && s[0] == '+') ++first;
  const auto [end, error] = std::from_chars(first, s.data() + s.size(), value);
  return error == std::errc() && end == s.data() + s.size() ? value : 0;
}

}  // namespace

const char* const* DplOptionWords() {
  // built once from the model table; the host keeps the address it is handed
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const DplModel& m : DplModels()) v.push_back(std::string("__") + m.name);
    return v;
  }();
  static const std::vector<const char*> words = [] {
    std::vector<const char*> v;
    for (const std::string& n : names) v.push_back(n.c_str());
    for (const char* w : {"PCX", "HEX", "V", "Dpi=300", "Dpi=403", "Dpi=600", "h1", "h2", "h3", "w1", "w2", "bw", ""})
      v.push_back(w);
    return v;
  }();
  return words.data();
}

void ParseDplParams(std::string_view text, DplSettings& s) {
  s = DplSettings{};
  const std::vector<std::string> words = SplitWords(text);
  for (std::size_t n = 0; n < words.size(); ++n) {
    const std::string& w = words[n];
    if (w == "DPI") {
      const int dpi = n + 1 < words.size() ? SignedNumber(words[++n]) : 0;
      if (dpi > 0) s.customDpi = dpi;
    } else if (w.size() == 4 && w[0] == 'F' && ThreeDigits(std::string_view(w).substr(1))) {
      s.formStop = std::stoi(w.substr(1));
    } else if (w == "V") {
      s.optimise = true;
    } else if (w == "NV") {
      s.optimise = false;
    } else if (w == "HEX") {
      s.hex = true;
    } else if (w == "S0" || w == "S1" || w == "S2") {
      s.sensorSet = true;
      s.sensor = w[1] - '0';
    } else if (w == "M512") {
      s.extraMemory = true;
    } else if (w == "W1" || w == "W2" || w == "W3") {  // the options page offers three widths
      s.dotWidth = w[1] - '0';
    } else if (w == "H1" || w == "H2" || w == "H3") {
      s.dotHeight = w[1] - '0';
    } else if (w == "BW") {
      s.monochrome = true;
    } else if (const DplModel* m = FindDplModel(w)) {
      s.model = m;
    }
  }
  if (s.hex && DplModelOf(s).col(DPL_Graphics) != kDplGraphicsEither) s.hex = false;
}

const DplModel& DplModelOf(const DplSettings& s) { return s.model ? *s.model : DplModels()[0]; }

DplDerived ApplyDplModel(const DplSettings& s) {
  const DplModel& m = DplModelOf(s);
  DplDerived d;
  const int resolution = s.customDpi > 0 ? plat::MulDiv(s.customDpi, 100, 254) : m.col(DPL_Resolution);
  d.horizontal = resolution / (s.dotWidth > 0 ? s.dotWidth : 1);
  d.vertical = resolution / (s.dotHeight > 0 ? s.dotHeight : 1);
  d.maxWidth = m.col(DPL_MaxWidth);
  d.maxLength = m.col(DPL_MaxLength);
  d.speedSteps = m.col(DPL_SpeedSteps);
  d.speedOffset = m.col(DPL_SpeedOffset);
  d.defaultSpeed = m.col(DPL_DefaultSpeed);
  d.heatSteps = m.col(DPL_HeatSteps);
  d.fontTable = m.col(DPL_FontTable);
  d.variant = m.col(DPL_Variant);
  d.extendedMemory = m.col(DPL_ExtendedMemory) != 0;
  d.shortImageName = m.col(DPL_ShortImageName) != 0;
  d.clock = m.col(DPL_Clock) != 0;
  d.sendV = m.col(DPL_SendV) != 0;
  d.sendA2 = m.col(DPL_SendA2) != 0;
  d.alwaysSpeed = m.col(DPL_AlwaysSpeed) != 0;
  const int graphics = m.col(DPL_Graphics);
  d.pcx = graphics == kDplGraphicsPcx || (graphics == kDplGraphicsEither && !s.hex);
  return d;
}
