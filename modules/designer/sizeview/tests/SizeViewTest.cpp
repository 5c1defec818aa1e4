// The label dimension diagram drawn on our memory device contexts, read back as images;
// the handle checks through the module loaded from the program folder.
#include <gtest/gtest.h>

#include <QImage>

#include "modules/designer/sizeview/SizeView.h"
#include "modules/designer/sizeview/SizeViewContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/QtBridge.h"
#include "platform/module/Module.h"
#include "testsupport/TestPaths.h"

namespace sizeviewtest {

using sizeview::Layout;

constexpr COLORREF kBack = RGB(10, 10, 10), kPage = RGB(200, 200, 100), kLabel = RGB(250, 250, 250),
                   kHatch = RGB(90, 90, 90), kBand = RGB(20, 40, 60), kB = RGB(0, 200, 0), kC = RGB(0, 150, 0),
                   kA = RGB(200, 0, 0), kE = RGB(0, 0, 200), kD = RGB(150, 0, 150), kTarget = RGB(1, 2, 3);

QRgb Q(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// A memory context over a bitmap filled with the target colour.
struct Target {
  Target(int w, int h) {
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    bmp = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    old = SelectObject(dc, bmp);
    RECT all{0, 0, w, h};
    HBRUSH b = CreateSolidBrush(kTarget);
    FillRect(dc, &all, b);
    DeleteObject(b);
  }
  ~Target() {
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
  QImage Image() {
    SelectObject(dc, old);
    QImage img = plat::gdi::ImageFromBitmap(bmp).convertToFormat(QImage::Format_RGB32);
    SelectObject(dc, bmp);
    return img;
  }
  HDC dc;
  HBITMAP bmp;
  HGDIOBJ old;
};

int Count(const QImage& img, COLORREF c) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == Q(c);
  return n;
}

// The bounding box of a colour; null rectangle when absent.
QRect Bounds(const QImage& img, COLORREF c) {
  QRect r;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) == Q(c)) r |= QRect(x, y, 1, 1);
  return r;
}

// Runs of a colour along row y: their lengths.
std::vector<int> Runs(const QImage& img, int y, COLORREF c) {
  std::vector<int> runs;
  int n = 0;
  for (int x = 0; x < img.width(); ++x) {
    if (img.pixel(x, y) == Q(c)) {
      ++n;
    } else if (n) {
      runs.push_back(n);
      n = 0;
    }
  }
  if (n) runs.push_back(n);
  return runs;
}

struct Context {
  explicit Context(int dpi = 96) : handle(sizeview::OpenContext(dpi)) {
    SizeView_SetColors(handle, kBack, kBack, kPage, kLabel, kHatch, kBand, kB, kC, kA, kE, kD);
  }
  ~Context() { SizeView_ExitSession(handle); }
  void* handle;
};

Layout Make(int columns, int rows, int width, int height, int hp, int vp, int left = 0, int top = 0, int partial = 0) {
  return Layout{columns, rows, width, height, height, hp, vp, left, top, partial};
}

TEST(SizeViewModule, BadHandlesGiveZeroAndLeaveTheTargetUntouched) {
  auto module = plat::Module::Open(std::filesystem::path(testsupport::BinDir()) / plat::ModuleFileName("SizeView.dll"));
  ASSERT_TRUE(module) << "SizeView.so not in the program folder";
  auto init = module->Get<void* (*)()>("SizeView_InitSession");
  auto colours = module->Get<int (*)(void*, COLORREF, COLORREF, COLORREF, COLORREF, COLORREF, COLORREF, COLORREF,
                                     COLORREF, COLORREF, COLORREF, COLORREF)>("SizeView_SetColors");
  auto draw = module->Get<int (*)(void*, HDC, const RECT*, Layout*, int, int)>("SizeView_Visualize");
  auto legend = module->Get<void (*)(void*, HDC, int, int, int, COLORREF)>("SizeView_ShowReferenceIndicator");
  auto exit = module->Get<int (*)(void*)>("SizeView_ExitSession");
  ASSERT_TRUE(init && colours && draw && legend && exit);
  Target t(200, 200);
  RECT rect{0, 0, 199, 199};
  Layout layout = Make(2, 2, 100, 50, 110, 60);
  std::uint32_t forged[16] = {0x55AA55AA};
  for (void* bad : {static_cast<void*>(nullptr), static_cast<void*>(forged)}) {
    EXPECT_EQ(colours(bad, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(draw(bad, t.dc, &rect, &layout, 1, 1), 0);
    legend(bad, t.dc, 50, 50, 'A', RGB(255, 0, 0));
    EXPECT_EQ(exit(bad), 0);
  }
  void* h = init();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(*static_cast<std::uint32_t*>(h), 0x55AA55AAu);
  EXPECT_EQ(exit(h), 1);
  EXPECT_EQ(draw(h, t.dc, &rect, &layout, 1, 1), 0);
  EXPECT_EQ(exit(h), 0);
  EXPECT_EQ(Count(t.Image(), kTarget), 200 * 200);
}

TEST(SizeView, EmptyLayoutDrawsNothing) {
  Context ctx;
  Target t(120, 120);
  RECT rect{0, 0, 119, 119};
  const Layout cases[] = {Make(0, 0, 0, 0, 0, 0), Make(1, 1, 0, 50, 0, 0), Make(1, 1, 50, 0, 0, 0),
                          Make(1, 1, -10, 5, 0, 0, 4)};
  for (Layout layout : cases) {
    EXPECT_EQ(SizeView_Visualize(ctx.handle, t.dc, &rect, &layout, 1, 1), 1);
    EXPECT_EQ(layout.columns, 1);
    EXPECT_EQ(layout.rows, 1);
  }
  RECT tiny{0, 0, 10, 10};  // smaller than the bands
  Layout layout = Make(1, 1, 10, 10, 0, 0);
  EXPECT_EQ(SizeView_Visualize(ctx.handle, t.dc, &tiny, &layout, 1, 1), 1);
  EXPECT_EQ(Count(t.Image(), kTarget), 120 * 120);
}

TEST(SizeView, ZeroPitchesDrawNoPitchIndicators) {
  struct Case {
    Layout layout;
    bool d, e;
  };
  const Case cases[] = {
      {Make(1, 1, 100, 60, 0, 0), false, false},
      {Make(1, 2, 100, 60, 0, 70), false, true},
      {Make(2, 1, 100, 60, 110, 0), true, false},
      {Make(2, 2, 100, 60, 110, 70), true, true},
  };
  for (Case k : cases) {
    SCOPED_TRACE(k.layout.columns * 10 + k.layout.rows);
    Context ctx;
    Target t(400, 300);
    RECT rect{0, 0, 399, 299};
    ASSERT_EQ(SizeView_Visualize(ctx.handle, t.dc, &rect, &k.layout, 1, 1), 1);
    const QImage img = t.Image();
    EXPECT_EQ(Count(img, kD) > 0, k.d);
    EXPECT_EQ(Count(img, kE) > 0, k.e);
    EXPECT_GT(Count(img, kA), 0);
    EXPECT_GT(Count(img, kB), 0);
    EXPECT_EQ(Count(img, kC), 0);  // the whole label is printable
  }
}

TEST(SizeView, PartialNextLabelIsThirtyPercentWideAndWidensTheExtent) {
  Context ctx;
  Target t(400, 200);
  RECT rect{0, 0, 399, 199};
  Layout layout = Make(1, 1, 100, 100, 120, 0, 0, 0, 1);
  ASSERT_EQ(SizeView_Visualize(ctx.handle, t.dc, &rect, &layout, 1, 0), 1);
  const QImage img = t.Image();
  const QRect page = Bounds(img, kPage) | Bounds(img, kLabel);
  const std::vector<int> runs = Runs(img, page.center().y(), kLabel);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_NEAR(runs[1], runs[0] * 0.3, 1.5);
  // The extent across is 150 (the pitch and 30 % of the width) for a height of 100.
  EXPECT_NEAR(double(page.width()) / page.height(), 1.5, 0.05);
}

TEST(SizeView, LayoutIsCentredAcrossTheOtherSide) {
  struct Case {
    int w, h;           // the rectangle
    int lw, lh;         // the label
    bool vertical;      // centred vertically
  };
  const Case cases[] = {{200, 400, 400, 100, true}, {400, 200, 100, 400, false}};
  for (const Case& k : cases) {
    Context ctx;
    Target t(k.w + 4, k.h + 4);
    RECT rect{0, 0, k.w - 1, k.h - 1};
    Layout layout = Make(1, 1, k.lw, k.lh, 0, 0);
    ASSERT_EQ(SizeView_Visualize(ctx.handle, t.dc, &rect, &layout, 1, 0), 1);
    const QRect label = Bounds(t.Image(), kLabel);
    ASSERT_FALSE(label.isNull());
    if (k.vertical) {
      EXPECT_NEAR(label.top(), k.h - 1 - label.bottom(), 3);
      EXPECT_NEAR(label.width(), k.w, 4);
    } else {
      EXPECT_NEAR(label.left(), k.w - 1 - label.right(), 3);
      EXPECT_NEAR(label.height(), k.h, 4);
    }
  }
}

TEST(SizeView, BoxesAndBandsFollowTheScreenResolution) {
  struct Case {
    int dpi, box, left, top;
  };
  for (const Case& k : {Case{96, 14, 30, 40}, Case{144, 21, 45, 60}}) {
    SCOPED_TRACE(k.dpi);
    Context ctx(k.dpi);
    {
      Target t(100, 100);
      SizeView_ShowReferenceIndicator(ctx.handle, t.dc, 50, 10, 'B', kB);
      // A square of boxSize + 1 pixels: its outline is black, its inside the colour; its
      // right edge stays where a 96-dpi box starting at x - 14 ends.
      const QRect inside = Bounds(t.Image(), kB);
      EXPECT_EQ(inside.width() + 2, k.box + 1);
      EXPECT_EQ(inside.top(), 11);
      EXPECT_EQ(inside.right() + 1, 50 + 14);
    }
    Target t(400, 400);
    RECT rect{0, 0, 399, 399};
    Layout layout = Make(1, 1, 100, 100, 0, 0);
    ASSERT_EQ(SizeView_Visualize(ctx.handle, t.dc, &rect, &layout, 1, 1), 1);
    const QImage img = t.Image();
    const QRect page = Bounds(img, kPage) | Bounds(img, kLabel);
    const QRect band = Bounds(img, kBand);
    EXPECT_EQ(page.left() - band.left(), k.left);
    EXPECT_EQ(page.top() - band.top(), k.top);
  }
}

TEST(SizeView, ShortIndicatorDrawnInItsColourWithoutLetter) {
  Context ctx;
  Target t(140, 150);
  RECT rect{0, 0, 129, 139};  // 100 by 100 beside the bands
  Layout layout = Make(1, 1, 100, 21, 0, 0);
  ASSERT_EQ(SizeView_Visualize(ctx.handle, t.dc, &rect, &layout, 1, 1), 1);
  const QImage img = t.Image();
  // B runs 20 pixels down the label, 2 pixels thick, in its own colour.
  EXPECT_EQ(Count(img, kB), 2 * 20);
  // A is 100 pixels long: black with the letter box in A's colour.
  EXPECT_GT(Count(img, kA), 50);
}

TEST(SizeView, UnprintablePartIsHatched) {
  Context ctx;
  Target t(300, 300);
  RECT rect{0, 0, 299, 299};
  Layout layout = Make(1, 1, 100, 100, 0, 0);
  layout.printableHeight = 50;
  ASSERT_EQ(SizeView_Visualize(ctx.handle, t.dc, &rect, &layout, 0, 1), 1);
  const QImage img = t.Image();
  const QRect hatch = Bounds(img, kHatch);
  const QRect label = Bounds(img, kLabel);
  ASSERT_FALSE(hatch.isNull());
  EXPECT_NEAR(hatch.top() - label.top(), label.height() / 2, 3);
  EXPECT_GT(Count(img, kC), 0);
}

}  // namespace sizeviewtest
