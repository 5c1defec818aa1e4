#include "PrinterDrivers/drvepl/EplOptionsForm.h"

#include <cctype>
#include <charconv>
#include <vector>

#include "PrinterDrivers/drvepl/EplSettings.h"
#include "PrinterDrivers/drvepl/EplTextIds.h"
#include "platform/WinMath.h"

namespace {

constexpr EplCountry kCountryNames[] = {
    {epltext::IDS_EPL_COUNTRY_BELGIUM, 32},      {epltext::IDS_EPL_COUNTRY_SLOVAKIA, 42},
    {epltext::IDS_EPL_COUNTRY_FINLAND, 358},     {epltext::IDS_EPL_COUNTRY_INTL_ENGLAND, 61},
    {epltext::IDS_EPL_COUNTRY_HOLLAND, 31},      {epltext::IDS_EPL_COUNTRY_PORTUGAL, 351},
    {epltext::IDS_EPL_COUNTRY_SWITZERLAND, 41},  {epltext::IDS_EPL_COUNTRY_YUGOSLAVIA, 38},
    {epltext::IDS_EPL_COUNTRY_BRAZIL, 55},       {epltext::IDS_EPL_COUNTRY_FRANCE, 33},
    {epltext::IDS_EPL_COUNTRY_ITALY, 39},        {epltext::IDS_EPL_COUNTRY_NORWAY, 47},
    {epltext::IDS_EPL_COUNTRY_SPAIN, 34},        {epltext::IDS_EPL_COUNTRY_USA, 1},
    {epltext::IDS_EPL_COUNTRY_GERMANY, 49},      {epltext::IDS_EPL_COUNTRY_CAN_FRENCH, 2},
    {epltext::IDS_EPL_COUNTRY_DENMARK, 45},      {epltext::IDS_EPL_COUNTRY_HUNGARY, 36},
    {epltext::IDS_EPL_COUNTRY_LATIN_AMERICA, 3}, {epltext::IDS_EPL_COUNTRY_POLAND, 48},
    {epltext::IDS_EPL_COUNTRY_SWEDEN, 46},       {epltext::IDS_EPL_COUNTRY_UK, 44},
};

constexpr int kCodePageNames[] = {epltext::IDS_EPL_CP_437, epltext::IDS_EPL_CP_850, epltext::IDS_EPL_CP_852,
                                  epltext::IDS_EPL_CP_860, epltext::IDS_EPL_CP_863, epltext::IDS_EPL_CP_865};
constexpr int kFarthestPosition = 30;

std::vector<std::string> OptionValues(const std::string& text) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == ',')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

bool OptionNumber(const std::string& s, int* value, int low, int high) {
  int v = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || error != std::errc() || end != s.data() + s.size() || v < low || v > high) return false;
  *value = v;
  return true;
}

}  // namespace

std::span<const EplCountry> EplCountries() { return kCountryNames; }
std::span<const int> EplCodePageNames() { return kCodePageNames; }

std::string EplHostText(const std::string& text) { return text.empty() ? "nv" : text; }

void EplShowValues(const std::string& model, const std::string& text, const std::string& codePageText,
                   EplPageValues& v) {
  EplSettings s;
  ParseEplParams(model + " " + EplHostText(text), s);
  v.country = -1;
  for (std::size_t i = 0; i < std::size(kCountryNames); ++i)
    if (kCountryNames[i].code == s.country) v.country = int(i);
  int page = 0;
  v.codePage = OptionNumber(codePageText, &page, 0, 5) ? page : 0;
  v.memory = !s.extraMemory                       ? 0
             : s.memory == 212 || s.memory == 225 ? 1
             : s.memory == 364                    ? 2
             : s.memory == 480 || s.memory == 482 ? 3
                                                  : 0;
  v.headWidth = s.headWidth;
  if (!v.pitchFocused) {
    v.pitchVisible = s.customPitch;
    if (s.customPitch) {
      v.pitch = EplPageValues::kPitchCustom;
      v.pitchText = std::to_string(s.pitch);
    } else {
      v.pitch = s.pitch == 127   ? EplPageValues::kPitch127
                : s.pitch == 254 ? EplPageValues::kPitch254
                                 : EplPageValues::kPitch0;
    }
  }
  v.level = s.levelCommand.empty() ? "" : s.levelCommand.substr(1);
  v.options = s.optionsCommand.empty() ? "" : s.optionsCommand.substr(1);
  v.optimize = s.optimize;
  v.directThermal = s.directThermal;
  v.noFormat = !s.storedFormat;
  v.noSensor = s.noSensor;
  v.tearOff = s.tearOff;
  v.clock = s.clock;
  v.noLabelLength = s.noLabelLength;
  v.monochrome = s.monochrome;
  v.noNonEmbedded = s.noNonEmbedded;
  v.directGraphics = s.directGraphics;
  v.cutter = s.cutter;
  v.backfeed = s.backfeed;
  v.plusModel = s.printerClass == 1;
  v.noMemory = s.noMemory;
  v.flash = s.flashGraphics;
}

std::string EplComposeValues(const EplPageValues& v) {
  std::vector<std::string> words;
  auto flag = [&](bool on, const char* word) {
    if (on) words.emplace_back(word);
  };
  words.emplace_back(v.optimize ? "v" : "nv");
  flag(v.directThermal, "d");
  words.emplace_back(v.noFormat ? "nf" : "uf");
  flag(v.noSensor, "ns");
  flag(v.tearOff, "t");
  words.emplace_back(v.clock ? "c" : "nc");
  flag(v.noLabelLength, "nll");
  if (v.pitch == EplPageValues::kPitch127) words.emplace_back("vp127");
  if (v.pitch == EplPageValues::kPitch254) words.emplace_back("vp254");
  if (v.pitch == EplPageValues::kPitchCustom) {
    int pitch = 0;
    const bool number = OptionNumber(v.pitchText, &pitch, 0, 99999);
    // while the edit has the focus the number is still being typed
    if (number && pitch > 0)
      words.push_back("vp" + std::to_string(pitch));
    else if (!v.pitchFocused)
      words.emplace_back("vp1");
  }
  flag(v.monochrome, "bw");
  flag(v.noNonEmbedded, "nd");
  flag(v.directGraphics, "dg");
  flag(v.cutter, "cut");
  flag(v.backfeed, "bf");
  flag(v.plusModel, "+");
  if (v.headWidth == 1) words.emplace_back("2\"");
  if (v.headWidth == 2) words.emplace_back("4\"");
  flag(v.noMemory, "nm");
  flag(v.flash, "fm");
  if (v.memory >= 1 && v.memory <= 3) words.push_back("m" + std::to_string(128 + 128 * v.memory));
  if (v.country >= 0 && v.country < int(std::size(kCountryNames)))
    words.push_back("n" + std::to_string(kCountryNames[std::size_t(v.country)].code));
  if (!v.level.empty()) words.push_back("E" + v.level);
  if (!v.options.empty()) words.push_back("V" + v.options);
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
  return text;
}

EplVerifierValues EplReadVerifier(const std::string& level, const std::string& options) {
  EplVerifierValues v;
  v.enabled = !level.empty();
  if (!level.empty()) {
    const std::vector<std::string> l = OptionValues(level);
    v.warnings = l.size() > 0 && l[0] == "1";
    v.rejects = l.size() > 1 && l[1] == "1";
    int digit = 0;
    // an empty grade is "Ignore (off)"; 0 is Grade F
    v.grade = l.size() > 2 && OptionNumber(l[2], &digit, 0, 4) ? 5 - digit : EplVerifierValues::kIgnore;
    if (l.size() > 4) v.consecutive = l[4];
  }
  if (!options.empty()) {
    const std::vector<std::string> o = OptionValues(options);
    int value = 0;
    if (o.size() > 0 && OptionNumber(o[0], &value, 0, 10)) {
      v.timer = value;
      if (o.size() > 1 && OptionNumber(o[1], &value, 0, 10)) {
        v.voids = value;
        if (o.size() > 2 && OptionNumber(o[2], &value, 0, 1)) {
          v.standard = value;
          if (o.size() > 3 && OptionNumber(o[3], &value, 0, 1)) {
            v.dataMatch = value == 1;
            if (o.size() > 4 && OptionNumber(o[4], &value, 0, 1)) v.statusOutput = value == 1;
          }
        }
      }
    }
  }
  return v;
}

std::pair<std::string, std::string> EplComposeVerifier(const EplVerifierValues& v) {
  if (!v.enabled) return {};
  const std::string grade = v.grade == EplVerifierValues::kIgnore ? "" : std::to_string(5 - v.grade);
  const std::string level =
      std::string(v.warnings ? "1" : "0") + "," + (v.rejects ? "1" : "0") + "," + grade + ",0," + v.consecutive;
  const std::string options = std::to_string(v.timer) + "," + std::to_string(v.voids) + "," +
                              std::to_string(v.standard) + "," + (v.dataMatch ? "1" : "0") + "," +
                              (v.statusOutput ? "1" : "0");
  return {level, options};
}

bool EplVerifierAccepts(const EplVerifierValues& v) {
  return !v.consecutive.empty() && v.consecutive[0] > '0' && v.consecutive[0] <= '9';
}

std::optional<int> EplPrintPosition(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  int whole = 0, digits = 0, tenth = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    whole = std::min(whole * 10 + (text[i++] - '0'), 1000);
    ++digits;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) tenth = text[i++] - '0';
  }
  while (i < text.size() && text[i] == ' ') ++i;
  if (digits == 0 || i != text.size()) return std::nullopt;
  const int value = (negative ? -1 : 1) * (whole * 10 + tenth);
  if (value < -kFarthestPosition || value > kFarthestPosition) return std::nullopt;
  return value;
}

std::string EplPositionCommand(int tenthsMm, int factor) {
  const int dots = plat::MulDiv(tenthsMm, factor, 100);
  return "\n\np" + std::to_string(dots) + ",0," + std::to_string(-dots) + ",0,0\n\n";
}
