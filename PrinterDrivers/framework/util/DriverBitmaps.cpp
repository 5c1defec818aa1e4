#include "PrinterDrivers/framework/util/DriverBitmaps.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ByteOrder.h"
#include "platform/file/FileIO.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Owned.h"

namespace drvutil {
namespace {

constexpr std::size_t kFileHeader = 14;

// The locked DIB and its layout; false when the block holds no valid DIB.
struct LockedBits {
  explicit LockedBits(plat::HGLOBAL h) : handle(h) {
    if (!h) return;
    bytes = static_cast<const std::uint8_t*>(plat::GlobalLock(h));
    size = plat::GlobalSize(h);
    ok = bytes && plat::gdi::ReadDibLayout(bytes, size, &layout) && layout.bitsOffset + layout.imageSize <= size;
  }
  ~LockedBits() {
    if (bytes) plat::GlobalUnlock(handle);
  }
  const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(bytes); }
  const std::uint8_t* Bits() const { return bytes + layout.bitsOffset; }
  plat::HGLOBAL handle;
  const std::uint8_t* bytes = nullptr;
  std::size_t size = 0;
  plat::gdi::DibLayout layout;
  bool ok = false;
};

}  // namespace

HBITMAP LoadBitmapFile(const char* path) {
  if (!path) return nullptr;
  const std::optional<std::string> file = plat::ReadFileBytes(path);
  if (!file || file->size() <= kFileHeader || (*file)[0] != 'B' || (*file)[1] != 'M') return nullptr;
  const plat::gdi::ScreenDC screen;
  return plat::gdi::CreateBitmapFromPackedDib(screen, file->data() + kFileHeader, file->size() - kFileHeader);
}

int SaveDibFile(plat::HGLOBAL dib, const char* path) {
  LockedBits d(dib);
  if (!d.ok || !path) return 0;
  const std::size_t packed = d.layout.bitsOffset + d.layout.imageSize;
  std::uint8_t header[kFileHeader] = {'B', 'M'};
  plat::PutLe32(header + 2, static_cast<std::uint32_t>(kFileHeader + packed));
  plat::PutLe32(header + 10, static_cast<std::uint32_t>(kFileHeader + d.layout.bitsOffset));
  std::string bytes(reinterpret_cast<const char*>(header), kFileHeader);
  bytes.append(reinterpret_cast<const char*>(d.bytes), packed);
  return plat::WriteFileAtomic(path, bytes) ? 1 : 0;
}

HPALETTE CreateDibPalette(plat::HGLOBAL dib) {
  LockedBits d(dib);
  if (!d.bytes || d.size < sizeof(BITMAPINFOHEADER)) return nullptr;
  const auto* h = reinterpret_cast<const BITMAPINFOHEADER*>(d.bytes);
  int count = static_cast<int>(h->biClrUsed);
  if (count == 0) count = h->biBitCount == 1 ? 2 : h->biBitCount == 4 ? 16 : h->biBitCount == 8 ? 256 : 0;
  std::vector<PALETTEENTRY> entries;
  const std::size_t table = h->biSize;
  if (count > 0 && table + static_cast<std::size_t>(count) * 4 <= d.size) {
    for (int i = 0; i < count; ++i) {
      const std::uint8_t* q = d.bytes + table + static_cast<std::size_t>(i) * 4;
      entries.push_back(PALETTEENTRY{q[2], q[1], q[0], 0});
    }
  } else {
    // deeper images: an even spread of 8 reds, 8 greens and 4 blues
    for (int i = 0; i < 256; ++i)
      entries.push_back(PALETTEENTRY{static_cast<BYTE>((i >> 5) * 255 / 7), static_cast<BYTE>(((i >> 2) & 7) * 255 / 7),
                                     static_cast<BYTE>((i & 3) * 255 / 3), 0});
  }
  return CreatePalette(entries.data(), static_cast<int>(entries.size()));
}

HBITMAP StretchBitmapCopy(HBITMAP bitmap, int width, int height) {
  if (!bitmap) return nullptr;
  BITMAP info{};
  if (!GetObject(bitmap, sizeof info, &info)) return nullptr;
  HBITMAP copy = CreateBitmap(width, height, info.bmPlanes, info.bmBitsPixel, nullptr);
  if (!copy) return nullptr;
  const plat::gdi::OwnedBitmap source(bitmap);  // the copy takes its place
  const plat::gdi::ScreenDC screen;
  const plat::gdi::OwnedDC from(CreateCompatibleDC(screen)), to(CreateCompatibleDC(screen));
  const plat::gdi::SelectedObject reading(from, source), writing(to, copy);
  SetStretchBltMode(to, COLORONCOLOR);
  StretchBlt(to, 0, 0, width, height, from, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  return copy;
}

HBITMAP ReplaceBitmapColor(HBITMAP bitmap, COLORREF newColour, COLORREF reference, int tolerance, int deleteSource) {
  BITMAP info{};
  if (!bitmap || !GetObject(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return nullptr;
  const int width = int(info.bmWidth), height = int(info.bmHeight);
  // the pixels as 32-bit top-down rows: blue, green, red, unused
  BITMAPINFO rows{};
  rows.bmiHeader.biSize = sizeof rows.bmiHeader;
  rows.bmiHeader.biWidth = width;
  rows.bmiHeader.biHeight = -height;
  rows.bmiHeader.biPlanes = 1;
  rows.bmiHeader.biBitCount = 32;
  rows.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
  const plat::gdi::ScreenDC screen;
  if (GetDIBits(screen, bitmap, 0, UINT(height), pixels.data(), &rows, DIB_RGB_COLORS) != height) return nullptr;
  for (std::size_t at = 0; at < pixels.size(); at += 4) {
    const int distance = std::abs(pixels[at + 2] - int(GetRValue(reference))) +
                         std::abs(pixels[at + 1] - int(GetGValue(reference))) +
                         std::abs(pixels[at] - int(GetBValue(reference)));
    if (distance < tolerance) {
      pixels[at] = GetBValue(newColour);
      pixels[at + 1] = GetGValue(newColour);
      pixels[at + 2] = GetRValue(newColour);
    }
  }
  plat::gdi::OwnedBitmap copy(CreateCompatibleBitmap(screen, width, height));
  if (!copy || SetDIBits(screen, copy, 0, UINT(height), pixels.data(), &rows, DIB_RGB_COLORS) != height) return nullptr;
  if (deleteSource) DeleteObject(bitmap);
  return copy.release();
}

void DrawDibStretched(HDC dc, int x, int y, int width, int height, plat::HGLOBAL dib, int sx, int sy, int sw, int sh,
                      DWORD rop) {
  LockedBits d(dib);
  if (!d.ok) {
    PatBlt(dc, x, y, width, height, rop);
    return;
  }
  StretchDIBits(dc, x, y, width, height, sx, sy, sw, sh, d.Bits(), d.Info(), DIB_RGB_COLORS, rop);
}

void StretchDibInRect(HDC dc, const RECT& rect, plat::HGLOBAL dib, int, int fill, int centre, int keepRatio) {
  LockedBits d(dib);
  if (!d.ok) return;
  const auto* h = reinterpret_cast<const BITMAPINFOHEADER*>(d.bytes);
  const int dibWidth = static_cast<int>(h->biWidth);
  const int dibHeight = static_cast<int>(h->biHeight < 0 ? -h->biHeight : h->biHeight);
  const int boxWidth = static_cast<int>(rect.right - rect.left), boxHeight = static_cast<int>(rect.bottom - rect.top);
  if (dibWidth <= 0 || dibHeight <= 0) return;
  int width = dibWidth, height = dibHeight;
  if (fill) {
    width = boxWidth;
    height = boxHeight;
    if (keepRatio) {
      const long long fx = 1000LL * boxWidth / dibWidth, fy = 1000LL * boxHeight / dibHeight;
      const long long f = std::min(fx, fy);
      width = static_cast<int>(dibWidth * f / 1000);
      height = static_cast<int>(dibHeight * f / 1000);
    }
  }
  int x = static_cast<int>(rect.left), y = static_cast<int>(rect.top);
  if (centre) {
    x += (boxWidth - width) / 2;
    y += (boxHeight - height) / 2;
  }
  const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, x, y, width, height, 0, 0, dibWidth, dibHeight, d.Bits(), d.Info(), DIB_RGB_COLORS, SRCCOPY);
  SetStretchBltMode(dc, oldMode);
}

int PixelsToFontHeight(int pixels) {
  const int dpi = GetDeviceCaps(plat::gdi::ScreenDC(), LOGPIXELSY);
  return dpi > 0 ? -(pixels * 72 / dpi) : 0;
}

}  // namespace drvutil
