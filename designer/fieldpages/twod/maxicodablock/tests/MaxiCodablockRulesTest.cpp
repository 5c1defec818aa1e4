// The rules of the MaxiCode and Codablock F pages as tables, without widgets. Postcode forms
// come from the engine's postal country table; the expected modes are those of the
// structured carrier message (mode 2 numeric, mode 3 alphanumeric postcodes).
#include <gtest/gtest.h>

#include <zint.h>

#include <string>

#include "designer/datadialogs/DataSourceModel.h"
#include "designer/datadialogs/tests/ShippedTexts.h"
#include "designer/fieldpages/twod/maxicodablock/CodablockRules.h"
#include "designer/fieldpages/twod/maxicodablock/MaxiCodeRules.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/barcodefields/FldCodablock.h"
#include "engine/label/barcode/SymbolMaxiCode.h"
#include "testsupport/zint/ZintReference.h"

namespace {

namespace mx = designer::maxicode;
namespace cb = designer::codablock;

namespace {

// The page's captions and the shipped English texts.
mx::Words ShippedWords() {
  const designer::TextOf t = dialogtest::ShippedText();
  return {t, t(engtext::IDS_TXSYMBOLNO), t(engtext::IDS_TXNOOFSYMBOLS), t(engtext::IDS_MAXICODE_POSTCODE),
          t(engtext::IDS_MAXICODE_COUNTRYCODE), t(engtext::IDS_MAXICODE_CLASS)};
}

// A reason as the ASCII the shipped file holds.
std::string Ascii(const std::u16string& text) { return std::string(text.begin(), text.end()); }

}  // namespace

TEST(MaxiCodeRules, PostcodeModeByCountry) {
  struct Case {
    const char16_t *country, *postcode;
    int mode;              // 0: refused
    const char* mentions;  // in the reason
  } cases[] = {
      {u"840", u"12345", 2, nullptr},
      {u"840", u"123456789", 2, nullptr},
      {u"840", u"123456", 0, "5 digits or 9 digits, not 6"},
      {u"840", u"1234A", 0, "digits"},
      {u"826", u"SW1A1A", 3, nullptr},
      {u"826", u"SW1A1AA", 3, nullptr},
      {u"826", u"SW1A", 0, "6 characters or 7 characters"},
      {u"528", u"1234", 2, nullptr},
      {u"528", u"1234AB", 3, nullptr},
      {u"528", u"123A", 0, "4 digits"},
      {u"124", u"K1A0B1", 3, nullptr},
      {u"748", u"H100", 3, nullptr},
      {u"276", u"ABCDEFGHI", 2, nullptr},  // not in the table: anything up to 9
      {u"999", u"1", 2, nullptr},
      {u"999", u"1234567890", 0, "9"},
      {u"840", u"", 0, "empty"},
      {u"076", u"12345678", 2, nullptr},
      {u"642", u"1234567", 2, nullptr},
      {u"642", u"123456", 0, "Romania"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.country, c.country + 3) + "/" + std::to_string(std::u16string(c.postcode).size()));
    int mode = 0;
    const std::string reason = Ascii(mx::PostcodeMode(c.country, c.postcode, ShippedWords(), &mode));
    if (c.mode) {
      EXPECT_EQ(reason, "");
      EXPECT_EQ(mode, c.mode);
    } else {
      EXPECT_EQ(reason.rfind("Postcode: ", 0), 0u) << reason;
      EXPECT_EQ(reason.find('%'), std::string::npos) << reason;
      EXPECT_NE(reason.find(c.mentions), std::string::npos) << reason;
    }
  }
}

// libzint picks the mode of a structured carrier message by itself (2 for a numeric post
// code, 3 otherwise): its symbol in the mode the page chose is the one it picks.
TEST(MaxiCodeRules, TheModeChosenIsLibzints) {
  struct Case {
    const char *country, *postcode;
  } cases[] = {{"840", "123456789"}, {"840", "12345"}, {"826", "W1T4JE"}, {"528", "1234"},
               {"528", "1234AB"},    {"124", "K1A0B1"}, {"276", "12345678"}, {"392", "123"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.country) + "/" + c.postcode);
    const std::string country(c.country), postcode(c.postcode);
    int mode = 0;
    ASSERT_EQ(mx::PostcodeMode(std::u16string(country.begin(), country.end()),
                               std::u16string(postcode.begin(), postcode.end()), ShippedWords(), &mode),
              u"");
    testsupport::ZintOptions o;
    o.symbology = BARCODE_MAXICODE;
    o.primary = postcode + country + "001";
    const testsupport::ZintSymbol picked = testsupport::EncodeWithZint(o, "PARCEL");
    o.option1 = mode;
    const testsupport::ZintSymbol chosen = testsupport::EncodeWithZint(o, "PARCEL");
    ASSERT_TRUE(picked.Ok()) << picked.error;
    ASSERT_TRUE(chosen.Ok()) << chosen.error;
    EXPECT_EQ(chosen.rows, picked.rows) << "mode " << mode;
    // and the other mode would have made another symbol, or none
    o.option1 = 5 - mode;
    const testsupport::ZintSymbol other = testsupport::EncodeWithZint(o, "PARCEL");
    EXPECT_TRUE(!other.Ok() || other.rows != picked.rows);
  }
}

TEST(MaxiCodeRules, PostcodeLimitIsTheLongerForm) {
  struct Case {
    const char16_t* country;
    int limit;
  } cases[] = {{u"840", 9}, {u"826", 7}, {u"528", 6}, {u"124", 6}, {u"352", 3}, {u"999", 9}, {u"84", 9}, {u"", 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::u16string(c.country).size());
    EXPECT_EQ(mx::PostcodeLimit(c.country), c.limit);
  }
}

TEST(MaxiCodeRules, CountryRowsAreTheEngineTable) {
  const auto rows = CMaxiCode::CountryTable();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::u16string code = mx::CountryCode(static_cast<int>(i));
    ASSERT_EQ(code.size(), 3u);
    EXPECT_EQ(mx::CountryRow(code), static_cast<int>(i));
    EXPECT_EQ(CMaxiCode::GetCountryTableEntry(std::string(code.begin(), code.end())), &rows[i]);
  }
  EXPECT_EQ(mx::CountryRow(u"999"), -1);
  EXPECT_EQ(mx::CountryRow(u"84"), -1);
  EXPECT_EQ(mx::CountryCode(-1), u"");
  EXPECT_EQ(mx::CountryCode(100), u"");
}

TEST(MaxiCodeRules, CarrierMessageNamesThePart) {
  struct Case {
    const char16_t *postcode, *country, *serviceClass;
    const char* reason;  // beginning of the reason; null: accepted
    int mode, countryValue, classValue;
  } cases[] = {
      {u"123456789", u"840", u"001", nullptr, 2, 840, 1},
      {u"SW1A1A", u"826", u"999", nullptr, 3, 826, 999},
      {u"12345", u"84", u"001", "Country code: ", 0, 0, 0},
      {u"12345", u"84O", u"001", "Country code: ", 0, 0, 0},
      {u"12345", u"840", u"1", "Service class: ", 0, 0, 0},
      {u"12345", u"840", u"0A1", "Service class: ", 0, 0, 0},
      {u"", u"840", u"001", "Postcode: ", 0, 0, 0},
      {u"1234", u"840", u"001", "Postcode: ", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason ? c.reason : "accepted");
    mx::Carrier carrier;
    const std::string reason = Ascii(mx::ReadCarrier(c.postcode, c.country, c.serviceClass, ShippedWords(), &carrier));
    if (!c.reason) {
      EXPECT_EQ(reason, "");
      EXPECT_EQ(carrier.mode, c.mode);
      EXPECT_EQ(carrier.postcode, c.postcode);
      EXPECT_EQ(carrier.country, c.countryValue);
      EXPECT_EQ(carrier.serviceClass, c.classValue);
    } else {
      EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
    }
  }
}

TEST(MaxiCodeRules, SymbolNumbers) {
  EXPECT_EQ(mx::ShownSymbols(0, 0).number, 1);
  EXPECT_EQ(mx::ShownSymbols(0, 0).count, 1);
  EXPECT_EQ(mx::ShownSymbols(5, 3).number, 3);
  EXPECT_EQ(mx::ShownSymbols(2, 8).number, 2);
  struct Case {
    const char16_t *number, *count;
    const char* reason;
  } cases[] = {
      {u"1", u"1", nullptr}, {u"2", u"8", nullptr},           {u"8", u"8", nullptr},
      {u"3", u"2", "Symbol no.: "}, {u"0", u"2", "Symbol no.: "}, {u"", u"2", "Symbol no.: "},
      {u"1", u"x", "No. of symbols: "}, {u"1", u"0", "No. of symbols: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.number, c.number + std::u16string(c.number).size()) + "/" +
                 std::string(c.count, c.count + std::u16string(c.count).size()));
    mx::Symbols s;
    const std::string reason = Ascii(mx::ReadSymbols(c.number, c.count, ShippedWords(), &s));
    if (!c.reason) EXPECT_EQ(reason, "");
    else EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
  }
}

TEST(MaxiCodeRules, PartSourcesOfTheirOwnCodes) {
  const auto& codec = designer::datasource::MaxiCodeCodec();
  struct Case {
    char16_t code;
    int entry, dbKind;
  } cases[] = {{127, 0, 0}, {126, 1, 0}, {0x81, 2, 1}, {0x82, 3, 2}, {0, 0, 0}, {u' ', 0, 0}, {0x83, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    EXPECT_EQ(codec.EntryOf({c.code, c.dbKind}), c.entry);
  }
  EXPECT_EQ(codec.SourceOf(0)->code, 127);
  EXPECT_EQ(codec.SourceOf(1)->code, 126);
  EXPECT_EQ(codec.SourceOf(2)->code, 0x81);
  EXPECT_EQ(codec.SourceOf(3)->code, 0x82);
  EXPECT_EQ(codec.entries[0].text, 416);
  EXPECT_FALSE(codec.SourceOf(4));
}

TEST(CodablockRules, HibcFixesTheOtherBoxes) {
  for (bool structured : {false, true})
    for (bool ignore : {false, true}) {
      SCOPED_TRACE(std::to_string(structured) + std::to_string(ignore));
      const cb::BoxStates on = cb::HibcBoxes(true, structured, ignore);
      EXPECT_TRUE(on.composerShown && on.ignoreChecked && on.contentReadOnly);
      EXPECT_FALSE(on.structuredChecked || on.structuredEnabled || on.ignoreEnabled);
      const cb::BoxStates off = cb::HibcBoxes(false, structured, ignore);
      EXPECT_FALSE(off.composerShown || off.contentReadOnly);
      EXPECT_TRUE(off.structuredEnabled && off.ignoreEnabled);
      EXPECT_EQ(off.structuredChecked, structured);
      EXPECT_EQ(off.ignoreChecked, ignore);
    }
  EXPECT_EQ(cb::WithHibcBit(kCbDbDataIsText, true), kCbDbDataIsText | kCbHibcData);
  EXPECT_EQ(cb::WithHibcBit(0xFF, false), 0xF7);
  EXPECT_EQ(cb::WithHibcBit(0, false), 0);
}

TEST(CodablockRules, CountsAndTheirArrows) {
  struct Read {
    const char16_t* text;
    int value;  // 0: refused
  } reads[] = {{u"70", 70}, {u"4", 4}, {u"1", 1}, {u"65535", 65535}, {u"65536", 0},
               {u"0", 0},   {u"", 0},  {u"7a", 0}, {u"-3", 0}};
  for (const Read& r : reads) {
    SCOPED_TRACE(std::u16string(r.text).size());
    int v = -1;
    const std::u16string reason = cb::ReadCount(r.text, u"Symbols per row", dialogtest::ShippedText(), &v);
    if (r.value) {
      EXPECT_EQ(reason, u"");
      EXPECT_EQ(v, r.value);
    } else {
      EXPECT_EQ(reason.rfind(u"Symbols per row: ", 0), 0u) << testing::PrintToString(reason);
      EXPECT_GT(reason.size(), 22u) << testing::PrintToString(reason);
      EXPECT_EQ(reason.find(u'%'), std::u16string::npos) << "every value filled in";
    }
  }
  struct Step {
    int value, steps, columns, width;
  } steps[] = {{4, -1, 4, 3},   {5, -1, 4, 4},   {62, 1, 62, 63}, {61, 1, 62, 62}, {70, 1, 70, 71},
               {70, -1, 62, 69}, {1, -1, 1, 1},   {0, 1, 4, 1},    {2, 1, 4, 3}};
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.value) + (s.steps > 0 ? " up" : " down"));
    EXPECT_EQ(cb::StepSymbolsPerRow(s.value, s.steps), s.columns);
    EXPECT_EQ(cb::StepModuleWidth(s.value, s.steps), s.width);
  }
}

TEST(CodablockRules, LengthsAndTheSeparatorBound) {
  struct Case {
    const char16_t* text;
    bool metric;
    int max, mm10;  // 0: refused
  } cases[] = {
      {u"25.5", true, cb::kMaxSeparator, 255}, {u"25.6", true, cb::kMaxSeparator, 0},
      {u"0.1", true, cb::kMaxSeparator, 1},    {u"0.0", true, cb::kMaxSeparator, 0},
      {u"1.00", false, cb::kMaxSeparator, 254}, {u"1.01", false, cb::kMaxSeparator, 0},
      {u"abc", true, cb::kMaxRowHeight, 0},    {u"100.0", true, cb::kMaxRowHeight, 1000},
      {u"0.20", false, cb::kMaxRowHeight, 51},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::u16string(c.text).size()));
    int v = -1;
    const std::u16string reason = cb::ReadLength(c.text, c.metric, u"Row separator", dialogtest::ShippedText(), c.max, &v);
    if (c.mm10) {
      EXPECT_EQ(reason, u"");
      EXPECT_EQ(v, c.mm10);
    } else {
      EXPECT_EQ(reason.rfind(u"Row separator: ", 0), 0u) << testing::PrintToString(reason);
      EXPECT_GT(reason.size(), 20u) << testing::PrintToString(reason);
      EXPECT_EQ(reason.find(u'%'), std::u16string::npos) << "every value filled in";
    }
  }
}

TEST(CodablockRules, SizeTextAndStoredContent) {
  EXPECT_EQ(cb::SizeText(255, 101, true, u"mm"), u"25.4 * 10.0 mm");
  EXPECT_EQ(cb::SizeText(255, 128, false, u"inch"), u"1.00 * 0.50 inch");
  EXPECT_EQ(cb::StoredContent(u"AB\r\nCD\r\n\r\n"), u"AB\r\nCD");
  EXPECT_EQ(cb::StoredContent(u"AB\n\nCD\n"), u"AB\r\n\r\nCD");
  EXPECT_EQ(cb::StoredContent(std::u16string(3000, u'x')).size(), 2728u);
}

}  // namespace
