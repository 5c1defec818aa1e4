// The width algorithm of ISO/IEC 24724: the value-th combination of element widths with
// the given total, element count, largest width and narrow-element rule.
#include "modules/barcode/1DBarDll/DataBarEnc/DbSymbol.h"

namespace databar {
namespace {

int Combinations(int n, int r) {
  if (r < 0 || n < r) return 0;
  long long v = 1;
  for (int i = 1; i <= r; ++i) v = v * (n - r + i) / i;
  return int(v);
}

}  // namespace

void Widths(int value, int n, int elements, int maxWidth, bool noNarrow, int* out) {
  int narrowMask = 0;
  int bar = 0;
  for (; bar < elements - 1; ++bar) {
    int width = 1;
    int sub = 0;
    for (narrowMask |= 1 << bar;; ++width, narrowMask &= ~(1 << bar)) {
      sub = Combinations(n - width - 1, elements - bar - 2);
      // Leave out the combinations without a one-module element where one is required.
      if (!noNarrow && !narrowMask && n - width - (elements - bar - 1) >= elements - bar - 1)
        sub -= Combinations(n - width - (elements - bar), elements - bar - 2);
      // Leave out the combinations with an element wider than allowed.
      if (elements - bar - 1 > 1) {
        int less = 0;
        for (int widest = n - width - (elements - bar - 2); widest > maxWidth; --widest)
          less += Combinations(n - width - widest - 1, elements - bar - 3);
        sub -= less * (elements - 1 - bar);
      } else if (n - width > maxWidth) {
        --sub;
      }
      value -= sub;
      if (value < 0) break;
    }
    value += sub;
    n -= width;
    out[bar] = width;
  }
  out[bar] = n;
}

void AppendElements(std::vector<std::uint8_t>& row, const int* widths, int count, bool dark) {
  for (int i = 0; i < count; ++i) {
    row.insert(row.end(), std::size_t(widths[i]), dark ? 1 : 0);
    dark = !dark;
  }
}

}  // namespace databar
