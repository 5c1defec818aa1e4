// A white offscreen bitmap in a memory device context, read back as a grey image.
#pragma once
#include <vector>

#include "platform/gdi/Gdi.h"
#include "testsupport/barcode/Decoders.h"

namespace testsupport {

class DcImage {
 public:
  // `mono`: a monochrome bitmap instead of one like the screen's.
  DcImage(int width, int height, bool mono = false) : width_(width), height_(height) {
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = mono ? CreateBitmap(width, height, 1, 1, nullptr) : CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bitmap_);
    PatBlt(dc_, 0, 0, width, height, WHITENESS);
  }
  ~DcImage() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  DcImage(const DcImage&) = delete;
  DcImage& operator=(const DcImage&) = delete;

  HDC dc() const { return dc_; }
  GreyImage Grey() const {
    BITMAP bm{};
    GetObject(bitmap_, sizeof bm, &bm);
    std::vector<unsigned char> bits(std::size_t(bm.bmWidthBytes) * height_);
    GetBitmapBits(bitmap_, LONG(bits.size()), bits.data());
    GreyImage g(width_, height_);
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        const unsigned char* p = &bits[std::size_t(y) * bm.bmWidthBytes + std::size_t(x) * 4];
        g.at(x, y) = static_cast<std::uint8_t>((p[0] + p[1] + p[2]) / 3);
      }
    return g;
  }
  // The bitmap's own bytes.
  std::vector<unsigned char> Bits() const {
    BITMAP bm{};
    GetObject(bitmap_, sizeof bm, &bm);
    std::vector<unsigned char> bits(std::size_t(bm.bmWidthBytes) * std::size_t(height_));
    GetBitmapBits(bitmap_, LONG(bits.size()), bits.data());
    return bits;
  }
  // Bands `band` rows high every `period` rows from row `from` down: a background whose rows
  // differ, which what is drawn over it must leave where it draws nothing.
  void Stripe(int from, int period, int band, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    for (int y = from; y < height_; y += period) {
      const RECT r{0, y, width_, y + band};
      FillRect(dc_, &r, brush);
    }
    DeleteObject(brush);
  }
  // A clip of two rectangles (device units), a region of more than one.
  void ClipToTwo(const RECT& a, const RECT& b) {
    HRGN clip = CreateRectRgnIndirect(&a);
    HRGN second = CreateRectRgnIndirect(&b);
    CombineRgn(clip, clip, second, RGN_OR);
    SelectClipRgn(dc_, clip);
    DeleteObject(second);
    DeleteObject(clip);
  }
  // A world transform turning by about 16 degrees and moving `dx` along x.
  void TurnWorld(float dx) {
    SetGraphicsMode(dc_, GM_ADVANCED);
    const XFORM turn{0.96f, 0.28f, -0.28f, 0.96f, dx, 0};
    SetWorldTransform(dc_, &turn);
  }
  // Dark pixels in a rectangle.
  int DarkIn(const GreyImage& g, int left, int top, int right, int bottom) const {
    int n = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y)
      for (int x = std::max(left, 0); x < std::min(right, width_); ++x) n += g.at(x, y) < 128;
    return n;
  }

 private:
  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// A picture (any depth) copied onto white and read as a grey image.
inline GreyImage GreyOf(HBITMAP picture) {
  BITMAP bm{};
  GetObject(picture, sizeof bm, &bm);
  DcImage image(bm.bmWidth, bm.bmHeight);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, picture);
  BitBlt(image.dc(), 0, 0, bm.bmWidth, bm.bmHeight, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  return image.Grey();
}

}  // namespace testsupport
