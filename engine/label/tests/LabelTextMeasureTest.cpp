// Text runs measured part by part between the inline style codes, and the label's other
// queries on behalf of the driver.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <string>
#include <vector>

#include "engine/core/fonts/TTfont.h"
#include "engine/label/drawing/InlineStyles.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"

namespace {

struct Part {
  std::u16string text;
  bool bold, italic, underline;
  int height, width;
  bool operator==(const Part&) const = default;
};

std::vector<Part> Parts(std::u16string_view run, int style = 0) {
  std::vector<Part> out;
  inlinestyle::State state = inlinestyle::FromStyle(style, 0x4000 | 30, 0x4000);
  inlinestyle::ForEachPart(run, state, [&](std::u16string_view text, const inlinestyle::State& s) {
    out.push_back({std::u16string(text), s.bold, s.italic, s.underline, s.height, s.width});
  });
  return out;
}

int Sent(const testsupport::TestDriver& driver, int subCode) {
  int n = 0;
  for (auto& c : driver.calls) n += c.first == subCode;
  return n;
}

}  // namespace

TEST(InlineStyles, TheTableOfCodes) {
  const std::u16string run = u"A\uE400B\u000BC\uE402D\u000EE\uE401F\uE4032G\uE403H";
  const int h = 0x4000 | 30, w = 0x4000;
  std::vector<Part> expected = {
      {u"A", false, false, false, h, w},      {u"B", true, false, false, h, w},
      {u"C", true, true, false, h, w},        {u"D", true, true, true, h, w},
      {u"E", false, false, false, h, w},      {u"F", false, true, false, h, w},
      {u"G", false, true, false, 0x4000, 0x4032}, {u"H", false, true, false, h, w},
  };
  EXPECT_EQ(Parts(run), expected);
  // a tab is text, not a style code
  EXPECT_EQ(Parts(u"A\tB").size(), 1u);
  EXPECT_EQ(inlinestyle::CodeOf(u'\t'), inlinestyle::Code::None);
  // the style word's bits start the run
  EXPECT_TRUE(Parts(u"X", 0x1002)[0].bold);
  EXPECT_FALSE(Parts(u"X", 0x0002)[0].bold);
}

TEST(LabelTextMeasure, BoldRunIsMeasuredAsItsParts) {
  labeltest::LabelFixture f;
  plat::gdi::EnsureGuiApplication();
  HDC dc = GetDC(nullptr);
  const WORD height = 0x4000 | 50, width = 0x4000;
  CTTfont font(f.label.get(), nullptr);
  SIZE a{}, boldB{}, plainB{};
  font.ttFieldCharStep(dc, u"Liberation Sans", width, height, 0, &a, u"A", 400, 0, false);
  font.ttFieldCharStep(dc, u"Liberation Sans", width, height, 0x1002, &boldB, u"B", 400, 0, false);
  font.ttFieldCharStep(dc, u"Liberation Sans", width, height, 0, &plainB, u"B", 400, 0, false);
  POINT run{};
  f.label->textFieldCharStep(dc, 0, height, width, 0, &run, u"A\uE400B", 400, 0, u"Liberation Sans", 0, 0, 0, 0);
  EXPECT_EQ(run.x, a.cx + boldB.cx);
  EXPECT_EQ(run.y, std::max(a.cy, boldB.cy));
  // the toolkit agrees that the bold letter is the wider one
  QFont plain(QStringLiteral("Liberation Sans"), 50), bold = plain;
  bold.setBold(true);
  EXPECT_GT(QFontMetrics(bold).horizontalAdvance(QChar('B')), QFontMetrics(plain).horizontalAdvance(QChar('B')));
  EXPECT_GT(boldB.cx, plainB.cx);
  // the name and character set went to the driver first
  EXPECT_EQ(Sent(f.driver, 253), 1);
  EXPECT_EQ(Sent(f.driver, 108), 1);
  // removing line breaks measures the whole run at once, codes and all
  POINT whole{};
  f.label->textFieldCharStep(dc, 0, height, width, 0, &whole, u"A\r\nB", 400, 0, u"Liberation Sans", 1, 0, 0, 0);
  SIZE ab{};
  font.ttFieldCharStep(dc, u"Liberation Sans", width, height, 0, &ab, u"AB", 400, 0, false);
  EXPECT_EQ(whole.x, ab.cx);
  ReleaseDC(nullptr, dc);
}

TEST(LabelTextMeasure, TheDriverIsAskedForTheFaceWithItsInverseFlagAndStyle) {
  labeltest::LabelFixture f;
  plat::gdi::EnsureGuiApplication();
  HDC dc = GetDC(nullptr);
  std::vector<std::u16string> asked;
  f.driver.handlers[108] = [&](char16_t* text, std::intptr_t count) {
    asked.emplace_back(text, std::size_t(count));
    return 1;
  };
  struct Case {
    const char16_t* face;
    int style, inverse;
    std::u16string request;
  } cases[] = {
      {u"::ccLiberation Sans", 0x1002, 1, std::u16string(u"Liberation Sans\0\x01\x02\x10\0", 20)},
      {u"DejaVu Serif", 0x130C, 0x1FF, std::u16string(u"DejaVu Serif\0\xFF\x0C\x13\0", 17)},
      {u"", 0, 0, std::u16string(u"\0\0\0\0\0", 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.request.begin(), c.request.end())));
    asked.clear();
    POINT size{};
    f.label->textFieldCharStep(dc, 0, 0x4000 | 40, 0x4000, c.style, &size, u"A\r\nB", 400, 0, c.face, 1, c.inverse,
                               0, 0);
    EXPECT_EQ(asked, std::vector<std::u16string>{c.request});
    EXPECT_GT(size.x, 0);
  }
  ReleaseDC(nullptr, dc);
}

TEST(LabelTextMeasure, PrinterFontsAndDriverMeasuresGoToTheDriver) {
  labeltest::LabelFixture f;
  POINT size{5, 5};
  f.label->textFieldCharStep(nullptr, 3, 0x4000, 0x4000, 0, &size, u"A", 400, 2, u"", 0, 0, 0, 0);
  EXPECT_EQ(size.x, 0);
  ASSERT_FALSE(f.driver.calls.empty());
  EXPECT_EQ(f.driver.calls.back(), (std::pair<int, std::intptr_t>{50, 2}));
  f.label->textFieldCharStep(nullptr, 0, 0x4000, 0x4000, 0, &size, nullptr, 400, 0, u"", 0, 0, 0, 0);
  EXPECT_EQ(size.x, 0);
  EXPECT_EQ(size.y, 0);
}

TEST(LabelTextMeasure, ScalableSizesAdjustedByTheDriverOnly) {
  labeltest::LabelFixture f;
  short width = 20, height = 0x4000 | 30;
  f.label->adjustTextSize(3, &width, &height);
  EXPECT_EQ(width, 20);
  EXPECT_TRUE(f.driver.calls.empty());
  width = 0x4000 | 20;
  f.driver.handlers[18] = [](char16_t*, std::intptr_t p) {
    auto* block = reinterpret_cast<std::int32_t*>(p);
    EXPECT_EQ(block[2], 3);
    block[0] = 0x4000 | 22;
    block[1] = 0x4000 | 33;
    return 1;
  };
  f.label->adjustTextSize(3, &width, &height);
  EXPECT_EQ(width, 0x4000 | 22);
  EXPECT_EQ(height, 0x4000 | 33);
}

TEST(LabelTextMeasure, VariableReferences) {
  char16_t name[64] = {};
  int global = -1;
  EXPECT_EQ(CLabel::ExtractVariableNameAndGlobalFlagFromVariableTypeAndName(name, global, u"Var;a:Price"), 1);
  EXPECT_EQ(std::u16string(name), u"Price");
  EXPECT_EQ(global, 0);
  EXPECT_EQ(CLabel::ExtractVariableNameAndGlobalFlagFromVariableTypeAndName(name, global, u"Var;Shift"), 1);
  EXPECT_EQ(std::u16string(name), u"Shift");
  EXPECT_EQ(global, 1);
  EXPECT_EQ(CLabel::ExtractVariableNameAndGlobalFlagFromVariableTypeAndName(name, global, u"Plain"), 0);
}

// Line breaks go, in place or into another buffer; every other character stays, those below
// CR too. In place, what follows the new terminator is left as it was.
TEST(LabelTextMeasure, RemoveCRLFfromString) {
  const std::u16string cases[] = {u"",         u"abc",        u"a\r\nb\nc", u"\r\n",     u"ab\r",
                                  u"\nab",     u"\t\x01\x0B\x0C a", u"x\x0E\ry", u"AB12\r\n\r\n"};
  for (const std::u16string& in : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(in.begin(), in.end())));
    std::u16string want;
    for (char16_t c : in)
      if (c != u'\r' && c != u'\n') want.push_back(c);
    std::u16string other(in.size() + 4, u'#');
    CLabel::RemoveCRLFfromString(other.data(), in.c_str());
    EXPECT_EQ(std::u16string(other.c_str()), want);
    const std::u16string before = in + u'\0' + u"tail";
    std::u16string inPlace = before;
    CLabel::RemoveCRLFfromString(inPlace.data(), inPlace.data());
    EXPECT_EQ(inPlace, want + u'\0' + before.substr(want.size() + 1));
  }
}
