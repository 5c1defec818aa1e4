#include "platform/WinMath.h"

namespace plat {

namespace {
char16_t Fold(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }
}  // namespace

int LstrCmpI(std::u16string_view a, std::u16string_view b) {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    char16_t x = Fold(a[i]), y = Fold(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

int LstrCmp(std::u16string_view a, std::u16string_view b) {
  if (int r = LstrCmpI(a, b)) return r;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) {
      // lower case sorts before upper case
      bool al = a[i] >= u'a' && a[i] <= u'z';
      return al ? -1 : 1;
    }
  }
  return 0;
}

}  // namespace plat
