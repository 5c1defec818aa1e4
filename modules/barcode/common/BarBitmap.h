// The bitmap and drawing target that the encoder plug-ins hand out and draw into, in the
// shape of a monochrome device-dependent bitmap: rows top-down, each padded to a 16-bit
// word, the leftmost pixel in the top bit of a byte, 0 black and 1 white.
#pragma once
#include <cstdint>
#include <vector>

namespace ovnbar {

class MonoBitmap {
 public:
  // White; throws std::bad_alloc when the pixels cannot be had.
  MonoBitmap(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return stride_; }
  const std::vector<std::uint8_t>& Bits() const { return bits_; }

  bool IsBlack(int x, int y) const;
  void SetBlack(int x, int y);
  void SetWhite(int x, int y);
  // Right and bottom exclusive; clipped to the bitmap.
  void FillBlack(int left, int top, int right, int bottom);

 private:
  int width_;
  int height_;
  int stride_;
  std::vector<std::uint8_t> bits_;
};

// Largest edge of a bitmap an encoder makes; beyond it the bitmap "cannot be had".
constexpr int kMaxBitmapEdge = 32768;

// A brush: the colour that fills a rectangle. A null brush is the stock black brush.
struct BarBrush {
  std::uint32_t color = 0;  // 0x00BBGGRR
};

// A drawing target that takes filled rectangles (right and bottom exclusive).
class PaintTarget {
 public:
  virtual ~PaintTarget() = default;
  virtual void FillRect(int left, int top, int right, int bottom, const BarBrush* brush) = 0;
};

// Paints into a monochrome bitmap: white brushes paint white, every other colour black.
class MonoBitmapTarget : public PaintTarget {
 public:
  explicit MonoBitmapTarget(MonoBitmap& bitmap) : bitmap_(bitmap) {}
  void FillRect(int left, int top, int right, int bottom, const BarBrush* brush) override;

 private:
  MonoBitmap& bitmap_;
};

}  // namespace ovnbar

// Handle types of the plug-ins' entry points. A bitmap handle is owned by the caller, which
// deletes it with DeleteBarBitmap.
using HBITMAP = ovnbar::MonoBitmap*;
using HDC = ovnbar::PaintTarget*;
using HBRUSH = const ovnbar::BarBrush*;

namespace ovnbar {
inline void DeleteBarBitmap(HBITMAP bitmap) { delete bitmap; }
}  // namespace ovnbar
