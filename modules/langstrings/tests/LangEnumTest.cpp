#include <gtest/gtest.h>

#include <set>
#include <string>

#include "modules/langstrings/LangStrings.h"
#include "platform/text/Codepage.h"
#include "testsupport/TempFolder.h"

using testsupport::TempFolder;

namespace {
void WriteLanguageFiles(const TempFolder& t) {
  t.Write("OvnEng.lng", "[Texts]\r\nIDS_PROGRAM = \"Orvane\"\r\nIDS_COUNTRYNAME = \"English\"\r\n");
  t.Write("OvnDeu.lng", "[Texts]\r\nIDS_PROGRAM = orvane\r\nIDS_COUNTRYNAME = \"Deutsch\r\n");
  t.Write("OvnFra.lng",
          "[Texts]\r\nIDS_PROGRAM = Orvane\r\nIDS_COUNTRYNAME = Fran\xC3\xA7"
          "ais\r\n");
  t.Write("OvnXxx.lng", "[Texts]\r\nIDS_PROGRAM = Orvane\r\nIDS_COUNTRYNAME =\r\n");  // no name: skipped
  t.Write("OvnDb.lng", "[Texts]\r\nIDS_PROGRAM = DbLink\r\nIDS_COUNTRYNAME = English\r\n");
  t.Write("Other.txt", "[Texts]\r\nIDS_PROGRAM = Orvane\r\nIDS_COUNTRYNAME = Nope\r\n");
}
}  // namespace

TEST(LangEnum, FindsTheProgramsLanguageFiles) {
  TempFolder t;
  WriteLanguageFiles(t);
  std::u16string pattern = plat::Utf8ToUtf16((t / "Ovn*.lng").string());
  std::set<std::u16string> names;
  char16_t name[260], path[260];
  for (int first = 1; LangStringsU_EnumLanguageFiles(name, path, u"ORVANE", pattern.c_str(), first); first = 0) {
    names.insert(name);
    EXPECT_EQ(plat::Utf16ToUtf8(path).rfind(t.path().string() + "/Ovn", 0), 0u);
  }
  EXPECT_EQ(names, (std::set<std::u16string>{u"English", u"Deutsch", u"Fran\u00e7ais"}));
  // ended: a further call without first finds nothing
  EXPECT_EQ(LangStringsU_EnumLanguageFiles(name, path, u"Orvane", nullptr, 0), 0);

  char aname[260], apath[260];
  int count = 0;
  std::string apattern = (t / "*.LNG").string();
  for (int first = 1; LangStrings_EnumLanguageFiles(aname, apath, "DbLink", apattern.c_str(), first); first = 0)
    ++count;
  EXPECT_EQ(count, 1);
  EXPECT_STREQ(aname, "English");
  EXPECT_EQ(LangStrings_EnumLanguageFiles(aname, apath, "Orvane", "no-folder-separator", 1), 0);
}

TEST(LangEnum, MultiLanguageFile) {
  TempFolder t;
  auto file = t.Write("multi.lng",
                      "[Program]\r\nIDS_PROGRAM = \"Orvane\"\r\n"
                      "[Languages]\r\nEnglish = Eng\r\nDeutsch = Deu\r\nEmpty =\r\n"
                      "[Eng]\r\nIDS_ONE = One\r\nIDS_TWO = Two\r\n"
                      "[Deu]\r\nIDS_TWO = Zwei\r\nIDS_ONE = Eins\r\n[Other]\r\nIDS_ONE = no\r\n");
  char name[100];
  EXPECT_EQ(LangStrings_EnumLanguagesInSingleFile(name, "orvane", file.c_str(), 0), 1);
  EXPECT_STREQ(name, "Eng");
  EXPECT_EQ(LangStrings_EnumLanguagesInSingleFile(name, "Orvane", file.c_str(), 1), 2);
  EXPECT_STREQ(name, "Deu");
  EXPECT_EQ(LangStrings_EnumLanguagesInSingleFile(name, "Orvane", file.c_str(), 2), 0);  // empty value
  EXPECT_EQ(LangStrings_EnumLanguagesInSingleFile(name, "Orvane", file.c_str(), 3), 0);  // past the last
  EXPECT_EQ(LangStrings_EnumLanguagesInSingleFile(name, "Other", file.c_str(), 0), 0);

  const tagTEXTTABLE ids[] = {{1, "IDS_ONE"}, {2, "IDS_TWO"}, {-1, nullptr}};
  LANGTEXTTABLE* deu = LangStrings_LoadMultiLanguageFile(file.c_str(), "Orvane", ids, "Deutsch");
  ASSERT_TRUE(deu);
  char buf[32];
  EXPECT_EQ(LangStrings_LoadString(deu, 1, buf, 31), 4);
  EXPECT_STREQ(buf, "Eins");
  EXPECT_EQ(LangStrings_LoadString(deu, 2, buf, 31), 4);
  EXPECT_STREQ(buf, "Zwei");
  LangStrings_UnloadLanguageFile(deu);
  EXPECT_EQ(LangStrings_LoadMultiLanguageFile(file.c_str(), "Orvane", ids, "Empty"), nullptr);
  EXPECT_EQ(LangStrings_LoadMultiLanguageFile(file.c_str(), "Orvane", ids, "Klingon"), nullptr);
  EXPECT_EQ(LangStrings_LoadMultiLanguageFile(file.c_str(), "Other", ids, "Deutsch"), nullptr);
}
