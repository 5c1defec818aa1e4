#include "testsupport/zpl/ZplRender.h"

#include <png.h>

#include <algorithm>
#include <cstdio>

#include "testsupport/TempFolder.h"

namespace testsupport {

bool ReadPngGrey(const std::string& file, GreyImage* out, std::string* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) {
    if (error) *error = image.message;
    return false;
  }
  image.format = PNG_FORMAT_GRAY;
  GreyImage grey(int(image.width), int(image.height));
  if (!png_image_finish_read(&image, nullptr, grey.pixels.data(), 0, nullptr)) {
    if (error) *error = image.message;
    png_image_free(&image);
    return false;
  }
  *out = std::move(grey);
  return true;
}

ZplRendering RenderZpl(const std::string& zpl, double widthMm, double heightMm, int dotsPerMm) {
  ZplRendering r;
  TempFolder folder;
  const auto in = folder.Write("label.zpl", zpl);
  const auto png = folder / "label.png";
  char size[96];
  std::snprintf(size, sizeof size, " %g %g %d", widthMm, heightMm, dotsPerMm);
  const std::string command = "NODE_PATH=" + ShellQuote(OVN_NPM_DIR "/node_modules") + " node " +
                              ShellQuote(OVN_ZPL_RENDER_SCRIPT) + " " + ShellQuote(in.string()) + " " +
                              ShellQuote(png.string()) + size + " 2>&1";
  int status = -1;
  const std::string said = RunCommand(command, &status);
  if (status != 0) {
    r.error = "renderer failed (" + std::to_string(status) + "): " + said;
    return r;
  }
  r.ok = ReadPngGrey(png.string(), &r.image, &r.error);
  return r;
}

int DarkPixels(const GreyImage& g, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = std::max(top, 0); y < std::min(bottom, g.height); ++y)
    for (int x = std::max(left, 0); x < std::min(right, g.width); ++x) n += g.at(x, y) < 128;
  return n;
}

}  // namespace testsupport
