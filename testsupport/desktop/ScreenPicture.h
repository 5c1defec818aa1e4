// The pixels of a picture of the screen, for what OCR cannot find: a white label on its
// view, the coloured handles of the selected field.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace testsupport {

struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom outside
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  int CentreX() const { return (left + right) / 2; }
  int CentreY() const { return (top + bottom) / 2; }
};

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

class ScreenPicture {
 public:
  // The PNG's pixels (through ImageMagick); empty when it cannot be read.
  static ScreenPicture Load(const std::filesystem::path& png);
  bool Empty() const { return width_ == 0; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgb At(int x, int y) const;
  // The smallest rectangle within `area` holding every pixel of one of the colours.
  std::optional<ScreenRect> Bounds(const std::vector<Rgb>& colours, const ScreenRect& area) const;
  // The rectangle of one colour around the point, as far as its middle row and column
  // reach (a blank label inside its frame).
  std::optional<ScreenRect> PlainAround(int x, int y) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<Rgb> pixels_;
};

}  // namespace testsupport
