// Turns what the encoder plug-ins hand out into images for the independent decoders.
#pragma once
#include <vector>

#include "modules/barcode/common/BarBitmap.h"
#include "modules/barcode/common/GdiBitmap.h"
#include "testsupport/barcode/Decoders.h"

namespace bartest {

inline testsupport::GreyImage ToGrey(const ovnbar::MonoBitmap& b, int margin = 0) {
  testsupport::GreyImage img(b.Width(), b.Height());
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) img.at(x, y) = b.IsBlack(x, y) ? 0 : 255;
  return margin ? img.WithMargin(margin) : img;
}

// Scaled so that a module is `scale` pixels, with a quiet zone.
inline testsupport::GreyImage ScaledGrey(const ovnbar::MonoBitmap& b, int scale, int margin) {
  testsupport::GreyImage img(b.Width() * scale, b.Height() * scale);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) img.at(x, y) = b.IsBlack(x / scale, y / scale) ? 0 : 255;
  return img.WithMargin(margin);
}

// A bitmap handed out by a plug-in, owned (and deleted) here.
class OwnedBitmap {
 public:
  explicit OwnedBitmap(HBITMAP h = nullptr) : h_(h) {}
  ~OwnedBitmap() {
    if (h_) DeleteObject(h_);
  }
  OwnedBitmap(OwnedBitmap&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  OwnedBitmap& operator=(OwnedBitmap&& o) noexcept {
    std::swap(h_, o.h_);
    return *this;
  }
  explicit operator bool() const { return h_ != nullptr; }
  HBITMAP get() const { return h_; }
  ovnbar::MonoBitmap Pixels() const { return ovnbar::FromGdiBitmap(h_); }

 private:
  HBITMAP h_;
};

// A handed-out bitmap with its pixels read once.
class HeldBitmap {
 public:
  explicit HeldBitmap(HBITMAP h) : owned_(h), pixels_(h ? ovnbar::FromGdiBitmap(h) : ovnbar::MonoBitmap(1, 1)) {}
  explicit operator bool() const { return bool(owned_); }
  const ovnbar::MonoBitmap* operator->() const { return &pixels_; }
  const ovnbar::MonoBitmap& operator*() const { return pixels_; }

 private:
  OwnedBitmap owned_;
  ovnbar::MonoBitmap pixels_;
};

// A white monochrome bitmap selected into a memory context, for the entry points that draw.
class Canvas {
 public:
  Canvas(int w, int h) : dc_(CreateCompatibleDC(nullptr)), bmp_(CreateBitmap(w, h, 1, 1, nullptr)) {
    old_ = SelectObject(dc_, bmp_);
    PatBlt(dc_, 0, 0, w, h, WHITENESS);
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bmp_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  ovnbar::MonoBitmap Pixels() const {
    SelectObject(dc_, old_);
    ovnbar::MonoBitmap m = ovnbar::FromGdiBitmap(bmp_);
    SelectObject(dc_, bmp_);
    return m;
  }

 private:
  HDC dc_;
  HBITMAP bmp_;
  HGDIOBJ old_;
};

}  // namespace bartest
