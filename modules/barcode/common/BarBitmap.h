// The bitmap the encoder plug-ins draw into before they hand it out, in the shape of a
// monochrome device-dependent bitmap: rows top-down, each padded to a 16-bit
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
  // The bytes of row y, for drawing that writes whole bytes.
  std::uint8_t* Row(int y) { return bits_.data() + std::size_t(y) * std::size_t(stride_); }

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

}  // namespace ovnbar
