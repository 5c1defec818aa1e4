#include "engine/core/graphics/GraphDib.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/gdi/Dib.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"

namespace graphics {

MonoBits WhiteMonoBits(int width, int height) {
  MonoBits out;
  out.width = std::max(0, width);
  out.height = std::max(0, height);
  out.rowBytes = std::size_t((out.width + 15) / 16) * 2;
  out.bits.assign(out.rowBytes * std::size_t(out.height), 0xFF);
  return out;
}

bool ReadMonoBits(HBITMAP bmp, MonoBits* out) {
  BITMAP bm{};
  if (!bmp || !out || GetObject(bmp, sizeof bm, &bm) != int(sizeof bm)) return false;
  if (bm.bmPlanes != 1 || bm.bmBitsPixel != 1 || bm.bmWidth <= 0 || bm.bmHeight <= 0) return false;
  MonoBits read;
  read.width = bm.bmWidth;
  read.height = bm.bmHeight;
  read.rowBytes = std::size_t(bm.bmWidthBytes);
  read.bits.resize(read.rowBytes * std::size_t(read.height));
  if (GetBitmapBits(bmp, LONG(read.bits.size()), read.bits.data()) != LONG(read.bits.size())) return false;
  *out = std::move(read);
  return true;
}

HBITMAP MakeMonoBitmap(const MonoBits& bits) {
  if (bits.width <= 0 || bits.height <= 0) return nullptr;
  plat::gdi::OwnedBitmap made(CreateBitmap(bits.width, bits.height, 1, 1, nullptr));
  BITMAP bm{};
  if (!made || GetObject(made, sizeof bm, &bm) != int(sizeof bm)) return nullptr;
  const std::size_t rowBytes = std::size_t(bm.bmWidthBytes);
  std::vector<std::uint8_t> rows(rowBytes * std::size_t(bits.height), 0xFF);
  for (int y = 0; y < bits.height; ++y)
    std::memcpy(rows.data() + std::size_t(y) * rowBytes, bits.bits.data() + std::size_t(y) * bits.rowBytes,
                std::min(rowBytes, bits.rowBytes));
  SetBitmapBits(made, DWORD(rows.size()), rows.data());
  return made.release();
}

bool IsMono(HBITMAP bmp) {
  BITMAP bm;
  return bmp && GetObject(bmp, sizeof bm, &bm) == int(sizeof bm) && bm.bmPlanes * bm.bmBitsPixel < 2;
}

bool ReadPixels(HBITMAP bmp, Pixels* out) {
  if (!bmp || !out) return false;
  HDC screen = GetDC(nullptr);
  std::vector<std::uint8_t> dib = plat::gdi::PackedDibFromBitmap(screen, bmp, 24);
  ReleaseDC(nullptr, screen);
  plat::gdi::DibLayout l;
  if (dib.empty() || !plat::gdi::ReadDibLayout(dib.data(), dib.size(), &l)) return false;
  if (dib.size() < l.bitsOffset + l.imageSize) return false;
  out->width = l.width;
  out->height = l.height;
  out->bgr.assign(std::size_t(l.width) * std::size_t(l.height) * 3, 0);
  for (int y = 0; y < l.height; ++y) {
    const std::uint8_t* row = dib.data() + l.bitsOffset + std::size_t(l.topDown ? y : l.height - 1 - y) * l.stride;
    std::memcpy(out->At(0, y), row, std::size_t(l.width) * 3);
  }
  return true;
}

HBITMAP MakeBitmap(const Pixels& px, bool mono) {
  if (px.width <= 0 || px.height <= 0) return nullptr;
  std::size_t stride = plat::gdi::DibStride(px.width, 24);
  std::vector<std::uint8_t> dib(40 + stride * std::size_t(px.height), 0);
  BITMAPINFOHEADER bih{40, px.width, -px.height, 1, 24, BI_RGB, DWORD(stride * std::size_t(px.height)), 0, 0, 0, 0};
  std::memcpy(dib.data(), &bih, 40);
  for (int y = 0; y < px.height; ++y)
    std::memcpy(dib.data() + 40 + std::size_t(y) * stride, px.At(0, y), std::size_t(px.width) * 3);
  HDC screen = GetDC(nullptr);
  const plat::gdi::OwnedDC memory(mono ? CreateCompatibleDC(screen) : nullptr);
  HBITMAP b = plat::gdi::CreateBitmapFromPackedDib(memory ? memory.get() : screen, dib.data(), dib.size());
  ReleaseDC(nullptr, screen);
  return b;
}

HBITMAP DrawIntoNewBitmap(HBITMAP source, int width, int height, bool mono,
                          const std::function<void(HDC dst, HDC src)>& draw) {
  HDC screen = GetDC(nullptr);
  plat::gdi::OwnedBitmap out;
  {
    const plat::gdi::OwnedDC src(CreateCompatibleDC(screen)), dst(CreateCompatibleDC(screen));
    // A memory context starts with a monochrome bitmap, so a bitmap compatible with it is one.
    out.reset(CreateCompatibleBitmap(mono ? dst.get() : screen, width, height));
    if (out) {
      const plat::gdi::SelectedObject reading(src, source), writing(dst, out);
      draw(dst, src);
    }
  }
  ReleaseDC(nullptr, screen);
  return out.release();
}

HBITMAP MirroredCopy(HBITMAP bmp) {
  BITMAP bm;
  if (!bmp || GetObject(bmp, sizeof bm, &bm) != int(sizeof bm)) return nullptr;
  const bool mono = bm.bmPlanes * bm.bmBitsPixel < 2;
  const int w = bm.bmWidth, h = bm.bmHeight;
  return DrawIntoNewBitmap(bmp, w, h, mono, [&](HDC dst, HDC src) {
    SetStretchBltMode(dst, mono ? BLACKONWHITE : COLORONCOLOR);
    StretchBlt(dst, w - 1, 0, -w, h, src, 0, 0, w, h, mono ? SRCAND : SRCCOPY);
  });
}

}  // namespace graphics
