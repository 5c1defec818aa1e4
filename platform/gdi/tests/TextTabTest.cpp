// A tab in plain text output: the width measured for a line with a tab is the width its
// drawing takes, whether the line is measured whole or character by character, drawn whole or
// with character spacing, and at any font size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/tests/Canvas.h"

namespace {

using plat::gdi::test::Canvas;

constexpr int kTabCanvasW = 700, kTabCanvasH = 160;
constexpr int kTabX = 20, kTabY = 20;

struct TabFont {
  const char16_t* face;
  int height;
};

struct TabDc {
  Canvas cv{kTabCanvasW, kTabCanvasH};
  HFONT font = nullptr;
  HGDIOBJ old = nullptr;
  TabDc(const TabFont& f, int extra) {
    LOGFONTW lf{};
    lf.lfHeight = f.height;
    std::u16string face(f.face);
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    font = CreateFontIndirectW(&lf);
    old = SelectObject(cv.dc, font);
    SetBkMode(cv.dc, TRANSPARENT);
    SetTextCharacterExtra(cv.dc, extra);
  }
  ~TabDc() {
    SelectObject(cv.dc, old);
    DeleteObject(font);
  }
  int Width(const std::u16string& s) {
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32W(cv.dc, reinterpret_cast<const WCHAR*>(s.data()), int(s.size()), &size));
    return int(size.cx);
  }
  // The sum of the characters measured one by one, with the spacing between them.
  int WidthByCharacters(const std::u16string& s, int extra) {
    int w = 0;
    for (char16_t c : s) w += Width(std::u16string(1, c)) - extra;
    return w + extra * int(s.size());
  }
};

// The ink's right edge of `s` drawn at (x, kTabY).
LONG InkRight(const TabFont& f, int extra, const std::u16string& s, int x = kTabX) {
  TabDc d(f, extra);
  EXPECT_TRUE(TextOutW(d.cv.dc, x, kTabY, reinterpret_cast<const WCHAR*>(s.data()), int(s.size())));
  return d.cv.Ink().right;
}

TEST(TextTab, MeasuredWidthIsTheDrawnWidth) {
  const TabFont fonts[] = {{u"Liberation Sans", -40}, {u"DejaVu Serif", -14}, {u"Liberation Mono", -90}};
  // Texts whose first part ends before, near and past the places a tab stop would lie.
  const std::u16string texts[] = {u"W\tW", u"AB\t\tCD", u"WWWWWW\tW"};
  for (const TabFont& f : fonts)
    for (int extra : {0, 3})
      for (const std::u16string& text : texts) {
        SCOPED_TRACE(::testing::Message() << "height " << f.height << " extra " << extra << " text "
                                          << std::string(text.begin(), text.end()));
        TabDc d(f, extra);
        const int whole = d.Width(text);
        // (each measure is rounded to whole units on its own)
        EXPECT_NEAR(whole, d.WidthByCharacters(text, extra), double(text.size()) / 2 + 1)
            << "measured whole or piece by piece alike";
        const std::size_t tab = text.rfind(u'\t');
        const std::u16string head = text.substr(0, tab + 1), tail = text.substr(tab + 1);
        EXPECT_NEAR(whole, d.Width(head) + d.Width(tail), 1) << "the part after the tab starts where the head ends";
        // The drawn line's ink ends where the last part, drawn alone after the measured head,
        // ends: the measured width is the drawn one.
        const LONG alone = InkRight(f, extra, tail, kTabX + d.Width(head));
        const LONG right = InkRight(f, extra, text);
        EXPECT_NEAR(right, alone, 1);
        // (a "W" inks a pixel past its advance)
        EXPECT_LE(right, kTabX + whole + 2) << "inside the measured width";
      }
}

// A tab is as wide as a blank, in proportion to the font at any size (no stop at a fixed
// number of pixels).
TEST(TextTab, TabTakesTheWidthOfABlank) {
  for (int height : {-10, -40, -160}) {
    TabDc d({u"Liberation Sans", height}, 0);
    EXPECT_EQ(d.Width(u"\t"), d.Width(u" "));
    EXPECT_EQ(d.Width(u"A\tB"), d.Width(u"A B"));
    int tab = 0, blank = 0;
    GetCharWidth32W(d.cv.dc, u'\t', u'\t', &tab);
    GetCharWidth32W(d.cv.dc, u' ', u' ', &blank);
    EXPECT_EQ(tab, blank);
  }
}

}  // namespace
