// A line measured character by character in one call gives, for every character, what
// measuring that character alone gives: widths and cell height, in any mapping, with
// character spacing, tabs and characters outside the basic plane.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/CharExtents.h"
#include "platform/gdi/Owned.h"
#include "platform/gdi/tests/Canvas.h"

namespace {

using plat::gdi::test::Canvas;

struct ExtentCase {
  const char* name;
  const char16_t* face;
  int height, weight, extra, mapMode;
  std::u16string text;
};

std::vector<LONG> OneByOne(HDC dc, const std::u16string& text, LONG* height) {
  std::vector<LONG> widths;
  for (std::size_t i = 0; i < text.size(); ++i) {
    SIZE s{-1, -1};
    EXPECT_TRUE(GetTextExtentPoint32W(dc, text.data() + i, 1, &s));
    widths.push_back(s.cx);
    *height = s.cy;
  }
  return widths;
}

TEST(CharExtents, EachCharacterMeasuresAsItDoesAlone) {
  const ExtentCase cases[] = {
      {"plain", u"Liberation Sans", -40, FW_NORMAL, 0, MM_TEXT, u"LOT 4798"},
      {"bold serif, tab", u"Liberation Serif", -33, FW_BOLD, 0, MM_TEXT, u"No.\t0097 fi"},
      {"spaced", u"DejaVu Sans", -25, FW_NORMAL, 3, MM_TEXT, u"A-1199 \u00e9\u00df"},
      {"tenths of a millimetre", u"DejaVu Serif", -60, FW_NORMAL, 0, MM_LOMETRIC, u"H 0999 WAV"},
      {"spaced, hundredths of an inch", u"Liberation Mono", -20, FW_BOLD, 2, MM_LOENGLISH, u"T 41"},
      {"outside the basic plane", u"DejaVu Sans", -30, FW_NORMAL, 0, MM_TEXT, u"a\U0001D400b"},
      {"empty", u"DejaVu Sans", -30, FW_NORMAL, 0, MM_TEXT, u""},
  };
  for (const ExtentCase& c : cases) {
    SCOPED_TRACE(c.name);
    // the line in one call first, each on a context of its own
    std::vector<LONG> alone, together;
    LONG aloneHeight = 0, togetherHeight = 0;
    for (int way = 0; way < 2; ++way) {
      Canvas cv(200, 100, 300);
      SetMapMode(cv.dc, c.mapMode);
      SetTextCharacterExtra(cv.dc, c.extra);
      LOGFONTW lf{};
      lf.lfHeight = c.height;
      lf.lfWeight = c.weight;
      std::char_traits<char16_t>::copy(lf.lfFaceName, c.face, std::char_traits<char16_t>::length(c.face));
      const plat::gdi::SelectedFont font(cv.dc, lf);
      if (way == 0) {
        together.assign(c.text.size(), -1);
        EXPECT_TRUE(GetCharExtentsW(cv.dc, c.text.data(), int(c.text.size()), together.data(), &togetherHeight));
        continue;
      }
      alone = OneByOne(cv.dc, c.text, &aloneHeight);
      SIZE one{};
      if (c.text.empty() && GetTextExtentPoint32W(cv.dc, u"x", 1, &one)) aloneHeight = one.cy;
    }
    EXPECT_EQ(together, alone);
    EXPECT_EQ(togetherHeight, aloneHeight);
    EXPECT_GT(togetherHeight, 0);
  }
}

TEST(CharExtents, ACallWithoutWhatItNeedsFails) {
  Canvas cv(10, 10);
  LONG w[2] = {7, 7};
  EXPECT_FALSE(GetCharExtentsW(nullptr, u"ab", 2, w, nullptr));
  EXPECT_FALSE(GetCharExtentsW(cv.dc, nullptr, 2, w, nullptr));
  EXPECT_FALSE(GetCharExtentsW(cv.dc, u"ab", 2, nullptr, nullptr));
  EXPECT_FALSE(GetCharExtentsW(cv.dc, u"ab", -1, w, nullptr));
  EXPECT_EQ(w[0], 7);
  EXPECT_TRUE(GetCharExtentsW(cv.dc, u"ab", 2, w, nullptr));  // the height is not asked for
  EXPECT_GT(w[0], 0);
}

}  // namespace
