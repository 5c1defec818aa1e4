// Renders a ZPL stream with an independent interpreter (the npm package zpl-renderer-js,
// run by Node through render-zpl.js) and reads the picture back as a grey image.
#pragma once
#include <string>

#include "testsupport/barcode/Decoders.h"

namespace testsupport {

struct ZplRendering {
  bool ok = false;
  GreyImage image;
  std::string error;  // what the renderer or the PNG reader said
};

// widthMm and heightMm give the label, dotsPerMm the resolution (6, 8, 12 or 24). A stream
// whose print width (^PW) is narrower is drawn at that width from the left edge, the rest
// of the picture white.
ZplRendering RenderZpl(const std::string& zpl, double widthMm, double heightMm, int dotsPerMm);
// Reads a PNG file as 8-bit grey.
bool ReadPngGrey(const std::string& file, GreyImage* out, std::string* error);
// Dark pixels (below 128) in the rectangle [left, right) x [top, bottom).
int DarkPixels(const GreyImage& image, int left, int top, int right, int bottom);

}  // namespace testsupport
