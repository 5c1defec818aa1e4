#include "testsupport/desktop/ScreenPicture.h"

#include <algorithm>
#include <sstream>

#include "testsupport/TempFolder.h"

namespace testsupport {

ScreenPicture ScreenPicture::Load(const std::filesystem::path& png) {
  ScreenPicture picture;
  const std::string ppm = RunCommand("convert " + ShellQuote(png.string()) + " -depth 8 ppm:- 2>/dev/null");
  std::istringstream in(ppm);
  std::string magic;
  int width = 0, height = 0, maxValue = 0;
  in >> magic >> width >> height >> maxValue;
  in.get();  // the one blank before the pixels
  const std::size_t start = static_cast<std::size_t>(in.tellg());
  if (magic != "P6" || maxValue != 255 || width <= 0 || height <= 0 ||
      ppm.size() < start + std::size_t(width) * height * 3)
    return picture;
  picture.width_ = width;
  picture.height_ = height;
  picture.pixels_.resize(std::size_t(width) * height);
  for (std::size_t i = 0; i < picture.pixels_.size(); ++i) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(ppm.data() + start + i * 3);
    picture.pixels_[i] = {p[0], p[1], p[2]};
  }
  return picture;
}

Rgb ScreenPicture::At(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }

std::optional<ScreenRect> ScreenPicture::Bounds(const std::vector<Rgb>& colours, const ScreenRect& area) const {
  std::optional<ScreenRect> found;
  for (int y = std::max(0, area.top); y < std::min(height_, area.bottom); ++y)
    for (int x = std::max(0, area.left); x < std::min(width_, area.right); ++x) {
      if (std::find(colours.begin(), colours.end(), At(x, y)) == colours.end()) continue;
      if (!found) found = ScreenRect{x, y, x + 1, y + 1};
      found->left = std::min(found->left, x);
      found->top = std::min(found->top, y);
      found->right = std::max(found->right, x + 1);
      found->bottom = std::max(found->bottom, y + 1);
    }
  return found;
}

std::optional<ScreenRect> ScreenPicture::PlainAround(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return std::nullopt;
  const Rgb colour = At(x, y);
  ScreenRect r{x, y, x + 1, y + 1};
  while (r.left > 0 && At(r.left - 1, y) == colour) --r.left;
  while (r.right < width_ && At(r.right, y) == colour) ++r.right;
  while (r.top > 0 && At(x, r.top - 1) == colour) --r.top;
  while (r.bottom < height_ && At(x, r.bottom) == colour) ++r.bottom;
  return r;
}

}  // namespace testsupport
