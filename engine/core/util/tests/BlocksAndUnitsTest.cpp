#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/util/MemoryBlocks.h"
#include "engine/core/util/Rects.h"
#include "engine/core/util/LengthUnits.h"

using namespace ovn;

namespace {
std::string Bytes(plat::HGLOBAL h) {
  std::string s(static_cast<const char*>(plat::GlobalLock(h)), plat::GlobalSize(h));
  plat::GlobalUnlock(h);
  return s;
}
plat::HGLOBAL Block(const void* data, std::size_t n) {
  plat::HGLOBAL h = plat::GlobalAlloc(plat::GHND, n);
  std::memcpy(plat::GlobalLock(h), data, n);
  plat::GlobalUnlock(h);
  return h;
}
struct Rect {
  int left, top, right, bottom;
  bool operator==(const Rect&) const = default;
};
}  // namespace

TEST(Units, Conversions) {
  struct Case {
    int value, points, mm10FromPoints, tenthsFromInch100, inch100;
  } cases[] = {
      {254, 72, 896, 645, 100},
      {0, 0, 0, 0, 0},
      {100, 28, 353, 254, 39},
      {-254, -72, -896, -644, -99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(MM10ToPoints(c.value), c.points);
    EXPECT_EQ(PointsToMM10(c.value), c.mm10FromPoints);
    EXPECT_EQ(HundredthsInchToTenthsMm(c.value), c.tenthsFromInch100);
    EXPECT_EQ(MM10ToInch100(c.value), c.inch100);
  }
}

TEST(MemoryBlocks, Copies) {
  plat::HGLOBAL src = Block("abc\0def", 7);
  plat::HGLOBAL copy = nullptr;
  EXPECT_EQ(CopyGlobalMemory(&copy, src, 0), 7);
  EXPECT_EQ(Bytes(copy), std::string("abc\0def", 7));
  plat::GlobalFree(copy);

  const char16_t text[] = u"\u20acuro";
  plat::HGLOBAL wide = Block(text, sizeof text);
  EXPECT_EQ(CopyGlobalMemory(&copy, wide, 1), 5);
  EXPECT_EQ(Bytes(copy), std::string("\x80uro\0", 5));
  plat::GlobalFree(copy);
  // a wide text without terminator ends with its block
  plat::HGLOBAL unterminated = Block(u"ab", 4);
  EXPECT_EQ(CopyGlobalMemory(&copy, unterminated, 1), 3);
  EXPECT_EQ(Bytes(copy), std::string("ab\0", 3));
  plat::GlobalFree(copy);

  EXPECT_EQ(CopyGlobalMemory(&copy, nullptr, 0), 0);
  EXPECT_EQ(Bytes(copy), std::string(1, '\0'));
  plat::GlobalFree(copy);

  plat::HGLOBAL dup = DuplicateGlobalMemory(src);
  EXPECT_EQ(Bytes(dup), Bytes(src));
  EXPECT_NE(dup, src);
  EXPECT_EQ(DuplicateGlobalMemory(nullptr), nullptr);
  for (auto h : {src, wide, unterminated, dup}) plat::GlobalFree(h);
}

TEST(MemoryBlocks, DibColorTables) {
  auto info = [](int bits, std::uint32_t used) {
    std::string h(40, '\0');
    h[0] = 40;
    h[14] = char(bits);
    std::memcpy(&h[32], &used, 4);
    return h;
  };
  auto core = [](int bits) {
    std::string h(12, '\0');
    h[0] = 12;
    h[10] = char(bits);
    return h;
  };
  struct Case {
    std::string header;
    std::size_t size;
  } cases[] = {
      {info(1, 0), 8},  {info(4, 0), 64}, {info(8, 0), 1024},
      {info(24, 0), 0}, {info(8, 7), 28}, {core(1), 6},
      {core(8), 768},   {core(24), 0},    {info(8, 0).substr(0, 20), 0},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const auto& c = cases[i];
    EXPECT_EQ(DibColorTableSize(reinterpret_cast<const std::uint8_t*>(c.header.data()), c.header.size()), c.size);
  }
  EXPECT_EQ(RasterOpForBitmap(1, 1), kRopSrcAnd);
  EXPECT_EQ(RasterOpForBitmap(1, 8), kRopSrcCopy);
  EXPECT_EQ(RasterOpForBitmap(2, 1), kRopSrcCopy);
}

TEST(Rects, QuarterTurnsAndNormalizing) {
  // A 10 x 20 area (width x height); one turn maps into a 20 x 10 area.
  Rect r{1, 2, 4, 8};
  RotateRectQuarterTurns(r, 10, 20, 1);
  EXPECT_EQ(r, (Rect{12, 1, 18, 4}));
  Rect full{1, 2, 4, 8};
  RotateRectQuarterTurns(full, 10, 20, 4);
  EXPECT_EQ(full, (Rect{1, 2, 4, 8}));  // four turns come back
  Rect none{1, 2, 4, 8};
  RotateRectQuarterTurns(none, 10, 20, -1);
  EXPECT_EQ(none, (Rect{1, 2, 4, 8}));
  Rect n{5, 9, 1, 3};
  NormalizeRect(n);
  EXPECT_EQ(n, (Rect{1, 3, 5, 9}));
}
