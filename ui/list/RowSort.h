// A stable sort of rows by one or more columns, each with its own order and direction; the
// keys of a column are made once per sort, not once per comparison.
#pragma once
#include <QString>
#include <functional>
#include <vector>

#include "ui/list/CellOrder.h"

namespace ui {

struct SortColumn {
  int column = 0;
  CellOrder order = CellOrder::Text;
  int direction = 1;  // +1 ascending, -1 descending
};

struct RowSource {
  std::function<QString(int row, int column)> text;
  std::function<bool(int row)> checked;  // for CellOrder::Checked; may be empty
};

// The rows 0..count-1 in sorted order: the first column decides, later ones break its ties,
// rows that compare equal throughout keep their order.
std::vector<int> SortRowOrder(int count, const std::vector<SortColumn>& columns, const RowSource& rows);

}  // namespace ui
