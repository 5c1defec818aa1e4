#include "modules/barcode/2DBarDll/DmEnc/Ecc200.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <vector>

#include "modules/barcode/2DBarDll/DmEnc/DmEncodation.h"
#include "modules/barcode/2DBarDll/DmEnc/DmEscape.h"
#include "modules/barcode/common/ReedSolomon.h"

namespace dm {
namespace {

int FindFixedSize(int rows, int columns) {
  for (int i = 0; i < kSizeCount; ++i) {
    const SizeInfo& s = kSizes[std::size_t(i)];
    if ((rows == 0 || rows == s.rows) && (columns == 0 || columns == s.columns)) return i;
  }
  return -1;
}

// The standard's placement of codeword bits into the mapping matrix (ISO/IEC 16022
// annex F): "utah" shapes walked diagonally, with four special corner shapes. The walk
// depends on the size alone, so it is made once per size as a map from each cell of the
// mapping matrix to the codeword bit it shows.
class Placer {
 public:
  Placer(int nrow, int ncol) : nrow_(nrow), ncol_(ncol), grid_(std::size_t(nrow) * ncol, kUnset) {}

  // Each cell: codeword * 8 + bit (0 the most significant), kDark or kLight.
  std::vector<std::int16_t> Run() {
    int chr = 0, row = 4, col = 0;
    do {
      if (row == nrow_ && col == 0) Corner1(chr++);
      if (row == nrow_ - 2 && col == 0 && ncol_ % 4) Corner2(chr++);
      if (row == nrow_ - 2 && col == 0 && ncol_ % 8 == 4) Corner3(chr++);
      if (row == nrow_ + 4 && col == 2 && !(ncol_ % 8)) Corner4(chr++);
      do {
        if (row < nrow_ && col >= 0 && At(row, col) == kUnset) Utah(row, col, chr++);
        row -= 2;
        col += 2;
      } while (row >= 0 && col < ncol_);
      row += 1;
      col += 3;
      do {
        if (row >= 0 && col < ncol_ && At(row, col) == kUnset) Utah(row, col, chr++);
        row += 2;
        col -= 2;
      } while (row < nrow_ && col >= 0);
      row += 3;
      col += 1;
    } while (row < nrow_ || col < ncol_);
    if (At(nrow_ - 1, ncol_ - 1) == kUnset) {
      At(nrow_ - 1, ncol_ - 1) = kDark;
      At(nrow_ - 2, ncol_ - 2) = kDark;
      At(nrow_ - 1, ncol_ - 2) = kLight;
      At(nrow_ - 2, ncol_ - 1) = kLight;
    }
    for (std::int16_t& cell : grid_)
      if (cell == kUnset) cell = kLight;
    return std::move(grid_);
  }

  static constexpr std::int16_t kDark = -1, kLight = -2;

 private:
  static constexpr std::int16_t kUnset = -3;

  std::int16_t& At(int r, int c) { return grid_[std::size_t(r) * ncol_ + c]; }

  void Module(int row, int col, int chr, int bit) {
    if (row < 0) {
      row += nrow_;
      col += 4 - ((nrow_ + 4) % 8);
    }
    if (col < 0) {
      col += ncol_;
      row += 4 - ((ncol_ + 4) % 8);
    }
    At(row, col) = std::int16_t(chr * 8 + bit - 1);
  }
  void Utah(int r, int c, int chr) {
    Module(r - 2, c - 2, chr, 1);
    Module(r - 2, c - 1, chr, 2);
    Module(r - 1, c - 2, chr, 3);
    Module(r - 1, c - 1, chr, 4);
    Module(r - 1, c, chr, 5);
    Module(r, c - 2, chr, 6);
    Module(r, c - 1, chr, 7);
    Module(r, c, chr, 8);
  }
  void Corner1(int chr) {
    Module(nrow_ - 1, 0, chr, 1);
    Module(nrow_ - 1, 1, chr, 2);
    Module(nrow_ - 1, 2, chr, 3);
    Module(0, ncol_ - 2, chr, 4);
    Module(0, ncol_ - 1, chr, 5);
    Module(1, ncol_ - 1, chr, 6);
    Module(2, ncol_ - 1, chr, 7);
    Module(3, ncol_ - 1, chr, 8);
  }
  void Corner2(int chr) {
    Module(nrow_ - 3, 0, chr, 1);
    Module(nrow_ - 2, 0, chr, 2);
    Module(nrow_ - 1, 0, chr, 3);
    Module(0, ncol_ - 4, chr, 4);
    Module(0, ncol_ - 3, chr, 5);
    Module(0, ncol_ - 2, chr, 6);
    Module(0, ncol_ - 1, chr, 7);
    Module(1, ncol_ - 1, chr, 8);
  }
  void Corner3(int chr) {
    Module(nrow_ - 3, 0, chr, 1);
    Module(nrow_ - 2, 0, chr, 2);
    Module(nrow_ - 1, 0, chr, 3);
    Module(0, ncol_ - 2, chr, 4);
    Module(0, ncol_ - 1, chr, 5);
    Module(1, ncol_ - 1, chr, 6);
    Module(2, ncol_ - 1, chr, 7);
    Module(3, ncol_ - 1, chr, 8);
  }
  void Corner4(int chr) {
    Module(nrow_ - 1, 0, chr, 1);
    Module(nrow_ - 1, ncol_ - 1, chr, 2);
    Module(0, ncol_ - 3, chr, 3);
    Module(0, ncol_ - 2, chr, 4);
    Module(0, ncol_ - 1, chr, 5);
    Module(1, ncol_ - 3, chr, 6);
    Module(1, ncol_ - 2, chr, 7);
    Module(1, ncol_ - 1, chr, 8);
  }

  int nrow_, ncol_;
  std::vector<std::int16_t> grid_;
};

}  // namespace

void Pad(std::vector<std::uint8_t>& cw, std::size_t capacity) {
  if (cw.size() < capacity) cw.push_back(129);
  while (cw.size() < capacity) {
    const unsigned p = unsigned(cw.size() + 1);
    unsigned v = 129 + (149 * p) % 253 + 1;
    if (v > 254) v -= 254;
    cw.push_back(std::uint8_t(v));
  }
}

// Each block is its data codewords followed by its check codewords, and the blocks are
// interleaved whole: codeword m of block b goes to position m * blocks + b. Where all blocks
// are equal this is the same as interleaving the data and then the checks; in 144x144, whose
// last two blocks hold one data codeword fewer, their check codewords begin one row earlier,
// as ISO/IEC 16022 lays it out and as readers expect.
std::vector<std::uint8_t> AddChecks(const std::vector<std::uint8_t>& data, const SizeInfo& size) {
  const std::size_t blocks = std::size_t(size.blocks);
  const int checksPerBlock = size.checkCodewords / size.blocks;
  std::vector<std::uint8_t> out(data.size() + std::size_t(size.checkCodewords));
  ovnbar::ReedSolomon rs(ovnbar::Gf256Dm(), 1);
  // A block holds at most 175 data codewords and 68 check codewords (120x120).
  std::uint8_t block[256], checks[256];
  for (std::size_t b = 0; b < blocks; ++b) {
    std::size_t count = 0;
    for (std::size_t i = b; i < data.size() && count < sizeof block; i += blocks) block[count++] = data[i];
    rs.Checks(block, count, checksPerBlock, checks);
    std::size_t m = 0;
    for (std::size_t k = 0; k < count; ++k) out[m++ * blocks + b] = block[k];
    for (int k = 0; k < checksPerBlock; ++k) out[m++ * blocks + b] = checks[k];
  }
  return out;
}

namespace {

// Each module of a symbol of the size: codeword * 8 + bit, Placer::kDark or Placer::kLight,
// finder patterns included.
std::vector<std::int16_t> MakeModuleMap(const SizeInfo& size) {
  const int columns = size.columns;
  std::vector<std::int16_t> cells(std::size_t(size.rows) * std::size_t(columns), Placer::kLight);
  // Each region's finder: solid left column and bottom row, alternating top row (dark at
  // even offsets) and right column (dark at odd offsets).
  const int blockRows = size.regionRows + 2;
  const int blockCols = size.regionColumns + 2;
  for (int top = 0; top < size.rows; top += blockRows) {
    std::int16_t* first = cells.data() + std::size_t(top) * columns;
    std::int16_t* last = first + std::size_t(blockRows - 1) * columns;
    for (int c = 0; c < columns; c += 2) first[c] = Placer::kDark;
    std::fill_n(last, columns, Placer::kDark);
    for (int rr = 1; rr < blockRows - 1; ++rr) {
      std::int16_t* row = first + std::size_t(rr) * columns;
      for (int left = 0; left < columns; left += blockCols) {
        row[left] = Placer::kDark;
        row[left + blockCols - 1] = rr % 2 ? Placer::kDark : Placer::kLight;
      }
    }
  }
  const int nrow = size.regionRows * size.regionsDown;
  const int ncol = size.regionColumns * size.regionsAcross;
  const std::vector<std::int16_t> grid = Placer(nrow, ncol).Run();
  // Data region rows and columns skip the finders: two modules between regions, one before.
  for (int r = 0; r < nrow; ++r) {
    const std::int16_t* from = grid.data() + std::size_t(r) * ncol;
    std::int16_t* to = cells.data() + std::size_t(r + 2 * (r / size.regionRows) + 1) * columns + 1;
    for (int region = 0; region < size.regionsAcross; ++region) {
      std::copy_n(from, size.regionColumns, to);
      from += size.regionColumns;
      to += blockCols;
    }
  }
  return cells;
}

// The map of a size of the table, made on first use and read-only afterwards.
const std::vector<std::int16_t>& ModuleMap(std::size_t index) {
  static std::array<std::once_flag, kSizeCount> made;
  static std::array<std::vector<std::int16_t>, kSizeCount> maps;
  std::call_once(made[index], [index] { maps[index] = MakeModuleMap(kSizes[index]); });
  return maps[index];
}

}  // namespace

void PlaceEcc200(const std::vector<std::uint8_t>& codewords, std::size_t sizeIndex, Symbol& symbol) {
  const SizeInfo& size = kSizes[sizeIndex];
  symbol.Reset(size.rows, size.columns);
  const std::vector<std::int16_t>& map = ModuleMap(sizeIndex);
  // Codewords past the end show as light modules.
  const std::size_t bitCount = codewords.size() * 8;
  const std::size_t n = map.size();
  const auto dark = [&](std::int16_t code) -> unsigned {
    if (code < 0) return code == Placer::kDark;
    const std::size_t bit = std::size_t(code);
    return bit < bitCount ? (codewords[bit >> 3] >> (7 - (bit & 7))) & 1u : 0u;
  };
  for (std::size_t i = 0; i < n; i += 8) {
    unsigned byte = 0;
    for (std::size_t k = 0; k < 8; ++k) byte = byte << 1 | (i + k < n ? dark(map[i + k]) : 0u);
    symbol.bits[i / 8] = std::uint8_t(byte);
  }
}

int ChooseSize(std::size_t n, int fixedSize, int& sizeIndex) {
  if (fixedSize >= 0) {
    if (n > std::size_t(kSizes[std::size_t(fixedSize)].dataCodewords)) return USER_EDGE_INVALID;
    sizeIndex = fixedSize;
    return SUCCESS;
  }
  for (int i = 0; i < kSizeCount; ++i)
    if (n <= std::size_t(kSizes[std::size_t(i)].dataCodewords)) {
      sizeIndex = i;
      return SUCCESS;
    }
  return USER_EDGE_INVALID;
}

int BuildEcc200(std::string_view text, int forcedRows, int forcedColumns, Symbol& symbol) {
  std::vector<std::uint16_t> values;
  int rc = ParseEscapes(text, values);
  if (rc) return rc;
  int fixed = -1;
  if (forcedRows || forcedColumns) {
    fixed = FindFixedSize(forcedRows, forcedColumns);
    if (fixed < 0) return USER_EDGE_INVALID;
  }
  std::vector<std::uint8_t> cw;
  rc = EncodeValues(values, fixed, cw);
  if (rc) return rc;
  int sizeIndex = 0;
  rc = ChooseSize(cw.size(), fixed, sizeIndex);
  if (rc) return rc;
  const SizeInfo& size = kSizes[std::size_t(sizeIndex)];
  Pad(cw, std::size_t(size.dataCodewords));
  PlaceEcc200(AddChecks(cw, size), std::size_t(sizeIndex), symbol);
  return SUCCESS;
}

}  // namespace dm
