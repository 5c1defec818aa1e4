#include "modules/barcode/2DBarDll/QuickRespEnc/tests/Model1Reader.h"

#include <cstdint>
#include <vector>

#include "modules/barcode/common/ReedSolomon.h"

namespace m1test {
namespace {

// Per version, per level L, M, Q, H: blocks, data and check codewords per block (the
// reference reader's table of ISO/IEC 18004:2000 Annex M).
struct BlockRow {
  int blocks, data, checks;
};
constexpr BlockRow kRows[14][4] = {
    {{1, 19, 7}, {1, 16, 10}, {1, 13, 13}, {1, 9, 17}},    {{1, 36, 10}, {1, 30, 16}, {1, 24, 22}, {1, 16, 30}},
    {{1, 57, 15}, {1, 44, 28}, {1, 36, 36}, {1, 24, 48}},  {{1, 80, 20}, {1, 60, 40}, {1, 50, 50}, {1, 34, 66}},
    {{1, 108, 26}, {1, 82, 52}, {1, 68, 66}, {2, 23, 44}}, {{1, 136, 34}, {2, 53, 32}, {2, 43, 42}, {2, 29, 56}},
    {{1, 170, 42}, {2, 66, 40}, {2, 54, 52}, {3, 24, 46}}, {{2, 104, 24}, {2, 80, 48}, {2, 64, 64}, {3, 29, 56}},
    {{2, 123, 30}, {2, 93, 60}, {3, 52, 50}, {3, 34, 68}}, {{2, 145, 34}, {2, 111, 68}, {3, 61, 58}, {4, 31, 58}},
    {{2, 168, 40}, {4, 64, 40}, {4, 52, 52}, {5, 29, 54}}, {{2, 192, 46}, {4, 73, 46}, {4, 61, 58}, {5, 33, 62}},
    {{3, 144, 36}, {4, 83, 52}, {4, 69, 66}, {6, 32, 58}}, {{3, 163, 40}, {4, 92, 60}, {5, 62, 60}, {6, 35, 66}},
};

bool MaskAt(int mask, int i, int j) {  // i row, j column
  switch (mask) {
    case 0:
      return (i + j) % 2 == 0;
    case 1:
      return i % 2 == 0;
    case 2:
      return j % 3 == 0;
    case 3:
      return (i + j) % 3 == 0;
    case 4:
      return ((i / 2) + (j / 3)) % 2 == 0;
    case 5:
      return (i * j) % 2 + (i * j) % 3 == 0;
    case 6:
      return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    default:
      return ((i * j) % 3 + (i + j) % 2) % 2 == 0;
  }
}

// Remainder of a 15-bit word divided by the format generator x^10+x^8+x^5+x^4+x^2+x+1.
unsigned FormatRemainder(unsigned word) {
  for (int bit = 14; bit >= 10; --bit)
    if (word >> bit & 1) word ^= 0x537u << (bit - 10);
  return word;
}

class Bits {
 public:
  explicit Bits(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  std::size_t Left() const { return bytes_.size() * 8 - pos_; }
  unsigned Take(int n) {
    unsigned v = 0;
    for (int k = 0; k < n; ++k, ++pos_) v = v << 1 | (bytes_[pos_ / 8] >> (7 - pos_ % 8) & 1);
    return v;
  }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t pos_ = 0;
};

// The walk: vertical blocks (2 wide, 4 high) and horizontal ones (4 wide, 2 high), each from
// its bottom-right module, as the reference reader takes them. `seen` counts visits.
std::vector<std::uint8_t> Walk(const qr::Matrix& m, int mask, std::vector<int>& seen) {
  const int n = m.size;
  const int columns = n / 4 + 3;
  std::vector<std::uint8_t> out;
  seen.assign(std::size_t(n) * n, 0);
  const auto take = [&](int x, int y, bool vertical) {
    unsigned byte = 0;
    for (int b = 0; b < 8; ++b) {
      const int col = vertical ? x - b % 2 : x - b % 4;
      const int row = vertical ? y - b / 2 : y - b / 4;
      ++seen[std::size_t(row) * n + col];
      byte = byte << 1 | unsigned(m.Dark(row, col) != MaskAt(mask, row, col));
    }
    out.push_back(std::uint8_t(byte));
  };
  for (int j = 0; j < columns; ++j) {
    if (j <= 1) {
      const int rows = (n - 8) / 4;
      for (int i = 0; i < rows; ++i)
        if (!(j == 0 && i % 2 == 0 && i > 0 && i < rows - 1)) take(n - 1 - 2 * j, n - 1 - 4 * i, true);
    } else if (columns - j <= 4) {
      const int x = (columns - j - 1) * 2 + 1 + (columns - j == 4 ? 1 : 0);
      for (int i = 0; i < (n - 16) / 4; ++i) take(x, n - 9 - 4 * i, true);
    } else {
      const int rows = n / 2;
      for (int i = 0; i < rows; ++i) {
        if (j == 2 && i >= rows - 4) continue;
        if (i == 0 && j % 2 == 1 && j + 1 != columns - 4) continue;
        take(n - 5 - 4 * (j - 2), n - 1 - 2 * i - (i >= rows - 3 ? 1 : 0), false);
      }
    }
  }
  if (!out.empty()) out[0] &= 0x0F;  // the corner carries no data
  return out;
}

// Modules outside the walk: finders with separators, format areas, timing lines, the dark
// module, and on the right and bottom edges the extension patterns and the corner.
std::string CheckFixedModules(const qr::Matrix& m, const std::vector<int>& seen) {
  const int n = m.size;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      const int visits = seen[std::size_t(r) * n + c];
      const bool finderArea = (r < 9 && c < 9) || (r < 9 && c >= n - 8) || (r >= n - 8 && c < 9);
      const bool timing = r == 6 || c == 6;
      const bool edge = r >= n - 2 || c >= n - 2;
      if (visits > 1) return "module walked twice";
      if (visits == 1 && (finderArea || timing)) return "walk enters a function pattern";
      if (visits == 0 && !finderArea && !timing && !edge) return "module left out of the walk";
      if (timing && !finderArea && m.Dark(r, c) != ((r + c) % 2 == 0)) return "timing pattern broken";
    }
  if (!m.Dark(n - 8, 8)) return "dark module light";
  return {};
}

std::string DecodeStream(const std::vector<std::uint8_t>& data, int version, std::string& text) {
  Bits bits(data);
  if (bits.Take(4) != 0) return "stream does not begin with four 0 bits";
  const bool large = version >= 10;
  while (bits.Left() >= 4) {
    const unsigned mode = bits.Take(4);
    if (mode == 0) break;
    int countBits = 0;
    switch (mode) {
      case 1:
        countBits = large ? 12 : 10;
        break;
      case 2:
        countBits = large ? 11 : 9;
        break;
      case 4:
        countBits = large ? 16 : 8;
        break;
      case 8:
        countBits = large ? 10 : 8;
        break;
      default:
        return "unknown mode indicator";
    }
    if (bits.Left() < std::size_t(countBits)) return "count field cut off";
    unsigned count = bits.Take(countBits);
    static const char kAlnum[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
    const auto need = [&bits](int n) { return bits.Left() >= std::size_t(n); };
    if (mode == 1) {
      for (; count >= 3; count -= 3) {
        if (!need(10)) return "numeric data cut off";
        const unsigned v = bits.Take(10);
        if (v > 999) return "numeric group above 999";
        text += char('0' + v / 100);
        text += char('0' + v / 10 % 10);
        text += char('0' + v % 10);
      }
      if (count) {
        const int n = count == 2 ? 7 : 4;
        if (!need(n)) return "numeric data cut off";
        const unsigned v = bits.Take(n);
        if (count == 2) text += char('0' + v / 10);
        text += char('0' + v % 10);
      }
    } else if (mode == 2) {
      for (; count >= 2; count -= 2) {
        if (!need(11)) return "alphanumeric data cut off";
        const unsigned v = bits.Take(11);
        if (v >= 45 * 45) return "alphanumeric pair out of range";
        text += kAlnum[v / 45];
        text += kAlnum[v % 45];
      }
      if (count) {
        if (!need(6)) return "alphanumeric data cut off";
        const unsigned v = bits.Take(6);
        if (v >= 45) return "alphanumeric character out of range";
        text += kAlnum[v];
      }
    } else if (mode == 4) {
      for (; count; --count) {
        if (!need(8)) return "byte data cut off";
        text += char(bits.Take(8));
      }
    } else {
      for (; count; --count) {
        if (!need(13)) return "Kanji data cut off";
        const unsigned v = bits.Take(13);
        unsigned word = (v / 0xC0) << 8 | (v % 0xC0);
        word += word < 0x1F00 ? 0x8140 : 0xC140;
        text += char(word >> 8);
        text += char(word & 0xFF);
      }
    }
  }
  return {};
}

}  // namespace

unsigned FormatBits(const qr::Matrix& m, bool second) {
  const int n = m.size;
  unsigned v = 0;
  const auto add = [&](int r, int c) { v = v << 1 | unsigned(m.Dark(r, c)); };
  if (!second) {
    for (int c = 0; c < 6; ++c) add(8, c);
    add(8, 7);
    add(8, 8);
    add(7, 8);
    for (int r = 5; r >= 0; --r) add(r, 8);
  } else {
    for (int r = n - 1; r >= n - 7; --r) add(r, 8);
    for (int c = n - 8; c < n; ++c) add(8, c);
  }
  return v;
}

Reading Read(const qr::Matrix& m) {
  Reading out;
  const int n = m.size;
  if (n < 21 || n > 73 || n % 4 != 1 || m.dark.size() != std::size_t(n) * n)
    return out.error = "not a Model 1 size", out;
  out.version = (n - 17) / 4;
  const unsigned format = FormatBits(m, false);
  if (format != FormatBits(m, true)) return out.error = "format copies differ", out;
  const unsigned word = format ^ 0x2825;
  if (FormatRemainder(word) != 0) return out.error = "format information is no BCH codeword", out;
  static constexpr int kLevels[4] = {1, 0, 3, 2};  // indicator 00 M, 01 L, 10 H, 11 Q
  out.level = kLevels[word >> 13];
  out.mask = int(word >> 10 & 7);

  std::vector<int> seen;
  const std::vector<std::uint8_t> cw = Walk(m, out.mask, seen);
  if (const std::string e = CheckFixedModules(m, seen); !e.empty()) return out.error = e, out;
  const BlockRow& row = kRows[out.version - 1][out.level];
  const std::size_t nb = std::size_t(row.blocks);
  const std::size_t used = nb * std::size_t(row.data + row.checks);
  if (cw.size() < used) return out.error = "fewer codewords than the blocks take", out;
  for (std::size_t i = used; i < cw.size(); ++i)
    if (cw[i]) return out.error = "remainder codeword not zero", out;

  ovnbar::ReedSolomon rs(ovnbar::Gf256Qr(), 0);
  std::vector<std::uint8_t> data;
  std::vector<std::vector<unsigned>> blockData(nb);
  for (std::size_t i = 0; i < std::size_t(row.data); ++i)
    for (std::size_t b = 0; b < nb; ++b) blockData[b].push_back(cw[i * nb + b]);
  for (std::size_t b = 0; b < nb; ++b) {
    const std::vector<unsigned> expected = rs.Checks(blockData[b], row.checks);
    for (std::size_t i = 0; i < std::size_t(row.checks); ++i)
      if (cw[nb * std::size_t(row.data) + i * nb + b] != expected[i]) return out.error = "check codewords wrong", out;
    data.insert(data.end(), blockData[b].begin(), blockData[b].end());
  }
  if (const std::string e = DecodeStream(data, out.version, out.text); !e.empty()) return out.error = e, out;
  out.ok = true;
  return out;
}

}  // namespace m1test
