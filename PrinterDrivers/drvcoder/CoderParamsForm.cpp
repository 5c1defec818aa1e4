#include "PrinterDrivers/drvcoder/CoderParamsForm.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "PrinterDrivers/drvcoder/CoderSettings.h"

namespace {

constexpr int kFirstExtraRow = 7, kLastEntry = 50;  // entries 8 to 50
constexpr int kFirmwares[] = {0, 520, 600, 700};
constexpr std::size_t kLongestLine = 199;  // the joined words the page reads

bool ExtraFontModel(int model) { return model == 206 || model == 208 || model == 209 || model == 210; }

int FirmwareEntry(int version) {
  for (int i = 1; i < int(std::size(kFirmwares)); ++i)
    if (kFirmwares[i] == version) return i;
  return 0;
}

// The edit's number as the page reads it: digits (a sign first for the heat); 0 without.
int EditNumber(const std::string& text, bool sign) {
  std::size_t i = 0;
  bool negative = false;
  if (sign && i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int n = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) n = n * 10 + (text[i] - '0');
  return negative ? -n : n;
}

void Append(std::string& out, const std::string& word) { out += (out.empty() ? "" : " ") + word; }

std::string Numbered(const char* format, int n) {
  char word[32];
  std::snprintf(word, sizeof word, format, n);
  return word;
}

}  // namespace

void CoderShowValues(const std::string& model, const std::string& text, CoderPageValues& v, bool keepFonts) {
  std::string joined = model;
  if (!text.empty()) joined += " " + text;
  if (joined.size() > kLongestLine) joined.resize(kLongestLine);
  CoderSettings s, base;
  ParseCoderParams(joined, s);
  ParseCoderParams(model, base);
  v.fontsVisible = ExtraFontModel(s.model);
  if (!v.fontsVisible) {
    v.fonts.clear();
  } else if (!keepFonts) {
    v.fonts.clear();
    for (int row = kFirstExtraRow; row < kLastEntry && !s.fonts[std::size_t(row)].name.empty(); ++row)
      v.fonts.push_back({s.fonts[std::size_t(row)].name, s.unicode[std::size_t(row)]});
  }
  v.pad = s.padGiven;
  v.padText = s.padGiven ? std::to_string(static_cast<unsigned char>(s.pad)) : std::string();
  v.quantity = s.quantityGiven;
  v.quantityText = s.quantityGiven ? std::to_string(s.defaultQuantity) : std::string();
  v.width = s.printWidthGiven;
  v.widthText = s.printWidthGiven ? std::to_string(s.printWidth) : std::string();
  v.heat = s.heatGiven;
  v.heatText = s.heatGiven ? std::to_string(s.heat) : std::string();
  // a version the model's own words fix is the model's default, not a choice of the page
  const bool ownVersion = s.firmwareGiven && !(base.firmwareGiven && base.firmware == s.firmware);
  v.firmware = ownVersion ? FirmwareEntry(s.firmware) : 0;
  v.extendedLength = s.extendedLength;
  v.continuous = s.continuousPrint;
  v.multiple = s.multipleFormats;
  v.old = s.model == 53;
  v.noDelay = s.noDelay;
  v.extraDelay = s.extraCharDelay;
  v.fastBitmap = s.fastBitmap;
  v.spooler = s.spooler;
  v.noRibbonCheck = s.noRibbonCheck;
  const bool classFour = s.modelClass == kClassNg;
  v.shortEscapes = classFour && s.shortNumbers;
  v.lineBreaks = !s.binary;
  v.noHeaders = s.noHeaders;
  v.counter = s.trigger == 'R' ? 2 : s.trigger == 'T' ? 1 : 0;
  v.noDelayEnabled = !classFour;
  v.extraDelayEnabled = !v.noDelay;
  v.classFourOnly = classFour;
  v.oldEnabled = s.model == 53 || s.model == 54;
  v.counterVisible = classFour;
  v.quantityEnabled = !v.continuous;
  if (v.continuous) {
    v.quantity = false;
    v.quantityText.clear();
  }
}

std::string CoderComposeValues(const CoderPageValues& v) {
  std::string out;
  if (v.fontsVisible) {
    for (std::size_t i = 0; i < v.fonts.size() && kFirstExtraRow + 1 + int(i) <= kLastEntry; ++i) {
      const int entry = kFirstExtraRow + 1 + int(i);
      Append(out, Numbered("ef%02d", entry) + "(" + v.fonts[i].name + ")");
      if (v.fonts[i].unicode) Append(out, Numbered("u%02d", entry));
    }
  }
  if (v.pad) Append(out, Numbered("pad%d", EditNumber(v.padText, false)));
  if (v.quantity && !v.continuous) Append(out, Numbered("dq%d", EditNumber(v.quantityText, false)));
  if (v.width) Append(out, Numbered("pw%d", EditNumber(v.widthText, false)));
  if (v.heat) {
    const int heat = EditNumber(v.heatText, true);
    Append(out, Numbered(heat < 0 ? "h-%d" : "h+%d", std::abs(heat)));
  }
  if (v.firmware > 0 && v.firmware < int(std::size(kFirmwares))) Append(out, Numbered("v%d", kFirmwares[v.firmware]));
  const std::pair<bool, const char*> boxes[] = {
      {v.extendedLength, "el"}, {v.continuous, "q0"},  {v.multiple, "mf"},        {v.old, "old"},
      {v.noDelay, "nd"},        {v.extraDelay, "ed"},  {v.fastBitmap, "fbm"},     {v.spooler, "w"},
      {v.noRibbonCheck, "ns"},  {v.shortEscapes, "oe"}, {v.lineBreaks, "lf"},     {v.noHeaders, "nh"},
  };
  for (const auto& [checked, word] : boxes)
    if (checked) Append(out, word);
  if (v.counter == 1) Append(out, "pst");
  if (v.counter == 2) Append(out, "psr");
  return out;
}
