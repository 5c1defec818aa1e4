// The font list against fontconfig, short-name resolution, names, measuring.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "engine/core/graphics/tests/FakeLabel.h"
#include "engine/core/fonts/TTfont.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/text/Codepage.h"
#include "testsupport/TempFolder.h"

namespace {

// Families fontconfig lists (first name of each), optionally for one language.
std::set<std::string> FcFamilies(const std::string& lang) {
  std::string out =
      testsupport::RunCommand("fc-list ':" + (lang.empty() ? std::string() : "lang=" + lang) + "' family");
  std::set<std::string> names;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    names.insert(line.substr(0, line.find(',')));
  }
  return names;
}

TEST(FontList, CharacterSetsFollowFontconfig) {
  CTTfontCommon common;
  ASSERT_EQ(common.OpenFonts(), 1);
  int count = 0;
  common.GetTrueTypeFontnameBuffer(&count);
  std::set<std::string> slots;
  for (int i = 0; i < count; ++i) slots.insert(plat::Utf16ToUtf8(common.Slot(i)));
  std::set<std::string> all = FcFamilies("");
  ASSERT_FALSE(all.empty());
  struct Row {
    const char* lang;
    const char* prefix;  // "::%02x" of the character set
  } rows[] = {{"ru", "::cc"}, {"el", "::a1"}, {"tr", "::a2"}, {"he", "::b1"}, {"vi", "::a3"}, {"pl", "::ee"}};
  for (const auto& row : rows) {
    std::set<std::string> covering = FcFamilies(row.lang);
    for (const auto& face : all) {
      SCOPED_TRACE(face + " " + row.lang);
      EXPECT_EQ(slots.count(row.prefix + face), covering.count(face));
    }
  }
  // Every face is listed once plainly.
  for (const auto& face : all) EXPECT_EQ(slots.count(face), 1u) << face;
  EXPECT_EQ(common.OpenFonts(), 1);  // already open
  EXPECT_EQ(common.FreeBuffers(), 1);
  EXPECT_EQ(common.FreeBuffers(), 0);
}

TEST(FontList, CharacterSetSlotsStayInsideTheList) {
  // 19,999 names held: a face with several character sets may add only what fits.
  std::vector<std::u16string> names;
  for (int i = 0; i < 19999; ++i) names.push_back(u"Face " + plat::Utf8ToUtf16(std::to_string(i)));
  CTTfontCommon common;
  common.SetNamesForTest(names);
  LOGFONTW lf;
  std::u16string face = u"DejaVu Sans";
  std::copy(face.begin(), face.end(), lf.lfFaceName);
  common.ClsFontCallBack(&lf, nullptr, TRUETYPE_FONTTYPE);
  int count = 0;
  common.GetTrueTypeFontnameBuffer(&count);
  EXPECT_GT(count, 20000);
  EXPECT_LE(count, kFontSlotCapacity);
  // At the limit the enumeration stops.
  EXPECT_EQ(common.ClsFontCallBack(&lf, nullptr, TRUETYPE_FONTTYPE), 0);
}

struct Resolve : testing::Test {
  void SetUp() override {
    common.SetNamesForTest({u"Arial", u"::ccArial", u"Arial Black", u"@MS Mincho", u"Bookman Old Style",
                            u"Bookman Old Style Bold", u"Wingdings", u"MS Mincho"});
    font.TTfontEntry();
  }
  FakeLabel label;
  CTTfontCommon common;
  CTTfont font{&label, &common};
};

TEST_F(Resolve, ShortNames) {
  std::string bold = "Bookman Old Style Bold";
  struct Case {
    const char* shortName;
    BYTE checksum;
    const char16_t* full;
    int result;
  } cases[] = {
      {"::ccArial", 0, u"::ccArial", 204},
      {"Arial", 0, u"Arial", -1},  // never the prefixed slot
      {"arial black", 0, u"Arial Black", -1},
      {"Bookman Old ", 0, u"Bookman Old Style", -1},  // 12 characters: the first face beginning so
      {"Bookman Old ", CTTfont::MakeTTfontChecksum(bold), u"Bookman Old Style Bold", -1},
      {"Nothing", 0, u"Arial", -1},
      {"", 0, u"Arial", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shortName);
    std::u16string full;
    EXPECT_EQ(font.ttFullNameFromShortAndCheck(&full, c.shortName, c.checksum, false), c.result);
    EXPECT_EQ(full, c.full);
    // The same again comes from the label's cache.
    EXPECT_EQ(font.ttFullNameFromShortAndCheck(&full, c.shortName, c.checksum, false), c.result);
    EXPECT_EQ(full, c.full);
  }
  // Faces beginning with "@" sort after all others.
  int n = 0;
  common.GetTrueTypeFontnameBuffer(&n);
  EXPECT_EQ(common.Slot(n - 1), u"@MS Mincho");
}

TEST_F(Resolve, NamesAndCharacterSets) {
  EXPECT_EQ(CTTfont::MakeDisplayableFontName(u"::ccArial"), u"Arial [Cyrillic]");
  EXPECT_EQ(CTTfont::MakeDisplayableFontName(u"::00Arial"), u"Arial");
  EXPECT_EQ(CTTfont::CopyCodePageNameFromComboString(u"Arial [Cyrillic]"), u"Cyrillic");
  EXPECT_EQ(CTTfont::CopyCodePageNameFromComboString(u"Arial"), u"");
  EXPECT_EQ(CTTfont::StripOffCountryInParenthesis(u"Arial [Cyrillic]"), u"Arial");
  EXPECT_EQ(CTTfont::StripOffCodePageInfo(u"::ccArial"), u"Arial");
  EXPECT_EQ(CTTfont::PrefixCodePageInfo(0xA1, u"Arial"), u"::a1Arial");  // "::%02x%s"
  EXPECT_EQ(CTTfont::PrefixCharset(u"::A1Arial"), 0xA1);
  EXPECT_EQ(CTTfont::PrefixCharset(u"::ccArial"), 204);
  EXPECT_EQ(CTTfont::PrefixCharset(u"::zzArial"), -1);
  EXPECT_EQ(CTTfont::PrefixCharset(u"Arial::cc"), -1);  // a prefix leads the name
  EXPECT_EQ(CTTfont::PrefixCharset(u"::c"), -1);
  EXPECT_EQ(CTTfont::IsStringIn(u"Wingdings", u"dings"), 1);
  EXPECT_EQ(CTTfont::IsStringIn(u"", u"dings"), 0);
  EXPECT_EQ(CTTfontCommon::GetNameFromCodePage(0), u"");
  EXPECT_EQ(CTTfontCommon::GetNameFromCodePage(204), u"Cyrillic");
  EXPECT_EQ(CTTfontCommon::GetCodePageFromName(u"Greek"), 161);
  label.charsets = false;
  EXPECT_EQ(font.GetCharSetFromName(u"::zzArial"), 1);  // not hexadecimal: the default
  EXPECT_EQ(font.GetCharSetFromName(u"::A1Arial"), 161);
  struct Country {
    int code;
    int charset;
  } countries[] = {{7, 204},   {380, 204}, {974, 178}, {30, 161},  {421, 238}, {66, 222}, {81, 128},
                   {850, 129}, {86, 134},  {90, 162},  {372, 186}, {972, 177}, {47, 1},   {0, 1}};
  for (const auto& c : countries) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(CTTfont::DefaultCharsetForCountry(true, c.code), c.charset);
    EXPECT_EQ(CTTfont::DefaultCharsetForCountry(false, c.code), 1);
  }
  // Character sets of one face, walked with the returned indexes.
  int cs = 0;
  std::u16string name;
  int next = font.EnumCharacterSetsForGivenFont(u"Arial", &cs, &name, -1);
  ASSERT_GT(next, 0);
  std::set<int> sets{cs};
  while ((next = font.EnumCharacterSetsForGivenFont(u"Arial", &cs, &name, next)) > 0) sets.insert(cs);
  EXPECT_EQ(sets, (std::set<int>{0, 204}));
  std::u16string face;
  int index = font.EnumFontNames(&face, -1);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(face, u"Arial");
}

TEST_F(Resolve, FieldFontsAndMeasuring) {
  HFONT f = font.ttFieldFont(u"::ccArial", 0x4000, 0x4000 | 50, 0x1002, 1, 0, 0, true);
  LOGFONTW lf;
  ASSERT_EQ(GetObject(f, sizeof lf, &lf), int(sizeof lf));
  EXPECT_EQ(lf.lfHeight, -50);
  EXPECT_EQ(lf.lfEscapement, 2700);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(lf.lfCharSet, 204);
  EXPECT_EQ(std::u16string(lf.lfFaceName), u"Arial");
  DeleteObject(f);
  HFONT d = font.ttOneDegreeFont(u"Wingdings", 0, 40, false, true, false, 30);
  GetObject(d, sizeof lf, &lf);
  EXPECT_EQ(lf.lfCharSet, 1);  // "dings" faces take the default character set
  EXPECT_EQ(lf.lfEscapement, -300);
  EXPECT_EQ(lf.lfHeight, -40);
  DeleteObject(d);
  // A 5 mm text measured at 1200 dots per inch comes back in tenths of a millimetre.
  HDC dc = GetDC(nullptr);
  SIZE one, two;
  font.ttFieldCharStep(dc, u"Arial", 0x4000, 0x4000 | 50, 0, &one, u"ABC", 400, 0, true);
  font.ttFieldCharStep(dc, u"Arial", 0x4000, 0x4000 | 50, 0, &two, u"ABC\r\nABCABC", 400, 0, true);
  EXPECT_GE(one.cy, 50);
  EXPECT_LE(one.cy, 65);
  EXPECT_GT(one.cx, 60);
  EXPECT_LT(one.cx, 120);
  EXPECT_NEAR(two.cx, 2 * one.cx, 4);
  EXPECT_EQ(two.cy, 2 * one.cy);
  ReleaseDC(nullptr, dc);
}

TEST(FontList, ShortNamesMatchWithoutCaseInTheAnsiCodePage) {
  struct Case {
    unsigned codePage;
    const char* shortName;
    const char* listed;
    int match;
  } cases[] = {
      {1252, "\xe9tiquette", "\xc9TIQUETTE", 1},  // é and É
      {1252, "\xff", "\x9f", 1},                  // ÿ and Ÿ
      {1252, "\xe0", "\xe1", 0},
      {1251, "\xe0\xe1\xe2", "\xc0\xc1\xc2", 1},  // Cyrillic а б в and А Б В
      {1251, "\xff", "\x9f", 0},                  // я is not Ÿ here
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.codePage << " " << c.shortName);
    plat::SetAnsiCodePage(c.codePage);
    EXPECT_EQ(CTTfont::matchTTfontName(c.shortName, c.listed), c.match);
  }
  plat::SetAnsiCodePage(1252);
}

}  // namespace
