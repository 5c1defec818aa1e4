// Expanded Stacked rows: segment pairs laid out row by row, even rows read right to left,
// each pair of rows joined by a separator over each row and an alternating middle band.
#include "modules/barcode/1DBarDll/DataBarEnc/DbSymbol.h"

namespace databar {
namespace {

struct RowLayout {
  int blocks;    // segment pairs in the row
  bool special;  // the partial last row that keeps left-to-right order
  bool leftToRight;
};

// The separator of a row: the row's inverse between the guards, and over each finder an
// alternating pattern. `v2` follows the finders' two orientations from row to row.
Row Separator(const std::vector<std::uint8_t>& row, int width, const RowLayout& l, bool oddLastRow, bool& v2,
              bool keepV2) {
  Row s;
  s.separator = true;
  s.modules.assign(std::size_t(width), 0);
  const int special = l.special ? 1 : 0;
  for (int j = 4 + special; j < int(row.size()) - 4; ++j) s.modules[std::size_t(j)] = !row[std::size_t(j)];
  bool latch = v2;
  for (int c = 0; c < l.blocks; ++c) {
    int k = 49 * c + 19 + special;
    bool space = false;
    auto step = [&](int i) {
      const std::size_t at = std::size_t(i + k);
      if (at >= row.size()) return;
      if (row[at]) {
        s.modules[at] = 0;
        space = false;
      } else {
        s.modules[at] = !space;
        space = !space;
      }
    };
    if (l.leftToRight) {
      for (int i = latch ? 2 : 0; i < (latch ? 15 : 13); ++i) step(i);
    } else {
      if (oddLastRow) k -= 17;  // the row ends with a finder, no data character before it
      for (int i = latch ? 14 : 12; i >= (latch ? 2 : 0); --i) step(i);
    }
    latch = !latch;
  }
  if (!keepV2) v2 = latch;
  return s;
}

}  // namespace

Pattern StackExpanded(const std::vector<int>& el, int dataChars, int columns) {
  const int patternWidth = int(el.size());
  const int blocks = (dataChars + 1) / 2 + ((dataChars + 1) % 2);
  const int rows = (blocks + columns - 1) / columns;
  Pattern p;
  std::vector<Row> bars;
  std::vector<RowLayout> layouts;
  int block = 0;
  for (int r = 1; r <= rows; ++r) {
    RowLayout l{};
    l.blocks = std::min(columns, blocks - block);
    l.special = r == rows && l.blocks != columns && !(r & 1) && !(columns & 1) && (l.blocks & 1);
    l.leftToRight = (columns & 1) || (r & 1) || l.special;
    std::vector<int> sub(std::size_t(2 + 21 * l.blocks + 2), 0);
    sub[0] = l.special ? 2 : 1;
    sub[1] = 1;
    for (int b = 0; b < l.blocks; ++b, ++block) {
      const int start = 2 + block * 21;
      for (int j = 0; j < 21; ++j) {
        if (start + j >= patternWidth) continue;
        const std::size_t to =
            l.leftToRight ? std::size_t(j + b * 21 + 2) : std::size_t((20 - j) + (l.blocks - 1 - b) * 21 + 2);
        sub[to] = el[std::size_t(start + j)];
      }
    }
    // A last pair with one character keeps zero widths in place of the other; an even
    // number of them leaves the colours as they were.
    sub[sub.size() - 2] = 1;
    sub[sub.size() - 1] = 1;
    Row row;
    AppendElements(row.modules, sub.data(), int(sub.size()), !((r & 1) || l.special));
    p.width = std::max(p.width, int(row.modules.size()));
    bars.push_back(std::move(row));
    layouts.push_back(l);
  }
  bool v2 = false;
  for (int r = 0; r < rows; ++r) {
    if (r > 0) {
      Row middle;
      middle.separator = true;
      middle.modules.assign(std::size_t(p.width), 0);
      for (int j = 5; j < 49 * columns && j < p.width; j += 2) middle.modules[std::size_t(j)] = 1;
      p.rows.push_back(std::move(middle));
      const bool oddLastRow = r == rows - 1 && dataChars % 2 == 0;
      p.rows.push_back(Separator(bars[std::size_t(r)].modules, p.width, layouts[std::size_t(r)], oddLastRow, v2, true));
    }
    p.rows.push_back(bars[std::size_t(r)]);
    if (r < rows - 1)
      p.rows.push_back(Separator(bars[std::size_t(r)].modules, p.width, layouts[std::size_t(r)], false, v2, false));
  }
  for (Row& row : p.rows) row.modules.resize(std::size_t(p.width), 0);
  return p;
}

}  // namespace databar
