#include "modules/barcode/1DBarDll/PillCodeEnc/PillCodeEnc.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/Owned.h"
#include "platform/module/EntryGuard.h"

namespace pharma {

std::string Pattern(std::string_view digits) {
  if (digits.empty() || digits.size() > 6) return {};
  long value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return {};
    value = value * 10 + (c - '0');
  }
  if (value < 3 || value > 131070) return {};
  std::string bars;
  while (value > 0) {
    if (value % 2 == 0) {
      bars += 'W';
      value = (value - 2) / 2;
    } else {
      bars += 'N';
      value = (value - 1) / 2;
    }
  }
  std::reverse(bars.begin(), bars.end());
  return bars;
}

int Modules(const std::string& pattern) {
  int modules = 0;
  for (char c : pattern) modules += c == 'W' ? 3 : 1;
  return modules + 2 * (int(pattern.size()) - 1);
}

}  // namespace pharma

namespace {
std::string_view DataOf(const char* data, int length) {
  if (!data) return {};
  const std::size_t n = std::strlen(data);
  return std::string_view(data, length > 0 ? std::min<std::size_t>(n, std::size_t(length)) : n);
}
}  // namespace

int PHARMA_GetBitmapSize(const char* data, int moduleWidth, int height, int length, COLORREF, int* width,
                         int* heightOut) {
  return plat::GuardEntry("PillCodeEnc", __func__, -1, [&] {
    if (width) *width = 0;
    if (heightOut) *heightOut = 0;
    const std::string bars = pharma::Pattern(DataOf(data, length));
    if (bars.empty()) return -1;
    if (moduleWidth < 1 || height < 1) return -2;
    if (width) *width = pharma::Modules(bars) * moduleWidth;
    if (heightOut) *heightOut = height;
    return 0;
  });
}

int PHARMA_Encode(HDC dc, const char* data, int rotation, int moduleWidth, int height, int x, int y, int,
                  COLORREF colour) {
  return plat::GuardEntry("PillCodeEnc", __func__, -1, [&] {
    const std::string bars = pharma::Pattern(DataOf(data, 0));
    if (bars.empty()) return -1;
    if (moduleWidth < 1 || height < 1) return -2;
    if (!dc) return -3;
    const int length = pharma::Modules(bars) * moduleWidth;
    const plat::gdi::OwnedBrush brush(CreateSolidBrush(colour));
    int at = 0;  // along the reading direction
    for (char c : bars) {
      const int w = (c == 'W' ? 3 : 1) * moduleWidth;
      RECT r{};
      switch (rotation & 3) {
        case 1:  // reading downwards
          r = RECT{x, y + at, x + height, y + at + w};
          break;
        case 2:
          r = RECT{x + length - at - w, y, x + length - at, y + height};
          break;
        case 3:
          r = RECT{x, y + length - at - w, x + height, y + length - at};
          break;
        default:
          r = RECT{x + at, y, x + at + w, y + height};
          break;
      }
      FillRect(dc, &r, brush);
      at += w + 2 * moduleWidth;
    }
    return length;
  });
}

int PHARMA_GetVersion() { return 0x0100; }
