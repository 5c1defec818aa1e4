// The magnetic stripe and RFID rules as tables: track characters and lengths, the source
// codes, hex and ASCII conversion, content limits, start blocks and passwords.
#include <gtest/gtest.h>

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
    const std::string reason = CheckTrackText(c.track, c.format, c.text);
    EXPECT_EQ(reason.empty(), c.passes) << reason;
    if (!c.passes) {
      EXPECT_NE(reason.find("Track " + std::to_string(c.track + 1)), std::string::npos);
    }
  }
}

TEST(MagStripeRules, LimitsAndSources) {
  const int limits[3][2] = {{79, 158}, {40, 80}, {107, 214}};
  for (int t = 0; t < 3; ++t) {
    EXPECT_EQ(TrackLimit(t, TrackFormat::Iso), limits[t][0]);
    EXPECT_EQ(TrackLimit(t, TrackFormat::Plain), limits[t][0]);
    EXPECT_EQ(TrackLimit(t, TrackFormat::Hex), limits[t][1]);
  }
  const std::pair<int, int> sources[] = {{126, 1}, {0, 0}, {127, 0}, {200, 0}, {2, 3}, {1, 2}, {5, 2}};
  for (auto [code, index] : sources) EXPECT_EQ(MagSourceIndex(std::uint8_t(code)), index) << code;
  EXPECT_EQ(MagSourceCode(0), 127);
  EXPECT_EQ(MagSourceCode(1), 126);
  EXPECT_EQ(MagSourceCode(2), 1);
  EXPECT_EQ(MagSourceCode(3), 2);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(RfidSourceIndex(RfidSourceCode(i)), i);
  EXPECT_EQ(RfidSourceCode(1), '"');
  EXPECT_EQ(RfidSourceIndex('x'), 0);
}

TEST(RfidRules, HexAndAscii) {
  struct ToHex {
    const char16_t* ascii;
    const char16_t* hex;  // null: refused
    const char* reasonHas;
  } toHex[] = {
      {u"AB", u"4142", ""},
      {u" ~", u"207E", ""},
      {u"", u"", ""},
      // two digits of the low 8 bits would not give the character back
      {u"A\u00e9", nullptr, "position 2 (code 233) is no printable character"},
      {u"\u20ac", nullptr, "code 8364"},
      {u"A\n", nullptr, "position 2 (code 10)"},
      {u"\x7f", nullptr, "code 127"},
  };
  for (const ToHex& c : toHex) {
    SCOPED_TRACE(std::string(c.reasonHas));
    std::string reason;
    const auto hex = AsciiToHex(c.ascii, &reason);
    if (c.hex) {
      ASSERT_TRUE(hex);
      EXPECT_EQ(*hex, c.hex);
      EXPECT_EQ(HexToAscii(*hex), std::u16string(c.ascii));
    } else {
      EXPECT_FALSE(hex);
      EXPECT_NE(reason.find(c.reasonHas), std::string::npos) << reason;
    }
  }
  struct Case {
    const char16_t* hex;
    const char16_t* ascii;  // null: refused
    const char* reasonHas;
  } cases[] = {
      {u"4142", u"AB", ""},
      {u"6162", u"ab", ""},
      {u"", u"", ""},
      {u"0A", nullptr, "printable"},
      {u"7F", nullptr, "printable"},
      {u"4G", nullptr, "no hexadecimal number"},
      {u"414", nullptr, "left over"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.reasonHas));
    std::string reason;
    const auto text = HexToAscii(c.hex, &reason);
    if (c.ascii) {
      ASSERT_TRUE(text);
      EXPECT_EQ(*text, c.ascii);
    } else {
      EXPECT_FALSE(text);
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
