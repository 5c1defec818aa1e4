// The select tool and the region Edit commands through the running editor, with the
// offscreen platform's clipboard.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QTest>

#include "logoeditor/LogoImage.h"
#include "logoeditor/tests/LogoTestHost.h"
#include "logoeditor/tests/RunScript.h"

namespace {

using logotest::RunEditor;

std::uint32_t PixelOf(const logo::LogoImage& m, const std::vector<std::uint8_t>& buf, int x, int y) {
  if (m.BlackWhite()) return logo::LogoImage::BlackAt(buf, m.Width(), m.Height(), x, y) ? 0 : 0xFFFFFF;
  return logo::LogoImage::ColourAt(buf, m.Width(), m.Height(), x, y);
}

// Every pixel its own colour (a black-and-white checker), committed and shown.
void FillPattern(logo::LogoImage& m) {
  for (int y = 0; y < m.Height(); ++y)
    for (int x = 0; x < m.Width(); ++x) {
      if (m.BlackWhite()) {
        if ((x + y) % 2) continue;
        m.Image()[std::size_t(m.Height() - 1 - y) * m.Width() / 8 + std::size_t(x) / 8] &=
            std::uint8_t(~(0x80 >> (x % 8)));
      } else {
        logo::LogoImage::SetColourAt(m.Image(), m.Width(), m.Height(), x, y,
                                     std::uint32_t(x * 0x10000 + y * 0x100 + 7));
      }
    }
  m.CopyImageToWork();
  m.LoadLogoBitmap(std::as_const(m).Image());
}

void DragBand(logo::LogoFrame& f, QPoint from, QPoint to) {
  QWidget* port = f.View().viewport();
  QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(port, to);
  QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, to);
}

void UseSelectTool(logo::LogoFrame& f, int percent) {
  f.State().SetZoomPercent(percent);
  f.State().SetCurrentTool(logo::kToolSelect);
}

void LeaveRun(logo::LogoFrame& f) {
  logotest::AnswerQuestion(QMessageBox::No);
  f.Action(logo::kCmdFileExit)->trigger();
}

// A run on a w x h logo filled with the pattern, the select tool at 100 %, `body` given the
// pixels as they were; the run is left without saving.
void OnPattern(int w, int h, bool bw,
               const std::function<void(logo::LogoFrame&, logo::LogoImage&, const std::vector<std::uint8_t>&)>& body) {
  logotest::EnsureApp();
  logotest::UserFolders user;
  int size[2] = {w, h};
  RunEditor({.logoSize = size, .blackWhite = bw}, [&](logo::LogoFrame& f) {
    logo::LogoImage& m = f.View().Model();
    FillPattern(m);
    const std::vector<std::uint8_t> before = m.Image();
    UseSelectTool(f, 100);
    body(f, m, before);
    LeaveRun(f);
  });
}

TEST(LogoSelect, TheBandSelectsWithinTheLogo) {
  logotest::EnsureApp();
  logotest::UserFolders user;
  struct Case {
    const char* name;
    int zf;
    QPoint from, to;
    bool selects;
    RECT selection;
  } cases[] = {
      {"a click", 1, {5, 5}, {5, 5}, false, {}},
      {"only x", 1, {5, 5}, {12, 5}, false, {}},
      {"only y", 3, {6, 6}, {6, 20}, false, {}},
      {"past the right edge", 1, {40, 2}, {70, 6}, true, {40, 2, 50, 6}},
      {"past the corner at 300 %", 3, {120, 9}, {400, 200}, true, {40, 3, 50, 12}},
      {"up and left", 1, {20, 8}, {10, 3}, true, {10, 3, 20, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int size[2] = {50, 12};
    RunEditor({.logoSize = size, .blackWhite = true}, [&](logo::LogoFrame& f) {
      UseSelectTool(f, c.zf * 100);
      logo::DragState& d = f.View().Drag();
      QWidget* port = f.View().viewport();
      QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, c.from);
      QTest::mouseMove(port, c.to);
      if (c.selects) {
        // during the band the point stays on the last pixel of the logo
        EXPECT_LE(d.dragCurrent.x(), 50 * c.zf - 1);
        EXPECT_LE(d.dragCurrent.y(), 12 * c.zf - 1);
      }
      QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, c.to);
      EXPECT_EQ(d.selectionActive, c.selects);
      if (c.selects) {
        EXPECT_EQ(d.selection.left, c.selection.left);
        EXPECT_EQ(d.selection.top, c.selection.top);
        EXPECT_EQ(d.selection.right, c.selection.right);
        EXPECT_EQ(d.selection.bottom, c.selection.bottom);
      }
      LeaveRun(f);
    });
  }
}

// A region dragged over the top-left edge shows its inside part and keeps it when
// released outside the logo; Escape commits it there, Delete whitens only what lies inside.
TEST(LogoSelect, ARegionDraggedOffTheLogoKeepsItsPixels) {
  for (int key : {Qt::Key_Escape, Qt::Key_Delete}) {
    SCOPED_TRACE(key == Qt::Key_Escape ? "escape" : "delete");
    OnPattern(20, 10, false, [&](logo::LogoFrame& f, logo::LogoImage& m, const std::vector<std::uint8_t>& before) {
      DragBand(f, {4, 4}, {8, 8});
      // dragged by (-6, -6), released outside the logo
      QWidget* port = f.View().viewport();
      QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, {5, 5});
      QTest::mouseMove(port, {-1, -1});
      QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, {-1, -1});
      const logo::DragState& d = f.View().Drag();
      EXPECT_EQ(d.selection.left, -2);
      EXPECT_EQ(d.selection.top, -2);
      // the region's inside part (its columns and rows 2 and 3) at (0, 0) ... (1, 1)
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
          EXPECT_EQ(PixelOf(m, m.Work(), x, y), PixelOf(m, before, x + 6, y + 6)) << x << "," << y;
      // its old place is white
      EXPECT_EQ(PixelOf(m, m.Work(), 5, 5), 0xFFFFFFu);
      f.View().setFocus();
      QTest::keyClick(&f, Qt::Key(key));
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
          std::uint32_t want = PixelOf(m, before, x, y);
          if (x >= 4 && x < 8 && y >= 4 && y < 8) want = 0xFFFFFF;
          if (x < 2 && y < 2) want = key == Qt::Key_Escape ? PixelOf(m, before, x + 6, y + 6) : 0xFFFFFF;
          ASSERT_EQ(PixelOf(m, m.Image(), x, y), want) << x << "," << y;
        }
    });
  }
}

TEST(LogoSelect, SelectAllThenDeleteOrCut) {
  logotest::EnsureApp();
  logotest::UserFolders user;
  for (bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "cut" : "delete");
    int size[2] = {50, 6};
    RunEditor({.logoSize = size, .blackWhite = true}, [&](logo::LogoFrame& f) {
      logo::LogoImage& m = f.View().Model();
      FillPattern(m);
      f.Run(logo::kCmdEditSelectAll);
      const logo::DragState& d = f.View().Drag();
      EXPECT_EQ(d.selection.right, 50);
      // all 64 buffer columns are captured
      EXPECT_EQ(m.regionBW[std::size_t(60) * 6 + 0], 0);
      EXPECT_EQ(m.regionBW[std::size_t(61) * 6 + 0], 1);
      if (cut) {
        QApplication::clipboard()->clear();
        f.Run(logo::kCmdEditCut);
        const QImage copied = QApplication::clipboard()->image();
        ASSERT_EQ(copied.size(), QSize(50, 6));
        EXPECT_EQ(copied.pixel(0, 0) & 0xFFFFFF, 0u);
        EXPECT_EQ(copied.pixel(1, 0) & 0xFFFFFF, 0xFFFFFFu);
      } else {
        f.View().setFocus();
        QTest::keyClick(&f, Qt::Key_Delete);
      }
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 50; ++x) ASSERT_EQ(PixelOf(m, m.Image(), x, y), 0xFFFFFFu) << x << "," << y;
      LeaveRun(f);
    });
  }
}

TEST(LogoSelect, CopyAndPasteThroughTheClipboard) {
  OnPattern(20, 10, false, [&](logo::LogoFrame& f, logo::LogoImage& m, const std::vector<std::uint8_t>& before) {
    DragBand(f, {3, 2}, {9, 7});
    f.Run(logo::kCmdEditCopy);
    QImage copied = QApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(6, 5));
    EXPECT_EQ(copied.pixel(0, 0) & 0xFFFFFF, PixelOf(m, before, 3, 2));
    // a second Copy takes the whole logo
    f.Run(logo::kCmdEditCopy);
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(20, 10));
    QApplication::clipboard()->setImage(copied);
    f.Run(logo::kCmdEditPaste);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x)
        EXPECT_EQ(PixelOf(m, m.Work(), x, y), PixelOf(m, before, x + 3, y + 2)) << x << "," << y;
    EXPECT_EQ(f.View().Drag().selection.right, 6);
    EXPECT_EQ(f.View().Drag().selection.bottom, 5);
    // a larger picture keeps its top-left part
    QImage big(40, 30, QImage::Format_RGB32);
    big.fill(0xFF102030);
    big.setPixel(19, 9, 0xFF405060);
    QApplication::clipboard()->setImage(big);
    f.Run(logo::kCmdEditPaste);
    EXPECT_EQ(f.View().Drag().selection.right, 20);
    EXPECT_EQ(f.View().Drag().selection.bottom, 10);
    EXPECT_EQ(PixelOf(m, m.Work(), 19, 9), 0x405060u);
  });
}

TEST(LogoSelect, BlackAndWhitePasteSplitsGreyAt128) {
  logotest::EnsureApp();
  logotest::UserFolders user;
  int size[2] = {20, 10};
  RunEditor({.logoSize = size, .blackWhite = true}, [&](logo::LogoFrame& f) {
    logo::LogoImage& m = f.View().Model();
    QImage grey(3, 1, QImage::Format_RGB32);
    grey.setPixel(0, 0, qRgb(127, 127, 127));
    grey.setPixel(1, 0, qRgb(128, 128, 128));
    grey.setPixel(2, 0, qRgb(255, 0, 127));  // (255 + 0 + 127) / 3 = 127
    QApplication::clipboard()->setImage(grey);
    f.Run(logo::kCmdEditPaste);
    EXPECT_EQ(PixelOf(m, m.Work(), 0, 0), 0u);
    EXPECT_EQ(PixelOf(m, m.Work(), 1, 0), 0xFFFFFFu);
    EXPECT_EQ(PixelOf(m, m.Work(), 2, 0), 0u);
    LeaveRun(f);
  });
}

}  // namespace
