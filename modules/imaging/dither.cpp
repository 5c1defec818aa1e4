// Ordered dithering of colour and grey bitmaps into black-and-white bitmaps, with four
// threshold matrices. No state: every call works on its own copies.
#include <cstring>
#include <vector>

#include "platform/gdi/Dib.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/module/Export.h"
#include "platform/module/EntryGuard.h"

namespace {
constexpr const char* kModule = "dither";
}  // namespace

namespace {

// Matrix value for a pixel: line (x mod n), position (y mod n), y counted from the bottom.
constexpr int k4[4][4] = {{31, 191, 159, 63}, {223, 127, 95, 255}, {159, 63, 31, 191}, {95, 255, 223, 127}};
constexpr int k6[6][6] = {{13, 167, 223, 209, 97, 27}, {125, 69, 111, 181, 83, 195}, {237, 153, 55, 41, 139, 251},
                          {209, 97, 27, 13, 167, 223}, {181, 83, 195, 125, 69, 111}, {41, 139, 251, 237, 153, 55}};
constexpr int k8[8][8] = {{7, 111, 183, 239, 231, 191, 71, 15},  {87, 47, 135, 175, 199, 159, 55, 127},
                          {215, 143, 39, 79, 119, 63, 151, 207}, {247, 223, 103, 31, 23, 95, 167, 255},
                          {231, 191, 71, 15, 7, 111, 183, 239},  {199, 159, 55, 127, 87, 47, 135, 175},
                          {119, 63, 151, 207, 215, 143, 39, 79}, {23, 95, 167, 255, 247, 223, 103, 31}};
// Holds 209 twice and no 249; kept as it is, since printed pictures depend on it.
constexpr int k10[10][10] = {
    {4, 69, 149, 179, 234, 229, 164, 124, 44, 9},   {54, 29, 109, 214, 194, 174, 209, 114, 34, 79},
    {134, 89, 169, 84, 129, 154, 99, 209, 94, 159}, {184, 219, 104, 24, 49, 74, 39, 119, 224, 204},
    {239, 189, 144, 64, 19, 14, 59, 139, 199, 244}, {229, 164, 124, 44, 9, 4, 69, 149, 179, 234},
    {174, 209, 114, 34, 79, 54, 29, 109, 214, 194}, {154, 99, 209, 94, 159, 134, 89, 169, 84, 129},
    {74, 39, 119, 224, 204, 184, 219, 104, 24, 49}, {14, 59, 139, 199, 244, 239, 189, 144, 64, 19}};

// Truncated products, so the grey levels fall where the printed patterns expect them. The
// truncation leaves pure white at 254, which thresholds of 255 would turn into black
// specks: the top level (254) therefore counts as white against every threshold.
bool White(int luminance, int threshold) { return luminance >= 254 || threshold < luminance; }

template <int N>
HBITMAP Dither(HBITMAP source, const int (&m)[N][N]) noexcept {
  if (!source) return nullptr;
  return plat::GuardEntry(kModule, __func__, HBITMAP{}, [&]() -> HBITMAP {
    const plat::gdi::ScreenDC screen;
    BITMAP bm;
    if (!screen || GetObject(source, sizeof bm, &bm) != int(sizeof bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
      return nullptr;
    std::vector<std::uint8_t> rgb = plat::gdi::PackedDibFromBitmap(screen, source, 24);
    if (rgb.empty()) return nullptr;
    const int w = bm.bmWidth, h = bm.bmHeight;
    const std::size_t srcStride = plat::gdi::DibStride(w, 24), dstStride = plat::gdi::DibStride(w, 1);
    const std::size_t rowBits = dstStride * 8;
    std::vector<std::uint8_t> mono(40 + 8 + dstStride * std::size_t(h), 0);
    BITMAPINFOHEADER bih{40, w, h, 1, 1, BI_RGB, DWORD(dstStride * std::size_t(h)), 0, 0, 2, 0};
    std::memcpy(mono.data(), &bih, 40);
    const RGBQUAD table[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    std::memcpy(mono.data() + 40, table, sizeof table);
    std::uint8_t* out = mono.data() + 48;
    const std::uint8_t* px = rgb.data() + 40;
    for (int y = 0; y < h; ++y) {
      const std::uint8_t* row = px + std::size_t(y) * srcStride;
      for (int x = 0; x < w; ++x) {
        int b = row[3 * x], g = row[3 * x + 1], r = row[3 * x + 2];
        int lum = (int(0.299 * r) + int(0.587 * g) + int(0.114 * b)) & 0xFF;
        if (White(lum, m[x % N][y % N])) {
          std::size_t bit = std::size_t(y) * rowBits + std::size_t(x);
          out[bit / 8] |= std::uint8_t(0x80 >> (bit % 8));
        }
      }
    }
    const plat::gdi::OwnedDC mem(CreateCompatibleDC(screen));  // a memory context makes one-bit bitmaps
    return plat::gdi::CreateBitmapFromPackedDib(mem, mono.data(), mono.size());
  });
}

}  // namespace

OVN_EXPORT HBITMAP BitmapDither4x4(HBITMAP source) { return Dither(source, k4); }
OVN_EXPORT HBITMAP BitmapDither6x6(HBITMAP source) { return Dither(source, k6); }
OVN_EXPORT HBITMAP BitmapDither8x8(HBITMAP source) { return Dither(source, k8); }
OVN_EXPORT HBITMAP BitmapDither10x10(HBITMAP source) { return Dither(source, k10); }

OVN_ORDINAL_TABLE({1, (void*)&BitmapDither4x4}, {2, (void*)&BitmapDither6x6}, {3, (void*)&BitmapDither8x8},
                  {4, (void*)&BitmapDither10x10})
