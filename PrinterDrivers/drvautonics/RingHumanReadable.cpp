#include "PrinterDrivers/drvautonics/RingHumanReadable.h"

#include "PrinterDrivers/drvautonics/RingDriver.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "platform/WinMath.h"

namespace {

struct Rule {
  int font, x, y, spacing;
};
// Columns: width settings 1, 3, 4, 5, 6, 7, 8, other (2 among them).
constexpr Rule kTwoOfFive[8] = {{100, 1, 1, -8}, {101, 1, 1, -4}, {101, 1, 1, 4},  {101, 2, 1, -16},
                                {101, 2, 1, -8}, {101, 2, 1, 0},  {101, 3, 2, -24}, {102, 1, 1, -8}};
constexpr Rule kRingHumanReadableCode39[8] = {{100, 1, 1, -4}, {101, 1, 1, 0}, {101, 1, 1, 8}, {101, 2, 1, 0},
                             {101, 2, 2, 0},  {101, 2, 2, 8}, {101, 3, 2, 8}, {102, 1, 1, 0}};
constexpr Rule kRingHumanReadableCode128[8] = {{102, 1, 1, 0}, {101, 1, 1, 0},  {101, 1, 1, 16}, {101, 2, 1, 0},
                              {101, 3, 2, 16}, {102, 1, 1, 0}, {102, 1, 1, 0},  {102, 1, 1, 0}};

int Column(int w) {
  switch (w) {
    case 1:
      return 0;
    case 3:
      return 1;
    case 4:
      return 2;
    case 5:
      return 3;
    case 6:
      return 4;
    case 7:
      return 5;
    case 8:
      return 6;
    default:
      return 7;
  }
}

// The types whose line the driver places, with their font rules; EAN 128 has none of its
// own and keeps the defaults.
struct ReadableType {
  bartype::Code type;
  const Rule* rules;
};
constexpr ReadableType kReadableTypes[] = {
    {bartype::Codabar, kTwoOfFive},       {bartype::Code39, kRingHumanReadableCode39},
    {bartype::Interleaved25, kTwoOfFive}, {bartype::Industrial25, kTwoOfFive},
    {bartype::Matrix25, kTwoOfFive},      {bartype::Code128, kRingHumanReadableCode128},
    {bartype::Ean128, nullptr},           {bartype::Code93, kRingHumanReadableCode39},
};

const ReadableType* HumanReadableOf(int type) {
  for (const ReadableType& t : kReadableTypes)
    if (t.type == type) return &t;
  return nullptr;
}

}  // namespace

RingReadableFont RingHumanReadableFont(const RingState& z, int width, int type) {
  RingReadableFont f;
  const ReadableType* t = HumanReadableOf(type);
  if (t && t->rules) {
    const Rule& r = t->rules[Column(width == 0 ? 1 : width)];
    f.font = r.font, f.xMultiplier = r.x, f.yMultiplier = r.y, f.spacing = r.spacing;
  }
  const RingFont cell = RingFindFont(z.fonts, f.font);
  f.width = cell.width;
  f.height = plat::MulDiv(cell.height, 100 + cell.spacing, 100);
  return f;
}

bool RingHumanReadableType(int type) { return HumanReadableOf(type) != nullptr; }

PrnRect RingHumanReadableRect(const RingReadableFont& f, int characters, int rotation, const PrnRect& bars) {
  const int length = f.width * f.xMultiplier * characters + (characters > 0 ? characters - 1 : 0) * f.spacing;
  const int height = f.height * f.yMultiplier;
  const int across = bars.right - bars.left + 1, down = bars.bottom - bars.top + 1;
  PrnRect r = bars;
  switch (rotation) {
    case 1:
      r.right = bars.left + height;
      r.top = bars.top + (down - length) / 2;
      r.bottom = r.top + length;
      break;
    case 2:
      r.bottom = bars.top + height;
      r.left = bars.left + (across - length) / 2;
      r.right = r.left + length;
      break;
    case 3:
      r.left = bars.right - height;
      r.top = bars.top + (down - length) / 2;
      r.bottom = r.top + length;
      break;
    default:
      r.top = bars.bottom - height;
      r.left = bars.left + (across - length) / 2;
      r.right = r.left + length;
      break;
  }
  return r;
}
