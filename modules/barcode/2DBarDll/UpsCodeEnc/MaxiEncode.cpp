// Codewords of a MaxiCode symbol: the primary message (mode, and for modes 2 and 3 the
// structured carrier message), the secondary message in code sets A to E, and standard
// error correction over GF(64).
#include "modules/barcode/2DBarDll/UpsCodeEnc/MaxiEncode.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "modules/barcode/common/ReedSolomon.h"

namespace maxi {
namespace {

enum Set { A = 1, B = 2, C = 3, D = 4, E = 5 };

constexpr std::uint8_t kNumericShift = 31;
constexpr std::uint8_t kPad = 33;

// Value of a byte in a code set, or -1 where the set lacks it.
int ValueIn(unsigned char c, int set) {
  switch (c) {
    case 13:
      return set == A ? 0 : set == E ? 13 : -1;
    case 28:
    case 29:
    case 30:
      return set == E ? c - 28 + 32 : c;
    case ' ':
      return set == A ? 32 : set == B ? 47 : 59;
    case ',':
      return set == A ? 44 : set == B ? 48 : -1;
    case '.':
      return set == A ? 46 : set == B ? 49 : -1;
    case '/':
      return set == A ? 47 : set == B ? 50 : -1;
    case ':':
      return set == A ? 58 : set == B ? 51 : -1;
    default:
      return kCodeSet[c] == set ? kSymbolValue[c] : -1;
  }
}

// The set a byte is written in, staying in the current set where it holds the byte.
int SetFor(unsigned char c, int current, int nextSet) {
  if (ValueIn(c, current) >= 0) return current;
  if (kCodeSet[c]) return kCodeSet[c];
  return nextSet == B && ValueIn(c, B) >= 0 ? B : A;
}

bool NineDigits(std::string_view m, std::size_t i) {
  if (i + 9 > m.size()) return false;
  for (std::size_t k = i; k < i + 9; ++k)
    if (m[k] < '0' || m[k] > '9') return false;
  return true;
}

class MessageEncoder {
 public:
  MessageEncoder(std::string_view m, std::string& out) : m_(m), out_(out) {}

  void Run() {
    std::size_t i = 0;
    while (i < m_.size()) {
      if (NineDigits(m_, i)) {
        long v = 0;
        for (std::size_t k = i; k < i + 9; ++k) v = v * 10 + (m_[k] - '0');
        Put(kNumericShift);
        for (int shift = 24; shift >= 0; shift -= 6) Put((v >> shift) & 0x3F);
        i += 9;
        continue;
      }
      const unsigned char c = U(i);
      const int set = SetFor(c, current_, i + 1 < m_.size() ? kCodeSet[U(i + 1)] : 0);
      if (set == current_) {
        Put(ValueIn(c, set));
        ++i;
        continue;
      }
      const std::size_t run = RunIn(i, set);
      i = Switch(i, set, run);
    }
  }

 private:
  unsigned char U(std::size_t i) const { return static_cast<unsigned char>(m_[i]); }
  void Put(int v) { out_.push_back(char(v)); }

  // Bytes from i on that the set holds, up to a run of nine digits.
  std::size_t RunIn(std::size_t i, int set) const {
    std::size_t k = i;
    while (k < m_.size() && ValueIn(U(k), set) >= 0 && (k == i || !NineDigits(m_, k))) ++k;
    return k - i;
  }

  void PutRun(std::size_t i, std::size_t n, int set) {
    for (std::size_t k = i; k < i + n; ++k) Put(ValueIn(U(k), set));
  }

  std::size_t Switch(std::size_t i, int set, std::size_t run) {
    if (set == A && current_ == B && run <= 3) {
      Put(run == 1 ? 59 : run == 2 ? 56 : 57);  // shift A, 2 shift A, 3 shift A
      PutRun(i, run, A);
      return i + run;
    }
    if (set == B && current_ == A && run == 1) {
      Put(59);  // shift B
      PutRun(i, 1, B);
      return i + 1;
    }
    if (set == A || set == B) {
      // Latch B is 63 in every other set; latch A is 63 in B and 58 in C, D and E.
      Put(set == B ? 63 : current_ == B ? 63 : 58);
      current_ = set;
      return i;
    }
    const int shift = 60 + (set - C);  // shift C, D or E, the same codeword in every set
    Put(shift);
    if (run == 1) {
      PutRun(i, 1, set);
      return i + 1;
    }
    Put(shift);  // the set's own shift codeword locks it in
    current_ = set;
    return i;
  }

  std::string_view m_;
  std::string& out_;
  int current_ = A;
};

void PutPrimaryTail(Codewords& cw, int country, int service) {
  cw[6] = std::uint8_t((cw[6] & 0x0F) | ((country & 0x3) << 4));
  cw[7] = std::uint8_t((country & 0xFC) >> 2);
  cw[8] = std::uint8_t(((country & 0x300) >> 8) | ((service & 0xF) << 2));
  cw[9] = std::uint8_t((service & 0x3F0) >> 4);
}

bool PrimaryMode2(const Input& in, Codewords& cw) {
  const std::string& p = in.postcode;
  if (p.empty() || p.size() > 9) return false;
  long v = 0;
  for (char c : p) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  const long len = long(p.size());
  cw[0] = std::uint8_t(((v & 0x03) << 4) | 2);
  cw[1] = std::uint8_t((v & 0xFC) >> 2);
  cw[2] = std::uint8_t((v & 0x3F00) >> 8);
  cw[3] = std::uint8_t((v & 0xFC000) >> 14);
  cw[4] = std::uint8_t((v & 0x3F00000) >> 20);
  cw[5] = std::uint8_t(((v & 0x3C000000) >> 26) | ((len & 0x3) << 4));
  cw[6] = std::uint8_t((len & 0x3C) >> 2);
  PutPrimaryTail(cw, in.country, in.service);
  return true;
}

bool PrimaryMode3(const Input& in, Codewords& cw) {
  if (in.postcode.size() > 6) return false;
  std::string p = in.postcode;
  p.resize(6, ' ');
  int c[6];
  for (int i = 0; i < 6; ++i) c[i] = static_cast<unsigned char>(p[std::size_t(i)]) & 0x3F;
  cw[0] = std::uint8_t(((c[5] & 0x03) << 4) | 3);
  for (int k = 1; k <= 5; ++k) cw[std::size_t(k)] = std::uint8_t(((c[5 - k] & 0x03) << 4) | ((c[6 - k] & 0x3C) >> 2));
  cw[6] = std::uint8_t((c[0] & 0x3C) >> 2);
  PutPrimaryTail(cw, in.country, in.service);
  return true;
}

void AddChecks(Codewords& cw) {
  ovnbar::ReedSolomon rs(ovnbar::Gf64(), 1);
  rs.Checks(cw.data(), 10, 10, cw.data() + 10);
  // The secondary message in two interleaved blocks, odd and even positions.
  for (std::size_t odd = 0; odd < 2; ++odd) {
    std::uint8_t block[42], checks[20];
    for (std::size_t j = 0; j < 42; ++j) block[j] = cw[20 + 2 * j + odd];
    rs.Checks(block, 42, 20, checks);
    for (std::size_t j = 0; j < 20; ++j) cw[104 + 2 * j + odd] = checks[j];
  }
}

}  // namespace

bool EncodeMessage(std::string_view message, std::size_t room, std::string& out) {
  MessageEncoder(message, out).Run();
  return out.size() <= room;
}

int BuildCodewords(const Input& in, Codewords& cw) {
  if (in.mode != 2 && in.mode != 3 && in.mode != 4 && in.mode != 6) return kBadMode;
  cw.fill(0);
  std::string seq;
  seq.reserve(128);  // the room of the secondary message, in one allocation
  if (in.count >= 2) {
    seq.push_back(char(kPad));
    seq.push_back(char(((in.count - 1) | ((in.position - 1) << 3)) & 0x3F));
  }
  const bool carrier = in.mode == 2 || in.mode == 3;
  const std::size_t room = carrier ? 84 : 93;
  if (!EncodeMessage(in.message, room - std::min(room, seq.size()), seq)) return kTooLong;
  if (seq.size() > room) return kTooLong;
  if (seq.size() < room) {
    seq.push_back(63);
    seq.resize(room, char(kPad));
  }
  if (carrier) {
    if (!(in.mode == 2 ? PrimaryMode2(in, cw) : PrimaryMode3(in, cw))) return kTooLong;
    for (std::size_t i = 0; i < 84; ++i) cw[20 + i] = std::uint8_t(seq[i]);
  } else {
    cw[0] = std::uint8_t(in.mode);
    for (std::size_t i = 0; i < 9; ++i) cw[1 + i] = std::uint8_t(seq[i]);
    for (std::size_t i = 0; i < 84; ++i) cw[20 + i] = std::uint8_t(seq[9 + i]);
  }
  AddChecks(cw);
  return kOk;
}

namespace {

// The cell of each codeword bit, most significant first. The fixed sequence table gives
// every bit exactly one cell; the cells it numbers 0 show no bit.
struct CellSource {
  static constexpr int kBits = 144 * 6;
  std::uint16_t cellOf[kBits] = {};
  CellSource() {
    [[maybe_unused]] int placed = 0;
    for (int i = 0; i < kRows * kColumns; ++i) {
      const int seq = kModuleSequence[i];
      assert(seq <= kBits);
      if (seq > 0) {
        cellOf[seq - 1] = std::uint16_t(i);
        ++placed;
      }
    }
    assert(placed == kBits);
  }
};

}  // namespace

void PlaceModules(const Codewords& cw, Grid& grid) {
  static const CellSource source;  // built once, read-only afterwards
  grid.fill(0);
  for (std::size_t w = 0; w < 144; ++w) {
    const unsigned v = cw[w];
    const std::uint16_t* cells = source.cellOf + 6 * w;
    for (int b = 0; b < 6; ++b) grid[cells[b]] = std::uint8_t((v >> (5 - b)) & 1);
  }
  static constexpr int kOrientation[][2] = {{0, 28},  {0, 29},  {9, 10},  {9, 11},  {10, 11}, {15, 7}, {16, 8},
                                            {16, 20}, {17, 20}, {22, 10}, {23, 10}, {22, 17}, {23, 17}};
  for (const auto& rc : kOrientation) grid[std::size_t(rc[0] * kColumns + rc[1])] = 1;
}

}  // namespace maxi
