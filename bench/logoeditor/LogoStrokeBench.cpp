// One pointer move of the line tool's rubber band on a 1000 x 1000 colour logo (the image
// copied into the work image, a line of thickness 3 drawn pixel by pixel, the work image
// put into the shown bitmap), against an anchor measured in the same rounds: a deep copy of
// a QImage of the same size with QPainter drawing the same line into it.
// Above 1.0 the stroke is slower than the anchor.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/common/Interleaved.h"
#include "logoeditor/EditorState.h"
#include "logoeditor/LogoView.h"

namespace {

constexpr int kSide = 1000;

void Compare() {
  int size[2] = {kSide, kSide};
  char tmpl[] = "/tmp/logo-bench-XXXXXX";
  const std::string dir = mkdtemp(tmpl) ? tmpl : "/tmp";
  auto state = logo::EditorState::Open(
      {.logoSize = size, .iniPath = dir + "/LogoEditor.ini", .logPath = dir + "/LogoEditor.log"});
  {
    logo::LogoView view(*state);
    view.resize(800, 600);
    state->SetCurrentTool(logo::kToolLine);
    state->SetCurrentThickness(3);
    view.OnLButtonDown({10, 10});
    QImage logoImage(kSide, kSide, QImage::Format_RGB32);
    logoImage.fill(Qt::white);
    QPen pen(Qt::black);
    pen.setWidth(3);
    int step = 0;
    const auto m = benchutil::MeasureInterleaved(
        [&] {
          QImage work = logoImage.copy();
          QPainter p(&work);
          p.setPen(pen);
          p.drawLine(10, 10, 700 + step % 50, 500);
          ++step;
        },
        [&] {
          view.OnMouseMove({700 + step % 50, 500}, Qt::LeftButton, Qt::NoModifier);
          ++step;
        },
        20);
    std::printf(
        "Logo line tool, one rubber-band move on a %d x %d colour logo, thickness 3: %.3f ms a move; anchor QImage "
        "copy + QPainter line %.3f ms; time ratio to the anchor %.2f\n",
        kSide, kSide, m.bNanos / 1e6, m.aNanos / 1e6, m.ratio);
  }
  state.reset();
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
