// Aligning selected fields to the label and to the anchor field.
#include <gtest/gtest.h>

#include "engine/label/tests/LabelTestBase.h"

using testsupport::TestRectField;

namespace {

TestRectField* Rect(labeltest::LabelFixture& f, RECT box, int selected) {
  auto* field = new TestRectField(f.label.get(), box);
  f.label->AddFieldEx(field, 0, 0);
  field->SetFieldSelected(selected);
  return field;
}

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

TEST(LabelAlign, ToTheLabel) {
  struct Case {
    unsigned short command;
    RECT want;
  } cases[] = {
      {211, {0, 50, 199, 149}},   {212, {100, 0, 299, 99}},    {213, {801, 50, 1000, 149}}, {214, {100, 501, 299, 600}},
      {215, {400, 50, 599, 149}}, {216, {100, 250, 299, 349}}, {217, {100, 50, 299, 149}},
  };
  for (const Case& c : cases) {
    labeltest::LabelFixture f(1000, 600);
    auto* field = Rect(f, RECT{100, 50, 299, 149}, 1);
    auto* other = Rect(f, RECT{10, 10, 20, 20}, 0);
    f.label->AlignLabelFields(c.command);
    EXPECT_TRUE(Same(field->Record().box, c.want))
        << c.command << ": " << field->Record().box.left << "," << field->Record().box.top;
    EXPECT_TRUE(Same(other->Record().box, RECT{10, 10, 20, 20})) << c.command;
    EXPECT_EQ(f.label->GetMoveCount(), 0);
  }
}

TEST(LabelAlign, ToTheAnchor) {
  struct Case {
    unsigned short command;
    RECT wantOther, wantAnchor;
  } cases[] = {
      {191, {100, 300, 149, 319}, {100, 100, 299, 199}}, {192, {500, 100, 549, 119}, {100, 100, 299, 199}},
      {193, {250, 300, 299, 319}, {100, 100, 299, 199}}, {194, {500, 180, 549, 199}, {100, 100, 299, 199}},
      {195, {175, 300, 224, 319}, {100, 100, 299, 199}},  // 100 + 100 - 25
      {196, {500, 140, 549, 159}, {100, 100, 299, 199}},  // 100 + 50 - 10
  };
  for (const Case& c : cases) {
    labeltest::LabelFixture f(1000, 600);
    auto* anchor = Rect(f, RECT{100, 100, 299, 199}, 2);
    auto* other = Rect(f, RECT{500, 300, 549, 319}, 1);
    f.hosts.notices.clear();
    f.label->AlignFields(c.command);
    EXPECT_TRUE(Same(other->Record().box, c.wantOther)) << c.command;
    EXPECT_TRUE(Same(anchor->Record().box, c.wantAnchor)) << c.command;
    EXPECT_TRUE(Same(f.label->GetLastChangedRect(), c.wantAnchor)) << c.command;
    EXPECT_EQ(f.hosts.Count('G', 63), (c.command == 195 || c.command == 196) ? 1 : 0) << c.command;
    EXPECT_EQ(f.hosts.Count('G', 56), 1) << c.command;
  }
}

TEST(LabelAlign, OnlyTheAnchorSelectedMovesNothing) {
  labeltest::LabelFixture f(1000, 600);
  auto* anchor = Rect(f, RECT{100, 100, 299, 199}, 2);
  f.hosts.notices.clear();
  f.label->AlignFields(191);
  EXPECT_TRUE(Same(anchor->Record().box, RECT{100, 100, 299, 199}));
  EXPECT_TRUE(f.hosts.notices.empty());
}
