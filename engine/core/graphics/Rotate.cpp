#include "engine/core/graphics/Rotate.h"

#include <cstring>
#include <vector>

#include "engine/core/graphics/GraphDib.h"
#include "engine/core/labelif/DataSource.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"

HBITMAP CRotate::RotateGivenBitmap(HBITMAP bmp) {
  BITMAP bm;
  if (!bmp || GetObject(bmp, sizeof bm, &bm) != int(sizeof bm)) return nullptr;
  if (bm.bmPlanes == 1 && bm.bmBitsPixel == 1) return RotateBWbitmap90Degrees(bmp);
  graphics::Pixels src;
  if (!graphics::ReadPixels(bmp, &src)) return nullptr;
  const std::size_t srcRow = std::size_t(src.width) * 3, dstRow = std::size_t(src.height) * 3;
  // Bottom-up rows of both, as the DIBs hold them.
  std::vector<std::uint8_t> srcDib(srcRow * std::size_t(src.height)), dstDib(dstRow * std::size_t(src.width));
  for (int y = 0; y < src.height; ++y)
    std::memcpy(srcDib.data() + std::size_t(src.height - 1 - y) * srcRow, src.At(0, y), srcRow);
  RotateDibRGBColorBits90(dstDib.data(), srcDib.data(), src.height, src.width, dstRow, srcRow);
  graphics::Pixels dst;
  dst.width = src.height;
  dst.height = src.width;
  dst.bgr.resize(dstDib.size());
  for (int y = 0; y < dst.height; ++y)
    std::memcpy(dst.At(0, y), dstDib.data() + std::size_t(dst.height - 1 - y) * dstRow, dstRow);
  HBITMAP out = graphics::MakeBitmap(dst, false);
  if (!out) return nullptr;
  const plat::gdi::OwnedBitmap replaced(bmp);  // the turned copy takes its place
  return out;
}

void CRotate::RotateDibRGBColorBits90(std::uint8_t* dst, const std::uint8_t* src, int srcHeight, int srcWidth,
                                      std::size_t dstRowBytes, std::size_t srcRowBytes) {
  if (!dst || !src || srcHeight <= 0 || srcWidth <= 0) return;
  if (std::size_t(srcWidth) * 3 > srcRowBytes || std::size_t(srcHeight) * 3 > dstRowBytes) return;
  for (int r = 0; r < srcHeight; ++r)
    for (int x = 0; x < srcWidth; ++x) {
      const std::uint8_t* s = src + std::size_t(r) * srcRowBytes + std::size_t(x) * 3;
      std::uint8_t* d = dst + std::size_t(srcWidth - 1 - x) * dstRowBytes + std::size_t(r) * 3;
      d[0] = s[0], d[1] = s[1], d[2] = s[2];
    }
}

HBITMAP CRotate::RotateBWbitmap90Degrees(HBITMAP bmp) {
  graphics::MonoBits src;
  if (!graphics::ReadMonoBits(bmp, &src)) return bmp;
  // Destination row f is source column f read from the bottom row up.
  graphics::MonoBits dst = graphics::WhiteMonoBits(src.height, src.width);
  for (int f = 0; f < src.width; ++f)
    for (int k = 0; k < src.height; ++k) dst.SetDark(k, f, src.Dark(f, src.height - 1 - k));
  HBITMAP out = graphics::MakeMonoBitmap(dst);
  if (!out) return bmp;
  const plat::gdi::OwnedBitmap replaced(bmp);  // the turned copy takes its place
  return out;
}

WORD CRotate::AdjustSmallRotatedAngle(WORD word) {
  if (!IsSmallAngle(word)) return word;
  int angle = (SmallAngle(word) + 90) % 360;
  return WORD((angle * 4) - 32768);
}

void CRotate::HalfTurnBox(RECT* box, int W, int H) {
  RECT b = *box;
  *box = RECT{W - b.right, H - b.bottom, W - b.left, H - b.top};
}

void CRotate::QuarterTurnBox(RECT* box, int H) {
  // The point (x, y) goes to (H - y, x).
  RECT b = *box;
  *box = RECT{H - b.bottom, b.left, H - b.top, b.right};
}

bool CRotate::TurnsBitmap(int fieldType, WORD word, char dataType) {
  return (fieldType == 5 || IsSmallAngle(word)) && dataType != kDataDatabase;
}

WORD CRotate::HalfTurnWord(int fieldType, WORD word, char dataType) {
  if (TurnsBitmap(fieldType, word, dataType)) return word;
  return WORD((word & ~3u) | ((word + 2) & 3));
}

WORD CRotate::QuarterTurnWord(int fieldType, WORD word, char dataType) {
  if (IsSmallAngle(word)) word = AdjustSmallRotatedAngle(word);
  if (TurnsBitmap(fieldType, word, dataType)) return word;
  return WORD((word & ~3u) | ((word + 1) & 3));
}

void CRotate::InPlaceTurnBox(RECT* box) {
  int w = box->right - box->left, h = box->bottom - box->top;
  LONG left = std::max<LONG>(0, box->left + w / 2 - h / 2);
  LONG top = box->top + h / 2 - w / 2;
  if (top < 0) top = 0;
  *box = RECT{left, top, left + h, top + w};
}
