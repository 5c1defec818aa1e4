// Two-sided labels widened for the view of both pages and narrowed again.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/labelif/IPageLabel.h"
#include "engine/core/pages/DualPage.h"

namespace {

// A label of a record width, its back-side fields' left edges, and the page sides it sent to the driver.
struct PageLabel : IPageLabel {
  std::uint32_t flags = 0x1C;
  int width = 600;
  std::vector<int> backFields{50};
  std::int32_t offset = 0;
  int rectUpdates = 0;
  std::vector<int> sides;

  std::uint32_t PageLabelFlags() const override { return flags; }
  int PageLabelWidth() const override { return width; }
  void SetPageLabelWidth(int w) override { width = w; }
  void MoveBackSideFields(int dx) override {
    for (int& left : backFields) left += dx;
  }
  void UpdateLabelRect() override { ++rectUpdates; }
  std::int32_t& PageOffset() override { return offset; }
  void SelectPrinterPageSide(int back) override { sides.push_back(back); }
};

}  // namespace

TEST(DualPage, WidenedForBothPagesAndNarrowedBack) {
  PageLabel label;
  CDualPage pages(&label);
  EXPECT_EQ(pages.bAreThereTwoLabelsOnScreen(), 1);
  pages.ExpandTwoSidedLabel();
  EXPECT_EQ(label.width, 1300);
  EXPECT_EQ(label.backFields[0], 750);
  EXPECT_EQ(label.offset, 700);
  EXPECT_EQ(pages.GetPhysicalLabelWidth(), 600);
  pages.ExpandTwoSidedLabel();  // widens once
  EXPECT_EQ(label.width, 1300);
  EXPECT_EQ(label.backFields[0], 750);
  pages.ShrinkTwoSidedLabel();
  EXPECT_EQ(label.width, 600);
  EXPECT_EQ(label.backFields[0], 50);
  EXPECT_EQ(label.rectUpdates, 2);
  pages.ShrinkTwoSidedLabel();  // not widened: nothing
  EXPECT_EQ(label.width, 600);
  EXPECT_EQ(label.rectUpdates, 2);
}

TEST(DualPage, OnlyBothPagesShownWiden) {
  for (std::uint32_t flags : {0x0Cu, 0x14u, 0x18u, 0x04u}) {
    PageLabel label;
    label.flags = flags;
    CDualPage pages(&label);
    EXPECT_EQ(pages.bAreThereTwoLabelsOnScreen(), 0) << flags;
    pages.ExpandTwoSidedLabel();
    EXPECT_EQ(label.width, 600) << flags;
    EXPECT_EQ(pages.GetPhysicalLabelWidth(), 600) << flags;
  }
}

TEST(DualPage, DriverPageOfAField) {
  PageLabel label;
  CDualPage pages(&label);
  pages.SelectFrontOrBackPage(1);
  pages.SelectFrontOrBackPage(0);
  label.flags = 0x10;  // one-sided: a back-side field still prints on page 0
  pages.SelectFrontOrBackPage(1);
  EXPECT_EQ(label.sides, (std::vector<int>{1, 0, 0}));
}
