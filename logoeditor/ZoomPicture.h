// The logo enlarged by a whole factor for painting, with or without the pixel grid: each
// image pixel fills a zf x zf cell; with the grid the cell's top row and right column are
// grey 0x808080. Pictures are top-down QImages (RGB32), made from the editor's buffers.
#pragma once
#include <QImage>
#include <cstdint>
#include <vector>

namespace logo {

class LogoImage;

inline constexpr QRgb kGridGrey = 0xFF808080;
inline constexpr QRgb kSurroundGrey = 0xFF808080;

// The whole buffer (the image's or the work's layout) enlarged, W * zf wide.
QImage EnlargeBuffer(const LogoImage& logo, const std::vector<std::uint8_t>& buf, int zf, bool grid);
// The cells of image columns x0 ... x1 and rows y0 ... y1 (inclusive, clipped) rewritten.
void RewriteCells(QImage& picture, const LogoImage& logo, const std::vector<std::uint8_t>& buf, int zf, bool grid,
                  int x0, int y0, int x1, int y1);
// A top-down picture of a 32-bit image enlarged without grid.
QImage EnlargeImage(const QImage& image, int zf);
// Grey tones of the image buffer into the work buffer: (R + G + B) / 3 + level, clamped.
void GreyToneIntoWork(LogoImage& logo, int level);

}  // namespace logo
