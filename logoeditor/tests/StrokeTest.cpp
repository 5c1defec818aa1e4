// The tools' strokes driven by mouse events on the shown view: when a stroke starts, what
// the moves and the release leave in the image, and the run log's lines.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "logoeditor/tests/LogoTestHost.h"

namespace {

using logotest::Join;
using logotest::Pixels;
using logotest::Span;

struct Shown {
  explicit Shown(int w, int h, bool bw = false, double zoom = 100) : size{w, h} {
    host = std::make_unique<logotest::LogoHost>(logo::RunStart{.blackWhite = bw, .logoSize = size});
    view = &host->Open();
    host->state->SetZoomPercent(zoom);
    host->Show(200, 150);
  }
  QWidget* port() const { return view->viewport(); }
  // Mouse events as the window system delivers them (QTest takes (0, 0) for the centre).
  void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers m) {
    if (type == QEvent::MouseButtonPress) held |= button;
    if (type == QEvent::MouseButtonRelease) held &= ~Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(p), QPointF(port()->mapToGlobal(p)), button, held, m);
    QApplication::sendEvent(port(), &e);
  }
  void Press(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) {
    Send(QEvent::MouseButtonPress, p, Qt::LeftButton, m);
  }
  void Move(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) { Send(QEvent::MouseMove, p, Qt::NoButton, m); }
  void Release(QPoint p) { Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoModifier); }
  void Drag(QPoint from, QPoint to) {
    Press(from);
    Move(to);
    Release(to);
  }
  // Image pixels of the committed image that are black (or, with `colour`, of that colour).
  Pixels Committed(std::uint32_t colour = 0) const {
    const logo::LogoImage& m = view->Model();
    Pixels out;
    for (int y = 0; y < m.Height(); ++y)
      for (int x = 0; x < m.Width(); ++x) {
        const bool hit = m.BlackWhite()
                             ? logo::LogoImage::BlackAt(m.Image(), m.Width(), m.Height(), x, y) == (colour == 0)
                             : logo::LogoImage::ColourAt(m.Image(), m.Width(), m.Height(), x, y) == colour;
        if (hit) out.insert({x, y});
      }
    return out;
  }
  int Lines(const std::string& text) const {
    const std::string log = host->LogText();
    int n = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }
  logo::DrawingSettings& drawing() { return host->state->drawing; }

  int size[2];
  Qt::MouseButtons held;
  std::unique_ptr<logotest::LogoHost> host;
  logo::LogoView* view = nullptr;
};

TEST(LogoStrokes, ALineIsDrawnAtTheReleaseOnly) {
  Shown s(20, 12);
  s.drawing().currentTool = logo::kToolLine;
  s.Press({2, 3});
  EXPECT_EQ(s.Lines("Line Draw of zoom 1 Started\n"), 1);
  s.Move({8, 3});
  s.Move({12, 3});
  // the rubber band is in the work image only
  EXPECT_TRUE(s.Committed().empty());
  EXPECT_NE(s.view->Model().Work(), s.view->Model().Image());
  s.Release({12, 3});
  EXPECT_EQ(s.Committed(), Span(2, 12, 3, 3));
  EXPECT_EQ(s.Lines("Line draw of zoom 1 completed\n"), 1);
  EXPECT_EQ(s.Lines("Started"), 1);
  EXPECT_EQ(s.Lines("completed"), 1);
  EXPECT_FALSE(s.view->Drag().buttonDown);
  EXPECT_TRUE(s.view->Model().modified);
}

TEST(LogoStrokes, WhereAStrokeStarts) {
  struct Case {
    const char* name;
    double zoom;
    int tool;
    QPoint press;
    bool starts;
    bool greyPreview = false;
  } cases[] = {
      {"line inside", 100, logo::kToolLine, {3, 3}, true},
      {"zoomed out", 50, logo::kToolLine, {3, 3}, false},
      {"brush zoomed out", 50, logo::kToolBrush, {1, 1}, false},
      {"right of the logo", 100, logo::kToolRectangle, {20, 3}, false},
      {"below the logo", 100, logo::kToolEllipse, {3, 12}, false},
      {"below the logo at 300 %", 300, logo::kToolBrush, {3, 36}, false},
      {"inside at 300 %", 300, logo::kToolEraser, {59, 35}, true},
      {"no tool", 100, logo::kToolNone, {3, 3}, false},
      {"grey-tone preview shown", 100, logo::kToolBrush, {3, 3}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shown s(20, 12, false, c.zoom);
    s.drawing().currentTool = c.tool;
    s.view->greyScale = c.greyPreview;
    s.Press(c.press);
    EXPECT_EQ(s.view->Drag().buttonDown, c.starts);
    EXPECT_EQ(s.Lines("Started"), c.starts ? 1 : 0);
    s.Release(c.press);
    EXPECT_EQ(s.Lines("completed"), c.starts ? 1 : 0);
    // a press counts as a change, whether or not it drew
    EXPECT_TRUE(s.view->Model().modified);
  }
}

TEST(LogoStrokes, MovesWithAModifierHeldDoNothing) {
  for (Qt::KeyboardModifier held : {Qt::ShiftModifier, Qt::ControlModifier}) {
    SCOPED_TRACE(int(held));
    Shown s(20, 12);
    s.drawing().currentTool = logo::kToolLine;
    s.Press({2, 2}, held);
    EXPECT_TRUE(s.view->Drag().buttonDown);
    s.Move({10, 2}, held);
    EXPECT_EQ(s.view->Model().Work(), s.view->Model().Image());
    s.Move({10, 2});
    EXPECT_NE(s.view->Model().Work(), s.view->Model().Image());
    s.Release({6, 2});
    EXPECT_EQ(s.Committed(), Span(2, 6, 2, 2));
  }
}

TEST(LogoStrokes, ADragPastTheEdgesEndsOnTheLastPixel) {
  struct Case {
    const char* name;
    bool bw;
    int tool;
    QPoint to;
    Pixels black;
  } cases[] = {
      {"right", false, logo::kToolLine, {150, 4}, Span(2, 19, 4, 4)},
      {"bottom", false, logo::kToolLine, {2, 140}, Span(2, 2, 4, 11)},
      // black and white: the last column is that of the width rounded up to 32
      {"right, black and white", true, logo::kToolLine, {150, 4}, Span(2, 31, 4, 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shown s(20, 12, c.bw);
    s.drawing().currentTool = c.tool;
    s.Drag({2, 4}, c.to);
    EXPECT_EQ(s.Committed(), c.black);
  }
}

TEST(LogoStrokes, RectanglesAndEllipsesCommitAtTheRelease) {
  Shown s(20, 12);
  s.drawing().currentTool = logo::kToolRectangle;
  s.drawing().fillColor = 0x0000FF;
  s.Drag({2, 2}, {7, 6});
  EXPECT_EQ(s.Committed(0xFF0000), Span(3, 6, 3, 5));
  const auto before = s.view->Model().Image();
  // dragged back to zero width: nothing drawn, the unchanged image committed
  s.Press({10, 2});
  s.Move({14, 6});
  s.Move({10, 6});
  s.Release({10, 6});
  EXPECT_EQ(s.view->Model().Image(), before);
  EXPECT_EQ(s.Lines("Rectangle draw of zoom 1 completed\n"), 2);
  // an ellipse one pixel high draws nothing either
  s.drawing().currentTool = logo::kToolEllipse;
  s.Drag({10, 8}, {16, 9});
  EXPECT_EQ(s.view->Model().Image(), before);
  s.Drag({0, 8}, {2, 10});
  EXPECT_EQ(s.Committed(0xFF0000), Join(Span(3, 6, 3, 5), Pixels{{1, 9}}));
}

TEST(LogoStrokes, BrushStampsAndBands) {
  struct Case {
    const char* name;
    double t;
    std::vector<QPoint> path;  // press, moves, release
    Pixels black;
  } cases[] = {
      {"click, T 1", 1.0, {{5, 5}, {5, 5}}, Span(5, 5, 5, 5)},
      {"click, T 2", 2.0, {{5, 5}, {5, 5}}, Span(4, 5, 4, 5)},
      {"click, T 3", 3.0, {{5, 5}, {5, 5}}, Span(4, 6, 4, 6)},
      {"click, T 5", 5.0, {{5, 5}, {5, 5}}, Span(3, 7, 3, 7)},
      // one long move: the stamps at both ends joined by a band three pixels high
      {"fast drag, T 3", 3.0, {{2, 5}, {12, 5}, {12, 5}}, Span(2, 13, 4, 6)},
      {"slow drag, T 1", 1.0, {{2, 5}, {3, 5}, {4, 5}, {5, 5}, {5, 5}}, Span(2, 5, 5, 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shown s(20, 12);
    s.drawing().currentTool = logo::kToolBrush;
    s.drawing().fillColor = 0;
    s.drawing().thickness = c.t;
    s.Press(c.path.front());
    // the press pixel alone is committed at once
    EXPECT_EQ(s.Committed(), Span(c.path[0].x(), c.path[0].x(), c.path[0].y(), c.path[0].y()));
    for (std::size_t i = 1; i + 1 < c.path.size(); ++i) s.Move(c.path[i]);
    s.Release(c.path.back());
    Pixels expected = c.black;
    // the press pixel of a drag starts the band
    expected.insert({c.path[0].x(), c.path[0].y()});
    EXPECT_EQ(s.Committed(), expected);
  }
}

TEST(LogoStrokes, BrushColoursAndTheEraser) {
  struct Case {
    const char* name;
    bool bw;
    int tool;
    logo::COLORREF colour;
    bool changes;      // the image is different afterwards
    bool leavesBlack;  // the stamp is black (else white)
  } cases[] = {
      {"no fill", false, logo::kToolBrush, logotest::kNoColour, false, false},
      {"black and white: grey 0 paints black", true, logo::kToolBrush, 0x000002, true, true},
      {"black and white: grey 1 paints white", true, logo::kToolBrush, 0x000003, false, false},
      {"black and white: red paints white", true, logo::kToolBrush, 0x0000FF, false, false},
      {"eraser", false, logo::kToolEraser, 0, true, false},
      {"eraser, black and white", true, logo::kToolEraser, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shown s(40, 12, c.bw);
    // a black band to paint on for the eraser
    s.drawing().currentTool = logo::kToolRectangle;
    if (c.tool == logo::kToolEraser) s.Drag({0, 0}, {10, 10});
    s.drawing().fillColor = c.colour;
    s.drawing().thickness = 3;
    s.drawing().currentTool = c.tool;
    const Pixels before = s.Committed();
    s.Press({5, 5});
    s.Release({5, 5});
    EXPECT_EQ(s.Committed() != before, c.changes);
    for (const auto& p : Span(4, 6, 4, 6)) EXPECT_EQ(s.Committed().count(p) == 1, c.leavesBlack);
  }
}

TEST(LogoStrokes, StampsAtTheEdgesStayInside) {
  for (double zoom : {100.0, 300.0}) {
    for (int tool : {logo::kToolBrush, logo::kToolEraser}) {
      SCOPED_TRACE(zoom);
      Shown s(10, 6, false, zoom);
      s.drawing().currentTool = tool;
      s.drawing().thickness = 5;
      const int zf = int(zoom / 100);
      for (QPoint corner : {QPoint(0, 0), QPoint(9, 0), QPoint(0, 5), QPoint(9, 5), QPoint(4, 0), QPoint(0, 3),
                            QPoint(9, 3), QPoint(4, 5)}) {
        const QPoint at = corner * zf;
        s.Press(at);
        s.Move(at + QPoint(1, 1));
        s.Release(at);
      }
      EXPECT_EQ(s.Lines("completed"), 8);
      // the squares are cut at the edges: the corners painted, nothing beyond them
      if (tool != logo::kToolBrush) continue;
      for (QPoint p : {QPoint(0, 0), QPoint(9, 0), QPoint(0, 5), QPoint(9, 5)}) {
        EXPECT_EQ(s.Committed().count({p.x(), p.y()}), 1u);
      }
    }
  }
}

TEST(LogoStrokes, PointerShapesFollowTheTool) {
  Shown s(20, 12, false, 200);
  s.drawing().currentTool = logo::kToolEraser;
  s.drawing().thickness = 3;
  s.Move({10, 10});
  // over the logo the eraser's square stands in for the pointer
  EXPECT_EQ(s.port()->cursor().shape(), Qt::BlankCursor);
  ASSERT_TRUE(s.view->EraserBox());
  EXPECT_EQ(*s.view->EraserBox(), QPoint(10, 10));
  QApplication::processEvents();
  const QImage shown = s.host->Picture();
  // a square of T image pixels a side at 200 %, white inside a black edge
  EXPECT_EQ(shown.pixel(7, 7) & 0xFFFFFF, 0u);
  EXPECT_EQ(shown.pixel(13, 13) & 0xFFFFFF, 0u);
  EXPECT_EQ(shown.pixel(10, 10) & 0xFFFFFF, 0xFFFFFFu);
  s.Move({50, 10});
  EXPECT_EQ(s.port()->cursor().shape(), Qt::ArrowCursor);
  EXPECT_FALSE(s.view->EraserBox());
  s.drawing().currentTool = logo::kToolLine;
  s.Move({10, 10});
  EXPECT_EQ(s.port()->cursor().shape(), Qt::CrossCursor);
  s.Move({10, 30});
  EXPECT_EQ(s.port()->cursor().shape(), Qt::ArrowCursor);
  // over a selection the pointer offers to move it
  s.view->Drag().selectionActive = true;
  s.view->Drag().selection = RECT{2, 2, 8, 8};
  s.Move({6, 6});
  EXPECT_EQ(s.port()->cursor().shape(), Qt::SizeAllCursor);
}

TEST(LogoStrokes, APressOutsideTheLogoRemovesTheSelectAllMarquee) {
  Shown s(20, 12);
  s.drawing().currentTool = logo::kToolLine;
  s.view->Drag().selectAll = s.view->Drag().marquee = true;
  s.Press({5, 5});
  s.Release({5, 5});
  EXPECT_FALSE(s.view->Drag().marquee) << "a stroke inside clears it as it starts";
  s.view->Drag().marquee = true;
  s.Press({30, 5});
  EXPECT_FALSE(s.view->Drag().marquee);
  EXPECT_FALSE(s.view->Drag().buttonDown);
}

}  // namespace
