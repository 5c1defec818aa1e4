// The label's sides, the corners of its selected fields and orientation under a turned view.
#include <gtest/gtest.h>

#include "engine/label/tests/LabelTestBase.h"

TEST(LabelGeometry, OrientationFollowsTheViewRotation) {
  labeltest::LabelFixture f;
  struct Case {
    int rotation, in, out;
  } cases[] = {{1, 8, 1}, {1, 1, 2}, {2, 2, 8}, {3, 4, 2}, {1, 128, 16}, {2, 32, 128}, {0, 4, 4},
               {1, 3, 3},  {2, 3, 3}, {3, 3, 3}, {3, 0, 0}};
  for (auto c : cases) {
    f.label->Extra().viewRotation = c.rotation;
    EXPECT_EQ(f.label->CompensateForViewRotation(c.in), c.out) << c.rotation << "/" << c.in;
  }
}

TEST(LabelGeometry, CornersOfTheSelectedFields) {
  labeltest::LabelFixture f;
  POINT p{5, 5};
  f.label->CalcLeftTopRect(&p);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  f.label->CalcRightBottomRect(&p);
  EXPECT_EQ(p.x, 0);
  auto* a = f.Text(u"A");
  a->Record().box = RECT{100, 40, 200, 90};
  a->SetFieldSelected(1);
  auto* b = f.Text(u"B");
  b->Record().box = RECT{60, 70, 150, 300};
  b->SetFieldSelected(2);
  f.Text(u"C")->Record().box = RECT{0, 0, 999, 999};
  f.label->CalcLeftTopRect(&p);
  EXPECT_EQ(p.x, 60);
  EXPECT_EQ(p.y, 40);
  f.label->CalcRightBottomRect(&p);
  EXPECT_EQ(p.x, 200);
  EXPECT_EQ(p.y, 300);
}

TEST(LabelGeometry, SidesAndViews) {
  labeltest::LabelFixture f;
  f.label->SetBackSideViewMode(1);
  EXPECT_EQ(f.label->IsBackSideView(), 0);  // one-sided: never the back
  f.label->SetDoubleSidedLabel(1);
  EXPECT_EQ(f.label->IsBackSideView(), 1);
  f.label->SetFrontSideViewMode(1);
  EXPECT_EQ(f.label->IsFrontSideView(), 1);
  f.driver.answers[subcode::PageSide] = 0;
  f.label->CheckIfLabelCanBeDoubleSided();
  EXPECT_EQ(f.label->IsDoubleSidedLabel(), 0);
  f.driver.answers[subcode::PageSide] = 1;
  f.label->CheckIfLabelCanBeDoubleSided();
  EXPECT_EQ(f.label->IsDoubleSidedLabel(), 1);
}
