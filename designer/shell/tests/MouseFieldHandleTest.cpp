// Picking, dragging, banding, sizing, Tab and arrow keys of the mouse field handler on a
// real label, driven in client pixels through the view mapping as a table over zoom 1 and
// 2 and view rotations 0 and 1.
#include <gtest/gtest.h>

#include <memory>

#include "designer/shell/FieldGeometry.h"
#include "designer/shell/MouseFieldHandle.h"
#include "engine/core/undo/UndoRedo.h"
#include "engine/label/tests/LabelTestBase.h"

namespace {

using designer::CMouseFieldHandle;
namespace geom = designer::geom;

class UnprintableField : public testsupport::TestRectField {
 public:
  using TestRectField::TestRectField;
  int ImpossibleToPrintField(unsigned) override { return 1; }
};

struct MouseBench {
  MouseBench(int zoom = 1, int turns = 0) {
    fx.label->Extra().viewRotation = turns;
    mapping.pixelsPerUnit = 96 / 254.0 * zoom;
    mapping.quarterTurns = turns;
    mapping.width = 1000;
    mapping.height = 600;
    mapping.origin = POINT{8, 8};
    CMouseFieldHandle::Hooks hooks;
    hooks.modified = [this] { ++modified; };
    hooks.samePixel = [this](POINT a, POINT b) {
      const POINT pa = mapping.ToClient(a), pb = mapping.ToClient(b);
      return pa.x == pb.x && pa.y == pb.y;
    };
    handler = std::make_unique<CMouseFieldHandle>(hooks);
    handler->Bind(fx.label.get());
  }
  ~MouseBench() { fx.label->UndoRedo().ClearAll(); }
  testsupport::TestRectField* Add(RECT box) {
    auto* f = new testsupport::TestRectField(fx.label.get(), box);
    fx.label->AddFieldEx(f, 0, 0);
    return f;
  }
  // The label point under a client pixel of the label point given.
  POINT Through(POINT label) const { return mapping.ToLabel(mapping.ToClient(label)); }
  void Press(POINT p) {
    handler->pressFlag = true;
    handler->ButtonDownAt(Through(p), nullptr);
  }
  void Drag(POINT p) {
    if (handler->SelectionModeNow() == CMouseFieldHandle::kMoving)
      handler->TrackMove(Through(p));
    else
      handler->SetBandToPoint(Through(p));
  }
  void Release(POINT p) { handler->EndSelect(Through(p)); }
  int UndoSteps() const {
    int n = 0;
    for (auto* e = fx.label->UndoRedo().UndoTop(); e; e = e->next) ++n;
    return n;
  }

  labeltest::LabelFixture fx{1000, 600};
  geom::ViewMapping mapping;
  std::unique_ptr<CMouseFieldHandle> handler;
  int modified = 0;
};

struct View {
  int zoom, turns;
};
constexpr View kViews[] = {{1, 0}, {2, 0}, {1, 1}, {2, 1}};

TEST(MouseFieldHandle, ADragMovesByItsDistanceAndStopsAtTheEdges) {
  for (const View v : kViews) {
    MouseBench b(v.zoom, v.turns);
    auto* f = b.Add(RECT{200, 200, 300, 260});
    const POINT from = b.Through(POINT{250, 230});
    b.Press(from);
    ASSERT_EQ(f->IsFieldSelected(), 2) << v.zoom << "/" << v.turns;
    b.Drag(POINT{from.x + 100, from.y + 50});
    b.Release(POINT{from.x + 100, from.y + 50});
    // the distance in label units, within one pixel
    EXPECT_NEAR(f->Record().box.left, 300, 3) << v.zoom << "/" << v.turns;
    EXPECT_NEAR(f->Record().box.top, 250, 3) << v.zoom << "/" << v.turns;
    EXPECT_EQ(f->Record().box.right - f->Record().box.left, 100);
    EXPECT_EQ(b.UndoSteps(), 1);
    EXPECT_GT(b.modified, 0);
    // past the left and top edges it stops there
    const POINT at = b.Through(POINT{f->Record().box.left + 10, f->Record().box.top + 10});
    b.Press(at);
    b.Drag(POINT{at.x - 900, at.y - 900});
    b.Release(POINT{at.x - 900, at.y - 900});
    EXPECT_EQ(f->Record().box.left, 0) << v.zoom << "/" << v.turns;
    EXPECT_EQ(f->Record().box.top, 0) << v.zoom << "/" << v.turns;
    b.fx.label->UndoRedo().Undo();
    b.fx.label->UndoRedo().Undo();
    EXPECT_EQ(f->Record().box.left, 200);
  }
}

TEST(MouseFieldHandle, LockedAndUnprintableFieldsStay) {
  MouseBench b;
  auto* locked = b.Add(RECT{100, 100, 200, 200});
  locked->SetLocked(1);
  b.Press(POINT{150, 150});
  b.Drag(POINT{250, 250});
  b.Release(POINT{250, 250});
  EXPECT_EQ(locked->Record().box.left, 100);
  EXPECT_EQ(locked->IsFieldSelected(), 0);

  auto* odd = new UnprintableField(b.fx.label.get(), RECT{400, 100, 500, 200});
  b.fx.label->AddFieldEx(odd, 0, 0);
  b.handler->pressFlag = true;
  b.handler->BeginSelect(odd, POINT{450, 150});
  EXPECT_FALSE(b.handler->pressFlag);  // the release that follows is ignored
  EXPECT_EQ(odd->IsFieldSelected(), 0);
}

TEST(MouseFieldHandle, ShiftAddsANewMainFieldAndAPlainPressReplaces) {
  MouseBench b;
  auto* a = b.Add(RECT{100, 100, 200, 200});
  auto* c = b.Add(RECT{400, 100, 500, 200});
  b.Press(POINT{150, 150});
  b.Release(POINT{150, 150});
  b.handler->shift = true;
  b.Press(POINT{450, 150});
  b.Release(POINT{450, 150});
  EXPECT_EQ(c->IsFieldSelected(), 2);
  EXPECT_EQ(a->IsFieldSelected(), 1);
  b.handler->shift = false;
  b.Press(POINT{150, 150});  // a selected field becomes the main one
  EXPECT_EQ(a->IsFieldSelected(), 2);
  EXPECT_EQ(c->IsFieldSelected(), 1);
  b.Release(POINT{150, 150});
  b.handler->BeginSelect(nullptr, POINT{900, 500});
  b.handler->EndSelect(POINT{900, 500});
  b.handler->ButtonDownAt(POINT{450, 150}, nullptr);
  EXPECT_EQ(c->IsFieldSelected(), 2);
  EXPECT_EQ(a->IsFieldSelected(), 0);
}

TEST(MouseFieldHandle, OverlapsPickTheSmallerThenTheSelectedThenTheEarlier) {
  MouseBench b;
  auto* big = b.Add(RECT{0, 0, 500, 500});
  auto* small = b.Add(RECT{100, 100, 200, 200});
  auto* twin = b.Add(RECT{100, 100, 200, 200});
  EXPECT_EQ(b.handler->FindFieldAt(POINT{150, 150}, nullptr, true), small);
  b.fx.label->FieldList().FldSetFieldMainSelected(twin);
  EXPECT_EQ(b.handler->FindFieldAt(POINT{150, 150}, nullptr, true), twin);
  EXPECT_EQ(b.handler->FindFieldAt(POINT{200, 200}, nullptr, true), twin);  // right and bottom edges hit
  EXPECT_EQ(b.handler->FindFieldAt(POINT{400, 400}, nullptr, true), big);
}

TEST(MouseFieldHandle, TheBandSelectsWhatItTouches) {
  MouseBench b;
  auto* line = b.Add(RECT{300, 100, 300, 400});  // zero width
  auto* box = b.Add(RECT{500, 100, 600, 200});
  auto* far = b.Add(RECT{800, 400, 900, 500});
  b.Press(POINT{300, 50});
  b.Drag(POINT{650, 250});
  b.Release(POINT{650, 250});
  EXPECT_EQ(line->IsFieldSelected(), 2);
  EXPECT_EQ(box->IsFieldSelected(), 1);
  EXPECT_EQ(far->IsFieldSelected(), 0);
  EXPECT_EQ(b.handler->SelectionModeNow(), CMouseFieldHandle::kMoving);
}

TEST(MouseFieldHandle, BothSidesShownAFieldPastTheOffsetTurnsBackSide) {
  MouseBench b;
  b.fx.label->Record().flags |= kLabelDoubleSided | kLabelViewFront | kLabelViewBack;
  auto* f = b.Add(RECT{100, 100, 200, 200});
  b.handler->BeginOperation();
  const int offset = b.handler->BackSideOffset();
  ASSERT_EQ(offset, 1100);
  b.handler->ButtonDownAt(POINT{150, 150}, nullptr);
  b.handler->TrackMove(POINT{150 + offset, 150});
  b.handler->EndSelect(POINT{150 + offset, 150});
  EXPECT_EQ(f->IsFieldOnBackSide(), 1);
  b.handler->ButtonDownAt(POINT{150 + offset, 150}, nullptr);
  b.handler->TrackMove(POINT{150, 150});
  b.handler->EndSelect(POINT{150, 150});
  EXPECT_EQ(f->IsFieldOnBackSide(), 0);
  b.handler->EndOperation();
}

TEST(MouseFieldHandle, ArrowKeysStepOneUnitAndJoinOneUndoStep) {
  for (const View v : kViews) {
    MouseBench b(v.zoom, v.turns);
    auto* f = b.Add(RECT{200, 200, 300, 260});
    b.Press(POINT{250, 230});
    b.Release(POINT{250, 230});
    const POINT step = geom::ArrowStep(39, v.turns);
    for (int i = 0; i < 3; ++i) b.handler->MoveWithArrowKey(39, i > 0);
    EXPECT_EQ(f->Record().box.left, 200 + 3 * step.x) << v.zoom << "/" << v.turns;
    EXPECT_EQ(f->Record().box.top, 200 + 3 * step.y) << v.zoom << "/" << v.turns;
    EXPECT_EQ(b.UndoSteps(), 1);
    b.fx.label->UndoRedo().Undo();
    EXPECT_EQ(f->Record().box.left, 200);
    EXPECT_EQ(f->Record().box.top, 200);

    // several fields: a step of at least one pixel, exactly one unit with Shift
    auto* g = b.Add(RECT{500, 300, 560, 340});
    b.Press(POINT{250, 230});
    b.Release(POINT{250, 230});
    b.handler->shift = true;
    b.Press(POINT{530, 320});
    b.Release(POINT{530, 320});
    b.handler->shift = false;
    ASSERT_EQ(b.handler->SelectedFields().size(), 2u);
    b.handler->shift = true;
    b.handler->MoveWithArrowKey(40);
    const POINT down = geom::ArrowStep(40, v.turns);
    EXPECT_EQ(g->Record().box.left, 500 + down.x);
    EXPECT_EQ(g->Record().box.top, 300 + down.y);
    EXPECT_EQ(f->Record().box.top, 200 + down.y);
    b.handler->shift = false;
    const int before = g->Record().box.left + g->Record().box.top;
    const POINT centre{(g->Record().box.left + g->Record().box.right) / 2, (g->Record().box.top + g->Record().box.bottom) / 2};
    b.handler->MoveWithArrowKey(40);
    const int moved = std::abs(g->Record().box.left + g->Record().box.top - before);
    // as far as it takes to show: the step lands on another pixel, one unit less would not
    const POINT was = b.mapping.ToClient(centre);
    const POINT now = b.mapping.ToClient(POINT{centre.x + moved * down.x, centre.y + moved * down.y});
    const POINT less = b.mapping.ToClient(POINT{centre.x + (moved - 1) * down.x, centre.y + (moved - 1) * down.y});
    EXPECT_GE(moved, 1);
    EXPECT_TRUE(was.x != now.x || was.y != now.y);
    EXPECT_TRUE(moved == 1 || (was.x == less.x && was.y == less.y));
    b.fx.label->UndoRedo().Undo();
    EXPECT_EQ(g->Record().box.left + g->Record().box.top, before);
  }
}

TEST(MouseFieldHandle, KeyMovesStayInsideTheLabel) {
  MouseBench b;
  auto* f = b.Add(RECT{940, 560, 1000, 600});
  b.Press(POINT{970, 580});
  b.Release(POINT{970, 580});
  b.handler->MoveWithArrowKey(39);
  b.handler->MoveWithArrowKey(40);
  EXPECT_EQ(f->Record().box.right, 1000);
  EXPECT_EQ(f->Record().box.bottom, 600);
  EXPECT_EQ(b.UndoSteps(), 0);  // nothing moved, nothing to undo
}

TEST(MouseFieldHandle, TabStepsThroughTheFieldsAndKeepsASingleOne) {
  MouseBench b;
  auto* a = b.Add(RECT{100, 100, 200, 200});
  b.Press(POINT{150, 150});
  b.Release(POINT{150, 150});
  b.handler->SelectNextField(false);
  EXPECT_EQ(a->IsFieldSelected(), 2);
  auto* c = b.Add(RECT{400, 100, 500, 200});
  auto* d = b.Add(RECT{600, 100, 700, 200});
  b.handler->SelectNextField(false);
  EXPECT_EQ(c->IsFieldSelected(), 2);
  EXPECT_EQ(a->IsFieldSelected(), 0);
  b.handler->SelectNextField(true);
  b.handler->SelectNextField(true);
  EXPECT_EQ(d->IsFieldSelected(), 2);  // wraps from the first to the last
}

TEST(MouseFieldHandle, SizingAtACornerKeepsTheRatioAndFailsAtZeroWidth) {
  MouseBench b;
  auto* f = b.Add(RECT{100, 100, 300, 200});
  RECT r = f->Record().box;
  bool failed = true;
  b.handler->SizeFieldWithMouse(CMouseFieldHandle::kBegin, f, &r, geom::kBottomRight, &failed, POINT{300, 200});
  EXPECT_FALSE(failed);
  b.handler->SizeFieldWithMouse(CMouseFieldHandle::kTrack, f, &r, geom::kBottomRight, &failed, POINT{500, 350});
  EXPECT_TRUE(b.handler->SizeFieldWithMouse(CMouseFieldHandle::kEnd, f, &r, geom::kBottomRight, &failed,
                                            POINT{500, 350}));
  EXPECT_EQ(f->Record().box.right, 500);
  EXPECT_EQ(f->Record().box.bottom, 300);  // 400 wide keeps half its width high

  auto* thin = b.Add(RECT{600, 100, 600, 300});
  RECT t = thin->Record().box;
  b.handler->SizeFieldWithMouse(CMouseFieldHandle::kBegin, thin, &t, geom::kTopLeft, &failed, POINT{600, 100});
  EXPECT_TRUE(failed);
}

}  // namespace
