#include "designer/fieldpages/text/FontSizes.h"

#include <algorithm>

#include "engine/core/util/LengthUnits.h"
#include "engine/fields/TextRecord.h"

namespace designer::fontsizes {
namespace {

constexpr int kLargestMagnification = 12;

int Limit(int value, int smallest, int largest) {
  value = std::max(value, smallest);
  return largest > 0 ? std::min(value, largest) : value;
}

}  // namespace

std::variant<Words, Unreadable> Encode(const Entries& e) {
  if (!e.width) return Unreadable::Width;
  if (!e.height) return Unreadable::Height;
  if (!e.spacing) return Unreadable::Spacing;
  int width = *e.width, height = *e.height, spacing = *e.spacing;
  if (e.printerFont) {
    spacing = std::clamp(spacing, e.minSpacing, e.maxSpacing);
    width = Limit(width, e.minWidth, e.maxWidth);
    height = Limit(height, e.minHeight, e.maxHeight);
  }
  // a printer font's magnification up to 12; anything else is a size of its own
  const auto encode = [&](int value, int step) {
    if (value > kLargestMagnification || e.freeSizes || !e.printerFont) return std::uint16_t(kSizeMark | value);
    return std::uint16_t(step + value);
  };
  return Words{encode(width, kWidthStep), encode(height, kHeightStep), std::uint16_t(kInterspaceBase + spacing)};
}

std::optional<Words> FromPoints(int points) {
  if (points < 3) return std::nullopt;
  return Words{kSizeMark, std::uint16_t(kSizeMark | ovn::PointsToMM10(points)), kInterspaceBase};
}

}  // namespace designer::fontsizes
