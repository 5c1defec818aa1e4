// The designer's small helpers as tables of cases: strings and characters, arrow keys on a
// turned label, the combo box choice by a number, picture names, printer configurations by
// name, the services of the main window to its dialogs, and the help topics.
#include <gtest/gtest.h>

#include "designer/shell/DesignerUtils.h"
#include "designer/shell/HelpTopics.h"
#include "designer/shell/MainFrameServices.h"
#include "engine/core/workspace/Stores.h"
#include "engine/printing/stores/Passwords.h"
#include "designer/shell/DesignerStartup.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/TempFolder.h"

namespace {

using namespace designer;

TEST(Utilities, CharactersAndStrings) {
  EXPECT_EQ(HexCharToValue(u'g'), -1);
  EXPECT_EQ(HexCharToValue(u'F'), 15);
  EXPECT_EQ(HexCharToValue(u'a'), 10);
  EXPECT_EQ(HexCharToValue(u'7'), 7);
  EXPECT_EQ(SplitStringToArray(u"a;;b", u';'), (std::vector<std::u16string>{u"a", u"", u"b"}));
  EXPECT_EQ(SplitStringToArray(u"a;", u';'), (std::vector<std::u16string>{u"a", u""}));
  EXPECT_TRUE(SplitStringToArray(u"", u';').empty());
  EXPECT_EQ(FindSubString(u"Hello World", u"WORLD", false), 6u);
  EXPECT_FALSE(FindSubString(u"Hello World", u"WORLD", true));
  std::u16string before, rest;
  EXPECT_TRUE(SplitAtChar(before, rest, u"key=value=x", u'='));
  EXPECT_EQ(before, u"key");
  EXPECT_EQ(rest, u"value=x");
  EXPECT_FALSE(SplitAtChar(before, rest, u"plain", u'='));
  EXPECT_EQ(before, u"");
  EXPECT_EQ(rest, u"plain");
  std::u16string token;
  auto next = GetNextToken(token, u"a,b", 0, u',');
  EXPECT_EQ(token, u"a");
  ASSERT_TRUE(next);
  EXPECT_FALSE(GetNextToken(token, u"a,b", *next, u','));
  EXPECT_EQ(token, u"b");
  std::u16string padded = u"ab";
  PadRightWithSpaces(padded, 4);
  EXPECT_EQ(padded, u"ab  ");
  PadRightWithSpaces(padded, 2);
  EXPECT_EQ(padded, u"ab  ");
  std::u16string chars = u"a-b_c";
  RemoveCharacters(chars, u"");
  EXPECT_EQ(chars, u"a-b_c");
  RemoveCharacters(chars, u"-_");
  EXPECT_EQ(chars, u"abc");
  std::string a = "text   ";
  EXPECT_EQ(TrimmedLengthA(a), 4u);
  TrimRightA(a);
  EXPECT_EQ(a, "text");
  std::u16string driver = u"DrvZpl.D32";
  RemoveDriverExtension(driver);
  EXPECT_EQ(driver, u"DrvZpl");
}

TEST(Utilities, ArrowKeysTurnWithTheLabel) {
  struct Case {
    int key, turns, expected;
  } cases[] = {{kKeyLeft, 1, kKeyDown}, {kKeyUp, 1, kKeyLeft}, {kKeyLeft, 0, kKeyLeft},
               {kKeyRight, 2, kKeyLeft}, {kKeyDown, 4, kKeyDown}, {65, 1, 65}};
  for (const auto& c : cases) EXPECT_EQ(RotateArrowKey(c.key, kArrowTurn, c.turns), c.expected) << c.key << " " << c.turns;
}

TEST(Utilities, TheComboChoiceByNumber) {
  const std::vector<std::u16string> sizes = {u"10 mm", u"15 mm", u"20 mm"};
  EXPECT_EQ(ChooseComboEntry(sizes, u"12"), 1);
  EXPECT_EQ(ChooseComboEntry(sizes, u"99"), 2);
  EXPECT_EQ(ChooseComboEntry(sizes, u"2"), 2);  // "20 mm" begins with it
  EXPECT_FALSE(ChooseComboEntry(sizes, u"big"));
  // digits that run into letters are no number
  EXPECT_EQ(ChooseComboEntry({u"10 mm", u"15mm", u"20 mm"}, u"12"), 2);
  EXPECT_EQ(LeadingNumber(u" - 5 x"), -5);
  EXPECT_FALSE(LeadingNumber(u"15mm"));
}

TEST(Utilities, APictureNameGetsTheExtensionOfTheFileThatExists) {
  testsupport::TempFolder tmp;
  tmp.Write("logo.pcx", "x");
  tmp.Write("mark.jpg", "x");
  tmp.Write("mark.pcx", "x");
  tmp.Write("a..b.pcx", "x");
  const std::u16string folder = tmp.path().u16string();
  struct Case {
    std::u16string name, expected;
  } cases[] = {{u"logo", u"logo.pcx"}, {u"mark", u"mark.jpg"}, {u"logo.old", u"logo.old"},
               {u"a..b", u"a..b.pcx"}, {u"none", u"none"}, {folder + u"/logo", folder + u"/logo.pcx"}};
  for (auto c : cases) {
    CompleteGraphicFileName(c.name, folder);
    EXPECT_EQ(c.name, c.expected);
  }
}

struct Printers : IPrinterStore {
  bool GetSlotTexts(int index, PrinterSlotTexts& t) const override {
    if (index != 5) return false;
    t.description = u"Shipping";
    return true;
  }
};

TEST(Utilities, APrinterConfigurationByNameAndNotFoundIsNoSlot) {
  Printers printers;
  EXPECT_EQ(FindPrinterConfigIndex(&printers, 0, u"SHIPPING"), 5);
  EXPECT_EQ(FindPrinterConfigIndex(&printers, 6, u"Shipping"), -1);
  EXPECT_EQ(FindPrinterConfigIndex(&printers, 0, u"Unknown"), -1);
  EXPECT_EQ(FindPrinterConfigIndex(nullptr, 0, u"Shipping"), -1);
}

TEST(Utilities, TextsOfFormattingErrorsFiltersAndHighlightColours) {
  auto textOf = [](int n) { return u"T" + std::u16string(1, char16_t(u'0' + n % 10)); };
  EXPECT_EQ(GetDataFormattingErrorText(-6, textOf), u"T3 - T0");  // 933 and 940, not 939
  EXPECT_EQ(GetDataFormattingErrorText(-7, textOf), u"");
  EXPECT_EQ(BuildFileFilter({{174, u"*.bmp"}, {474, u"*.jpg"}}, textOf), u"T4(*.bmp)|*.bmp|T4(*.jpg)|*.jpg|");
  MultiHiliteColors colours;
  EXPECT_FALSE(colours.Set(1, 1, 2));
  EXPECT_FALSE(colours.Set(201, 1, 2));
  EXPECT_TRUE(colours.Set(200, 0xFF, 0xFF00));
  EXPECT_EQ(colours.Get(200).second, 0xFF00u);
}

TEST(Services, AlignmentOnATurnedLabel) {
  struct Case {
    int command, turns, expected;
  } cases[] = {{191, 1, 194}, {192, 1, 191}, {195, 1, 196}, {196, 1, 195}, {191, 0, 191},
               {211, 2, 213}, {216, 3, 215}, {199, 1, 199}};
  for (const auto& c : cases) EXPECT_EQ(AlignCommandForRotation(c.command, c.turns), c.expected) << c.command;
}

TEST(Services, CodePagesDatabaseChoiceAndPicturePaths) {
  EXPECT_EQ(CharsetToCodePage(238), 1250);
  EXPECT_EQ(CharsetToCodePage(77), -1);
  EXPECT_EQ(CharsetToCodePage(0x100 + 204), 1251);  // the low byte counts
  EXPECT_EQ(DatabaseChoiceFromNumber(u"7"), 2);
  EXPECT_EQ(DatabaseChoiceFromNumber(u""), 0);
  EXPECT_EQ(DatabaseChoiceFromNumber(u"0"), 1);
  EXPECT_EQ(DatabaseChoiceFromNumber(u"1"), 1);
  EXPECT_EQ(DatabaseNumberText(1), u"1");
  EXPECT_EQ(DatabaseNumberText(7), u"2");
  const std::u16string longPath = u"/" + std::u16string(514, u'd') + u"/p.bmp";
  ASSERT_EQ(longPath.size(), 521u);
  EXPECT_EQ(PicturePathForField(longPath), u"p.bmp");
  const std::u16string shorter = longPath.substr(2);
  EXPECT_EQ(PicturePathForField(shorter), shorter);
}

TEST(Services, ThePasswordQuestionAsksOnlyWhenNeededAndComparesHashes) {
  testsupport::TempFolder tmp;
  clsPasswords passwords(nullptr, (tmp / "pw.db").u16string());
  int asked = 0;
  auto question = [&](PasswordSet, int) {
    ++asked;
    return int(kPasswordRefused);
  };
  // no exit password: the program ends without a question
  EXPECT_EQ(AskLabelPassword(&passwords, true, 0, false, question), kPasswordFull);
  EXPECT_EQ(AskLabelPassword(&passwords, false, 1, false, question), kPasswordFull);
  EXPECT_EQ(asked, 0);
  passwords.SetExitPassword(u"bye");
  passwords.SetEditPassword(u"edit");
  passwords.SetPrintPassword(u"print");
  EXPECT_EQ(AskLabelPassword(&passwords, true, 0, true, question), kPasswordFull);  // given this run
  EXPECT_EQ(AskLabelPassword(&passwords, true, 0, false, question), kPasswordRefused);
  EXPECT_EQ(AskLabelPassword(&passwords, false, 1, false, question), kPasswordRefused);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(DecideTypedPassword(passwords, PasswordSet::Exit, u"bye"), kPasswordFull);
  EXPECT_EQ(DecideTypedPassword(passwords, PasswordSet::Exit, u"edit"), kPasswordRefused);
  EXPECT_EQ(DecideTypedPassword(passwords, PasswordSet::ProgramEditPrint, u"edit"), kPasswordFull);
  EXPECT_EQ(DecideTypedPassword(passwords, PasswordSet::ProgramEditPrint, u"print"), kPasswordPrintOnly);
  EXPECT_EQ(DecideTypedPassword(passwords, PasswordSet::ProgramEditPrint, u""), kPasswordRefused);
}

TEST(Help, TheTableHas85RowsAndTheMainWindowsTopic) {
  EXPECT_EQ(HelpContexts().size(), 85u);
  EXPECT_EQ(HelpTopicOfDialog(kMainWindowDialog), 10258);
  EXPECT_EQ(HelpTopicOfDialog(364), 10722);
  EXPECT_EQ(HelpTopicOfDialog(363), 10303);
  EXPECT_EQ(HelpTopicOfDialog(9999), -1);
  EXPECT_EQ(HelpLanguageOf(u"OvnGer.lng"), "Ger");
  EXPECT_EQ(HelpLanguageOf(u"x"), "");
}

TEST(Help, PagesOfTheLanguageElseEnglishWhateverTheCaseAndTheStartPage) {
  testsupport::TempFolder tmp;
  tmp.Write("help/eng/10258.html", "x");
  tmp.Write("help/eng/index.html", "x");
  tmp.Write("help/GER/10258.html", "x");
  testsupport::RecordingLauncher launcher;
  const std::string help = (tmp / "help").string();
  // one at a time: the opener runs detached
  const std::pair<std::pair<const char*, int>, std::string> cases[] = {
      {{"Ger", 10258}, help + "/GER/10258.html"},
      {{"Ger", 10722}, help + "/eng/10722.html"},  // no German page: the English one
      {{"Fra", 10258}, help + "/eng/10258.html"},  // no French pages at all
      {{"Eng", kNoTopic}, help + "/eng/index.html"},
  };
  std::size_t n = 0;
  for (const auto& [call, page] : cases) {
    ASSERT_TRUE(ShowHelpTopic(tmp.path(), call.first, call.second));
    EXPECT_EQ(launcher.WaitForCalls(++n).back(), std::vector<std::string>{page});
  }
}

}  // namespace
