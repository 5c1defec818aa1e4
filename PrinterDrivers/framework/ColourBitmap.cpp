#include "PrinterDrivers/framework/ColourBitmap.h"

#include <new>

#include "PrinterDrivers/framework/DriverBitmap.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"

ColourReduction ReadRgbPicture(HBITMAP bitmap, HPALETTE palette, RgbPicture* out, std::size_t memoryCap) {
  BITMAP bm{};
  if (!bitmap || !out || !GetObject(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
    return ColourReduction::Unreadable;
  RgbPicture p;
  p.width = int(bm.bmWidth);
  p.rows = int(bm.bmHeight);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = p.width;
  info.bmiHeader.biHeight = p.rows;  // bottom-up, as the ditherers take it
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  p.stride = (std::size_t(p.width) * 3 + 3) / 4 * 4;
  // sizes whose product does not hold are as short of memory as any other
  if (std::size_t(p.rows) > memoryCap / p.stride) return ColourReduction::NoPictureMemory;
  try {
    p.pixels.resize(p.stride * std::size_t(p.rows));
  } catch (const std::bad_alloc&) {
    return ColourReduction::NoPictureMemory;
  }
  const plat::gdi::ScreenDC screen;
  if (!screen) return ColourReduction::NoPictureMemory;
  HPALETTE previous = palette ? SelectPalette(screen, palette, FALSE) : nullptr;
  if (previous) RealizePalette(screen);
  const int lines = GetDIBits(screen, bitmap, 0, UINT(p.rows), p.pixels.data(), &info, DIB_RGB_COLORS);
  if (previous) SelectPalette(screen, previous, FALSE);
  if (lines != p.rows) return ColourReduction::NoPictureMemory;
  *out = std::move(p);
  return ColourReduction::Done;
}

ColourReduction ReduceColourBitmap(HBITMAP bitmap, HPALETTE palette, int rowAlign, OneBitPicture* out,
                                   std::size_t memoryCap) {
  if (!out || rowAlign <= 0) return ColourReduction::Unreadable;
  RgbPicture rgb;
  const ColourReduction read = ReadRgbPicture(bitmap, palette, &rgb, memoryCap);
  if (read != ColourReduction::Done) return read;
  OneBitPicture p;
  p.width = rgb.width;
  p.rows = rgb.rows;
  p.rowBytes = ((p.width + 7) / 8 + rowAlign - 1) / rowAlign * rowAlign;
  const std::size_t rgbBytes = rgb.pixels.size(), oneBitBytes = std::size_t(p.rowBytes) * p.rows;
  try {
    if (oneBitBytes > memoryCap - rgbBytes) throw std::bad_alloc();
    p.bits.resize(oneBitBytes);
  } catch (const std::bad_alloc&) {
    return ColourReduction::DitherFailed;
  }
  if (!DitherRgbToMonochrome(RgbImage{p.width, p.rows, rgb.stride, rgb.pixels.data()}, std::size_t(p.rowBytes),
                             p.bits.data()))
    return ColourReduction::DitherFailed;
  *out = std::move(p);
  return ColourReduction::Done;
}
