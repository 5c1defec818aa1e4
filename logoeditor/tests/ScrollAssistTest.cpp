// The scroll helper's rules on a recording window, and the view's bars driven as a user
// drives them.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QWheelEvent>
#include <vector>

#include "logoeditor/ScrollAssist.h"
#include "logoeditor/tests/LogoTestHost.h"

namespace {

using logo::CScrollAssist;
using logo::ScrollBar;

// A window of a given size whose bars and content moves are recorded.
struct RecordingWindow : logo::ScrollTarget {
  logo::ScrollSize size;
  int barPos[2] = {0, 0}, barLast[2] = {0, 0}, barPage[2] = {0, 0};
  int track[2] = {0, 0};
  std::vector<std::pair<int, int>> scrolls;
  bool Exists() const override { return true; }
  logo::ScrollSize ClientSizeWithBars() const override { return size; }
  int BarPosition(ScrollBar b) const override { return barPos[b]; }
  int TrackPosition(ScrollBar b) const override { return track[b]; }
  void SetBar(ScrollBar b, int last, int page, int pos) override {
    barLast[b] = last;
    barPage[b] = page;
    barPos[b] = pos;
  }
  void SetBarPosition(ScrollBar b, int pos) override { barPos[b] = pos; }
  void ScrollContent(int dx, int dy) override { scrolls.emplace_back(dx, dy); }
  void RepaintParent() override {}
};

TEST(LogoScrollAssist, WindowSizeChangesKeepTheShareOfThePage) {
  RecordingWindow win;
  CScrollAssist helper;
  helper.AttachWnd(&win);
  win.size = {400, 400};
  helper.SetDisplaySize(1000, 520);
  ASSERT_EQ(helper.PageSize().width, 400);
  win.track[logo::kHorizontal] = 300;
  helper.HandleHScroll(logo::kThumbTrack);
  ASSERT_EQ(helper.GetScrollPosition().x, 300);
  struct Step {
    const char* what;
    int width, height;
    int pageW, posX, pageH;
    std::vector<std::pair<int, int>> scrolls;  // content moves of the step
  } steps[] = {
      // 300 * 300 / 400 = 225
      {"shrinks to 300", 300, 400, 300, 225, 400, {{75, 0}}},
      // 225 * 900 / 300 = 675, then held at 1000 - 900 - 1 = 99
      {"grows to 900", 900, 400, 900, 99, 400, {{126, 0}}},
      // past the display: no page, no position, the content back by the old bar position
      {"grows past the display", 1200, 600, 0, 0, 0, {{99, 0}}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    win.scrolls.clear();
    win.size = {s.width, s.height};
    helper.UpdateScrollInfo();
    EXPECT_EQ(helper.PageSize().width, s.pageW);
    EXPECT_EQ(helper.GetScrollPosition().x, s.posX);
    EXPECT_EQ(helper.PageSize().height, s.pageH);
    EXPECT_EQ(win.barPos[logo::kHorizontal], s.posX);
    EXPECT_EQ(win.scrolls, s.scrolls);
  }
  EXPECT_EQ(win.barLast[logo::kHorizontal], 0);
}

TEST(LogoScrollAssist, BarCodesMoveWithinTheEnds) {
  struct Case {
    const char* what;
    int start;  // position before
    int code;
    int track;
    int after;
  } cases[] = {
      {"line down", 0, logo::kLineDown, 0, 60},
      {"line up from 30 stops at 0", 30, logo::kLineUp, 0, 0},
      {"line down stops at display - page", 560, logo::kLineDown, 0, 600},
      {"line down at the end stays", 600, logo::kLineDown, 0, 600},
      {"page down", 100, logo::kPageDown, 0, 500},
      {"page up stops at 0", 100, logo::kPageUp, 0, 0},
      {"thumb track", 0, logo::kThumbTrack, 321, 321},
      {"thumb position", 0, logo::kThumbPosition, 77, 77},
      {"thumb beyond the end", 0, logo::kThumbTrack, 5000, 600},
      {"top code leaves it", 200, logo::kToTop, 0, 200},
      {"bottom code leaves it", 200, logo::kToBottom, 0, 200},
      {"end scroll leaves it", 200, logo::kEndScroll, 0, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingWindow win;
    win.size = {400, 400};
    CScrollAssist helper;
    helper.AttachWnd(&win);
    helper.SetDisplaySize(300, 1000);  // vertical: page 400, last position 600
    win.track[logo::kVertical] = c.start;
    helper.HandleVScroll(logo::kThumbTrack);
    ASSERT_EQ(helper.GetScrollPosition().y, c.start);
    win.scrolls.clear();
    win.track[logo::kVertical] = c.track;
    helper.HandleVScroll(c.code);
    EXPECT_EQ(helper.GetScrollPosition().y, c.after);
    EXPECT_EQ(win.barPos[logo::kVertical], c.after);
    if (c.after == c.start)
      EXPECT_TRUE(win.scrolls.empty());
    else
      EXPECT_EQ(win.scrolls, (std::vector<std::pair<int, int>>{{0, c.start - c.after}}));
  }
}

TEST(LogoScrollAssist, TallDisplaysScrollByTheFullThumbPosition) {
  RecordingWindow win;
  win.size = {300, 500};
  CScrollAssist helper;
  helper.AttachWnd(&win);
  helper.SetDisplaySize(300, 90000);
  win.track[logo::kVertical] = 70000;
  helper.HandleVScroll(logo::kThumbTrack);
  EXPECT_EQ(helper.GetScrollPosition().y, 70000);
  EXPECT_EQ(win.scrolls.back(), std::make_pair(0, -70000));
}

// The view's own bars: 60-pixel steps that stop exactly at the ends, end codes and the
// wheel that do not scroll, and a bar drag that the helper follows.
TEST(LogoScrollAssist, ViewBarsFollowTheHelper) {
  int size[2] = {100, 100};
  logotest::LogoHost host({.logoSize = size});
  logo::LogoView& view = host.Open();
  host.state->SetZoomPercent(300);
  host.Show(200, 200);
  host.Picture();
  const int page = view.Scroller().PageSize().height;
  ASSERT_GT(page, 0);
  const int last = 300 - page;
  QScrollBar* bar = view.verticalScrollBar();
  std::vector<int> seen;
  for (int i = 0; i < 10; ++i) {
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    seen.push_back(view.Scroller().GetScrollPosition().y);
  }
  ASSERT_GE(last, 60);
  EXPECT_EQ(seen.front(), 60);
  EXPECT_EQ(seen.back(), last);
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], std::min(seen[i - 1] + 60, last));
  EXPECT_EQ(bar->value(), last);
  bar->triggerAction(QAbstractSlider::SliderToMinimum);
  EXPECT_EQ(view.Scroller().GetScrollPosition().y, last);
  QWheelEvent wheel(QPointF(50, 50), view.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view.viewport(), &wheel);
  EXPECT_EQ(view.Scroller().GetScrollPosition().y, last);
  EXPECT_EQ(bar->value(), last);
  for (int i = 0; i < 10; ++i) bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(view.Scroller().GetScrollPosition().y, 0);
  // the provisional position stands until the next paint takes the helper's
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(view.ScrollPosition().y(), 0);
  QApplication::processEvents();
  host.Picture();
  EXPECT_EQ(view.ScrollPosition().y(), 60);
}

}  // namespace
