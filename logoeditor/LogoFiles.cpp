#include "logoeditor/LogoFiles.h"

#include "logoeditor/LogoImage.h"

namespace logo {
namespace {

void BlackWhiteTable(BmpPicture& p) {
  p.colours[0][0] = p.colours[0][1] = p.colours[0][2] = 0;
  p.colours[1][0] = p.colours[1][1] = p.colours[1][2] = 0xFF;
}

}  // namespace

BmpPicture LogoPicture(const LogoImage& logo) {
  BmpPicture p;
  p.height = logo.Height();
  if (logo.BlackWhite()) {
    p.width = logo.LogoWidth();
    p.bitsPerPixel = 1;
    BlackWhiteTable(p);
  } else {
    p.width = logo.Width();
    p.bitsPerPixel = 32;
  }
  p.rows = logo.Image();
  return p;
}

BmpPicture ZoomedColourPicture(const LogoImage& logo, int zf, bool grid) {
  BmpPicture p;
  const int w = logo.Width(), h = logo.Height();
  p.width = w * zf;
  p.height = h * zf;
  p.bitsPerPixel = 32;
  p.rows.assign(std::size_t(p.width) * std::size_t(p.height) * 4, 0);
  const auto& work = logo.Work();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t rgb = LogoImage::ColourAt(work, w, h, x, y);
      for (int dy = 0; dy < zf; ++dy)
        for (int dx = 0; dx < zf; ++dx) {
          const bool line = grid && (dy == 0 || dx == zf - 1);
          LogoImage::SetColourAt(p.rows, p.width, p.height, x * zf + dx, y * zf + dy, line ? 0x808080 : rgb);
        }
    }
  return p;
}

BmpPicture ZoomedBWPicture(const LogoImage& logo, int zf, bool grid) {
  BmpPicture p;
  const int w = logo.Width(), h = logo.Height();
  p.width = logo.LogoWidth() * zf;
  p.height = h * zf;
  p.bitsPerPixel = 1;
  BlackWhiteTable(p);
  const std::size_t stride = BmpStride(p.width, 1);
  p.rows.assign(stride * std::size_t(p.height), 0xFF);
  const auto clear = [&](int zx, int zy) {
    p.rows[std::size_t(p.height - 1 - zy) * stride + std::size_t(zx) / 8] &= std::uint8_t(~(0x80 >> (zx % 8)));
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < logo.LogoWidth(); ++x) {
      const bool black = LogoImage::BlackAt(logo.Image(), w, h, x, y);
      for (int dy = 0; dy < zf; ++dy)
        for (int dx = 0; dx < zf; ++dx)
          if (black || (grid && (dy == 0 || dx == 0))) clear(x * zf + dx, y * zf + dy);
    }
  return p;
}

}  // namespace logo
