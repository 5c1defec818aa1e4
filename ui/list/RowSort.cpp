/*
 * Sorts row numbers rather than the rows themselves: it first makes the keys of each column, then
 * orders the numbers by looking those keys up.
 */
#include "ui/list/RowSort.h"

#include <algorithm>
#include <numeric>

namespace ui {

std::vector<int> SortRowOrder(int count, const std::vector<SortColumn>& columns, const RowSource& rows) {
  std::vector<int> order(std::size_t(std::max(count, 0)));
  std::iota(order.begin(), order.end(), 0);
  std::vector<std::vector<CellKey>> keys(columns.size());
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (columns[c].order == CellOrder::Equal) continue;
    keys[c].reserve(order.size());
    for (int r = 0; r < count; ++r)
      keys[c].push_back(MakeCellKey(columns[c].order, rows.text ? rows.text(r, columns[c].column) : QString(),
                                    rows.checked && rows.checked(r)));
  }
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      // An Equal column has an empty key list, so indexing it here would read past its end.
      if (columns[c].order == CellOrder::Equal) continue;
      const int r = CompareCellKeys(columns[c].order, keys[c][std::size_t(a)], keys[c][std::size_t(b)]);
      // Only the sign of r is turned, so ties keep their row order in a descending sort too.
      if (r != 0) return (columns[c].direction < 0 ? -r : r) < 0;
    }
    return false;
  });
  return order;
}

}  // namespace ui
