#include "logoeditor/LogoImage.h"

#include <algorithm>
#include <stdexcept>

#include "logoeditor/EditorState.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"

namespace logo {

namespace {
// Bigger than any label printer prints; keeps W * H * zoom * zoom * 4 within reach.
constexpr int kMaxSide = 32768;
constexpr std::uint32_t kWhitePixel = 0x00FFFFFF;

void FillWhite(std::vector<std::uint8_t>& buf, bool blackWhite) {
  if (blackWhite) {
    std::fill(buf.begin(), buf.end(), std::uint8_t(0xFF));
    return;
  }
  for (std::size_t i = 0; i + 3 < buf.size(); i += 4) {
    buf[i] = buf[i + 1] = buf[i + 2] = 0xFF;
    buf[i + 3] = 0;
  }
}
}  // namespace

std::size_t LogoImage::RowBytes() const {
  return blackWhite_ ? std::size_t(width_) / 8 : std::size_t(width_) * 4;
}

BufferInfo LogoImage::InfoFor(int w, int h) const {
  BufferInfo bi{};
  BITMAPINFOHEADER& hd = bi.header;
  hd.biSize = sizeof(BITMAPINFOHEADER);
  hd.biWidth = w;
  hd.biHeight = h;  // bottom-up
  hd.biPlanes = 1;
  hd.biCompression = BI_RGB;
  if (blackWhite_) {
    hd.biBitCount = 1;
    hd.biSizeImage = DWORD(std::size_t(width_) * h / 8);
    hd.biClrUsed = 2;
    bi.colours[1] = RGBQUAD{255, 255, 255, 0};
  } else {
    hd.biBitCount = 32;
    hd.biSizeImage = DWORD(std::size_t(w) * h * 4);
  }
  return bi;
}

HBITMAP LogoImage::NewShownBitmap(int w, int h) const {
  if (blackWhite_) return CreateBitmap(w, h, 1, 1, nullptr);
  plat::gdi::ScreenDC screen;
  return CreateCompatibleBitmap(screen, w, h);
}

void LogoImage::Build() {
  int w = state_.logoSize ? state_.logoSize[0] : 0;
  int h = state_.logoSize ? state_.logoSize[1] : 0;
  // a size from outside is checked before any buffer is sized by it
  if (w < 0 || h < 0 || w > kMaxSide || h > kMaxSide) throw std::invalid_argument("logo size out of range");
  blackWhite_ = state_.blackWhite;
  logoWidth_ = w;
  if (blackWhite_ && w % 32 != 0) {
    w = w - w % 32 + 32;
    state_.logoSize[0] = w;  // the caller sees the rounded width
  }
  const std::size_t bytes = blackWhite_ ? std::size_t(w) * h / 8 : std::size_t(w) * h * 4;
  image_.assign(bytes, 0);
  work_.assign(bytes, 0);
  width_ = w;
  height_ = h;
  info_ = InfoFor(w, h);
  FillWhite(image_, blackWhite_);
  if (HBITMAP input = state_.LogoBitmap()) ReadInput(input, w, h);
  work_ = image_;
  state_.ReplaceLogoBitmap(NewShownBitmap(w, h));
  modified = false;
  ++contentVersion_;
  LoadLogoBitmap(image_);
  regionColour.assign(std::size_t(w) * h, 0);
  regionBW.assign(std::size_t(w) * h, 0);
}

// The overlap of the caller's bitmap, pixel for pixel from the top-left; the rest stays
// white. Black and white takes only exact black as black.
void LogoImage::ReadInput(HBITMAP input, int w, int h) {
  BITMAP bm{};
  if (!GetObject(input, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return;
  const int bw = bm.bmWidth, bh = bm.bmHeight;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = bw;
  info.bmiHeader.biHeight = -bh;  // top-down, row y is image row y
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> px(std::size_t(bw) * bh);
  plat::gdi::ScreenDC screen;
  if (GetDIBits(screen, input, 0, UINT(bh), px.data(), &info, DIB_RGB_COLORS) == 0) return;
  const int cw = std::min(w, bw), ch = std::min(h, bh);
  if (blackWhite_) {
    work_ = image_;
    for (int y = 0; y < ch; ++y)
      for (int x = 0; x < cw; ++x)
        if ((px[std::size_t(y) * bw + x] & 0xFFFFFF) == 0) SetBWPixel(x, y, 1, true);
    image_ = work_;
    return;
  }
  for (int y = 0; y < ch; ++y)
    for (int x = 0; x < cw; ++x) SetColourAt(image_, w, h, x, y, px[std::size_t(y) * bw + x] & 0xFFFFFF);
}

void LogoImage::ClearWorkImage() {
  std::fill(Work().begin(), Work().end(), std::uint8_t(0xFF));
  CopyWorkToImage();
}

void LogoImage::SetBWPixel(int x, int y, int zf, bool black) {
  if (zf <= 0 || x < 0 || y < 0) return;
  const int c = x / zf;
  const int r = height_ - (y + zf) / zf;
  if (c >= width_ || r < 0 || r >= height_) return;
  const std::size_t byte = std::size_t(r) * width_ / 8 + std::size_t(c) / 8;
  const std::uint8_t mask = std::uint8_t(0x80 >> (c % 8));
  ++contentVersion_;
  if (black)
    work_[byte] &= std::uint8_t(~mask);
  else
    work_[byte] |= mask;
}

std::uint32_t LogoImage::ColourAt(const std::vector<std::uint8_t>& buf, int w, int h, int x, int y) {
  const std::size_t o = (std::size_t(h - 1 - y) * w + x) * 4;
  return std::uint32_t(buf[o]) | std::uint32_t(buf[o + 1]) << 8 | std::uint32_t(buf[o + 2]) << 16;
}

void LogoImage::SetColourAt(std::vector<std::uint8_t>& buf, int w, int h, int x, int y, std::uint32_t rgb) {
  const std::size_t o = (std::size_t(h - 1 - y) * w + x) * 4;
  buf[o] = std::uint8_t(rgb);
  buf[o + 1] = std::uint8_t(rgb >> 8);
  buf[o + 2] = std::uint8_t(rgb >> 16);
  buf[o + 3] = 0;
}

bool LogoImage::BlackAt(const std::vector<std::uint8_t>& buf, int w, int h, int x, int y) {
  const std::size_t byte = std::size_t(h - 1 - y) * w / 8 + std::size_t(x) / 8;
  return (buf[byte] & (0x80 >> (x % 8))) == 0;
}

void LogoImage::LoadLogoBitmap(const std::vector<std::uint8_t>& from) {
  ++shownVersion_;
  HBITMAP shown = state_.LogoBitmap();
  if (!shown || height_ == 0 || width_ == 0) return;
  plat::gdi::ScreenDC screen;
  SetDIBits(screen, shown, 0, UINT(height_), from.data(), reinterpret_cast<const BITMAPINFO*>(&info_),
            DIB_RGB_COLORS);
}

void LogoImage::PrepareHandBack() {
  CopyWorkToImage();
  LoadLogoBitmap(image_);
  if (!blackWhite_ || logoWidth_ == width_) return;
  CopyImageToWork();
  HBITMAP cut = CreateBitmap(logoWidth_, height_, 1, 1, nullptr);
  if (!cut) throw std::runtime_error("no bitmap for the hand-back");
  state_.ReplaceLogoBitmap(cut);
  ++shownVersion_;
  if (logoWidth_ == 0 || height_ == 0) return;
  // a row of W0 pixels in this description is W / 8 bytes: the rounding columns drop
  const BufferInfo narrow = InfoFor(logoWidth_, height_);
  plat::gdi::ScreenDC screen;
  SetDIBits(screen, cut, 0, UINT(height_), work_.data(), reinterpret_cast<const BITMAPINFO*>(&narrow),
            DIB_RGB_COLORS);
}

}  // namespace logo
