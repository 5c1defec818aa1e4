// A 2000 x 2000 colour logo at 300 % with the grid, scrolled across page by page: the time
// of one repaint of the view (its cached enlarged picture put on the window), against an
// anchor measured in the same rounds: QPainter drawing the visible part of the same logo,
// enlarged with QImage::scaled (fast transformation), into an image of the window's size.
// Above 1.0 the view is slower than the anchor.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <cstdio>
#include <cstdlib>

#include "bench/common/Interleaved.h"
#include "logoeditor/EditorState.h"
#include "logoeditor/LogoView.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/QtBridge.h"

namespace {

constexpr int kSide = 2000, kZoom = 3, kWindowW = 1024, kWindowH = 768;

QImage Logo() {
  QImage img(kSide, kSide, QImage::Format_RGB32);
  for (int y = 0; y < kSide; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < kSide; ++x) row[x] = qRgb(x * 255 / kSide, y * 255 / kSide, ((x / 40 + y / 40) % 2) * 200);
  }
  return img;
}

// Page positions across the display, left to right, then down a page.
struct Pages {
  int x = 0, y = 0;
  void Next(int pageW, int pageH, int display) {
    x += pageW;
    if (x + pageW <= display) return;
    x = 0;
    y += pageH;
    if (y + pageH > display) y = 0;
  }
};

void Compare() {
  const QImage logoImage = Logo();
  HBITMAP input = plat::gdi::BitmapFromImage(logoImage);
  int size[2] = {kSide, kSide};
  char tmpl[] = "/tmp/logo-bench-XXXXXX";
  const std::string dir = mkdtemp(tmpl) ? tmpl : "/tmp";
  auto state = logo::EditorState::Open(
      {.logoSize = size, .bitmap = input, .iniPath = dir + "/LogoEditor.ini", .logPath = dir + "/LogoEditor.log"});
  state->log.Create();
  {
    logo::LogoView view(*state);
    view.OnToggleGrid();
    state->SetZoomPercent(kZoom * 100);
    view.resize(kWindowW + 2 * view.frameWidth(), kWindowH + 2 * view.frameWidth());
    view.show();
    QApplication::processEvents();
    const QSize window = view.viewport()->size();
    QImage target(window, QImage::Format_RGB32);
    view.viewport()->render(&target);  // the first paint builds the enlarged picture
    const int display = kSide * kZoom;
    Pages anchor;
    const auto m = benchutil::MeasureInterleaved(
        [&] {
          QPainter p(&target);
          const int sx = anchor.x / kZoom, sy = anchor.y / kZoom;
          const QImage part = logoImage.copy(sx, sy, window.width() / kZoom + 1, window.height() / kZoom + 1);
          p.drawImage(QPoint(-(anchor.x % kZoom), -(anchor.y % kZoom)),
                      part.scaled(part.width() * kZoom, part.height() * kZoom, Qt::IgnoreAspectRatio,
                                  Qt::FastTransformation));
          anchor.Next(window.width(), window.height(), display);
        },
        [&] {
          // a page right, or back to the left edge and a page down (to the top after the last)
          const logo::ScrollPoint at = view.Scroller().GetScrollPosition();
          const logo::ScrollSize page = view.Scroller().PageSize();
          if (at.x + page.width < display) {
            view.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
          } else {
            view.horizontalScrollBar()->setSliderPosition(0);
            if (at.y + page.height < display)
              view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
            else
              view.verticalScrollBar()->setSliderPosition(0);
          }
          view.viewport()->render(&target);
        },
        20);
    std::printf(
        "Logo view repaint, %d x %d colour logo at %d %% with grid, window %d x %d, page by page: %.3f ms a "
        "repaint; anchor QImage::scaled + QPainter %.3f ms; time ratio to the anchor %.2f\n",
        kSide, kSide, kZoom * 100, window.width(), window.height(), m.bNanos / 1e6, m.aNanos / 1e6, m.ratio);
  }
  state.reset();
  DeleteObject(input);
  std::filesystem::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  Compare();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
