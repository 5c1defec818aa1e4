#include "designer/fieldpages/font/FontSizeWord.h"

#include "designer/datadialogs/Lengths.h"
#include "platform/WinMath.h"
#include "platform/text/Digits.h"

namespace designer::fontword {

int TenthsToPoints(int tenths) { return plat::MulDiv(tenths, 72, 254); }
int PointsToTenths(int points) { return plat::MulDiv(points, 254, 72); }

FaceName ParseFaceName(std::u16string_view stored) {
  FaceName out;
  if (stored.size() >= 4 && stored[0] == u':' && stored[1] == u':') {
    const int high = plat::HexDigitValue(stored[2]), low = plat::HexDigitValue(stored[3]);
    if (high >= 0 && low >= 0) {
      out.charset = high * 16 + low;
      out.face = std::u16string(stored.substr(4));
      out.prefixed = true;
      return out;
    }
  }
  out.face = std::u16string(stored);
  return out;
}

std::u16string StoredFaceName(int charset, std::u16string_view face) {
  if (charset == 0) return std::u16string(face);
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string out = u"::";
  out += kDigits[(charset >> 4) & 0xF];
  out += kDigits[charset & 0xF];
  out += face;
  return out;
}

std::optional<int> ReadUnitLength(std::u16string_view text, bool metric) {
  std::u16string dotted(text);
  for (char16_t& c : dotted)
    if (c == u',') c = u'.';
  return ReadLength(dotted, metric);
}

}  // namespace designer::fontword
