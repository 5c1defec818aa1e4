// The general-purpose data field of GS1 DataBar Expanded: numeric, alphanumeric and
// ISO/IEC 646 modes with their latches (ISO/IEC 24724).
#include "modules/barcode/1DBarDll/DataBarEnc/DbGeneral.h"
#include "platform/text/Digits.h"

#include <cstring>

namespace databar {
namespace {

constexpr char kFnc1 = char(170);

bool IsNumeric(char c) { return plat::IsAsciiDigit(c) || c == kFnc1; }
bool IsAlnum(char c) { return IsNumeric(c) || (c >= 'A' && c <= 'Z') || (c && std::strchr("*,-./", c)); }
bool IsIso(char c) { return IsAlnum(c) || (c >= 'a' && c <= 'z') || (c && std::strchr("!\"%&'()*+,-./:;<=>?_ ", c)); }

void Put(std::string& bits, unsigned v, int n) {
  for (int i = n - 1; i >= 0; --i) bits.push_back((v >> i) & 1 ? '1' : '0');
}

// Characters from i on of a class, up to `limit`.
template <typename F>
std::size_t Run(std::string_view d, std::size_t i, std::size_t limit, F is) {
  std::size_t n = 0;
  while (i + n < d.size() && n < limit && is(d[i + n])) ++n;
  return n;
}

}  // namespace

bool GeneralField(std::string_view d, std::string& bits, GeneralState& st) {
  std::size_t i = 0;
  while (i < d.size()) {
    const char c = d[i];
    if (st.mode == GeneralMode::Numeric) {
      if (i + 1 < d.size() && IsNumeric(c) && IsNumeric(d[i + 1]) && !(c == kFnc1 && d[i + 1] == kFnc1)) {
        const unsigned a = c == kFnc1 ? 10 : unsigned(c - '0');
        const unsigned b = d[i + 1] == kFnc1 ? 10 : unsigned(d[i + 1] - '0');
        Put(bits, 11 * a + b + 8, 7);
        i += 2;
      } else if (i + 1 == d.size() && plat::IsAsciiDigit(c)) {
        st.lastDigit = c;  // placed once the symbol size is known
        ++i;
      } else {
        Put(bits, 0, 4);  // latch to alphanumeric
        st.mode = GeneralMode::Alnum;
      }
      continue;
    }
    if (!IsIso(c)) return false;
    if (c == kFnc1) {
      Put(bits, 15, 5);  // FNC1 returns to numeric
      st.mode = GeneralMode::Numeric;
      ++i;
      continue;
    }
    const std::size_t digits = Run(d, i, 6, IsNumeric);
    const bool toEnd = i + digits == d.size();
    if (st.mode == GeneralMode::Alnum) {
      if (digits >= 6 || (toEnd && digits >= 4)) {
        Put(bits, 0, 3);
        st.mode = GeneralMode::Numeric;
      } else if (!IsAlnum(c)) {
        Put(bits, 4, 5);  // latch to ISO/IEC 646
        st.mode = GeneralMode::Iso;
      } else {
        if (plat::IsAsciiDigit(c))
          Put(bits, unsigned(c - '0' + 5), 5);
        else if (c >= 'A' && c <= 'Z')
          Put(bits, unsigned(c - 'A' + 32), 6);
        else
          Put(bits, unsigned(std::strchr("*,-./", c) - "*,-./" + 58), 6);
        ++i;
      }
      continue;
    }
    // ISO/IEC 646 mode.
    const std::size_t alnums = Run(d, i, 10, IsAlnum);
    if (digits >= 4 || (toEnd && digits >= 2)) {
      Put(bits, 0, 3);
      st.mode = GeneralMode::Numeric;
    } else if (alnums >= 10 || (i + alnums == d.size() && alnums >= 5)) {
      Put(bits, 4, 5);  // back to alphanumeric
      st.mode = GeneralMode::Alnum;
    } else {
      if (plat::IsAsciiDigit(c)) {
        Put(bits, unsigned(c - '0' + 5), 5);
      } else if (c >= 'A' && c <= 'Z') {
        Put(bits, unsigned(c - 1), 7);
      } else if (c >= 'a' && c <= 'z') {
        Put(bits, unsigned(c - 7), 7);
      } else {
        static const char kSpecial[] = "!\"%&'()*+,-./:;<=>?_ ";
        Put(bits, unsigned(std::strchr(kSpecial, c) - kSpecial + 232), 8);
      }
      ++i;
    }
  }
  return true;
}

}  // namespace databar
