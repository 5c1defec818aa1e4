#include "designer/labeldialogs/PrinterParamRules.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "ui/tests/UiTestApp.h"

using namespace designer;

namespace {

TEST(PrinterParams, KeywordsLeaveOutDoubleUnderscoreWords) {
  const char* list[] = {"__internal", "-dpi", "-speed", "_single", "Gr\xC3\xB6\xC3\x9F" "e", nullptr};
  EXPECT_EQ(DriverKeywords(list), (std::vector<std::u16string>{u"-dpi", u"-speed", u"_single", u"Größe"}));
  // the drivers' own form: the list ends at its empty text, with nothing readable after it
  const char* const ended[2] = {"-dpi", ""};
  EXPECT_EQ(DriverKeywords(ended), (std::vector<std::u16string>{u"-dpi"}));
  const char* only[] = {"__a", "b", nullptr};
  EXPECT_EQ(DriverKeywords(only), (std::vector<std::u16string>{u"b"}));
  EXPECT_TRUE(DriverKeywords(nullptr).empty());
  const std::string longWord(300, 'k');
  const char* cut[] = {longWord.c_str(), nullptr};
  EXPECT_EQ(DriverKeywords(cut).front().size(), 255u);
}

TEST(PrinterParams, KeywordAppendsWithOneBlankUpTo500) {
  struct {
    std::u16string text, keyword;
    bool appended;
    std::u16string result;
  } cases[] = {
      {u"", u"-dpi", true, u"-dpi"},
      {u"-speed 4", u"-dpi", true, u"-speed 4 -dpi"},
      {u"-speed 4", u"", false, u"-speed 4"},
      {std::u16string(495, u'x'), u"-dpi", true, std::u16string(495, u'x') + u" -dpi"},
      {std::u16string(496, u'x'), u"-dpi", false, std::u16string(496, u'x')},
      {u"", std::u16string(500, u'k'), true, std::u16string(500, u'k')},
      {u"", std::u16string(501, u'k'), false, u""},
  };
  for (auto& c : cases) {
    std::u16string text = c.text;
    EXPECT_EQ(AppendKeyword(text, c.keyword), c.appended) << c.text.size();
    EXPECT_EQ(text, c.result);
  }
}

TEST(PrinterParams, TheLimitLeavesRoomForTheModelWordInTheStore) {
  EXPECT_EQ(ParamTextLimit(u""), 200u);
  EXPECT_EQ(ParamTextLimit(u"ZM400"), 194u);
  EXPECT_EQ(ParamTextLimit(std::u16string(199, u'm')), 0u);
  EXPECT_EQ(ParamTextLimit(std::u16string(250, u'm')), 0u);
  std::u16string text(190, u'x');
  EXPECT_FALSE(AppendKeyword(text, u"abcd", 194));
  EXPECT_TRUE(AppendKeyword(text, u"abc", 194));
  EXPECT_EQ(text.size(), 194u);
}

TEST(PrinterParams, CharacterTableRefusesAbove250AsTyped) {
  uitest::EnsureApp();
  QLineEdit edit;
  CharTableValidator validator;
  edit.setValidator(&validator);
  // typed keys, what the edit then holds, what the page stores
  struct {
    const char* typed;
    const char* held;
    int stored;
  } cases[] = {
      {"250", "250", 250}, {"251", "25", 25}, {"255", "25", 25}, {"256", "25", 25},
      {"0", "0", 0},       {"1234", "123", 123}, {"7a", "7", 7},  {"", "", 0},
  };
  for (const auto& c : cases) {
    edit.clear();
    QTest::keyClicks(&edit, c.typed);
    EXPECT_EQ(edit.text().toStdString(), c.held) << c.typed;
    EXPECT_EQ(StoredCharTable(edit.text()), c.stored) << c.typed;
  }
  EXPECT_EQ(StoredCharTable("253"), 0);
  EXPECT_EQ(StoredCharTable("-1"), 0);
}

}  // namespace
