// The test host by hand: shows the editing view on a display (or offscreen) for a PNG file
// or a blank logo, and prints what the run hands back when the window is closed. With
// --run it runs the whole editor through its entry point instead, as a host without a Qt
// application of its own, and says "starting" as it calls it.
//   LogoTestHost [--run] [--bw] [--zoom PERCENT] [--grid] (FILE.png | WIDTHxHEIGHT) [OUT.png]
#include <QApplication>
#include <QImage>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "logoeditor/LogoEditor.h"
#include "logoeditor/tests/LogoTestHost.h"

namespace {
void PrintHandedBack(HBITMAP back, const std::string& output) {
  BITMAP bm{};
  if (back && GetObject(back, sizeof bm, &bm))
    std::printf("handed back %ld x %ld, %d bits\n", long(bm.bmWidth), long(bm.bmHeight), int(bm.bmBitsPixel));
  if (back && !output.empty()) logotest::SavePng(back, output);
}
}  // namespace

int main(int argc, char** argv) {
  bool bw = false, grid = false, run = false;
  double zoom = 100;
  std::string input, output;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--bw"))
      bw = true;
    else if (!std::strcmp(argv[i], "--run"))
      run = true;
    else if (!std::strcmp(argv[i], "--grid"))
      grid = true;
    else if (!std::strcmp(argv[i], "--zoom") && i + 1 < argc)
      zoom = std::atof(argv[++i]);
    else if (input.empty())
      input = argv[i];
    else
      output = argv[i];
  }
  std::unique_ptr<QApplication> app;
  if (!run) app = std::make_unique<QApplication>(argc, argv);
  int size[2] = {0, 0};
  HBITMAP bitmap = nullptr;
  if (std::sscanf(input.c_str(), "%dx%d", &size[0], &size[1]) != 2) {
    const QImage img(QString::fromStdString(input));
    if (img.isNull()) {
      std::fprintf(stderr, "usage: LogoTestHost [--run] [--bw] [--zoom PERCENT] [--grid] (FILE.png | WxH) [OUT.png]\n");
      return 2;
    }
    size[0] = img.width();
    size[1] = img.height();
    bitmap = plat::gdi::BitmapFromImage(img);
  }
  if (run) {
    std::printf("starting\n");
    std::fflush(stdout);
    HBITMAP back = OvLogoEditor(nullptr, bitmap, size, bw ? 1 : 0, nullptr, nullptr, 0);
    PrintHandedBack(back, output);
    if (back) DeleteObject(back);
    if (bitmap) DeleteObject(bitmap);
    return 0;
  }
  logotest::LogoHost host({.blackWhite = bw, .logoSize = size, .bitmap = bitmap}, false);
  if (!host.state) return 1;
  logo::LogoView& view = host.Open();
  if (grid) view.OnToggleGrid();
  host.state->SetZoomPercent(zoom);
  view.resize(800, 600);
  view.show();
  view.setAttribute(Qt::WA_DeleteOnClose, false);
  app->exec();
  PrintHandedBack(host.Close(true), output);
  if (bitmap) DeleteObject(bitmap);
  return 0;
}
