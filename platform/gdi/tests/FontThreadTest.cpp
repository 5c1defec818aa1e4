// A context whose fonts were realised on a thread that has ended goes on measuring and
// drawing on another thread as a fresh one does, and is deleted there.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/gdi/tests/Canvas.h"

namespace {

using plat::gdi::test::Canvas;

struct Texts {
  HFONT font = nullptr;
  explicit Texts(int height) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    const std::u16string face = u"Liberation Sans";
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    font = CreateFontIndirectW(&lf);
  }
  ~Texts() { DeleteObject(font); }
};

constexpr WCHAR kText[] = u"Lot 4711";
constexpr int kCount = 8;

int Width(HDC dc) {
  SIZE size{};
  EXPECT_TRUE(GetTextExtentPoint32W(dc, kText, kCount, &size));
  return int(size.cx);
}

TEST(FontThread, AContextOutlivesTheThreadThatRealisedItsFonts) {
  Texts small(-24), large(-40);
  Canvas fresh(300, 80);
  SelectObject(fresh.dc, large.font);
  ASSERT_TRUE(TextOutW(fresh.dc, 10, 10, kText, kCount));
  const int freshWidth = Width(fresh.dc);

  auto* kept = new Canvas(300, 80);
  std::thread([&] {
    // more fonts than a thread keeps at hand, so that the context's own is no longer among them
    for (int h = 10; h < 40; ++h) {
      Texts other(-h);
      SelectObject(kept->dc, other.font);
      Width(kept->dc);
      SelectObject(kept->dc, small.font);
    }
    Width(kept->dc);
  }).join();
  SelectObject(kept->dc, large.font);
  EXPECT_EQ(Width(kept->dc), freshWidth);
  ASSERT_TRUE(TextOutW(kept->dc, 10, 10, kText, kCount));
  EXPECT_EQ(kept->Rows(), fresh.Rows()) << "drawn as a context of this thread draws";
  delete kept;
}

}  // namespace
