#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "modules/langstrings/LangStrings.h"
#include "platform/WinTypes.h"
#include "platform/module/EntryGuard.h"
#include "platform/module/Module.h"
#include "platform/text/Codepage.h"
#include "platform/trace/Trace.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

using testsupport::TempFolder;

namespace {

const tagTEXTTABLE kIds[] = {{1, "IDS_ONE"}, {2, "IDS_TWO"},   {3, "IDS_THREE"}, {4, "IDS_FOUR"}, {5, "IDS_FIVE"},
                             {6, "IDS_SIX"}, {7, "IDS_SEVEN"}, {8, "IDS_EIGHT"}, {9, "IDS_NINE"}, {-1, nullptr}};

// The UTF-8 (wide) and ANSI (8-bit) entry points, reached the same way by the tests.
struct Api {
  const char* name;
  bool wide;
  LANGTEXTTABLE* Load(const std::filesystem::path& p, const tagTEXTTABLE* ids) const {
    return wide ? LangStringsU_LoadLanguageFile(plat::Utf8ToUtf16(p.string()).c_str(), ids)
                : LangStrings_LoadLanguageFile(plat::Utf8ToAnsi(p.string()).c_str(), ids);
  }
  // The text as UTF-8, or nothing when not found.
  std::optional<std::string> Get(const LANGTEXTTABLE* t, int number) const {
    if (wide) {
      char16_t buf[1001];
      int n = LangStringsU_LoadString(t, number, buf, 1000);
      if (n == 0) return std::nullopt;
      return plat::Utf16ToUtf8(std::u16string(buf, n));
    }
    char buf[1001];
    int n = LangStrings_LoadString(t, number, buf, 1000);
    if (n == 0) return std::nullopt;
    return plat::AnsiToUtf8(std::string(buf, n));
  }
  // File bytes in the entry point's encoding, from UTF-8 test text.
  std::string Encode(const std::string& utf8) const { return wide ? utf8 : plat::Utf8ToAnsi(utf8); }
};
const Api kApis[] = {{"UTF-8 entry points", true}, {"ANSI entry points", false}};

struct Case {
  const char* what;
  std::string file;  // UTF-8; the ANSI run gets it in Windows-1252
  int number;
  std::optional<std::string> want;
};

}  // namespace

TEST(LangStrings, LineAndTokenSyntax) {
  const Case cases[] = {
      {"blanks around =", "IDS_ONE = Hello\r\n", 1, "Hello"},
      {"no blank before =", "IDS_ONE= Hello\r\n", 1, std::nullopt},
      {"no blank after =", "IDS_ONE =Hello\r\n", 1, "Hello"},
      {"quoted value keeps its blank", "IDS_ONE = \"two words\"\r\n", 1, "two words"},
      {"unquoted value: first word", "IDS_ONE = two words\r\n", 1, "two"},
      {"; inside quotes", "IDS_ONE = \"a;b\"\r\n", 1, "a;b"},
      {"; ends an unquoted value", "IDS_ONE = a;b\r\n", 1, "a"},
      {"comment line", "; IDS_ONE = x\r\nIDS_TWO = y\r\n", 1, std::nullopt},
      {"escape n", "IDS_ONE = \"a\\nb\"\r\n", 1, "a\nb"},
      {"escape r t", "IDS_ONE = \"\\r\\t\"\r\n", 1, "\r\t"},
      {"escape x41", "IDS_ONE = \"\\x41\\x6a\"\r\n", 1, "Aj"},
      {"escape x without digits dropped", "IDS_ONE = \"\\xZ1\"\r\n", 1, "Z1"},
      {"escape q kept", "IDS_ONE = \"\\q\"\r\n", 1, "\\q"},
      {"escaped quote and backslash", "IDS_ONE = \"say \\\"hi\\\" \\\\\"\r\n", 1, "say \"hi\" \\"},
      {"backslash at line end kept", "IDS_ONE = \"ab\\\r\n", 1, "ab\\"},
      {"unterminated quote runs to line end", "IDS_ONE = \"open end\r\n", 1, "open end"},
      {"quoted key", "\"IDS_ONE\" = v\r\n", 1, "v"},
      {"section lines ignored", "[Texts]\r\nIDS_TWO = 2\r\n", 2, "2"},
      {"line feeds only end lines too", "IDS_ONE = a\nIDS_TWO = b\n", 2, "b"},
      {"first of two equal keys", "IDS_ONE = first\r\nIDS_ONE = second\r\n", 1, "first"},
      {"non-ASCII text", "IDS_ONE = \"Caf\xC3\xA9 \xE2\x82\xAC\"\r\n", 1, "Caf\xC3\xA9 \xE2\x82\xAC"},
      {"key not in the id table", "IDS_ZERO = x\r\n", 0, std::nullopt},
  };
  TempFolder t;
  for (const auto& api : kApis) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(api.name) + ": " + c.what);
      auto path = t.Write("case.lng", api.Encode(c.file));
      LANGTEXTTABLE* table = api.Load(path, kIds);
      EXPECT_EQ(api.Get(table, c.number), c.want);
      LangStringsU_UnloadLanguageFile(table);
    }
  }
}

TEST(LangStrings, LongLinesAreSplitAfter499Bytes) {
  TempFolder t;
  std::string value(600, 'x');
  auto path = t.Write("long.lng", "IDS_ONE = \"" + value + "\" \r\nIDS_TWO = 2\r\n");
  for (const auto& api : kApis) {
    SCOPED_TRACE(api.name);
    LANGTEXTTABLE* table = api.Load(path, kIds);
    // 499 bytes less 'IDS_ONE = "'; the 8-bit entry point hands out at most 299 characters
    EXPECT_EQ(api.Get(table, 1), std::string(api.wide ? 499 - 11 : 299, 'x'));
    EXPECT_EQ(api.Get(table, 2), "2");
    LangStrings_UnloadLanguageFile(table);
  }
}

TEST(LangStrings, IdTablesPlainAndCounted) {
  TempFolder t;
  auto path = t.Write("ids.lng", "IDS_A = a\r\nIDS_B = b\r\nIDS_C = c\r\n");
  // counted: 2 entries; the first entry's key gives its own number (7), not its count
  const tagTEXTTABLE counted[] = {{(2 << 16) | 7, "IDS_A"}, {9, "IDS_B"}, {11, "IDS_C"}};
  const tagTEXTTABLE plain[] = {{0x10005, "IDS_C"}, {-1, nullptr}, {12, "IDS_A"}};
  for (const auto& api : kApis) {
    SCOPED_TRACE(api.name);
    LANGTEXTTABLE* c = api.Load(path, counted);
    EXPECT_EQ(api.Get(c, 7), "a");
    EXPECT_EQ(api.Get(c, 9), "b");
    EXPECT_EQ(api.Get(c, 11), std::nullopt);  // past the count
    EXPECT_EQ(api.Get(c, (2 << 16) | 7), std::nullopt);
    LangStringsU_UnloadLanguageFile(c);
    LANGTEXTTABLE* p = api.Load(path, plain);
    EXPECT_EQ(api.Get(p, 5), "c");            // lower 16 bits
    EXPECT_EQ(api.Get(p, 12), std::nullopt);  // behind the end marker
    LangStringsU_UnloadLanguageFile(p);
  }
}

// A key listed twice takes the number of its first entry; a line of a key the table lacks
// is left out.
TEST(LangStrings, AKeyListedTwiceTakesItsFirstNumber) {
  TempFolder t;
  auto path = t.Write("twice.lng", "IDS_A = a\r\nIDS_X = x\r\nIDS_B = b\r\n");
  const tagTEXTTABLE ids[] = {{3, "IDS_B"}, {4, "IDS_A"}, {5, "IDS_B"}, {-1, nullptr}};
  for (const auto& api : kApis) {
    SCOPED_TRACE(api.name);
    LANGTEXTTABLE* table = api.Load(path, ids);
    EXPECT_EQ(api.Get(table, 4), "a");
    EXPECT_EQ(api.Get(table, 3), "b");
    EXPECT_EQ(api.Get(table, 5), std::nullopt);
    LangStringsU_UnloadLanguageFile(table);
  }
}

TEST(LangStrings, WithoutIdTableTextsAreFoundByKey) {
  TempFolder t;
  auto path = t.Write("keys.lng", "b_key = B\r\nA_key = A\r\na_key = a\r\n");
  LANGTEXTTABLE* table = LangStringsU_LoadLanguageFile(plat::Utf8ToUtf16(path.string()).c_str(), nullptr);
  ASSERT_TRUE(table);
  char16_t buf[10];
  EXPECT_EQ(LangStringsU_LoadStringS(table, u"A_key", buf, 9), 1);
  EXPECT_EQ(std::u16string(buf), u"A");
  EXPECT_EQ(LangStringsU_LoadStringS(table, u"a_KEY", buf, 9), 0);  // case-sensitive
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(LangStringsU_LoadString(table, -2, buf, 9), 1);  // every text has number -2
  EXPECT_EQ(std::u16string(buf), u"a");                      // sorted: a_key < A_key < b_key
  LangStringsU_UnloadLanguageFile(table);
}

TEST(LangStrings, LimitsAndBuffers) {
  TempFolder t;
  std::string many;
  for (int i = 0; i < 5000; ++i) many += "K" + std::to_string(i) + " = v" + std::to_string(i) + "\r\n";
  auto path = t.Write("many.lng", many);
  LANGTEXTTABLE* table = LangStringsU_LoadLanguageFile(plat::Utf8ToUtf16(path.string()).c_str(), nullptr);
  ASSERT_TRUE(table);
  char16_t buf[16];
  EXPECT_EQ(LangStringsU_LoadStringS(table, u"K3998", buf, 15), 5);
  EXPECT_EQ(LangStringsU_LoadStringS(table, u"K3999", buf, 15), 0);
  LangStringsU_UnloadLanguageFile(table);

  path = t.Write("eight.lng", "IDS_ONE = 12345678\r\n");
  table = LangStringsU_LoadLanguageFile(plat::Utf8ToUtf16(path.string()).c_str(), kIds);
  char16_t six[6];
  EXPECT_EQ(LangStringsU_LoadString(table, 1, six, 5), 5);
  EXPECT_EQ(std::u16string(six), u"12345");
  char small[6];
  EXPECT_EQ(LangStrings_LoadString(table, 1, small, 5), 5);
  EXPECT_EQ(std::string(small), "12345");
  EXPECT_EQ(LangStringsU_LoadString(table, 1, six, 0), 0);
  EXPECT_EQ(LangStringsU_LoadString(table, 1, nullptr, 5), 0);
  EXPECT_EQ(LangStringsU_UnloadLanguageFile(table), 1);
  EXPECT_EQ(LangStringsU_UnloadLanguageFile(nullptr), 0);
  EXPECT_EQ(LangStringsU_LoadString(nullptr, 1, six, 5), 0);
}

TEST(LangStrings, BadFilesGiveNoTable) {
  TempFolder t;
  std::string garbage;
  for (int i = 0; i < 5000; ++i) garbage.push_back(char((i * 7919) % 251));
  const std::pair<const char*, std::string> files[] = {
      {"empty", ""},
      {"garbage", garbage},
      {"only sections and comments", "[Texts]\r\n; nothing\r\n"},
  };
  for (const auto& [what, bytes] : files) {
    SCOPED_TRACE(what);
    auto path = t.Write("bad.lng", bytes);
    EXPECT_EQ(LangStrings_LoadLanguageFile(path.c_str(), kIds), nullptr);
  }
  EXPECT_EQ(LangStrings_LoadLanguageFile((t / "missing.lng").c_str(), nullptr), nullptr);
  EXPECT_EQ(LangStrings_LoadLanguageFile(t.path().c_str(), nullptr), nullptr);  // a folder
  EXPECT_EQ(LangStrings_LoadLanguageFile(nullptr, nullptr), nullptr);
}

// A text line of a mebibyte is split after 499 bytes: the first piece is the text, cut,
// and the rest (no "=" in it) is no text of its own.
TEST(LangStrings, HugeTextLineIsCutAtTheLineLimit) {
  TempFolder t;
  auto path = t.Write("huge.lng", "IDS_ONE = " + std::string(1 << 20, 'x') + "\r\nIDS_TWO = two\r\n");
  LANGTEXTTABLE* table = LangStringsU_LoadLanguageFile(plat::Utf8ToUtf16(path.string()).c_str(), kIds);
  ASSERT_NE(table, nullptr);
  std::vector<char16_t> buf(2000);
  EXPECT_EQ(LangStringsU_LoadString(table, 1, buf.data(), 2000), 489);
  EXPECT_EQ(std::u16string(buf.data()), std::u16string(489, u'x'));
  EXPECT_EQ(LangStringsU_LoadString(table, 2, buf.data(), 2000), 3);
  EXPECT_EQ(LangStringsU_UnloadLanguageFile(table), 1);
}

// Unloading twice, or unloading a pointer that was never a table, is refused without
// reading the memory it points at (the sanitizer would report a read of freed memory).
TEST(LangStrings, StaleTablesAreRefused) {
  TempFolder t;
  auto path = t.Write("one.lng", "IDS_ONE = one\r\n");
  std::u16string wide = plat::Utf8ToUtf16(path.string());
  LANGTEXTTABLE* table = LangStringsU_LoadLanguageFile(wide.c_str(), kIds);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(LangStringsU_UnloadLanguageFile(table), 1);
  EXPECT_EQ(LangStringsU_UnloadLanguageFile(table), 0);
  EXPECT_EQ(LangStrings_UnloadLanguageFile(table), 0);
  char16_t buf[10];
  EXPECT_EQ(LangStringsU_LoadString(table, 1, buf, 10), 0);
  EXPECT_EQ(LangStringsU_LoadStringS(table, u"IDS_ONE", buf, 10), 0);
  // Heap memory that holds the check word where a table keeps it is still no table.
  auto fake = std::make_unique<std::intptr_t[]>(6);
  fake[0] = 1;
  fake[1] = 0x4C4E4754;
  EXPECT_EQ(LangStringsU_UnloadLanguageFile(reinterpret_cast<LANGTEXTTABLE*>(fake.get())), 0);
  EXPECT_EQ(LangStringsU_LoadString(reinterpret_cast<LANGTEXTTABLE*>(fake.get()), 1, buf, 10), 0);
}

TEST(LangStrings, ExportsElevenEntryPointsByNameAndOrdinal) {
  const char* names[] = {"LangStringsU_EnumLanguageFiles",
                         "LangStringsU_LoadLanguageFile",
                         "LangStringsU_LoadString",
                         "LangStringsU_LoadStringS",
                         "LangStringsU_UnloadLanguageFile",
                         "LangStrings_EnumLanguageFiles",
                         "LangStrings_EnumLanguagesInSingleFile",
                         "LangStrings_LoadLanguageFile",
                         "LangStrings_LoadMultiLanguageFile",
                         "LangStrings_LoadString",
                         "LangStrings_UnloadLanguageFile"};
  std::string lib = testsupport::BinDir() + "/LangStrings.so";
  std::string err;
  auto m = plat::Module::Open(lib, &err);
  ASSERT_TRUE(m) << err;
  for (unsigned i = 0; i < 11; ++i) {
    SCOPED_TRACE(names[i]);
    ASSERT_NE(m->Symbol(names[i]), nullptr);
    EXPECT_EQ(m->Symbol(names[i]), m->Ordinal(i + 1));
  }
  EXPECT_EQ(m->Ordinal(12), nullptr);
  // Nothing else is exported but the ordinal table (checked with binutils' nm).
  std::string out = testsupport::RunCommand("nm -D --defined-only " + testsupport::ShellQuote(lib) +
                                            " | awk '$2 ~ /[TDRB]/ {print $3}' | grep -v '^_' | sort");
  std::string want;
  std::vector<std::string> sorted(std::begin(names), std::end(names));
  sorted.push_back("OvnOrdinalTable");
  std::sort(sorted.begin(), sorted.end());
  for (const auto& n : sorted) want += n + "\n";
  EXPECT_EQ(out, want);
}

// A failure inside any entry point answers that entry's failure value and leaves the host
// and the tables it holds working.
TEST(LangStrings, AFailureInsideAnEntryPointIsItsFailureAnswer) {
  TempFolder t;
  auto path = t.Write("one.lng", "IDS_ONE = one\r\n");
  const std::u16string wide = plat::Utf8ToUtf16(path.string());
  const std::string ansi = plat::Utf8ToAnsi(path.string());
  const std::string pattern = plat::Utf8ToAnsi((t.path() / "*.lng").string());
  const std::u16string widePattern = plat::Utf8ToUtf16((t.path() / "*.lng").string());
  LANGTEXTTABLE* table = LangStringsU_LoadLanguageFile(wide.c_str(), kIds);
  ASSERT_NE(table, nullptr);
  char16_t w[OVN_MAX_PATH], w2[OVN_MAX_PATH];
  char a[OVN_MAX_PATH], a2[OVN_MAX_PATH];
  const struct {
    const char* entry;
    std::function<bool()> failed;
  } cases[] = {
      {"LangStringsU_EnumLanguageFiles",
       [&] { return LangStringsU_EnumLanguageFiles(w, w2, u"Prog", widePattern.c_str(), 1) == 0; }},
      {"LangStringsU_LoadLanguageFile", [&] { return LangStringsU_LoadLanguageFile(wide.c_str(), kIds) == nullptr; }},
      {"LangStringsU_LoadString", [&] { return LangStringsU_LoadString(table, 1, w, 10) == 0; }},
      {"LangStringsU_LoadStringS", [&] { return LangStringsU_LoadStringS(table, u"IDS_ONE", w, 10) == 0; }},
      {"LangStringsU_UnloadLanguageFile", [&] { return LangStringsU_UnloadLanguageFile(table) == 0; }},
      {"LangStrings_EnumLanguageFiles",
       [&] { return LangStrings_EnumLanguageFiles(a, a2, "Prog", pattern.c_str(), 1) == 0; }},
      {"LangStrings_EnumLanguagesInSingleFile",
       [&] { return LangStrings_EnumLanguagesInSingleFile(a, "Prog", ansi.c_str(), 0) == 0; }},
      {"LangStrings_LoadLanguageFile", [&] { return LangStrings_LoadLanguageFile(ansi.c_str(), kIds) == nullptr; }},
      {"LangStrings_LoadMultiLanguageFile",
       [&] { return LangStrings_LoadMultiLanguageFile(ansi.c_str(), "Prog", kIds, "English") == nullptr; }},
      {"LangStrings_LoadString", [&] { return LangStrings_LoadString(table, 1, a, 10) == 0; }},
      {"LangStrings_UnloadLanguageFile", [&] { return LangStrings_UnloadLanguageFile(table) == 0; }},
  };
  std::vector<std::string> lines;
  plat::SetTraceSink([&](std::string_view l) { lines.emplace_back(l); });
  plat::SetEntryFaultForTest([](std::string_view module, std::string_view) {
    if (module == "LangStrings") throw std::runtime_error("injected");
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    lines.clear();
    EXPECT_TRUE(c.failed());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(std::string(c.entry) + " failed: injected"), std::string::npos) << lines[0];
  }
  plat::SetEntryFaultForTest(nullptr);
  plat::SetTraceSink({});
  EXPECT_EQ(LangStringsU_LoadString(table, 1, w, 10), 3);
  EXPECT_EQ(std::u16string(w), u"one");
  EXPECT_EQ(LangStringsU_UnloadLanguageFile(table), 1);
}
