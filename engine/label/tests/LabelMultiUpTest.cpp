// A label printed multi-up: the physical label's fields, named by cell, stand in for the
// label's own while a page prints, and the label is itself again afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/pages/ColRow.h"
#include "engine/label/tests/LabelTestBase.h"

namespace {

struct MultiUpFixture : labeltest::LabelFixture {
  MultiUpFixture() : LabelFixture(300, 200) {
    label->Record().columns = 3;
    label->Record().rows = 1;
    label->Record().horPitch = 320;
    label->Record().verPitch = 220;
    label->Record().flags = 1;
    auto* price = Text(u"Price");
    price->Record().box = RECT{10, 20, 110, 70};
    price->content = u"4.20";
    Text(u"")->Record().box = RECT{0, 0, 5, 5};
    label->SetMultiUpPrinter([this](const MultiUpRecord& r, const MultiUpPrintTexts&, int copies, int empty) {
      std::vector<std::u16string> names;
      for (int i = 0; CField* f = label->GetFieldAt(i); ++i) names.push_back(f->FieldName());
      printed.push_back({r, copies, empty, names});
    });
  }
  std::vector<std::u16string> Names() {
    std::vector<std::u16string> out;
    for (CField* f = List().FldGetFirstField(); f; f = List().FldGetNextField(f)) out.push_back(f->FieldName());
    return out;
  }
  struct Page {
    MultiUpRecord record;
    int copies, empty;
    std::vector<std::u16string> names;
  };
  std::vector<Page> printed;
};

}  // namespace

TEST(LabelMultiUp, FullPageStandsInForTheLabel) {
  MultiUpFixture f;
  CColRow& pages = f.label->ColRow();
  ASSERT_EQ(pages.ColRow_HandleNewPrintCommand(CLabel::MultiUpRecordOf(f.label->Record()), 3, 1, {}), 1);
  EXPECT_EQ(f.Names(), (std::vector<std::u16string>{u"00Price", u"", u"10Price", u"", u"20Price", u""}));
  EXPECT_EQ(f.label->GetNumberOfFields(), 6);
  EXPECT_EQ(f.label->Record().width, 2 * 320 + 300);
  EXPECT_EQ(f.label->Record().columns, 1);
  CField* third = f.label->FindFieldFromName(u"20Price");
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->Record().box.left, 10 + 2 * 320);
  EXPECT_EQ(third->Record().box.right, 110 + 2 * 320);
  EXPECT_EQ(third->GetFieldContent(), std::u16string(u"4.20"));
  EXPECT_EQ(pages.ColRow_HandlePrintCommandFinished(), 0);
  EXPECT_EQ(f.Names(), (std::vector<std::u16string>{u"Price", u""}));
  EXPECT_EQ(f.label->GetNumberOfFields(), 2);
  EXPECT_EQ(f.label->Record().width, 300);
  EXPECT_EQ(f.label->Record().columns, 3);
}

TEST(LabelMultiUp, FlushPrintsTheCollectedCellsOnly) {
  MultiUpFixture f;
  CColRow& pages = f.label->ColRow();
  EXPECT_EQ(pages.ColRow_HandleNewPrintCommand(CLabel::MultiUpRecordOf(f.label->Record()), 1, 1, {}), 0);
  EXPECT_EQ(f.Names(), (std::vector<std::u16string>{u"Price", u""}));
  pages.ColRow_FlushPage();
  ASSERT_EQ(f.printed.size(), 1u);
  EXPECT_EQ(f.printed[0].names, (std::vector<std::u16string>{u"00Price", u""}));
  EXPECT_EQ(f.printed[0].copies, 1);
  EXPECT_EQ(f.Names(), (std::vector<std::u16string>{u"Price", u""}));
  EXPECT_EQ(f.label->GetNumberOfFields(), 2);
}
