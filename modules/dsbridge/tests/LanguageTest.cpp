// Language files as one table of lines, and the scan and load rules over a folder of files.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "modules/dsbridge/lang/Language.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/TextConvert.h"

namespace dsbridge {
namespace {

using testsupport::text::U16;
using testsupport::text::U8;

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string LanFile(const std::string& name, const std::string& code, const std::string& texts,
                    const std::string& eol = "\r\n") {
  std::string s = "[LANGUAGE_INFO]" + eol + "IDS_COUNTRY_NAME=" + name + eol;
  if (!code.empty()) s += "IDS_COUNTRY_CODE=" + code + eol;
  return s + "[ID_AND_TEXT]" + eol + texts;
}

TEST(DsLanguage, TextLines) {
  struct Case {
    const char* line;  // one line after "[ID_AND_TEXT]"
    const char* key;   // asked for
    const char* text;  // found
  };
  const Case cases[] = {
      {"IDS_A=\"one\"", "IDS_A", "one"},
      {"IDS_A=\"with ; semicolon\"", "IDS_A", ""},
      {"  IDS_A \t=  \"spaced\"  ; comment", "IDS_A", "spaced"},
      {"IDS_A=\"x\"", "ids_a", "x"},
      {"ids_lower=\"y\"", "IDS_LOWER", "y"},
      {"IDS_A=unquoted", "IDS_A", ""},
      {"IDS_A \"no equals\"", "IDS_A", ""},
      {"IDS_A=\"\\n stays\"", "IDS_A", "\\n stays"},
      {"IDS_A=\"a=b\"", "IDS_A", "a=b"},
      {"IDS_A=\"Gr\xc3\xbcn\"", "IDS_A", "Gr\xc3\xbcn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string bytes = std::string("[ID_AND_TEXT]\r\n") + c.line + "\r\n";
    std::string found;
    for (const CLanguageTextID& t : ParseLanguageTexts(bytes))
      if (found.empty() && U8(t.key) == Upper(c.key)) found = U8(t.text);
    EXPECT_EQ(found, c.text);
  }
}

TEST(DsLanguage, OrderSectionsAndLineEnds) {
  const std::string before = "IDS_A=\"before\"\r\n[ID_AND_TEXT]\r\nIDS_A=\"first\"\r\nIDS_A=\"second\"\r\n"
                             "[OTHER]\r\nIDS_B=\"after a section\"\r\n";
  const auto texts = ParseLanguageTexts(before);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(U8(texts[0].text), "first");
  EXPECT_EQ(U8(texts[2].text), "after a section");
  // Line feeds alone, a line over 255 bytes and no final line end: every text is kept.
  const std::string longText(400, 'w');
  const auto lf = ParseLanguageTexts("[ID_AND_TEXT]\nIDS_A=\"a\"\nIDS_LONG=\"" + longText + "\"\nIDS_LAST=\"z\"");
  ASSERT_EQ(lf.size(), 3u);
  EXPECT_EQ(U8(lf[0].text), "a");
  EXPECT_EQ(U8(lf[1].text), longText);
  EXPECT_EQ(U8(lf[2].text), "z");
}

TEST(DsLanguage, ScanAndLoad) {
  testsupport::TempFolder folder;
  folder.Write("ENG.LAN", LanFile("English", "44", "IDC_BUTTON_CONNECT=\"Connect\"\r\n"));
  folder.Write("DEU.LAN", LanFile("Deutsch", "49", "IDC_BUTTON_CONNECT=\"Verbinden\"\r\n"));
  folder.Write("NONE.LAN", LanFile("Nowhere", "", "IDC_BUTTON_CONNECT=\"-\"\r\n"));
  folder.Write("notes.txt", "x");
  CLanguage lang(U16(folder.path().string()));
  EXPECT_EQ(lang.CountryCode(), 44);
  EXPECT_EQ(U8(lang.GetText(u"idc_button_connect")), "Connect");
  EXPECT_EQ(lang.Files().size(), 2u);
  EXPECT_EQ(lang.LoadByName(u"English"), 0);
  EXPECT_EQ(lang.LoadByCode(44), 0);
  EXPECT_EQ(lang.LoadByName(u"english"), 1);
  EXPECT_EQ(U8(lang.CountryName()), "English");
  EXPECT_EQ(lang.LoadByCode(49), 1);
  EXPECT_EQ(U8(lang.GetText(u"IDC_BUTTON_CONNECT")), "Verbinden");
  EXPECT_EQ(U8(lang.GetText(u"IDC_MISSING")), "");
  // A failed load leaves no language.
  EXPECT_EQ(lang.LoadByName(u"Klingon"), 0);
  EXPECT_EQ(lang.CountryCode(), 0);
  EXPECT_EQ(U8(lang.GetText(u"IDC_BUTTON_CONNECT")), "");
  // A scan counts every file, lists those with a name and a code, and appends again.
  EXPECT_EQ(lang.ScanLanguageFiles(U16(folder.path().string())), 3);
  EXPECT_EQ(lang.Files().size(), 4u);
  EXPECT_EQ(lang.ScanLanguageFiles(U16((folder / "missing").string())), 0);
}

TEST(DsLanguage, UnreadableFileGivesNoLanguage) {
  testsupport::TempFolder folder;
  folder.Write("ENG.LAN", LanFile("English", "44", "IDS_A=\"a\"\r\n", "\n"));
  CLanguage lang(U16(folder.path().string()));
  ASSERT_EQ(lang.CountryCode(), 44);
  EXPECT_EQ(U8(lang.GetText(u"IDS_A")), "a");
  std::filesystem::remove(folder / "ENG.LAN");
  EXPECT_EQ(lang.LoadByCode(0 + 1), 0);
  EXPECT_EQ(lang.LoadByCode(44), 0);
  EXPECT_EQ(lang.CountryCode(), 0);
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The shipped English file is the module's default language, read by the module's own rules,
// and holds a text for every key its wizard and dialogs ask for.
TEST(DsLanguage, TheShippedEnglishFileHasEveryKeyTheModuleAsksFor) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(testsupport::SourceDir()) / "modules/dsbridge/lang";
  const CLanguage lang(U16(folder.string()));
  ASSERT_EQ(lang.CountryCode(), 44);
  EXPECT_EQ(U8(lang.CountryName()), "English");

  const std::string bytes = ReadAll(folder / "DsbENG.LAN");
  ASSERT_FALSE(bytes.empty());
  EXPECT_TRUE(bytes.ends_with("\r\n"));
  for (std::size_t at = 0, lf; (lf = bytes.find('\n', at)) != std::string::npos; at = lf + 1) {
    EXPECT_LE(lf + 1 - at, 255u) << bytes.substr(at, lf - at);
    EXPECT_TRUE(lf > at && bytes[lf - 1] == '\r') << bytes.substr(at, lf - at);
  }

  const std::regex key(R"re("(ID[A-Z]*_[A-Z0-9_]+|IDOK|IDCANCEL|ERROR)")re");
  std::set<std::string> asked;
  for (const char* part : {"ui", "source", "entry"})
    for (const auto& e : fs::directory_iterator(fs::path(testsupport::SourceDir()) / "modules/dsbridge" / part)) {
      const std::string text = ReadAll(e.path());
      for (auto it = std::sregex_iterator(text.begin(), text.end(), key); it != std::sregex_iterator(); ++it)
        asked.insert((*it)[1]);
    }
  EXPECT_GT(asked.size(), 50u);
  std::vector<std::string> missing;
  for (const std::string& k : asked)
    if (lang.GetText(U16(k)).empty()) missing.push_back(k);
  EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
}

}  // namespace
}  // namespace dsbridge
