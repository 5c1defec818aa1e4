// Scheme choice by counting, in twelfths of a codeword, what each scheme would spend on the
// values from a position on. The weights and the order of the tests are this encoder's own
// and differ from the standard's suggestion; readers accept either.
#include "modules/barcode/2DBarDll/DmEnc/DmClasses.h"
#include "modules/barcode/2DBarDll/DmEnc/DmEncodation.h"
#include "modules/barcode/2DBarDll/DmEnc/DmEscape.h"
#include "platform/text/Digits.h"

namespace dm {
namespace {

enum { A, C, T, X, E, B, kCount };

int RoundUp12(int v) { return (v + 11) / 12 * 12; }

bool LessThanAll(const int (&n)[kCount], int idx, int add, bool orEqual, int skip = -1) {
  for (int i = 0; i < kCount; ++i) {
    if (i == idx || i == skip) continue;
    if (orEqual ? n[idx] + add > n[i] : n[idx] + add >= n[i]) return false;
  }
  return true;
}

bool IsSpecialStop(std::uint16_t v) {
  return v == kStructuredAppend || v == kReaderProgramming || v == kMacro05 || v == kMacro06 || v == kEci;
}

Scheme C40OrX12(const std::vector<std::uint16_t>& values, std::size_t runStart) {
  for (std::size_t i = runStart; values[i] != kEnd; ++i) {
    const std::uint16_t v = values[i];
    if (!IsX12Native(v)) return Scheme::C40;
    if (!IsC40Native(v)) return Scheme::X12;
  }
  return Scheme::C40;
}

}  // namespace

Scheme LookAheadFrom(const std::vector<std::uint16_t>& values, std::size_t pos, std::size_t runStart, Scheme current) {
  int n[kCount];
  if (current == Scheme::Ascii) {
    const int start[kCount] = {0, 12, 12, 12, 12, 13};
    std::copy(std::begin(start), std::end(start), n);
  } else {
    const int start[kCount] = {12, 24, 24, 24, 24, 24};
    std::copy(std::begin(start), std::end(start), n);
    n[int(current)] = 0;
  }
  int seen = 0;
  for (std::size_t i = pos; values[i] != kEnd; ++i) {
    const std::uint16_t v = values[i];
    if (IsSpecialStop(v)) return Scheme::Ascii;
    if (plat::IsAsciiDigit(v))
      n[A] += 6;
    else
      n[A] = RoundUp12(n[A]) + 12;
    n[C] += IsC40Native(v) ? 8 : 16;
    n[T] += IsTextNative(v) ? 8 : 16;
    n[X] += IsX12Native(v) ? 8 : 1000;
    n[E] += IsEdifactNative(v) ? 9 : 1000;
    n[B] += IsSpecial(v) ? 48 : 12;
    if (IsExtended(v)) {
      n[A] += 12;
      n[X] += 12;
      n[E] += 12;
      n[C] += 16;
      n[T] += 16;
    }
    if (++seen < 4) continue;
    if (LessThanAll(n, A, 12, true)) return Scheme::Ascii;
    if (LessThanAll(n, T, 12, false)) return Scheme::Text;
    if (LessThanAll(n, X, 12, false)) return Scheme::X12;
    if (LessThanAll(n, E, 9, false)) return Scheme::Edifact;
    if (n[B] + 12 <= n[A] && n[B] + 12 < n[C] && n[B] + 12 < n[T] && n[B] + 12 < n[X] && n[B] + 12 < n[E])
      return Scheme::Base256;
    if (LessThanAll(n, C, 12, false, X)) {
      if (n[C] != n[X]) return Scheme::C40;
      return C40OrX12(values, runStart);
    }
  }
  for (int i : {A, C, T, X, E}) n[i] = RoundUp12(n[i]);
  if (LessThanAll(n, A, 0, true)) return Scheme::Ascii;
  if (LessThanAll(n, T, 0, false)) return Scheme::Text;
  if (LessThanAll(n, X, 0, false)) return Scheme::X12;
  if (LessThanAll(n, E, 0, false)) return Scheme::Edifact;
  if (LessThanAll(n, B, 0, false)) return Scheme::Base256;
  return Scheme::C40;
}

Scheme LookAhead(const std::vector<std::uint16_t>& values, std::size_t pos, Scheme current, int) {
  return LookAheadFrom(values, pos, pos, current);
}

}  // namespace dm
