// Reads rendered text back with tesseract, an OCR engine no one here wrote.
#pragma once
#include <QImage>
#include <QTransform>
#include <string>

#include "testsupport/TempFolder.h"
#include "testsupport/barcode/Decoders.h"

namespace texttest {

// The text tesseract reads in one line of the picture (scaled up and framed in white so
// that small print reads well), blanks at both ends removed; page segmentation 6 reads a
// block of several lines instead.
inline std::string Ocr(const QImage& picture, int scale = 2, int segmentation = 7) {
  QImage grey = picture.convertToFormat(QImage::Format_RGB32);
  grey = grey.scaled(grey.width() * scale, grey.height() * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QImage framed(grey.width() + 40, grey.height() + 40, QImage::Format_RGB32);
  framed.fill(Qt::white);
  for (int y = 0; y < grey.height(); ++y)
    for (int x = 0; x < grey.width(); ++x) framed.setPixel(x + 20, y + 20, grey.pixel(x, y));
  testsupport::TempFolder dir;
  const std::string file = (dir / "text.png").string();
  framed.save(QString::fromStdString(file));
  int status = -1;
  std::string out = testsupport::RunCommand(
      "tesseract " + testsupport::ShellQuote(file) + " stdout --psm " + std::to_string(segmentation) +
          " -l eng 2>/dev/null",
      &status);
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ' || out.back() == '\f')) out.pop_back();
  while (!out.empty() && out.front() == ' ') out.erase(out.begin());
  return out;
}

// A part of a grey picture (a renderer's label) as an image, white outside the picture.
inline QImage GreyCrop(const testsupport::GreyImage& g, int left, int top, int width, int height) {
  QImage out(width, height, QImage::Format_RGB32);
  out.fill(Qt::white);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int gx = left + x, gy = top + y;
      if (gx < 0 || gy < 0 || gx >= g.width || gy >= g.height) continue;
      const int v = g.pixels[std::size_t(gy) * std::size_t(g.width) + std::size_t(gx)];
      out.setPixel(x, y, qRgb(v, v, v));
    }
  return out;
}

// Dark pixels' extent along x: the first and one past the last column with ink.
inline std::pair<int, int> InkColumns(const QImage& picture) {
  int first = picture.width(), last = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (qGray(picture.pixel(x, y)) < 128) first = std::min(first, x), last = std::max(last, x + 1);
  return {first, last};
}

}  // namespace texttest
