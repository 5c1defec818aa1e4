// What the context measures is what Qt measures for the same font made afresh: widths of
// single characters and of whole texts, the cell height and the A, B and C widths, for
// faces, sizes (whole and fractional device sizes), mappings and texts of every kind, the
// first time a font is used and again once it is known.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <cmath>
#include <string>
#include <vector>

#include "platform/gdi/CharExtents.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Owned.h"
#include "platform/gdi/tests/Canvas.h"

namespace {

using plat::gdi::test::Canvas;

struct Mapping {
  const char* name;
  int dpi, mapMode;
  int window, viewport;  // extents for MM_ANISOTROPIC, both axes
  double Scale() const {
    switch (mapMode) {
      case MM_LOMETRIC: return dpi / 254.0;
      case MM_LOENGLISH: return dpi / 100.0;
      case MM_ANISOTROPIC: return double(viewport) / window;
      default: return 1;
    }
  }
};

struct FontCase {
  const char16_t* face;
  int height, weight;
  bool italic;
};

// The font as Qt is given it for a logical font of negative height, built here on its own.
QFont FreshFont(const FontCase& f, double scale) {
  QFont font(QString::fromUtf16(f.face));
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferOutline));
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(false);
  font.setWeight(QFont::Weight(f.weight));
  font.setItalic(f.italic);
  font.setPixelSize(std::max(1, int(std::lround(-f.height * scale))));
  return font;
}

QString Plain(std::u16string_view s) {
  QString q = QString::fromUtf16(s.data(), qsizetype(s.size()));
  q.replace(QChar(u'\t'), QChar(u' '));
  return q;
}

TEST(QtWidths, MeasuresMatchQtOnAFreshFont) {
  plat::gdi::EnsureGuiApplication();  // the fonts made here need it before the context's first
  const Mapping mappings[] = {
      {"pixels", 96, MM_TEXT, 1, 1},
      {"tenths of a millimetre at 203 dpi", 203, MM_LOMETRIC, 1, 1},
      {"hundredths of an inch at 300 dpi", 300, MM_LOENGLISH, 1, 1},
      {"a fractional scale", 600, MM_ANISOTROPIC, 1000, 337},
  };
  const FontCase fonts[] = {
      {u"Liberation Sans", -40, FW_NORMAL, false}, {u"DejaVu Serif", -33, FW_BOLD, false},
      {u"Liberation Mono", -27, FW_NORMAL, true},  {u"DejaVu Sans", -7, FW_NORMAL, false},
      {u"Liberation Serif", -113, FW_BOLD, true},
  };
  const std::u16string texts[] = {
      u"Article-4711",       u"N00001",    u"e\u0301\u00e9 a\u0308",     u"\u65e5\u672c\u8a9e 12",
      u"a\U0001D400b\U0001F600", u"",     u"W\tiWi Q", u"\u00c5\u00df\u0152 fi",
  };
  for (const Mapping& m : mappings) {
    const double scale = m.Scale();
    // `cv` measures in its selected font, `bare` (its own font left as it was) in the font given
    Canvas cv(50, 50, m.dpi), bare(50, 50, m.dpi);
    for (HDC dc : {cv.dc, bare.dc}) {
      SetMapMode(dc, m.mapMode);
      if (m.mapMode == MM_ANISOTROPIC) {
        SetWindowExtEx(dc, m.window, m.window, nullptr);
        SetViewportExtEx(dc, m.viewport, m.viewport, nullptr);
      }
    }
    // each font twice: realised afresh, then taken from what the context and thread keep
    for (int round = 0; round < 2; ++round)
      for (const FontCase& f : fonts) {
        LOGFONTW lf{};
        lf.lfHeight = f.height;
        lf.lfWeight = f.weight;
        lf.lfItalic = f.italic;
        plat::gdi::test::SetFace(lf, f.face);
        const plat::gdi::SelectedFont selected(cv.dc, lf);
        const QFont font = FreshFont(f, scale);
        const QFontMetricsF fm(font);
        const LONG cell = LONG(std::lround((std::round(fm.ascent()) + std::round(fm.descent())) / scale));
        for (const std::u16string& text : texts) {
          SCOPED_TRACE(::testing::Message() << m.name << ", " << QString::fromUtf16(f.face).toStdString() << " "
                                            << f.height << ", round " << round << ", text "
                                            << Plain(text).toStdString());
          const int n = int(text.size());
          std::vector<LONG> widths(text.size(), -1), wanted;
          LONG height = -1;
          for (char16_t c : text) wanted.push_back(LONG(std::lround(fm.horizontalAdvance(Plain({&c, 1})) / scale)));
          ABCFLOAT givenEnds[2] = {{-1, -1, -1}, {-1, -1, -1}};
          auto measureGiven = [&] {
            std::vector<LONG> given(text.size(), -1);
            LONG givenHeight = -1;
            ASSERT_TRUE(GetCharExtentsW(bare.dc, text.data(), n, given.data(), &givenHeight, givenEnds, &lf));
            EXPECT_EQ(given, wanted);
            EXPECT_EQ(givenHeight, cell);
          };
          if (round == 0) measureGiven();
          ASSERT_TRUE(GetCharExtentsW(cv.dc, text.data(), n, widths.data(), &height));
          EXPECT_EQ(widths, wanted);
          EXPECT_EQ(height, cell);
          SIZE whole{-1, -1};
          ASSERT_TRUE(GetTextExtentPoint32W(cv.dc, text.data(), n, &whole));
          EXPECT_EQ(whole.cx, LONG(std::lround(fm.horizontalAdvance(Plain(text)) / scale)));
          EXPECT_EQ(whole.cy, cell);
          auto expectAbc = [&](char16_t c, const ABCFLOAT& abc) {
            const QString s = Plain({&c, 1});
            const double adv = fm.horizontalAdvance(s), a = fm.leftBearing(s[0]), cc = fm.rightBearing(s[0]);
            EXPECT_EQ(abc.abcfA, float(a / scale));
            EXPECT_EQ(abc.abcfB, float((adv - a - cc) / scale));
            EXPECT_EQ(abc.abcfC, float(cc / scale));
          };
          for (char16_t c : text) {
            if (QChar(c).isSurrogate()) continue;
            ABCFLOAT abc{};
            ASSERT_TRUE(GetCharABCWidthsFloatW(cv.dc, c, c, &abc));
            expectAbc(c, abc);
          }
          // the first and last characters' A, B and C widths with the line's widths
          ABCFLOAT ends[2] = {{-1, -1, -1}, {-1, -1, -1}};
          std::vector<LONG> again(text.size(), -1);
          ASSERT_TRUE(GetCharExtentsW(cv.dc, text.data(), n, again.data(), nullptr, ends));
          EXPECT_EQ(again, wanted);
          // in the first round the given font is measured before the selected one, so that it is
          // realised by the given-font call itself
          if (round != 0) measureGiven();
          for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(givenEnds[k].abcfA, ends[k].abcfA);
            EXPECT_EQ(givenEnds[k].abcfB, ends[k].abcfB);
            EXPECT_EQ(givenEnds[k].abcfC, ends[k].abcfC);
          }
          if (n > 0 && !QChar(text.front()).isSurrogate()) expectAbc(text.front(), ends[0]);
          if (n > 0 && !QChar(text.back()).isSurrogate()) expectAbc(text.back(), ends[1]);
          if (n == 0) {
            EXPECT_EQ(ends[0].abcfB, -1);  // nothing to give
          }
          // character spacing widens every character by its own amount, kept widths or not
          SetTextCharacterExtra(cv.dc, 3);
          std::vector<LONG> spaced(text.size(), -1), spacedWanted;
          ASSERT_TRUE(GetCharExtentsW(cv.dc, text.data(), n, spaced.data(), nullptr));
          for (char16_t c : text)
            spacedWanted.push_back(LONG(std::lround((fm.horizontalAdvance(Plain({&c, 1})) + 3 * scale) / scale)));
          EXPECT_EQ(spaced, spacedWanted);
          SetTextCharacterExtra(cv.dc, 0);
        }
      }
  }
}

}  // namespace
