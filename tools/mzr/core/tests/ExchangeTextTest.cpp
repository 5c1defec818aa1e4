// What the exchange history shows of the bytes that went out and came back.
#include <gtest/gtest.h>

#include "tools/mzr/core/AnswerRing.h"
#include "tools/mzr/core/ExchangeText.h"

namespace {

using mzr::DisplayMode;

TEST(MzrExchangeText, AnswersByModeAndTheCommandBefore) {
  struct Case {
    std::string bytes;
    DisplayMode mode;
    std::string lastSent, shown;
  } cases[] = {
      {"\x06\r\n", DisplayMode::Ascii, "!C\r\n", "<ACK><CR><LF>\n"},
      {"\x15\x18ok", DisplayMode::Ascii, "!C\r\n", "<NAK><CAN>ok"},
      {std::string("ab\0cd", 5), DisplayMode::Ascii, "!U\r\n", "ab"},
      {"\x12\x80", DisplayMode::Ascii, "!S G\r\n", "0x12, 0x80"},
      {"\x12", DisplayMode::Ascii, "!S\r\n", "0x12"},
      {"\x12\x80", DisplayMode::Hex, "!S G\r\n", "0x12 0x80 "},
      {std::string("\x06\0", 2), DisplayMode::Hex, "!C\r\n", "0x06 0x00 "},
      {"\x06", DisplayMode::Ascii, "\x05", "0x06"},
  };
  for (const Case& c : cases) EXPECT_EQ(mzr::AnswerText(c.bytes, c.mode, c.lastSent), c.shown) << c.shown;
  EXPECT_EQ(mzr::SentText("!C\r\n\x05\x18"), "!C<CR><LF><ENQ><CAN>");
}

TEST(MzrExchangeText, AFullRingRefusesTheNextByte) {
  mzr::AnswerRing ring;
  for (int i = 0; i < 1024; ++i) ASSERT_TRUE(ring.Put(std::uint8_t(i)));
  EXPECT_FALSE(ring.Put(0xAA));  // the 1025th
  const std::string all = ring.TakeAll();
  ASSERT_EQ(all.size(), 1024u);
  EXPECT_EQ(std::uint8_t(all[1023]), 0xFF);
  // Indices wrap: the ring takes and gives in order again.
  EXPECT_TRUE(ring.Put('x') && ring.Put('y'));
  EXPECT_EQ(ring.TakeAll(), "xy");
}

}  // namespace
