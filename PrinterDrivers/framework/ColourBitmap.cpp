#include "PrinterDrivers/framework/ColourBitmap.h"

#include <new>

#include "PrinterDrivers/framework/DriverBitmap.h"
#include "platform/gdi/Gdi.h"

ColourReduction ReduceColourBitmap(HBITMAP bitmap, HPALETTE palette, int rowAlign, OneBitPicture* out,
                                   std::size_t memoryCap) {
  BITMAP bm{};
  if (!bitmap || !out || rowAlign <= 0 || !GetObject(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
    return ColourReduction::Unreadable;
  OneBitPicture p;
  p.width = int(bm.bmWidth);
  p.rows = int(bm.bmHeight);
  p.rowBytes = ((p.width + 7) / 8 + rowAlign - 1) / rowAlign * rowAlign;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = p.width;
  info.bmiHeader.biHeight = p.rows;  // bottom-up, as the ditherer takes it
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  const std::size_t stride = (std::size_t(p.width) * 3 + 3) / 4 * 4;
  const std::size_t rgbBytes = stride * std::size_t(p.rows), oneBitBytes = std::size_t(p.rowBytes) * p.rows;
  std::vector<std::uint8_t> rgb;
  try {
    if (rgbBytes > memoryCap) throw std::bad_alloc();
    rgb.resize(rgbBytes);
  } catch (const std::bad_alloc&) {
    return ColourReduction::NoPictureMemory;
  }
  HDC screen = GetDC(nullptr);
  if (!screen) return ColourReduction::NoPictureMemory;
  HPALETTE previous = palette ? SelectPalette(screen, palette, FALSE) : nullptr;
  if (previous) RealizePalette(screen);
  const int lines = GetDIBits(screen, bitmap, 0, UINT(p.rows), rgb.data(), &info, DIB_RGB_COLORS);
  if (previous) SelectPalette(screen, previous, FALSE);
  ReleaseDC(nullptr, screen);
  if (lines != p.rows) return ColourReduction::NoPictureMemory;
  try {
    if (oneBitBytes > memoryCap - rgbBytes) throw std::bad_alloc();
    p.bits.resize(oneBitBytes);
  } catch (const std::bad_alloc&) {
    return ColourReduction::DitherFailed;
  }
  if (!DitherRgbToMonochrome(RgbImage{p.width, p.rows, stride, rgb.data()}, std::size_t(p.rowBytes), p.bits.data()))
    return ColourReduction::DitherFailed;
  *out = std::move(p);
  return ColourReduction::Done;
}
