// Answers to the engine's measuring calls: where a text's first line sits, and the fonts
// the printer holds (the model's printer fonts, then the downloaded TrueType slots).
#include <cstring>
#include <string>

#include "PrinterDrivers/drvautonics/RingDriver.h"
#include "platform/gdi/QuarterTurn.h"

namespace {

constexpr int kFixedFontShift = 10, kScalableFontShift = 5;
constexpr int kTrueTypeNameBase = 100;

// The next used TrueType slot from `slot` on, as its font id; 0 when none is left.
PrnWord TrueTypeFrom(const RingState& z, int slot, char* name) {
  for (; slot < kRingTrueTypeSlots; ++slot) {
    if (z.trueType[std::size_t(slot)].name.empty()) continue;
    // "Font #100" to "Font #109"
    if (name) std::strcpy(name, ("Font #" + std::to_string(kTrueTypeNameBase + slot)).c_str());
    return kRingFirstTrueTypeFont + slot;
  }
  return 0;
}

}  // namespace

PrnWord RingPrintOrigin(PRNIO_SESSION* s, const PrnWord* a) {
  const RingState& z = State(s);
  const int divisor = int(a[0]), rotation = int(a[1]);
  const auto* r = FromPrnWord<const PrnRect>(a[2]);
  auto* x = FromPrnWord<int>(a[3]);
  auto* y = FromPrnWord<int>(a[4]);
  if (!r || !x || !y) return 1;
  const int turn = quarterturn::OrUpright(rotation);
  const int extent = quarterturn::Across(*r, turn);
  const int f = RingFindFont(z.fonts, int(z.currentFont)).bitmap ? kFixedFontShift : kScalableFontShift;
  const int shift = divisor ? extent * f / (divisor * 100) : 0;
  // the start corner moved back across the writing, away from its foot
  const POINT origin = quarterturn::AlongAcross(quarterturn::StartCorner(*r, turn), turn, 0, -shift);
  *x = origin.x, *y = origin.y;
  return 1;
}

PrnWord RingEnumFonts(PRNIO_SESSION* s, const PrnWord* a) {
  const RingState& z = State(s);
  char* name = FromPrnWord<char>(a[0]);
  const int previous = int(a[1]);
  if (previous >= kRingFirstTrueTypeFont) return TrueTypeFrom(z, previous - kRingFirstTrueTypeFont + 1, name);
  std::size_t next = 0;
  if (previous != 0) {
    while (next < z.fonts.size() && z.fonts[next].id != previous) ++next;
    ++next;
  }
  for (; next < z.fonts.size(); ++next) {
    const RingFont& f = z.fonts[next];
    if (!f.name || !*f.name) continue;
    if (name) std::memcpy(name, f.name, std::strlen(f.name) + 1);
    return f.id;
  }
  return z.trueTypeListOff ? 0 : TrueTypeFrom(z, 0, name);
}
