#include "engine/label/barcode/SymbolMaxiCode.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/graphics/Rotate.h"
#include "engine/label/barcode/BarCheck.h"
#include "engine/label/barcode/SymbolModules.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/text/Codepage.h"

namespace {
using MaxiEncode = HBITMAP (*)(int*, int, int, const char*, int);

constexpr std::size_t kMaxDataBytes = 2000;
constexpr std::size_t kMaxPostcodeBytes = 30;
constexpr std::size_t kMaxTextBytes = 400;
constexpr int kResolutions[] = {200, 300, 400, 600, 1200};

std::string Narrow(std::u16string_view text, std::size_t bytes) {
  std::string out = plat::Utf16ToAnsi(text);
  if (out.size() > bytes) out.resize(bytes);
  return out;
}

// Rightmost column and lowest row holding a dark (0) bit of a 1-bit bitmap; -1 when none.
void DarkCorner(const BITMAP& bm, const std::vector<std::uint8_t>& bits, int& column, int& row) {
  column = row = -1;
  auto dark = [&](int x, int y) {
    const std::uint8_t byte = bits[std::size_t(y) * std::size_t(bm.bmWidthBytes) + std::size_t(x / 8)];
    return ((byte >> (7 - x % 8)) & 1) == 0;
  };
  for (int y = bm.bmHeight - 1; y >= 0; --y)
    for (int x = bm.bmWidth - 1; x >= 0; --x)
      if (dark(x, y)) {
        if (row < 0) row = y;
        column = std::max(column, x);
        break;
      }
}
// The 1-bit bitmap at half its size: a pixel is dark when at least two of its four are.
HBITMAP HalfScale(HBITMAP bitmap) {
  BITMAP bm{};
  if (!bitmap || !GetObjectW(bitmap, sizeof bm, &bm) || bm.bmPlanes != 1 || bm.bmBitsPixel != 1) return bitmap;
  const int width = std::max(1, int(bm.bmWidth) / 2), height = std::max(1, int(bm.bmHeight) / 2);
  std::vector<std::uint8_t> bits(std::size_t(bm.bmWidthBytes) * std::size_t(bm.bmHeight));
  if (GetBitmapBits(bitmap, LONG(bits.size()), bits.data()) <= 0) return bitmap;
  HBITMAP half = CreateBitmap(width, height, 1, 1, nullptr);
  if (!half) return bitmap;
  BITMAP out{};
  GetObjectW(half, sizeof out, &out);
  std::vector<std::uint8_t> halfBits(std::size_t(out.bmWidthBytes) * std::size_t(height), 0xFF);
  auto dark = [&](int x, int y) {
    if (x >= bm.bmWidth || y >= bm.bmHeight) return 0;
    const std::uint8_t byte = bits[std::size_t(y) * std::size_t(bm.bmWidthBytes) + std::size_t(x / 8)];
    return ((byte >> (7 - x % 8)) & 1) == 0 ? 1 : 0;
  };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (dark(2 * x, 2 * y) + dark(2 * x + 1, 2 * y) + dark(2 * x, 2 * y + 1) + dark(2 * x + 1, 2 * y + 1) >= 2)
        halfBits[std::size_t(y) * std::size_t(out.bmWidthBytes) + std::size_t(x / 8)] &=
            std::uint8_t(~(0x80u >> (x % 8)));
  SetBitmapBits(half, DWORD(halfBits.size()), halfBits.data());
  DeleteObject(bitmap);
  return half;
}

int Nearest(int dpi) {
  int best = kResolutions[0];
  for (int r : kResolutions)
    if (std::abs(r - dpi) < std::abs(best - dpi)) best = r;  // strictly nearer: a tie keeps the lower
  return best;
}

}  // namespace

int CMaxiCode::EncoderResolution(int dotsPer10mm, bool* halved) {
  const int dpi = plat::MulDiv(dotsPer10mm, 254, 100);
  const int whole = Nearest(dpi), doubled = Nearest(2 * dpi);
  const bool half = std::abs(doubled - 2 * dpi) < 2 * std::abs(whole - dpi);
  if (halved) *halved = half;
  return half ? doubled : whole;
}

void* CMaxiCode::MaxiCodeInit(const std::filesystem::path& modulePath) {
  module_ = symbols::BindModule(modulePath, {"MaxiCode_Encode"});
  return module_ ? module_->module.get() : nullptr;
}

void CMaxiCode::MaxiCodeExit() { module_.reset(); }

std::string CMaxiCode::MakeEncoderString(int symbolNumber, int count, int mode, const std::string& postcode,
                                         int country, int serviceClass, const std::string& data, int postalFlag) {
  std::string code = postcode;
  if (!postalFlag) {
    mode = 4;
    code = "123456";
    country = 840;
    serviceClass = 1;
  }
  char head[128];
  std::snprintf(head, sizeof head, "%d %d %d %s %03d %03d \"", symbolNumber, count, mode, code.c_str(), country,
                serviceClass);
  std::string text = head + data + "\"";
  if (text.size() > kMaxTextBytes) text.resize(kMaxTextBytes);
  return text;
}

HBITMAP CMaxiCode::TrimSpaceAtRightBottom(HBITMAP bitmap) {
  BITMAP bm{};
  if (!bitmap || !GetObjectW(bitmap, sizeof bm, &bm)) return bitmap;
  if (bm.bmPlanes != 1 || bm.bmBitsPixel != 1 || bm.bmWidth <= 0 || bm.bmHeight <= 0) return bitmap;
  std::vector<std::uint8_t> bits(std::size_t(bm.bmWidthBytes) * std::size_t(bm.bmHeight));
  if (GetBitmapBits(bitmap, LONG(bits.size()), bits.data()) <= 0) return bitmap;
  int column = -1, row = -1;
  DarkCorner(bm, bits, column, row);
  const int width = column < 0 ? 1 : column + 1, height = row < 0 ? 1 : row + 1;
  HBITMAP trimmed = CreateBitmap(width, height, 1, 1, nullptr);
  if (!trimmed) return bitmap;
  if (column < 0) {
    const std::uint8_t white[2] = {0xFF, 0xFF};
    SetBitmapBits(trimmed, sizeof white, white);
  } else {
    BITMAP out{};
    GetObjectW(trimmed, sizeof out, &out);
    std::vector<std::uint8_t> top(std::size_t(out.bmWidthBytes) * std::size_t(height));
    for (int y = 0; y < height; ++y)
      std::copy_n(bits.begin() + std::ptrdiff_t(y) * bm.bmWidthBytes, out.bmWidthBytes,
                  top.begin() + std::ptrdiff_t(y) * out.bmWidthBytes);
    SetBitmapBits(trimmed, DWORD(top.size()), top.data());
  }
  DeleteObject(bitmap);
  return trimmed;
}

const char16_t* CMaxiCode::Refusal(int mode, std::u16string_view postcode, std::u16string_view data,
                                   int postalFlag) {
  std::string narrowData, narrowCode;
  if (!barcheck::Narrow(data, barcheck::Context{}, narrowData) ||
      !barcheck::Narrow(postcode, barcheck::Context{}, narrowCode))
    return u"The data holds characters the symbol's code page lacks";
  if (narrowData.size() > kMaxDataBytes) return u"The data is too long for the symbol";
  if (postalFlag) {
    if (mode == 2) {
      if (narrowCode.empty() || narrowCode.size() > 9 ||
          narrowCode.find_first_not_of("0123456789") != std::string::npos)
        return u"The postcode of a mode 2 symbol is one to nine digits";
    } else if (mode == 3) {
      if (narrowCode.size() > 6 || narrowCode.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ") !=
                                       std::string::npos)
        return u"The postcode of a mode 3 symbol is up to six capital letters, digits or blanks";
    } else {
      return u"Postal data needs mode 2 or 3";
    }
  }
  // the items and the quotes around the data
  if (MakeEncoderString(1, 1, mode, narrowCode, 999, 999, narrowData, postalFlag).size() >= kMaxTextBytes)
    return u"The data is too long for the symbol";
  return nullptr;
}

HBITMAP CMaxiCode::Encode(int dotsPer10mm, int symbolNumber, int count, int mode, std::u16string_view postcode,
                          int country, int serviceClass, std::u16string_view data, int postalFlag) {
  if (!module_ || Refusal(mode, postcode, data, postalFlag)) return nullptr;
  const std::string text =
      MakeEncoderString(symbolNumber, count, mode, Narrow(postcode, kMaxPostcodeBytes), country, serviceClass,
                        Narrow(data, kMaxDataBytes), postalFlag);
  int error = 0;
  bool halved = false;
  const int dpi = EncoderResolution(dotsPer10mm, &halved);
  HBITMAP symbol =
      reinterpret_cast<MaxiEncode>(module_->symbols[0])(&error, dpi, 0, text.c_str(), static_cast<int>(text.size()));
  if (symbol && halved) symbol = HalfScale(symbol);
  return symbol ? TrimSpaceAtRightBottom(symbol) : nullptr;
}

int CMaxiCode::MaxiCodeCalcSize(POINT* size, int dotsPer10mm, int symbolNumber, int count, int mode,
                                std::u16string_view postcode, int country, int serviceClass,
                                std::u16string_view data, int postalFlag) {
  if (size) *size = POINT{0, 0};
  if (!size) return 0;
  const plat::gdi::OwnedBitmap trimmed(
      Encode(dotsPer10mm, symbolNumber, count, mode, postcode, country, serviceClass, data, postalFlag));
  if (!trimmed) return 0;
  BITMAP bm{};
  GetObjectW(trimmed, sizeof bm, &bm);
  *size = POINT{bm.bmWidth, bm.bmHeight};
  return 1;
}

int CMaxiCode::MaxiCodeDrawCode(HDC dc, int dotsPer10mm, const RECT& rect, int rotation, int symbolNumber, int count,
                                int mode, std::u16string_view postcode, int country, int serviceClass,
                                std::u16string_view data, int postalFlag) {
  HBITMAP symbol = Encode(dotsPer10mm, symbolNumber, count, mode, postcode, country, serviceClass, data, postalFlag);
  if (!symbol || !dc) {
    if (symbol) DeleteObject(symbol);
    return -1;
  }
  for (int turn = 0; turn < (rotation & 3); ++turn) symbol = CRotate::RotateBWbitmap90Degrees(symbol);
  plat::gdi::OwnedBitmap picture(symbol);
  if (!picture) return -1;
  BITMAP bm{};
  GetObjectW(picture, sizeof bm, &bm);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  // hexagons keep their shape only at a whole scale; a box too small gets the symbol as made
  const int scale = std::max(1, std::min(width / std::max(1, int(bm.bmWidth)), height / std::max(1, int(bm.bmHeight))));
  const int w = int(bm.bmWidth) * scale, h = int(bm.bmHeight) * scale;
  const int x = rect.left + std::max(0, (width - w) / 2), y = rect.top + std::max(0, (height - h) / 2);
  plat::gdi::OwnedDC memory(CreateCompatibleDC(nullptr));
  plat::gdi::SelectedObject source(memory, picture);
  StretchBlt(dc, x, y, w, h, memory, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
  return 1;
}
