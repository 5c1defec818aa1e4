// The dithering wrapper: matrix choice by mode bits, sizing, errors through the host.
#include <gtest/gtest.h>

#include "FakeLabel.h"
#include "Pictures.h"
#include "engine/core/graphics/Dither.h"
#include "engine/core/graphics/GraphUtils.h"

namespace {

TEST(Dither, ModeBitsChooseTheMatrix) {
  FakeLabel label;
  CGraphUtils graph(nullptr, &label);
  CDither dither(nullptr, &label, &graph);
  HBITMAP grey = Picture(40, 40, [](int, int) { return RGB(128, 128, 128); });
  std::u16string err;
  ASSERT_EQ(graph.GraphInit(&err), 1);
  struct Case {
    BYTE mode;
    int entry;
  } cases[] = {{0x04, 0}, {0x24, 0}, {0x08, 1}, {0x10, 2}, {0x00, 2}, {0x20, 3}, {0x01, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.mode));
    HBITMAP got = dither.BrightSizeDither(grey, 40, 40, 0, c.mode);
    HBITMAP want = graph.DitherEntry(c.entry)(grey);
    ASSERT_TRUE(got && want);
    EXPECT_EQ(PixelsOf(got), PixelsOf(want));
    DeleteObject(got);
    DeleteObject(want);
  }
  // Scaled to the wanted size; the given bitmap stays usable.
  HBITMAP sized = dither.BrightSizeDither(grey, 20, 10, 0, 0x04);
  BITMAP bm;
  GetObject(sized, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 20);
  EXPECT_EQ(bm.bmHeight, 10);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_EQ(PixelsOf(grey)[0][0], RGB(128, 128, 128));
  EXPECT_EQ(dither.BrightSizeDither(nullptr, 1, 1, 0, 0), nullptr);
  DeleteObject(sized);
  DeleteObject(grey);
}

TEST(Dither, MissingModuleIsReported) {
  FakeLabel label;
  label.modules = "/nonexistent";
  CGraphUtils graph(nullptr, &label);
  CDither dither(nullptr, &label, &graph);
  HBITMAP b = Picture(2, 2, [](int, int) { return 0; });
  EXPECT_EQ(dither.BrightSizeDither(b, 2, 2, 0, 0), nullptr);
  EXPECT_EQ(label.errors, 1);
  EXPECT_EQ(label.lastError, u"Failed to load dither.dll");
  DeleteObject(b);
}

}  // namespace
