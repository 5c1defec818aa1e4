// Result codes, the ECC 200 size table and the symbol matrix of the Data Matrix encoder.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace dm {

enum Result : int {
  SUCCESS = 0,
  USER_DATA_ZERO_LENGTH = 1022,
  USER_DATA_TOO_LONG = 1024,
  USER_INVALID_DATA = 1025,
  USER_SQUARE_EDGE_TOO_SMALL = 1026,
  USER_SQUARE_TOO_LARGE = 1027,
  USER_EDGE_INVALID = 1032,
  USER_SQUARE_EDGE_TOO_LARGE = 1033,
  USER_ECC_INVALID = 1041,
  PRG_ECC_ENC_BAD_1 = 4142,
  PRG_ECC_ENC_BAD_2 = 4143,
  PRG_RS_SELF_TEST = 4149,
};

struct SizeInfo {
  int rows, columns;
  int regionRows, regionColumns;  // data region size
  int regionsDown, regionsAcross;
  int dataCodewords, checkCodewords;
  int blocks;
};

constexpr int kSizeCount = 30;
constexpr int kSquareCount = 24;
extern const std::array<SizeInfo, kSizeCount> kSizes;

// Module (r, c), both from 0, is bit r * columns + c, most significant bit first; set = dark.
struct Symbol {
  int rows = 0;
  int columns = 0;
  std::vector<std::uint8_t> bits;

  void Reset(int r, int c) {
    rows = r;
    columns = c;
    bits.assign((std::size_t(r) * c + 7) / 8, 0);
  }
  bool Dark(int r, int c) const {
    const std::size_t i = std::size_t(r) * columns + c;
    return bits[i / 8] & (0x80 >> (i % 8));
  }
  void Set(int r, int c, bool dark) {
    const std::size_t i = std::size_t(r) * columns + c;
    if (dark)
      bits[i / 8] |= std::uint8_t(0x80 >> (i % 8));
    else
      bits[i / 8] &= std::uint8_t(~(0x80 >> (i % 8)));
  }
};

}  // namespace dm
