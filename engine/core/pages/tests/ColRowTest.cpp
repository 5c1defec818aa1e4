// Multi-up pages: cells collected from print commands, full pages printed, the first page
// started at a later cell, and the last page flushed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/pages/ColRow.h"

namespace {

// Records what the page object asks of its label.
struct MultiUpLabel : IMultiUpLabel {
  // Page size and media gap stay 0 unless a test sets them, so the page length follows from the
  // grid alone.
  int fields = 2, pageSize = 0, mediaGap = 0, noEmpty = 0, total = 0;
  bool hasList = false, swapped = false;
  struct Cell {
    int column, row, dx, dy;
  };
  std::vector<Cell> cells;
  std::vector<std::pair<int, int>> filled;  // cell, sub-label number
  // Keeps a copy of the record, because CColRow changes its own page record again once the page is
  // finished.
  struct Swap {
    int fieldCount, copies;
    MultiUpRecord record;
  };
  std::vector<Swap> swaps;
  struct Printed {
    MultiUpRecord record;
    int copies, empty;
  };
  std::vector<Printed> printed;

  int MultiUpFieldCount() override { return fields; }
  int MultiUpPageSize() override { return pageSize; }
  int MultiUpMediaGap() override { return mediaGap; }
  void MultiUpSetNoEmptyLabels(int value) override { noEmpty = value; }
  void MultiUpNewList() override {
    hasList = true;
    // `cells` therefore describes the latest page built, while `filled`, `swaps` and `printed`
    // grow over the whole test.
    cells.clear();
  }
  void MultiUpFreeList() override { hasList = false; }
  void MultiUpCopyCell(int column, int row, int dx, int dy) override { cells.push_back({column, row, dx, dy}); }
  void MultiUpFillCell(int cell, int number) override { filled.emplace_back(cell, number); }
  void MultiUpDeletePageObjects() override {}
  void MultiUpSwapIn(int fieldCount, int copies, const MultiUpRecord& record) override {
    swapped = true;
    swaps.push_back({fieldCount, copies, record});
  }
  void MultiUpSwapOut() override { swapped = false; }
  void MultiUpPrintPage(const MultiUpRecord& record, const MultiUpPrintTexts&, int copies, int empty) override {
    printed.push_back({record, copies, empty});
  }
  void MultiUpResetPageState() override {}
  void MultiUpMarkPageState() override {}
  int& MultiUpSubLabelTotal() override { return total; }
};

// Pitches exceed the cell size by 20, so a mix-up of pitch and size shows in the expected numbers.
MultiUpRecord Grid(int columns, int rows) {
  MultiUpRecord r;
  r.flags = 1;  // continuous: no top margin questions
  r.width = 300;
  r.height = 200;
  r.columns = columns;
  r.rows = rows;
  r.horPitch = 320;
  r.verPitch = 220;
  return r;
}

}  // namespace

TEST(ColRow, SevenCopiesOnThreeColumns) {
  MultiUpLabel label;
  CColRow pages(&label);
  // 7 copies on 3 cells: 7 / 3 = 2 full pages from one swap, and 7 % 3 = 1 copy left over.
  ASSERT_EQ(pages.ColRow_HandleNewPrintCommand(Grid(3, 1), 7, 1, {}), 1);
  ASSERT_EQ(label.swaps.size(), 1u);
  EXPECT_EQ(label.swaps[0].copies, 2);      // one 3-cell page printed twice
  EXPECT_EQ(label.swaps[0].fieldCount, 6);  // 2 fields in each of 3 cells
  EXPECT_EQ(label.swaps[0].record.width, 2 * 320 + 300);
  EXPECT_EQ(label.cells.size(), 3u);
  // the seventh copy waits in the first cell of the next page
  EXPECT_EQ(pages.ColRow_HandlePrintCommandFinished(), 1);
  // The same command is passed again with 7, but just the one leftover copy is taken. It fills 1
  // of 3 cells, hence the 0.
  EXPECT_EQ(pages.ColRow_HandleNewPrintCommand(Grid(3, 1), 7, 0, {}), 0);
  EXPECT_EQ(pages.Collected(), 1);
  EXPECT_TRUE(label.printed.empty());
  // until the flush prints it
  pages.ColRow_FlushPage();
  ASSERT_EQ(label.printed.size(), 1u);
  EXPECT_EQ(label.printed[0].copies, 1);
  EXPECT_EQ(label.swaps.back().fieldCount, 2);
  EXPECT_EQ(pages.Collected(), 0);
  EXPECT_FALSE(label.swapped);
}

TEST(ColRow, StartSubLabelBeginsTheFirstPageLater) {
  MultiUpLabel label;
  CColRow pages(&label);
  // Index 4 counts from 0, row by row: on 3 columns it is row 1, column 1, which leaves 6 - 4 = 2
  // cells on the sheet.
  pages.ColRow_SetStartSubLabel(4);
  EXPECT_EQ(pages.IsOnPhysicalTopRow(), 0);
  EXPECT_EQ(pages.ColRow_HandleNewPrintCommand(Grid(3, 2), 1, 1, {}), 0);
  EXPECT_EQ(pages.Capacity(), 2);
  ASSERT_EQ(label.cells.size(), 2u);
  EXPECT_EQ(label.cells[0].row, 1);
  EXPECT_EQ(label.cells[0].column, 1);
  // Distances are measured from the sheet's corner, one pitch across and one down, although this
  // is the first cell in the list.
  EXPECT_EQ(label.cells[0].dx, 320);
  EXPECT_EQ(label.cells[0].dy, 220);
  EXPECT_EQ(label.cells[1].row, 1);
  EXPECT_EQ(label.cells[1].column, 2);
  EXPECT_EQ(pages.ColRow_HandleNewPrintCommand(Grid(3, 2), 1, 0, {}), 1);
  // Filling the page already clears the start position, before the page is reported as finished.
  EXPECT_EQ(pages.IsOnPhysicalTopRow(), 1);
  pages.ColRow_HandlePrintCommandFinished();
  // the next page is a whole grid again
  EXPECT_EQ(pages.ColRow_HandleNewPrintCommand(Grid(3, 2), 1, 0, {}), 0);
  EXPECT_EQ(pages.Capacity(), 6);
}

TEST(ColRow, CountersNumberOnAcrossPages) {
  MultiUpLabel label;
  CColRow pages(&label);
  pages.ColRow_HandleNewPrintCommand(Grid(2, 1), 1, 1, {});
  pages.ColRow_HandleNewPrintCommand(Grid(2, 1), 1, 0, {});
  pages.ColRow_HandlePrintCommandFinished();
  pages.ColRow_HandleNewPrintCommand(Grid(2, 1), 1, 1, {});
  // The third copy is back in cell 0 but gets number 2, because the full page before it raised the
  // label's total by its 2 cells.
  EXPECT_EQ(label.filled, (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {0, 2}}));
}

TEST(ColRow, ColumnOffsets) {
  MultiUpLabel label;
  CColRow pages(&label);
  // Ten entries fit, columns 0 to 9, so the sum for column 10 is 100 and not 110. Setting column 2
  // again replaces its 10 with 5: 10 + 10 + 5 = 25.
  for (int c = 0; c < 11; ++c) pages.ColRow_SetNewColumnOffset(c, 10);
  EXPECT_EQ(pages.GetColumnOffset(10), 100);  // the eleventh is ignored
  pages.ColRow_SetNewColumnOffset(2, 5);
  EXPECT_EQ(pages.GetColumnOffset(2), 25);
  EXPECT_EQ(pages.GetColumnOffset(1), 20);
  pages.ColRow_ClearColumnOffset();
  EXPECT_EQ(pages.GetColumnOffset(9), 0);
}

TEST(ColRow, FlushWithNothingCollectedPrintsNothing) {
  MultiUpLabel label;
  CColRow pages(&label);
  // Without collected cells the flush skips both swap and print, and closing runs the same flush
  // once more.
  pages.ColRow_FlushPage();
  pages.ColRow_CloseSession();
  EXPECT_TRUE(label.printed.empty());
}

TEST(ColRow, ShortenedLastPageKeepsTheRowsUsed) {
  MultiUpLabel label;
  CColRow pages(&label);
  pages.ColRow_DisablePageFlushEject(1);
  MultiUpRecord grid = Grid(2, 3);
  grid.topMargin = 15;
  // 3 copies on 2 columns use 2 of the 3 rows, so the page is cut to 440 instead of the full 2 *
  // 220 + 200 = 640.
  pages.ColRow_HandleNewPrintCommand(grid, 3, 1, {});
  // Set by hand, since a page that never fills leaves the total alone; closing must bring it to 0.
  label.total = 9;
  pages.ColRow_CloseSession();
  ASSERT_EQ(label.printed.size(), 1u);
  EXPECT_EQ(label.printed[0].record.height, 2 * 220);
  EXPECT_EQ(label.printed[0].record.verPitch, 2 * 220);
  EXPECT_EQ(label.printed[0].record.topMargin, 15);
  EXPECT_EQ(label.total, 0);
}

TEST(ColRow, PrintHeadPositionShiftsTheFirstPage) {
  MultiUpLabel label;
  CColRow pages(&label);
  pages.ColRow_SetPrintHeadPos(4);  // 3 columns: one row and one cell used
  MultiUpRecord grid = Grid(3, 2);
  grid.noEmptyLabels = 1;
  EXPECT_EQ(pages.ColRow_HandleNewPrintCommand(grid, 2, 1, {}), 1);
  EXPECT_EQ(pages.Capacity(), 2);
  // Two rows measure one pitch plus one height, 420. The row already passed takes 220 of that and
  // leaves 200.
  const int length = 220 + 200;
  EXPECT_EQ(label.swaps[0].record.height, length - 220);
  EXPECT_EQ(label.cells[0].column, 1);
  // Row 0 here, unlike the start sub-label, which would give row 1: the passed row is no longer
  // part of the page.
  EXPECT_EQ(label.cells[0].row, 0);
  pages.ColRow_HandlePrintCommandFinished();
  // The full page itself does not appear in `printed`, as the caller prints it after the swap. The
  // one entry is the extra page that noEmptyLabels asks for after a shifted first page.
  ASSERT_EQ(label.printed.size(), 1u);  // the empty page after it
  EXPECT_EQ(label.printed[0].empty, 1);
}
