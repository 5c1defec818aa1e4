// The view's small handlers and bitmap operations.
#include <gtest/gtest.h>

#include <QCursor>
#include <chrono>

#include "engine/core/util/Rects.h"
#include "logoeditor/StretchBitmap.h"
#include "logoeditor/tests/LogoTestHost.h"
#include "testsupport/ImageCompare.h"

namespace {

TEST(LogoHandlers, StretchBitmapCopiesOrEnlarges) {
  logotest::EnsureApp();
  testsupport::TempFolder files;
  const auto in = files / "in.png";
  ASSERT_EQ(logotest::Magick("-size 30x20 gradient:purple-yellow -fill black -draw 'point 4,5' PNG24:" + in.string()),
            "");
  struct Case {
    int cx, cy;
    const char* magick;  // ImageMagick's picture of the same stretch
    int width, height;
  } cases[] = {{0, 0, "", 30, 20}, {60, 40, "-sample 200%", 60, 40}, {90, 0, "-sample 300%x100%", 90, 20}};
  HBITMAP src = logotest::BitmapOfFile(in);
  ASSERT_NE(src, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    HBITMAP made = logo::StretchBitmap(src, c.cx, c.cy);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made, src);
    BITMAP bm{};
    ASSERT_NE(GetObject(made, sizeof bm, &bm), 0);
    EXPECT_EQ(bm.bmWidth, c.width);
    EXPECT_EQ(bm.bmHeight, c.height);
    const auto ours = files / "ours.png", ref = files / "ref.png";
    ASSERT_TRUE(logotest::SavePng(made, ours));
    ASSERT_EQ(logotest::Magick(in.string() + " " + c.magick + " PNG24:" + ref.string()), "");
    EXPECT_EQ(testsupport::DifferentPixels(ours.string(), ref.string(), 0), 0);
    DeleteObject(made);
  }
  EXPECT_EQ(logo::StretchBitmap(nullptr, 0, 0), nullptr);
  DeleteObject(src);
}

TEST(LogoHandlers, NormalizeRectOrdersTheEdges) {
  RECT r{10, 20, 5, 8};
  ovn::NormalizeRect(r);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 8);
  EXPECT_EQ(r.right, 10);
  EXPECT_EQ(r.bottom, 20);
}

TEST(LogoHandlers, ToggleCommandsFlipTheirState) {
  int size[2] = {8, 8};
  logotest::LogoHost host({.logoSize = size});
  logo::LogoView& view = host.Open();
  EXPECT_TRUE(view.OnUpdateTools());
  view.OnToggleTools();
  EXPECT_FALSE(view.OnUpdateTools());
  view.OnToggleTools();
  EXPECT_TRUE(view.OnUpdateTools());
  EXPECT_FALSE(view.Grid());
  view.OnToggleGrid();
  EXPECT_TRUE(view.Grid());
  view.OnToggleGrid();
  EXPECT_FALSE(view.Grid());
}

}  // namespace

namespace {

// Waits for a condition while the events run; false when it did not come within a bound
// that only a stuck machine reaches.
template <class F>
bool WaitFor(F&& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

TEST(LogoHandlers, PointerLeavingTheViewWithTheEraserGetsTheArrowBack) {
  int size[2] = {40, 40};
  logotest::LogoHost host({.logoSize = size});
  logo::LogoView& view = host.Open();
  host.Show(100, 100);
  EXPECT_EQ(view.viewport()->cursor().shape(), Qt::CrossCursor);
  host.state->SetCurrentTool(logo::kToolEraser);
  view.viewport()->setCursor(Qt::BlankCursor);  // as the eraser hides it over the view
  // over the logo: the view follows the pointer, and the eraser keeps it hidden there
  QCursor::setPos(view.viewport()->mapToGlobal(QPoint(30, 30)));
  const int timer = view.startTimer(10);
  QApplication::processEvents();
  EXPECT_EQ(view.viewport()->cursor().shape(), Qt::BlankCursor);  // still inside
  QCursor::setPos(view.viewport()->mapToGlobal(QPoint(-20, 30)));
  EXPECT_TRUE(WaitFor([&] { return view.viewport()->cursor().shape() == Qt::ArrowCursor; }));
  view.killTimer(timer);
}

TEST(LogoHandlers, ViewMovedToTheEdgeWithTheEraserShowsThePointer) {
  int size[2] = {40, 40};
  logotest::LogoHost host({.logoSize = size});
  logo::LogoView& view = host.Open();
  host.Show(100, 100);
  view.move(20, 20);
  QApplication::processEvents();
  for (int tool : {logo::kToolLine, logo::kToolEraser}) {
    SCOPED_TRACE(tool);
    host.state->SetCurrentTool(tool);
    view.viewport()->setCursor(Qt::BlankCursor);
    view.move(0, 0);
    QApplication::processEvents();
    EXPECT_EQ(view.viewport()->cursor().shape(), tool == logo::kToolEraser ? Qt::CrossCursor : Qt::BlankCursor);
    view.move(20, 20);
    QApplication::processEvents();
  }
}

}  // namespace
