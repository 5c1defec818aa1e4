// Making and destroying a label under a recording host; default new labels.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/label/tests/LabelTestBase.h"

using labeltest::Hosts;
using labeltest::LabelFixture;
using testsupport::TestFieldBase;
using testsupport::TestTextField;

TEST(LabelLifecycle, ConstructionTellsTheViewThenTheApplication) {
  Hosts hosts;
  auto* label = new CLabel(new CGuiIf(testsupport::RecordingHost::Function(), hosts.guiHost.UserValue()), &hosts.app,
                           nullptr, nullptr);
  ASSERT_GE(hosts.notices.size(), 2u);
  EXPECT_EQ(hosts.notices[0], labeltest::Notice('G', 0));
  EXPECT_EQ(hosts.notices[1], labeltest::Notice('A', 0));
  EXPECT_EQ(label->Data().labelNumber, 1);
  EXPECT_EQ(label->GetCurrentLabelSide(), -1);
  EXPECT_EQ(label->FieldList().GetFieldTableSortOrder(), CFieldList::kDependOrder);
  EXPECT_EQ(label->OwnColorTable()[0], 255);
  delete label;
}

TEST(LabelLifecycle, DestroyingTheHostsCurrentLabelTellsItOnce) {
  for (bool current : {true, false}) {
    Hosts hosts;
    auto* label = new CLabel(nullptr, &hosts.app, nullptr, nullptr);
    ILabel* asHostSeesIt = label;
    hosts.appHost.Answer(appif::kGetActiveLabel, current ? ToWord(asHostSeesIt) : 0);
    delete label;
    EXPECT_EQ(hosts.Count('A', appif::kLabelDeleted), current ? 1 : 0) << current;
    EXPECT_EQ(hosts.Count('A', appif::kFieldsCleared), 1);
  }
}

TEST(LabelLifecycle, FieldsAndTheirHistoryGoWithTheLabel) {
  const int before = TestFieldBase::live;
  {
    LabelFixture fx;
    for (int i = 0; i < 5; ++i) fx.Text(u"F" + std::u16string(1, char16_t(u'0' + i)));
    fx.label->FieldList().FldSetFieldSelected(fx.label->FieldList().FldGetFirstField());
    fx.label->RemoveSelectedFields();  // held by the undo history now
    auto* g = new TestTextField(fx.label.get(), u"G");
    fx.label->AddField(g, 1, 1);
    fx.label->LongHandle_SaveHandle(plat::GlobalAlloc(plat::GHND, 16));
    EXPECT_EQ(TestFieldBase::live, before + 6);
  }
  EXPECT_EQ(TestFieldBase::live, before);
}

TEST(LabelLifecycle, DefaultNewLabelIsAtMostTenCentimetresWide) {
  struct Case {
    int printableWidth;  // tenths of a millimetre
    int width;
  } cases[] = {{1040, 1000}, {500, 500}, {1000, 1000}};
  for (const Case& c : cases) {
    LabelFixture fx(0, 0);
    fx.label->Data().formatDefined = 0;
    fx.driver.printable = SIZE{c.printableWidth, 1500};
    fx.label->SetupDefaultNewLabel(1, nullptr, nullptr);
    EXPECT_EQ(fx.label->Record().width, c.width) << c.printableWidth;
    EXPECT_EQ(fx.label->Record().height, 1000);
    EXPECT_EQ(fx.label->Record().columns, 1);
    EXPECT_EQ(fx.label->Record().rows, 1);
    EXPECT_EQ(fx.label->IsFormatDefined(), 1);
    EXPECT_EQ(fx.hosts.Count('G', 25), 1);
  }
}

TEST(LabelLifecycle, SizeOfALabelWithoutWidthChangesNothing) {
  LabelFixture fx(0, 300);
  fx.label->NewLabelSizeExEx(1, 1, 0);
  EXPECT_EQ(fx.hosts.Count('G', guiif::kRedrawLabelView), 0);
  EXPECT_EQ(fx.hosts.Count('A', appif::kAskBeforeRedraw), 0);
}

TEST(LabelLifecycle, FileNameKeepsAtMost259Characters) {
  LabelFixture fx;
  std::u16string name(300, u'x');
  fx.label->SetLabelFileName(name.c_str());
  EXPECT_EQ(std::u16string(fx.label->GetLabelFileName()), std::u16string(259, u'x'));
  char16_t small[5];
  fx.label->GetLabelFileName(small, 5);
  EXPECT_EQ(std::u16string(small), u"xxxx");
}

TEST(LabelLifecycle, ModifiedFlagTellsTheView) {
  LabelFixture fx;
  fx.label->SetLabelModified(1);
  EXPECT_EQ(fx.label->IsLabelModified(), 1);
  EXPECT_EQ(fx.hosts.Codes('G'), std::vector<int>{guiif::kSetLabelModified});
}

TEST(LabelLifecycle, RotationMatrixOfTheView) {
  struct Case {
    int degrees;
    float m11, m12, m21, m22, dx, dy;
  } cases[] = {
      {0, 1, 0, 0, 1, 0, 0},
      {90, 0, 1, -1, 0, 300, 0},
      {180, -1, 0, 0, -1, 400, 300},
      {270, 0, -1, 1, 0, 0, 400},
  };
  for (const Case& c : cases) {
    XFORM xf{};
    CLabel::CalcRotationMatrix(c.degrees, std::acos(-1.0), xf, RECT{0, 0, 400, 300}, 0, 0);
    EXPECT_FLOAT_EQ(xf.eM11, c.m11) << c.degrees;
    EXPECT_FLOAT_EQ(xf.eM12, c.m12) << c.degrees;
    EXPECT_FLOAT_EQ(xf.eM21, c.m21) << c.degrees;
    EXPECT_FLOAT_EQ(xf.eM22, c.m22) << c.degrees;
    EXPECT_FLOAT_EQ(xf.eDx, c.dx) << c.degrees;
    EXPECT_FLOAT_EQ(xf.eDy, c.dy) << c.degrees;
  }
  XFORM shifted{};
  CLabel::CalcRotationMatrix(90, std::acos(-1.0), shifted, RECT{0, 0, 400, 300}, 7, -5);
  EXPECT_FLOAT_EQ(shifted.eDx, 307);
  EXPECT_FLOAT_EQ(shifted.eDy, -5);
}

TEST(LabelLifecycle, LongHandleTableGrowsByAThousand) {
  LabelFixture fx;
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(fx.label->LongHandle_SaveHandle(plat::GlobalAlloc(plat::GHND, 4)), i + 1);
  EXPECT_EQ(fx.label->LongHandle_SaveHandle(plat::GlobalAlloc(plat::GHND, 4)), 1001);
  EXPECT_EQ(fx.label->LongHandle_GetNoHandles(), 1001);
  fx.label->LongHandle_FreeAll();
  EXPECT_EQ(fx.label->LongHandle_GetNoHandles(), 0);
}

TEST(LabelLifecycle, SizingRedrawsUnlessTheHostHoldsIt) {
  struct Case {
    HostWord hold;
    int busy;
    int redraws;
  } cases[] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
  for (const Case& c : cases) {
    LabelFixture fx(800, 600);
    fx.hosts.appHost.Answer(appif::kAskBeforeRedraw, c.hold);
    fx.label->Data().busy = c.busy;
    fx.label->NewLabelSizeExEx(1, 1, 0);
    EXPECT_EQ(fx.hosts.Count('G', guiif::kRedrawLabelView), c.redraws) << c.hold << c.busy;
    const RECT& r = fx.label->Data().labelRect;
    // device units; the mapping may count y upwards
    EXPECT_GT(std::abs(r.right - r.left), 0);
    EXPECT_GT(std::abs(r.bottom - r.top), 0);
    if (c.hold) {
      EXPECT_EQ(fx.label->Data().viewRect.right, 800);
    }
    fx.label->Data().busy = 0;
  }
}
