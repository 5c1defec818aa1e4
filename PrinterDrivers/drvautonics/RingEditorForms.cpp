#include "PrinterDrivers/drvautonics/RingEditorForms.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kFirstFontNumber = 100;
constexpr std::size_t kFontNameChars = 150;

int FieldValue(const std::string& text) {
  int value = 0;
  return RingParseNumber(text, &value) ? value & 0xFF : 0;
}

}  // namespace

RingHeadColourValues RingHeadColourShow(const RingHeadColours& heads, int maxHeads) {
  RingHeadColourValues v;
  v.maxHeads = std::max(maxHeads, 1);
  v.headsInUse = std::clamp(heads.headsInUse, 1, v.maxHeads);
  for (int n = 0; n < kRingHeads; ++n) {
    const RingRgb& c = heads.colour[std::size_t(n)];
    v.fields[std::size_t(n)] = {std::to_string(c.red), std::to_string(c.green), std::to_string(c.blue)};
  }
  return v;
}

RingRgb RingFieldColour(const std::array<std::string, 3>& row) {
  return RingRgb{std::uint8_t(FieldValue(row[0])), std::uint8_t(FieldValue(row[1])), std::uint8_t(FieldValue(row[2]))};
}

RingHeadColours RingHeadColourCompose(const RingHeadColourValues& v) {
  RingHeadColours heads;
  heads.headsInUse = v.headsInUse;
  for (int n = 0; n < kRingHeads; ++n) heads.colour[std::size_t(n)] = RingFieldColour(v.fields[std::size_t(n)]);
  return heads;
}

std::string RingFontLine(int slot, const RingTrueTypeFont& font) {
  char line[16];
  std::snprintf(line, sizeof line, "%03d", kFirstFontNumber + slot);
  return font.downloaded ? std::string(line) + " - " + font.name : std::string(line);
}

std::string RingKeptFontName(const std::string& name) { return name.substr(0, kFontNameChars); }
