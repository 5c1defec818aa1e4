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

namespace {

// The last print width (^PW, in dots) the stream sets, under any format prefix the drivers
// choose; 0 when it sets none.
int LastPrintWidth(const std::string& zpl) {
  static const std::string kPrefixes = std::string("^\x1e#!:;<=>?_/.-+*)($");
  int width = 0;
  for (std::size_t at = zpl.find("PW"); at != std::string::npos; at = zpl.find("PW", at + 2)) {
    if (at == 0 || kPrefixes.find(zpl[at - 1]) == std::string::npos) continue;
    std::size_t end = at + 2;
    int value = 0;
    while (end < zpl.size() && end < at + 7 && zpl[end] >= '0' && zpl[end] <= '9') value = value * 10 + (zpl[end++] - '0');
    if (end > at + 2) width = value;
  }
  return width;
}

ZplRendering RenderCanvas(const std::string& zpl, double widthMm, double heightMm, int dotsPerMm) {
  ZplRendering r;
  TempFolder folder;
  const auto in = folder.Write("label.zpl", zpl);
  const auto png = folder / "label.png";
  char size[96];
  std::snprintf(size, sizeof size, " %.6f %.6f %d", widthMm, heightMm, dotsPerMm);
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

}  // namespace

// The renderer centres a print width narrower than its canvas, as a printer with centred
// media would; the label is drawn at its own width and the canvas filled out white on the
// right, so that a picture's dots count from the label's left edge.
ZplRendering RenderZpl(const std::string& zpl, double widthMm, double heightMm, int dotsPerMm) {
  const int canvas = int(widthMm * dotsPerMm + 0.5);
  const int printWidth = LastPrintWidth(zpl);
  if (printWidth <= 0 || printWidth >= canvas) return RenderCanvas(zpl, widthMm, heightMm, dotsPerMm);
  ZplRendering r = RenderCanvas(zpl, double(printWidth) / dotsPerMm, heightMm, dotsPerMm);
  if (!r.ok) return r;
  GreyImage wide(canvas, r.image.height);
  for (int y = 0; y < r.image.height; ++y)
    for (int x = 0; x < std::min(r.image.width, canvas); ++x) wide.at(x, y) = r.image.at(x, y);
  r.image = std::move(wide);
  return r;
}

int DarkPixels(const GreyImage& g, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = std::max(top, 0); y < std::min(bottom, g.height); ++y)
    for (int x = std::max(left, 0); x < std::min(right, g.width); ++x) n += g.at(x, y) < 128;
  return n;
}

}  // namespace testsupport
