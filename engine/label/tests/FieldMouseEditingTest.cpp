// Corner sizing kept to a ratio, a field dropped onto a turned view, and the editors the
// host registers per field type.
#include <gtest/gtest.h>

#include "engine/label/model/FieldEditors.h"
#include "engine/label/tests/LabelTestBase.h"

namespace {

using Keys = SizingKeys;

struct RatioCase {
  POINT anchor, opposite;
  int ratio, dx, dy;
  Keys keys;
  int keepRatio;
  int wantDx, wantDy;
};

TEST(FieldMouseSizing, CornerChangesFollowTheRatio) {
  labeltest::LabelFixture fx;
  auto* rect = new testsupport::TestRectField(fx.label.get(), RECT{100, 100, 300, 200});
  fx.label->AddFieldEx(rect, 0, 0);
  // field 200 x 100 (ratio 500); the bottom-right corner (300, 200) moves, top-left stays
  const RatioCase cases[] = {
      // too tall: the height follows the width (400 wide -> 200 high)
      {{300, 200}, {100, 100}, 500, 200, 150, {}, 1, 200, 100},
      // too wide: the width follows the height (150 high -> 300 wide)
      {{300, 200}, {100, 100}, 500, 200, 50, {}, 1, 100, 50},
      // Shift leaves the mouse changes as they are
      {{300, 200}, {100, 100}, 500, 200, 150, {true, false}, 1, 200, 150},
      // Ctrl keeps one to one: 250 high -> 250 wide
      {{300, 200}, {100, 100}, 500, 200, 150, {false, true}, 1, 50, 150},
      // without the keep-ratio flag (an edge handle) nothing changes
      {{300, 200}, {100, 100}, 500, 200, 150, {}, 0, 200, 150},
      // the top-left corner moving up and left: the sign follows the side
      {{100, 100}, {300, 200}, 500, -200, -150, {}, 1, -200, -100},
      // no width left: the height does not move
      {{300, 200}, {100, 100}, 500, -200, 40, {}, 1, -200, 0},
      // no height left: the box stays as it was
      {{300, 200}, {100, 100}, 500, 30, -100, {}, 1, 0, 0},
  };
  for (const RatioCase& c : cases) {
    int dx = c.dx, dy = c.dy;
    EXPECT_EQ(FieldSizeWithMouse_GetFixedRatioAndSizeDirection(*rect, 4, c.keepRatio, 7, c.anchor, c.opposite, c.ratio,
                                                                      &dx, &dy, c.keys),
              0);
    EXPECT_EQ(dx, c.wantDx) << c.dx << "," << c.dy;
    EXPECT_EQ(dy, c.wantDy) << c.dx << "," << c.dy;
  }
}

TEST(FieldMouseSizing, FieldsWithoutStandardSizingGiveTheDefaultAnswer) {
  labeltest::LabelFixture fx;
  auto* text = fx.Text(u"A");
  int dx = 20, dy = 90;
  EXPECT_EQ(FieldSizeWithMouse_GetFixedRatioAndSizeDirection(*text, 1, 1, 7, POINT{0, 0}, POINT{100, 100}, 500, &dx,
                                                                    &dy, Keys{}),
            7);
  EXPECT_EQ(dx, 20);
  EXPECT_EQ(dy, 90);
}

TEST(FieldDrop, TurnedViewsPlaceTheBoxAtTheDropPoint) {
  struct Case {
    int turns;
    RECT box;
    int rotation;
  } const cases[] = {
      {0, RECT{400, 300, 500, 340}, 0},
      {1, RECT{400, 200, 440, 300}, 3},
      {2, RECT{300, 260, 400, 300}, 2},
      {3, RECT{360, 300, 400, 400}, 1},
  };
  for (const Case& c : cases) {
    labeltest::LabelFixture fx;
    fx.label->Extra().viewRotation = c.turns;
    auto* rect = new testsupport::TestRectField(fx.label.get(), RECT{0, 0, 100, 40});
    fx.label->AddFieldEx(rect, 0, 0);
    FixupDropFieldRectangleForViewRotation(*rect, POINT{400, 300});
    const RECT& b = rect->Record().box;
    EXPECT_EQ(b.left, c.box.left) << c.turns;
    EXPECT_EQ(b.top, c.box.top) << c.turns;
    EXPECT_EQ(b.right, c.box.right) << c.turns;
    EXPECT_EQ(b.bottom, c.box.bottom) << c.turns;
    EXPECT_EQ(rect->Record().rotation, c.rotation) << c.turns;
  }
}

TEST(FieldEditors, TheRegisteredEditorOfTheTypeRuns) {
  labeltest::LabelFixture fx;
  auto* rect = new testsupport::TestRectField(fx.label.get());
  fx.label->AddFieldEx(rect, 0, 0);
  const int type = rect->Record().fieldType;
  EXPECT_EQ(EditFieldProperties(*rect, 0), 0);  // no editor
  int seenNew = -1;
  RegisterFieldEditor(type, [&](CField& f, int newField) {
    seenNew = newField;
    return &f == rect ? 1 : 0;
  });
  EXPECT_EQ(EditFieldProperties(*rect, 1), 1);
  EXPECT_EQ(seenNew, 1);
  RegisterFieldEditor(type, {});
  EXPECT_EQ(FindFieldEditor(type), nullptr);
}

}  // namespace
