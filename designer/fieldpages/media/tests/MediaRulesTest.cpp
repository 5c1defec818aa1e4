// The magnetic stripe and RFID rules as tables: track characters and lengths, the source
// codes, hex and ASCII conversion, content limits, start blocks and passwords.
#include <gtest/gtest.h>

#include "designer/datadialogs/DataSourceModel.h"
#include "designer/datadialogs/tests/ShippedTexts.h"
#include "designer/fieldpages/media/MediaRules.h"

namespace {

using namespace designer::media;

TEST(MagStripeRules, TrackTexts) {
  struct Case {
    int track;
    TrackFormat format;
    const char* text;
    bool passes;
  } cases[] = {
      {0, TrackFormat::Iso, "ABC%123", true},
      {0, TrackFormat::Iso, "ABc", false},        // lower case
      {0, TrackFormat::Iso, " _", true},          // the ends of the set
      {1, TrackFormat::Iso, "1234=5678", true},
      {1, TrackFormat::Iso, "12A4", false},       // letters
      {2, TrackFormat::Iso, "0?", true},
      {2, TrackFormat::Hex, "0A1b", true},
      {2, TrackFormat::Hex, "0A1", false},        // odd count
      {0, TrackFormat::Hex, "0G", false},         // no hex digit
      {0, TrackFormat::Plain, "any ~ text", true},
      {1, TrackFormat::Plain, "", false},         // empty fixed data
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::u16string wide = CheckTrackText(c.track, c.format, c.text, dialogtest::ShippedText());
    const std::string reason(wide.begin(), wide.end());
    EXPECT_EQ(reason.empty(), c.passes) << reason;
    if (!c.passes) {
      EXPECT_EQ(reason.rfind("Track " + std::to_string(c.track + 1) + ": ", 0), 0u) << reason;
      EXPECT_EQ(reason.find('%'), std::string::npos) << reason;
    }
  }
}

TEST(MagStripeRules, Limits) {
  const int limits[3][2] = {{79, 158}, {40, 80}, {107, 214}};
  for (int t = 0; t < 3; ++t) {
    EXPECT_EQ(TrackLimit(t, TrackFormat::Iso), limits[t][0]);
    EXPECT_EQ(TrackLimit(t, TrackFormat::Plain), limits[t][0]);
    EXPECT_EQ(TrackLimit(t, TrackFormat::Hex), limits[t][1]);
  }
}

// The type codes both kinds store, on the shared data source model: each stored code shows
// its entry, and each entry stores its code back.
TEST(MediaSources, TrackAndTagCodes) {
  namespace ds = designer::datasource;
  struct Case {
    const ds::Codec* codec;
    char16_t code;
    int dbKind, entry;
  } cases[] = {
      {&ds::MagStripeCodec(), 127, 0, 0}, {&ds::MagStripeCodec(), 126, 0, 1}, {&ds::MagStripeCodec(), 1, 0, 2},
      {&ds::MagStripeCodec(), 2, 0, 3},   {&ds::MagStripeCodec(), 0, 0, 0},   {&ds::MagStripeCodec(), 200, 0, 0},
      {&ds::MagStripeCodec(), 128, 0, 0}, {&ds::MagStripeCodec(), 5, 0, 2},   {&ds::RfidCodec(), u' ', 0, 0},
      {&ds::RfidCodec(), u'"', 0, 1},     {&ds::RfidCodec(), u'#', 1, 2},     {&ds::RfidCodec(), u'#', 2, 2},
      {&ds::RfidCodec(), u'$', 2, 3},     {&ds::RfidCodec(), u'x', 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    EXPECT_EQ(c.codec->EntryOf({c.code, c.dbKind}), c.entry);
  }
  const std::pair<char16_t, int> track[] = {{127, 0}, {126, 0}, {1, 1}, {2, 2}};
  const std::pair<char16_t, int> tag[] = {{u' ', 0}, {u'"', 0}, {u'#', 1}, {u'$', 2}};
  for (int e = 0; e < 4; ++e) {
    SCOPED_TRACE(e);
    EXPECT_EQ(ds::MagStripeCodec().SourceOf(e), (ds::Source{track[e].first, track[e].second}));
    EXPECT_EQ(ds::RfidCodec().SourceOf(e), (ds::Source{tag[e].first, tag[e].second}));
    EXPECT_EQ(ds::MagStripeCodec().entries[e].text, ds::RfidCodec().entries[e].text);
  }
  EXPECT_EQ(ds::RfidCodec().entries[0].text, 416);
  EXPECT_FALSE(ds::MagStripeCodec().SourceOf(4));
}

// A quoted literal of an other-fields expression: a doubled mark stands for one.
TEST(MediaSources, QuotedLiterals) {
  struct Case {
    const char16_t* text;
    bool literal;
  } cases[] = {
      {u"\"^\"", true},   {u"  \"=\"", true},  {u"\"a\"\"b\"", true}, {u"\"\"", true},
      {u"\"open", false}, {u"\"a\"\"", false}, {u"Card", false},      {u"", false},
      {u"\"x\"+Card", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(c.text)));
    EXPECT_EQ(designer::datasource::IsQuotedLiteral(c.text), c.literal);
  }
}

// Both directions in one table: a refused conversion gives nothing and its reason.
TEST(RfidRules, HexAndAscii) {
  using Convert = std::optional<std::u16string> (*)(std::u16string_view, const designer::TextOf&, std::u16string*);
  struct Case {
    Convert convert;
    const char16_t* in;
    const char16_t* out;  // null: refused
    const char* reasonHas;
  } cases[] = {
      {AsciiToHex, u"AB", u"4142", ""},
      {AsciiToHex, u" ~", u"207E", ""},
      {AsciiToHex, u"", u"", ""},
      // two digits of the low 8 bits would not give the character back
      {AsciiToHex, u"A\u00e9", nullptr, "position 2 (code 233) is no printable character"},
      {AsciiToHex, u"\u20ac", nullptr, "code 8364"},
      {AsciiToHex, u"A\n", nullptr, "position 2 (code 10)"},
      {AsciiToHex, u"\x7f", nullptr, "code 127"},
      {HexToAscii, u"4142", u"AB", ""},
      {HexToAscii, u"6162", u"ab", ""},
      {HexToAscii, u"", u"", ""},
      {HexToAscii, u"0A", nullptr, "printable"},
      {HexToAscii, u"7F", nullptr, "printable"},
      {HexToAscii, u"4G", nullptr, "no hexadecimal number"},
      {HexToAscii, u"414", nullptr, "left over"},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(row++);
    std::u16string wide;
    const auto out = c.convert(c.in, dialogtest::ShippedText(), &wide);
    const std::string reason(wide.begin(), wide.end());
    if (c.out) {
      ASSERT_TRUE(out);
      EXPECT_EQ(*out, c.out);
      // and back again
      EXPECT_EQ((c.convert == AsciiToHex ? HexToAscii : AsciiToHex)(*out, {}, nullptr), std::u16string(c.in));
    } else {
      EXPECT_FALSE(out);
      EXPECT_NE(reason.find(c.reasonHas), std::string::npos) << reason;
    }
  }
}

TEST(RfidRules, ContentLimitsAndStartBlocks) {
  const BlockRange four{0, 3};
  EXPECT_EQ(RfidContentLimit(4, four, 2, kFormatAscii), 8);
  EXPECT_EQ(RfidContentLimit(4, four, 2, kFormatHex), 16);
  EXPECT_EQ(RfidContentLimit(4, four, 2, kFormatEpc), 16);
  EXPECT_EQ(RfidContentLimit(0, four, 2, kFormatAscii), 0);
  EXPECT_EQ(RfidContentLimit(32, BlockRange{0, 0}, 0, kFormatAscii), 32);
  EXPECT_EQ(RfidContentLimit(4, four, 9, kFormatAscii), 4);  // at least one block
  EXPECT_EQ(BlockRange::FromAnswer(0x30000).last, 3);
  EXPECT_EQ(BlockRange::FromAnswer(0xF0003).first, 3);
  struct Case {
    const char16_t* shown;
    std::optional<int> block;
  } cases[] = {{u"3", 2}, {u"1", 0}, {u"4", 3}, {u"5", std::nullopt}, {u"0", std::nullopt}, {u"x", std::nullopt},
               {u" 2 ", 1}, {u"", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shown, c.shown + std::char_traits<char16_t>::length(c.shown)));
    EXPECT_EQ(ParseStartBlock(c.shown, four), c.block);
  }
}

TEST(RfidRules, Passwords) {
  EXPECT_EQ(ParsePassword(u"0"), 0u);
  EXPECT_EQ(ParsePassword(u"4294967295"), 4294967295u);
  EXPECT_EQ(ParsePassword(u"4294967296"), std::nullopt);
  EXPECT_EQ(ParsePassword(u"12a"), std::nullopt);
  EXPECT_EQ(ParsePassword(u""), std::nullopt);
}

}  // namespace
