#include "logoeditor/ZoomPicture.h"

#include <algorithm>
#include <cstring>

#include "logoeditor/LogoImage.h"

namespace logo {

namespace {
QRgb PixelOf(const LogoImage& logo, const std::vector<std::uint8_t>& buf, int x, int y) {
  const int w = logo.Width(), h = logo.Height();
  if (logo.BlackWhite()) return LogoImage::BlackAt(buf, w, h, x, y) ? 0xFF000000 : 0xFFFFFFFF;
  return 0xFF000000 | LogoImage::ColourAt(buf, w, h, x, y);
}

// Cells x0 ... x1 of image row y: zf picture rows, built once and copied down.
void WriteRow(QImage& pic, const LogoImage& logo, const std::vector<std::uint8_t>& buf, int zf, bool grid, int y,
              int x0, int x1) {
  QRgb* first = reinterpret_cast<QRgb*>(pic.scanLine(y * zf));
  for (int x = x0; x <= x1; ++x) {
    const QRgb v = PixelOf(logo, buf, x, y);
    QRgb* cell = first + std::size_t(x) * zf;
    std::fill(cell, cell + zf, v);
    if (grid) cell[zf - 1] = kGridGrey;
  }
  const std::size_t from = std::size_t(x0) * zf, bytes = std::size_t(x1 - x0 + 1) * zf * sizeof(QRgb);
  for (int r = 1; r < zf; ++r) std::memcpy(reinterpret_cast<QRgb*>(pic.scanLine(y * zf + r)) + from, first + from, bytes);
  if (grid) std::fill(first + from, first + from + std::size_t(x1 - x0 + 1) * zf, kGridGrey);
}
}  // namespace

QImage EnlargeBuffer(const LogoImage& logo, const std::vector<std::uint8_t>& buf, int zf, bool grid) {
  QImage pic(logo.Width() * zf, logo.Height() * zf, QImage::Format_RGB32);
  if (pic.isNull()) return pic;
  for (int y = 0; y < logo.Height(); ++y)
    if (logo.Width() > 0) WriteRow(pic, logo, buf, zf, grid, y, 0, logo.Width() - 1);
  return pic;
}

void RewriteCells(QImage& picture, const LogoImage& logo, const std::vector<std::uint8_t>& buf, int zf, bool grid,
                  int x0, int y0, int x1, int y1) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, logo.Width() - 1);
  y1 = std::min(y1, logo.Height() - 1);
  for (int y = y0; y <= y1 && x0 <= x1; ++y) WriteRow(picture, logo, buf, zf, grid, y, x0, x1);
}

QImage EnlargeImage(const QImage& image, int zf) {
  const QImage src = image.convertToFormat(QImage::Format_RGB32);
  QImage pic(src.width() * zf, src.height() * zf, QImage::Format_RGB32);
  if (pic.isNull()) return pic;
  for (int y = 0; y < src.height(); ++y) {
    const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    QRgb* out = reinterpret_cast<QRgb*>(pic.scanLine(y * zf));
    for (int x = 0; x < src.width(); ++x) std::fill(out + std::size_t(x) * zf, out + std::size_t(x + 1) * zf, in[x]);
    for (int r = 1; r < zf; ++r) std::memcpy(pic.scanLine(y * zf + r), out, std::size_t(pic.width()) * sizeof(QRgb));
  }
  return pic;
}

void GreyToneIntoWork(LogoImage& logo, int level) {
  logo.CopyImageToWork();
  if (logo.BlackWhite()) return;  // black and white has no tones to show
  std::vector<std::uint8_t>& work = logo.Work();
  for (std::size_t i = 0; i + 3 < work.size(); i += 4) {
    const int g = std::clamp((work[i] + work[i + 1] + work[i + 2]) / 3 + level, 0, 255);
    work[i] = work[i + 1] = work[i + 2] = std::uint8_t(g);
  }
}

}  // namespace logo
