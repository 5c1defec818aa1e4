// The shipped English language file of the server read through the language text module:
// a text for every number of the server's table, each written in English, none its key
// spelled out.
#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "asciisrv/core/AsciiTexts.h"
#include "asciisrv/core/tests/AsciiTestSupport.h"
#include "modules/langstrings/LangStrings.h"

namespace {

std::vector<std::string> LowerWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text + " ") {
    if (std::isalnum(static_cast<unsigned char>(c)) || (c & 0x80)) {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

// Plain words only (two or more) whose letters are the key's without prefix and underscores.
bool SpellsItsKey(const std::string& key, const std::string& text) {
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != ' ') return false;
  const std::vector<std::string> words = LowerWords(text);
  if (words.size() < 2) return false;
  std::string joined, squashed;
  for (const std::string& w : words) joined += w;
  for (char c : key.substr(key.find('_') + 1))
    if (c != '_') squashed += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return joined == squashed;
}

bool IsForeign(const std::string& text) {
  static const std::set<std::string> foreign = {"und", "nicht", "oder", "mit",    "der",
                                                "das", "datei", "feld", "etiket", "etiketter",
                                                "og",  "ikke",  "fejl", "fehler", "drucken"};
  for (const std::string& w : LowerWords(text))
    if (foreign.contains(w)) return true;
  for (const char* letter : {"æ", "ø", "å", "ä", "ö", "ü", "ß"})
    if (text.find(letter) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(AsciiLanguageFile, EveryNumberHasAnEnglishTextOfItsOwn) {
  const std::u16string path = asciitest::W(std::filesystem::path(testsupport::SourceDir()) / "data/lang/DqzEng.lng");
  LANGTEXTTABLE* table = LangStringsU_LoadLanguageFile(path.c_str(), asciitext::AsciiTextTable());
  ASSERT_NE(table, nullptr);
  std::vector<std::string> missing, spelled, foreign;
  std::set<int> numbers;
  for (const tagTEXTTABLE* t = asciitext::AsciiTextTable(); t->number != -1; ++t) {
    EXPECT_TRUE(numbers.insert(t->number).second) << "number twice: " << t->number;
    std::u16string buffer(500, u'\0');
    const int n = LangStringsU_LoadString(table, t->number, buffer.data(), 499);
    buffer.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    const std::string text = asciitest::U8(buffer);
    if (text.empty()) missing.push_back(t->key);
    if (SpellsItsKey(t->key, text)) spelled.push_back(std::string(t->key) + " = " + text);
    if (IsForeign(text)) foreign.push_back(std::string(t->key) + " = " + text);
  }
  LangStringsU_UnloadLanguageFile(table);
  EXPECT_EQ(asciitext::AsciiTextCount(), 169);
  EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
  EXPECT_TRUE(spelled.empty()) << testing::PrintToString(spelled);
  EXPECT_TRUE(foreign.empty()) << testing::PrintToString(foreign);
}

TEST(AsciiLanguageFile, TheChecksSeeWhatTheyLookFor) {
  EXPECT_TRUE(SpellsItsKey("IDS_CHKSKIPFIRSTLINE", "Chk skip first line"));
  EXPECT_FALSE(SpellsItsKey("IDS_CHKSKIPFIRSTLINE", "The first line holds no record"));
  EXPECT_FALSE(SpellsItsKey("IDS_OK", "OK"));
  EXPECT_TRUE(IsForeign("Datei speichern"));
  EXPECT_FALSE(IsForeign("Save the set-up"));
}
