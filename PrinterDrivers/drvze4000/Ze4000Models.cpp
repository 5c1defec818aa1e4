#include "PrinterDrivers/drvze4000/Ze4000Models.h"

#include <algorithm>

namespace {

constexpr Ze4000Model kModels[] = {
#include "PrinterDrivers/drvze4000/Ze4000ModelRows.inc"
};

constexpr int kSpeeds[kZe4000SpeedCount] = {0, 75, 100, 125, 150, 175, 200, 225, 250, 275, 300, 325, 350, 375, 400};

constexpr int kSpecialFont = 103;
constexpr int kSpecialSizes[] = {7, 10, 14, 16, 22, 28};
constexpr auto kPlainSizes = [] {
  std::array<int, 55> sizes{};
  for (int i = 0; i < 55; ++i) sizes[std::size_t(i)] = 6 + i;
  return sizes;
}();

struct BuiltinFont {
  const char* name;
  int code, number, flags, weight;
};
constexpr BuiltinFont kBuiltin[kZe4000BuiltinFonts] = {
    {"News Gothic Bold", 0, 100, 11, 600},       {"Swiss Bold", 1, 101, 11, 700},
    {"Swiss Roman", 2, 102, 11, 400},            {"Special (Arial)", 3, 103, 11, 500},
    {"Narrow News Gothic Bold", 4, 104, 5, 600}, {"Dummy", 0, 105, 0, 400},
    {"Narrow Swiss Bold", 5, 106, 5, 700},       {"Narrow Swiss Roman", 6, 107, 5, 400},
};

bool Narrow(int font) { return font == 104 || font == 106 || font == 107 || font == 108; }

}  // namespace

std::span<const Ze4000Model> Ze4000Models() { return kModels; }

const Ze4000Model* FindZe4000Model(std::string_view name) {
  for (const Ze4000Model& m : kModels)
    if (name == m.name) return &m;
  return nullptr;
}

const Ze4000Model& DefaultZe4000Model() { return kModels[0]; }

Ze4000FontTable Ze4000BuiltinFonts() {
  Ze4000FontTable table{};
  for (int i = 0; i < kZe4000BuiltinFonts; ++i) {
    const BuiltinFont& b = kBuiltin[i];
    table[std::size_t(i)] = Ze4000Font{b.name, b.code, b.number, b.flags, b.weight, false};
  }
  return table;
}

const Ze4000Font& FindZe4000Font(const Ze4000FontTable& fonts, int number) {
  for (const Ze4000Font& f : fonts)
    if (f.number == number && !f.name.empty()) return f;
  return fonts[0];
}

std::span<const int> Ze4000SizeList(int fontNumber) {
  if (fontNumber == kSpecialFont) return kSpecialSizes;
  return kPlainSizes;
}

int Ze4000Points(int fontNumber, int sizeArgument) {
  const std::span<const int> sizes = Ze4000SizeList(fontNumber);
  const int index = std::clamp(sizeArgument - 400, 0, int(sizes.size()) - 1);
  return sizes[std::size_t(index)];
}

int Ze4000WidthPercent(Ze4000Dialect dialect, int fontNumber, int xArgument) {
  constexpr int kDirectSize = 0x4000;
  const int m = (xArgument & kDirectSize) ? (xArgument & ~kDirectSize) : xArgument - 300;
  const int base = Narrow(fontNumber) ? 50 : 100;
  if (dialect == Ze4000Dialect::Brace) return m * 10 + base - 10;
  constexpr int kAngleSteps[] = {115, 130, 145, 160};  // m = 2 to 5
  return m >= 2 && m <= 5 ? base + kAngleSteps[m - 2] : base;
}

Ze4000Scale Ze4000MeasureScale(int fontNumber) {
  switch (fontNumber) {
    case 100:
    case 104:
      return {315, 1043};
    case 101:
    case 106:
      return {473, 1064};
    case 103:
    case 108:
      return {437, 1045};
    default:
      return {432, 1045};
  }
}

int Ze4000Speed(int index) { return index >= 0 && index < kZe4000SpeedCount ? kSpeeds[index] : kSpeeds[kZe4000SpeedCount - 1]; }

int Ze4000SpeedIndex(int speed) {
  for (int i = 0; i < kZe4000SpeedCount; ++i)
    if (kSpeeds[i] == speed) return i;
  return 0;
}
