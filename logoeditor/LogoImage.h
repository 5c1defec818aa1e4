// The logo's pixels: the committed image and the work image the tools draw in, both plain
// byte buffers in one layout, and the bitmap of the drawing layer that is shown and handed
// back. Rows are bottom-up (image row y is buffer row H - 1 - y).
// Colour: 32-bit pixels R * 65536 + G * 256 + B (bytes blue, green, red, 0).
// Black and white: one bit a pixel, the leftmost in the high bit, 1 white and 0 black; the
// width is rounded up to 32 pixels, so rows are 4-byte aligned.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/GdiTypes.h"

namespace logo {

class EditorState;

// The description of both buffers for the drawing layer's bits calls.
struct BufferInfo {
  BITMAPINFOHEADER header{};
  RGBQUAD colours[2]{};
};

class LogoImage {
 public:
  explicit LogoImage(EditorState& state) : state_(state) {}

  // Buffers, shown bitmap and description from the caller's size record and input bitmap;
  // in black-and-white mode the record's width is rounded up to 32 pixels in place.
  // Throws when the buffers cannot be had; what was built by then stays.
  void Build();

  int Width() const { return width_; }           // W, rounded in black-and-white mode
  int Height() const { return height_; }         // H
  int LogoWidth() const { return logoWidth_; }   // W0, as the caller asked
  bool BlackWhite() const { return blackWhite_; }
  std::size_t BufferBytes() const { return image_.size(); }
  std::size_t RowBytes() const;
  const BufferInfo& Info() const { return info_; }

  // Writable access counts as a change of the pixels (see ContentVersion).
  std::vector<std::uint8_t>& Image() { return ++contentVersion_, image_; }
  std::vector<std::uint8_t>& Work() { return ++contentVersion_, work_; }
  const std::vector<std::uint8_t>& Image() const { return image_; }
  const std::vector<std::uint8_t>& Work() const { return work_; }

  void CopyImageToWork() { Work() = image_; }
  void CopyWorkToImage() { Image() = work_; }
  // Black-and-white: the work image white, then committed.
  void ClearWorkImage();
  // One bit of the work image from a zoomed point (x, y) at factor zf; points outside the
  // logo are left alone.
  void SetBWPixel(int x, int y, int zf, bool black);
  // Colour pixel 0x00RRGGBB of image row y (from the top) in a buffer.
  static std::uint32_t ColourAt(const std::vector<std::uint8_t>& buf, int w, int h, int x, int y);
  static void SetColourAt(std::vector<std::uint8_t>& buf, int w, int h, int x, int y, std::uint32_t rgb);
  // Black-and-white pixel of a buffer: true for black.
  static bool BlackAt(const std::vector<std::uint8_t>& buf, int w, int h, int x, int y);

  // The shown bitmap set from a buffer's pixels.
  void LoadLogoBitmap(const std::vector<std::uint8_t>& from);
  // The hand-back: the committed image in the shown bitmap, and in black-and-white mode with
  // a rounded width a new bitmap of the caller's width without the rounding columns.
  void PrepareHandBack();

  // Counts changes of the shown bitmap, so a painter knows when its copy is stale.
  std::uint64_t ShownVersion() const { return shownVersion_; }
  // Counts possible changes of either buffer, so the enlarged pictures are rebuilt only
  // when the pixels may differ.
  std::uint64_t ContentVersion() const { return contentVersion_; }

  bool modified = false;
  // Per-pixel stores of the selection (W x H each), kept for the selection tools.
  std::vector<int> regionColour, regionBW;

 private:
  void ReadInput(HBITMAP input, int w, int h);
  HBITMAP NewShownBitmap(int w, int h) const;
  BufferInfo InfoFor(int w, int h) const;

  EditorState& state_;
  bool blackWhite_ = false;
  int width_ = 0, height_ = 0, logoWidth_ = 0;
  std::vector<std::uint8_t> image_, work_;
  BufferInfo info_{};
  std::uint64_t shownVersion_ = 0;
  std::uint64_t contentVersion_ = 0;
};

}  // namespace logo
