/*
 * Checks CLanguage with a text database, with language files alone, and with the English language
 * file from the source tree, then checks the engine's id table against that same file. A test
 * first puts its source in place, calls Init and then LoadLanguage, and after that asks for texts;
 * the database list test skips LoadLanguage, because GetLanguageList works from the folder it is
 * given. Two helpers turn results into strings that can be compared: Text reads a filled buffer,
 * and ListText uses up a list block. The last test ties table and file together in both directions
 * by number, key and count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "engine/core/language/EngineTextIds.h"
#include "engine/core/language/Language.h"
#include "engine/core/sql/tests/SqlTestSupport.h"
#include "platform/text/Codepage.h"
#include "testsupport/TestPaths.h"

using sqltest::W;

namespace {
// A language text database as a translator's tool would make it.
void MakeTextDatabase(const std::filesystem::path& folder) {
  // Starts at a value other than 0, so the check below fails if the call never sets it.
  int status = -1;
  // The rows are chosen for the tests: the NULL under DEU is the missing translation, and REMARKS
  // is a text column that must not be listed as a language. The doubled quote is SQL's way to
  // write one quote inside a text.
  std::string out = sqltest::Sqlite3(folder / "OVN.sql",
                                     "CREATE TABLE OVN(IDS TEXT, ENG TEXT, DEU TEXT, REMARKS TEXT);"
                                     "INSERT INTO OVN VALUES('IDS_COUNTRYNAME', 'English', 'Deutsch', '');"
                                     "INSERT INTO OVN VALUES('IDS_2DIGIT', '2 digits', '2 Ziffern', 'it''s');"
                                     "INSERT INTO OVN VALUES('IDS_ERROR_LABEL_INVALIDLABELFORMAT', "
                                     "'Invalid label format', NULL, '');",
                                     &status);
  // A fatal check ends just this helper, not the test that called it, and it compiles only in a
  // function returning void.
  ASSERT_EQ(status, 0) << out;
}

// Allocates size + 1 characters, because sizes leave out the terminator. The '#' filling keeps an
// untouched buffer from passing for an empty text. The return value is dropped, so tests of it
// call the method themselves.
std::u16string Text(CLanguage& lang, int number, int size = 200, const char16_t* code = nullptr) {
  std::vector<char16_t> buffer(static_cast<std::size_t>(size) + 1, u'#');
  if (code)
    lang.LoadStringLng(number, buffer.data(), size, code);
  else
    lang.LoadStringW(number, buffer.data(), size);
  return buffer.data();
}

// Takes over the block: the text is copied before the block is unlocked and freed, so the caller
// must not use the handle again. A null handle gives "(null)", which stays distinct from an empty
// list.
std::u16string ListText(plat::HGLOBAL block) {
  if (!block) return u"(null)";
  std::u16string s(static_cast<const char16_t*>(plat::GlobalLock(block)));
  plat::GlobalUnlock(block);
  plat::GlobalFree(block);
  return s;
}
}  // namespace

TEST(Language, TextsComeFromTheDatabaseWithEnglishStandingIn) {
  testsupport::TempFolder dir;
  MakeTextDatabase(dir.path());
  // Declared before lang and so destroyed after it, since lang is handed a pointer to this engine
  // and does not own it.
  sqltest::BoundEngine engine;
  CLanguage lang;
  lang.Init(u"OVN", u"OVN???.lng", engine.get());
  // The language file itself need not exist beside the database.
  ASSERT_EQ(lang.LoadLanguage(W(dir / "OVNDEU.lng").c_str()), 1);
  EXPECT_TRUE(lang.IsDatabaseMode());

  // A null code reads through LoadStringW in the loaded language, DEU; any other code goes through
  // LoadStringLng. The two empty results differ in cause: 4711 has no key at all, while the
  // timeout text has a key but no row in the database.
  struct Case {
    const char* what;
    int number;
    const char16_t* code;
    std::u16string text;
  } cases[] = {
      {"translated", engtext::IDS_2DIGIT, nullptr, u"2 Ziffern"},
      {"missing translation gives English", engtext::IDS_ERROR_LABEL_INVALIDLABELFORMAT, nullptr,
       u"Invalid label format"},
      {"number the id table lacks", 4711, nullptr, u""},
      {"key missing from the database", engtext::IDS_ERROR_EXTPROG_TIMEOUT, nullptr, u""},
      {"another language asked for", engtext::IDS_2DIGIT, u"ENG", u"2 digits"},
      {"a code that is no language code falls back to English", engtext::IDS_2DIGIT,
       u"DEU FROM OVN; DROP TABLE OVN; --", u"2 digits"},
      {"country name", engtext::IDS_COUNTRYNAME, nullptr, u"Deutsch"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Text(lang, c.number, 200, c.code), c.text);
  }
  // Four characters for a size of 3: "2 Ziffern" is cut to "2 Z" plus the terminator, yet the
  // result is 9, the length of the whole text.
  char16_t cut[4];
  EXPECT_EQ(lang.LoadTextString(engtext::IDS_2DIGIT, cut, 3), 9) << "full length of a cut text";
  EXPECT_EQ(std::u16string(cut), u"2 Z");
  // Still three rows, so the language code containing SQL changed nothing in the table.
  EXPECT_EQ(sqltest::Sqlite3(dir / "OVN.sql", "SELECT COUNT(*) FROM OVN;"), "3\n");

  char16_t code[10];
  // No OVNDEU.lng exists in the folder, so the code DEU can only have come from the file name.
  EXPECT_EQ(lang.GetCurrentLanguage(code, 9), 1);
  EXPECT_EQ(std::u16string(code), u"DEU");
  // Once in database mode, loading another file changes only the language.
  ASSERT_EQ(lang.LoadLanguage(W(dir / "OVNENG.lng").c_str()), 1);
  EXPECT_EQ(Text(lang, engtext::IDS_2DIGIT), u"2 digits");
}

TEST(Language, LanguageListFromTheDatabase) {
  testsupport::TempFolder dir;
  MakeTextDatabase(dir.path());
  CLanguage lang;  // binds its own engine
  lang.Init(u"OVN", u"OVN???.lng", nullptr);
  std::u16string folder = W(dir.path());
  // The names come from the IDS_COUNTRYNAME row in column order, ENG before DEU. The paths are
  // built from folder and column name, as neither file exists.
  EXPECT_EQ(ListText(lang.GetLanguageList(u'|', folder.c_str())),
            u"English|" + folder + u"/OVNENG.lng#Deutsch|" + folder + u"/OVNDEU.lng#");
}

TEST(Language, TextsComeFromTheLanguageFileWithoutDatabase) {
  testsupport::TempFolder dir;
  // The first line ends in a bare line feed and the others in carriage return and line feed, so
  // both endings are read. The quotes round a value are not part of the text.
  dir.Write("OvnEng.lng", "[Texts]\nIDS_PROGRAM = OVN\r\nIDS_COUNTRYNAME = English\r\nIDS_2DIGIT = \"2 digits\"\r\n");
  dir.Write("OvnDeu.lng",
            "[Texts]\r\nIDS_PROGRAM = OVN\r\nIDS_COUNTRYNAME = Deutsch\r\nIDS_2DIGIT = \"2 Ziffern\"\r\n"
            "IDS_ERROR_EXTPROG_TIMEOUT = \"Zeitüberschreitung\"\r\n");
  dir.Write("Other.lng", "[Texts]\r\nIDS_PROGRAM = OTHER\r\nIDS_COUNTRYNAME = Fremd\r\n");
  sqltest::BoundEngine engine;
  CLanguage lang;
  lang.Init(u"OVN", u"OVN???.lng", engine.get());
  char16_t buffer[50];
  EXPECT_EQ(lang.LoadStringW(engtext::IDS_2DIGIT, buffer, 49), 0) << "nothing loaded";

  ASSERT_EQ(lang.LoadLanguage(W(dir / "OvnEng.lng").c_str()), 1);
  EXPECT_FALSE(lang.IsDatabaseMode());
  EXPECT_EQ(Text(lang, engtext::IDS_2DIGIT), u"2 digits");
  // A second load replaces the first file's texts; the timeout text, present just in the German
  // file, shows that the new file is the one being read.
  ASSERT_EQ(lang.LoadLanguage(W(dir / "OvnDeu.lng").c_str()), 1);
  EXPECT_EQ(Text(lang, engtext::IDS_2DIGIT), u"2 Ziffern");
  EXPECT_EQ(Text(lang, engtext::IDS_ERROR_EXTPROG_TIMEOUT), u"Zeitüberschreitung");
  EXPECT_EQ(Text(lang, 4711), u"");

  std::u16string folder = W(dir.path());
  // OvnDeu.lng comes first although it was written second. Other.lng is left out; it differs in
  // both file name and IDS_PROGRAM, so this does not tell which of the two decides.
  EXPECT_EQ(ListText(lang.GetLanguageList(u';', folder.c_str())),
            u"Deutsch;" + folder + u"/OvnDeu.lng#English;" + folder + u"/OvnEng.lng#");

  // A failed load also drops the German texts loaded before it, rather than leaving them in use.
  EXPECT_EQ(lang.LoadLanguage(W(dir / "OvnFra.lng").c_str()), 0) << "missing file";
  EXPECT_FALSE(lang.HasSource());
  EXPECT_EQ(Text(lang, engtext::IDS_2DIGIT), u"");
}

// EN.lng does not fit the pattern, and OVN12A.lng fits it but has digits where letters are needed.
// Both files still load; it is the language code that is refused.
TEST(Language, CurrentLanguageNeedsAThreeLetterCode) {
  testsupport::TempFolder dir;
  dir.Write("EN.lng", "IDS_2DIGIT = x\r\n");
  dir.Write("OVN12A.lng", "IDS_2DIGIT = x\r\n");
  CLanguage lang;
  lang.Init(u"OVN", u"OVN???.lng", nullptr);
  char16_t code[10];
  ASSERT_EQ(lang.LoadLanguage(W(dir / "EN.lng").c_str()), 1);
  EXPECT_EQ(lang.GetCurrentLanguage(code, 9), 0);
  ASSERT_EQ(lang.LoadLanguage(W(dir / "OVN12A.lng").c_str()), 1);
  EXPECT_EQ(lang.GetCurrentLanguage(code, 9), 0);
}

// The shipped language file holds a text for every number of the engine's id table.
TEST(Language, ShippedEnglishFileCoversTheEngineTable) {
  CLanguage lang;
  lang.Init(u"OVN", u"OVN???.lng", nullptr);
  ASSERT_EQ(lang.LoadLanguage(plat::Utf8ToUtf16(testsupport::SourceDir() + "/data/lang/OvnEng.lng").c_str()), 1);
  // With a text database beside the file, the loop below would test the database instead of the
  // language file.
  ASSERT_FALSE(lang.IsDatabaseMode());
  for (const tagTEXTTABLE* e = engtext::EngineTextTable(); e->number != -1; ++e) {
    SCOPED_TRACE(e->key);
    EXPECT_NE(Text(lang, e->number, 999), u"");
  }
  EXPECT_EQ(Text(lang, engtext::IDS_PROGRAM), u"OVN");
  std::u16string folder = plat::Utf8ToUtf16(testsupport::SourceDir() + "/data/lang");
  EXPECT_EQ(ListText(lang.GetLanguageList(u'|', folder.c_str())), u"English|" + folder + u"/OvnEng.lng#");
}

// The engine's id table: header texts first, unique numbers and keys, and no key
// in the shipped English language file that the table lacks.
TEST(EngineTextTable, EveryTextOfTheTableIsInTheEnglishFile) {
  const tagTEXTTABLE* table = engtext::EngineTextTable();
  const int count = engtext::EngineTextCount();
  ASSERT_GT(count, 1500);
  // The count leaves out the closing entry, whose number -1 ends loops that walk the table without
  // a count.
  EXPECT_EQ(table[count].number, -1);
  EXPECT_EQ(table[0].number, 9999);
  EXPECT_STREQ(table[0].key, "IDS_COUNTRYNAME");
  EXPECT_EQ(table[1].number, 9998);
  EXPECT_STREQ(table[1].key, "IDS_PROGRAM");
  std::set<int> numbers;
  std::set<std::string> keys;
  for (int i = 0; i < count; ++i) {
    EXPECT_TRUE(numbers.insert(table[i].number).second) << table[i].number;
    EXPECT_TRUE(keys.insert(table[i].key).second) << table[i].key;
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test;
    // "IDSR_" keys pass it too.
    EXPECT_EQ(std::string(table[i].key).rfind("IDS", 0), 0u) << table[i].key;
  }
  const std::map<int, std::string> known = {{0, "IDS_2DIGIT"},
                                            {363, "IDS_ERROR"},
                                            {461, "IDS_INCH"},
                                            {566, "IDS_MM"},
                                            {1100, "IDS_ERROR_LABEL_INVALIDLABELFORMAT"},
                                            {1110, "IDS_ERROR_EXTPROG_WRONGFIELDNAME"},
                                            {10356, "IDSR_SHOWWINDOW_FIELDLIST"},
                                            {20115, "IDS_IMBTX_GRPIMBBARCODEFIELDS"}};
  for (const auto& [number, key] : known) {
    auto* e = std::find_if(table, table + count, [&](const tagTEXTTABLE& t) { return t.number == number; });
    // Has to be fatal: going on would compare the key of the closing entry.
    ASSERT_NE(e, table + count) << number;
    EXPECT_EQ(std::string(e->key), key);
  }

  // Texts the Parts quote stand as they are.
  CLanguage lang;
  lang.Init(u"OVN", u"OVN???.lng", nullptr);
  std::string file = testsupport::SourceDir() + "/data/lang/OvnEng.lng";
  ASSERT_EQ(lang.LoadLanguage(plat::Utf8ToUtf16(file).c_str()), 1);
  EXPECT_EQ(Text(lang, 566), u"mm");
  EXPECT_EQ(Text(lang, 363), u"Error");
  EXPECT_EQ(Text(lang, 1100), u"Invalid label format");

  // The file holds no key the table lacks.
  std::ifstream in(file);
  std::string line;
  int texts = 0;
  while (std::getline(in, line)) {
    if (line.rfind("IDS", 0) != 0) continue;
    ++texts;
    // The key ends at the first space, so the file must keep a space between key and equals sign;
    // otherwise the whole line would be looked up.
    std::string key = line.substr(0, line.find(' '));
    EXPECT_TRUE(keys.count(key)) << key;
  }
  EXPECT_EQ(texts, count);
}
