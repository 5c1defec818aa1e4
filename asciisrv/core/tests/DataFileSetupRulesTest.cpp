// The data-file set-up's rules: encoding entries and what they store (an unlisted code page
// kept), the field lengths when the count changes, the preview cut as a print cuts, and the
// data field records that OK makes.
#include <gtest/gtest.h>

#include "asciisrv/core/AsciiTexts.h"
#include "asciisrv/core/DataFileSetupRules.h"
#include "asciisrv/core/tests/AsciiTestSupport.h"

using namespace asciisrv;
using asciitest::U8;

namespace {

std::u16string Texts(int id) {
  switch (id) {
    case asciitext::IDS_FIELD:
      return u"Field";
    case asciitext::IDS_FILEDATA:
      return u"File data";
  }
  return u"?";
}

std::vector<std::vector<std::string>> Rows(const Preview& p) {
  std::vector<std::vector<std::string>> out;
  for (const auto& r : p.rows) {
    out.emplace_back();
    for (const auto& c : r) out.back().push_back(U8(c));
  }
  return out;
}

}  // namespace

TEST(DataFileSetupRules, EncodingEntriesAndWhatTheyStore) {
  DataFileSetup s;
  const std::vector<std::u16string> entries = EncodingEntries(s);
  ASSERT_EQ(entries.size(), 4u + 29u);
  EXPECT_EQ(U8(entries[0]), "Ansi");
  EXPECT_EQ(U8(entries[2]), "Unicode");
  EXPECT_FALSE(EncodingOfEntry(kEncodingDivider, entries).has_value());
  int at858 = -1;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (U8(entries[i]) == "858 - Wester European (DOS) + Euro symbol") at858 = static_cast<int>(i);
  ASSERT_GT(at858, 0);
  const auto e = EncodingOfEntry(at858, entries);
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->charEncoding, 3);
  EXPECT_EQ(e->codePage, 858);
  s.charEncoding = 3;
  s.codePage = 858;
  EXPECT_EQ(EncodingEntryOf(s, entries), at858);
  s.charEncoding = 1;
  EXPECT_EQ(EncodingEntryOf(s, entries), 1);
}

// A code page the list does not name stays what it was through OK, not ANSI.
TEST(DataFileSetupRules, AnUnlistedCodePageIsKeptAsAnEntryOfItsOwn) {
  DataFileSetup s;
  s.charEncoding = 3;
  s.codePage = 1200;
  const std::vector<std::u16string> entries = EncodingEntries(s);
  const int at = EncodingEntryOf(s, entries);
  ASSERT_EQ(at, static_cast<int>(entries.size()) - 1);
  const auto e = EncodingOfEntry(at, entries);
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->charEncoding, 3);
  EXPECT_EQ(e->codePage, 1200);
}

TEST(DataFileSetupRules, LengthsFollowTheFieldCount) {
  const std::vector<std::uint16_t> three = {5, 10, 3};
  EXPECT_EQ(ResizeLengths(three, 5), (std::vector<std::uint16_t>{5, 10, 3, 0, 0}));
  EXPECT_EQ(ResizeLengths(three, 2), (std::vector<std::uint16_t>{5, 10}));
  EXPECT_TRUE(ResizeLengths(three, 0).empty());
  EXPECT_EQ(ResizeLengths({}, 2), (std::vector<std::uint16_t>{0, 0}));
}

TEST(DataFileSetupRules, ThePreviewCutsTheLinesAsAPrintDoes) {
  const std::vector<std::u16string> lines = {u"a;b;c;d;e", u"1;2;3;4;5;6;7", u"x"};
  PreviewSettings sep;
  sep.complete = true;
  Preview p = BuildPreview(lines, sep, Texts);
  EXPECT_EQ(p.fields, 5);  // the first line's
  EXPECT_EQ(U8(p.titles[4]), "Field5");
  EXPECT_EQ(Rows(p),
            (std::vector<std::vector<std::string>>{{"a", "b", "c", "d", "e"}, {"1", "2", "3", "4", "5"}, {"x"}}));
  PreviewSettings fixed;
  fixed.complete = fixed.fixed = true;
  fixed.lengths = {3, 4, 2};
  p = BuildPreview({u"abcdefghij", u"abcd", u"abcdefghijklmnop"}, fixed, Texts);
  EXPECT_EQ(Rows(p),
            (std::vector<std::vector<std::string>>{{"abc", "defg", "hi"}, {"abc", "d", ""}, {"abc", "defg", "hi"}}));
  PreviewSettings incomplete;
  p = BuildPreview(lines, incomplete, Texts);
  EXPECT_EQ(U8(p.titles.at(0)), "File data");
  EXPECT_EQ(U8(p.rows.at(1).at(0)), "1;2;3;4;5;6;7");
  EXPECT_TRUE(BuildPreview({}, sep, Texts).titles.empty());
}

TEST(DataFileSetupRules, OkKeepsTheFirstFieldsNamesTheNewOnesAndKeepsTheComposites) {
  DataFileSetup s;
  s.fields = {FieldSetup{u"Item"}, FieldSetup{u"Qty", FieldKind::NoLabels}, FieldSetup{u""},
              FieldSetup{u"Sum", FieldKind::Composite, 0, u"%{Qty}"}};
  s.dataFieldCount = 3;
  std::vector<FieldSetup> f = RebuildDataFields(s, 5, {5, 10, 3, 0, 0}, Texts);
  ASSERT_EQ(f.size(), 6u);
  EXPECT_EQ(U8(f[0].name), "Item");
  EXPECT_EQ(f[1].kind, FieldKind::NoLabels);
  EXPECT_EQ(f[1].length, 10);
  EXPECT_EQ(U8(f[2].name), "Field3");
  EXPECT_EQ(U8(f[4].name), "Field5");
  EXPECT_EQ(f[4].kind, FieldKind::Data);
  EXPECT_EQ(U8(f[5].command), "%{Qty}");
  f = RebuildDataFields(s, 2, {}, Texts);
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(U8(f[1].name), "Qty");
  EXPECT_EQ(U8(f[2].name), "Sum");
  f = RebuildDataFields(s, 0, {}, Texts);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(U8(f[0].name), "Sum");
}
