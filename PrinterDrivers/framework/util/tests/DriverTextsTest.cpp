// A driver's words from its multi-language text file: the language its folder's label.ini
// names, English where that language is missing, and empty texts without a file.
#include <gtest/gtest.h>

#include <string>

#include "PrinterDrivers/framework/util/DriverTexts.h"
#include "testsupport/TempFolder.h"

namespace {

#define TEST_TEXTS(X) X(IDS_T_HELLO, 1000) X(IDS_T_BYE, 1001) X(IDS_T_ONLYENGLISH, 1002)
enum : int { TEST_TEXTS(DRIVER_TEXT_NAME) IDS_T_NOTINTABLE = 1003 };
constexpr tagTEXTTABLE kIds[] = {TEST_TEXTS(DRIVER_TEXT_ROW) drvutil::kDriverTextsEnd};

constexpr const char* kFile =
    "[Program]\r\nIDS_PROGRAM = DrvTest\r\n"
    "[Languages]\r\neng = English\r\ndeu = Deutsch\r\nfra = \r\n"
    "[English]\r\nIDS_T_HELLO = \"Hello there\"\r\nIDS_T_BYE = Bye\r\nIDS_T_ONLYENGLISH = \"Only here\"\r\n"
    "IDS_T_NOTINTABLE = Unlisted\r\n"
    "[Deutsch]\r\nIDS_T_BYE = Tschuess\r\nIDS_T_HELLO = \"Guten Tag\"\r\n";

TEST(DriverTexts, TheLabelIniPicksTheLanguageAndEnglishStandsIn) {
  struct {
    const char* labelIni;  // null: no label.ini
    const char *language, *hello, *bye;
  } cases[] = {
      {"[Language]\r\nCountryDLL=deu.lng\r\n", "deu", "Guten Tag", "Tschuess"},
      {"[Language]\r\nCountryDLL=DEUTSCH\r\n", "DEU", "Guten Tag", "Tschuess"},  // keys in any case
      {"[Language]\r\nCountryDLL=fra.lng\r\n", "fra", "Hello there", "Bye"},     // listed without a section
      {"[Language]\r\nCountryDLL=jpn.lng\r\n", "jpn", "Hello there", "Bye"},     // not in the file
      {"[Language]\r\nCountryDLL=\r\n", "", "Hello there", "Bye"},
      {"[Other]\r\nCountryDLL=deu\r\n", "", "Hello there", "Bye"},
      {nullptr, "", "Hello there", "Bye"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.labelIni ? c.labelIni : "no label.ini");
    testsupport::TempFolder folder;
    folder.Write("DrvTest.atx", kFile);
    if (c.labelIni) folder.Write("label.ini", c.labelIni);
    EXPECT_EQ(drvutil::DriverLanguage(folder.path()), c.language);
    const drvutil::DriverTexts texts(folder.path(), "DrvTest", kIds);
    ASSERT_TRUE(texts.Loaded());
    EXPECT_EQ(texts.Text(IDS_T_HELLO), c.hello);
    EXPECT_EQ(texts.Text(IDS_T_BYE), c.bye);
  }
}

// A language the caller names (the engine's, asked by the driver) stands for the folder's.
TEST(DriverTexts, ANamedLanguageStandsForTheFolders) {
  struct {
    const char *language, *hello;
  } cases[] = {{"deu", "Guten Tag"}, {"jpn", "Hello there"}, {"eng", "Hello there"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    testsupport::TempFolder folder;
    folder.Write("DrvTest.atx", kFile);
    folder.Write("label.ini", "[Language]\r\nCountryDLL=fra.lng\r\n");
    const drvutil::DriverTexts texts(folder.path(), "DrvTest", kIds, {}, c.language);
    EXPECT_EQ(texts.Text(IDS_T_HELLO), c.hello);
  }
}

TEST(DriverTexts, ALanguageSectionWithoutATextGivesAnEmptyOne) {
  testsupport::TempFolder folder;
  folder.Write("DrvTest.atx", kFile);
  folder.Write("label.ini", "[Language]\r\nCountryDLL=deu.lng\r\n");
  const drvutil::DriverTexts texts(folder.path(), "DrvTest", kIds);
  EXPECT_EQ(texts.Text(IDS_T_ONLYENGLISH), "");
  EXPECT_EQ(texts.Text(IDS_T_NOTINTABLE), "");  // a key the driver does not name is not read
}

TEST(DriverTexts, WithoutAFileForTheDriverEveryTextIsEmpty) {
  struct {
    const char *file, *driver;
  } cases[] = {
      {nullptr, "DrvTest"},
      {kFile, "DrvOther"},  // no DrvOther.atx
      {"[Program]\r\nIDS_PROGRAM = Someone\r\n[Languages]\r\neng = English\r\n[English]\r\nIDS_T_HELLO = Hi\r\n",
       "DrvTest"},  // the file of another program
      {"[Program]\r\nIDS_PROGRAM = DrvTest\r\n[Languages]\r\ndeu = Deutsch\r\n[Deutsch]\r\nIDS_T_HELLO = Hallo\r\n",
       "DrvTest"},  // neither the language nor English
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "no file");
    testsupport::TempFolder folder;
    if (c.file) folder.Write("DrvTest.atx", c.file);
    const drvutil::DriverTexts texts(folder.path(), c.driver, kIds);
    EXPECT_FALSE(texts.Loaded());
    EXPECT_EQ(texts.Text(IDS_T_HELLO), "");
  }
  const drvutil::DriverTexts none;
  EXPECT_EQ(none.Text(IDS_T_HELLO), "");
}

TEST(DriverTexts, AMovedTableStaysWithItsNewOwner) {
  testsupport::TempFolder folder;
  folder.Write("DrvTest.atx", kFile);
  drvutil::DriverTexts first(folder.path(), "DrvTest", kIds);
  drvutil::DriverTexts second(std::move(first));
  EXPECT_FALSE(first.Loaded());
  EXPECT_EQ(second.Text(IDS_T_BYE), "Bye");
  drvutil::DriverTexts third;
  third = std::move(second);
  EXPECT_EQ(third.Text(IDS_T_BYE), "Bye");
}

}  // namespace
