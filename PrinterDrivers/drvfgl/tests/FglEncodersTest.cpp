// The data forms of tickets: magnetic tracks against bit streams worked out by hand from the
// ISO/IEC 7811-2 character sets (odd parity, the LRC over the data bits), the nibble-reversed
// form, Codabar letters, hexadecimal texts and the PCX run-length rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PrinterDrivers/drvfgl/FglEncoders.h"
#include "PrinterDrivers/shared/Pcx.h"

namespace fglencoderstest {

TEST(FglEncodersTest, TracksInTheIsoBitLayout) {
  struct Case {
    int track;
    const char* text;
    const char* hex;  // empty: only the length is worked out
    int bytes;
  } cases[] = {
      // start 0x45, end 0x1F, LRC 0x1A: 21 bits
      {1, "", "A3F160", 3},
      // start 0x0B, 0x01, 0x02, 0x13, end 0x1F, LRC 0x04: 30 bits
      {2, "123", "D4119F90", 4},
      {3, "123", "D4119F90", 4},
      // lower case, "%" and "?" are no track 1 data: the same as the empty text
      {1, "ab%?", "A3F160", 3},
      // 9 codes of 7 bits: 63 bits, the last byte holds 7 of them
      {1, "ABC123", "", 8},
      // 11 codes of 5 bits: 55 bits
      {2, "12345678", "", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string out;
    ASSERT_TRUE(c.track == 1 ? EncodeTrack1Bits(out, c.text) : EncodeTrack23Bits(out, c.text));
    EXPECT_EQ(out.size(), std::size_t(2 * c.bytes));
    if (*c.hex) {
      EXPECT_EQ(out, c.hex);
    }
  }
}

TEST(FglEncodersTest, TrackCharacterCodesCarryOddParity) {
  EXPECT_EQ(FglTrack1CharCode('%', true), 0x45);
  EXPECT_EQ(FglTrack1CharCode('?', true), 0x1F);
  EXPECT_EQ(FglTrack1CharCode('%', false), 255);
  EXPECT_EQ(FglTrack1CharCode('A', false), 0x61);  // 100001 has two ones: the parity bit is set
  EXPECT_EQ(FglTrack1CharCode('a', false), 255);
  EXPECT_EQ(FglTrack1CharCode(' ', false), 0x40);
}

TEST(FglEncodersTest, NibbleReversedHex) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"00A100", "58"}, {"", ""}, {"0000", ""}, {"12345", "84C2"}, {"8F0G", "1F"}, {"A1B2C3", "58D43C"}};
  for (const Case& c : cases) EXPECT_EQ(HexToNibbleReversedHex(c.in), c.out) << c.in;
}

TEST(FglEncodersTest, CodabarLetters) {
  const std::string in = "AaBbCcDdXx1";
  const std::string expected = {'A', 'A', 'B', 'B', 'C', 'C', 'D', 'D', 0, 0, 0};
  for (std::size_t i = 0; i < in.size(); ++i) EXPECT_EQ(CodabarStartStopLetter(in[i]), expected[i]) << in[i];
}

TEST(FglEncodersTest, HexTexts) {
  std::vector<std::uint8_t> out;
  EXPECT_TRUE(HexTextToBytes("0aFF 1", out, 3));
  EXPECT_EQ(out, (std::vector<std::uint8_t>{0x0A, 0xFF, 0x01}));
  EXPECT_FALSE(HexTextToBytes("0aF", out, 2));
  EXPECT_FALSE(HexTextToBytes("0g", out, 1));
  EXPECT_FALSE(HexTextToBytes("1 2", out, 1));
}

TEST(FglEncodersTest, PcxRunLengthRows) {
  struct Case {
    std::vector<std::uint8_t> in, out;
  } cases[] = {
      {{0xC5}, {0xC1, 0xC5}},
      {std::vector<std::uint8_t>(70, 0x00), {0xFF, 0x00, 0xC7, 0x00}},
      {{0x12, 0x34}, {0x12, 0x34}},
      {{0x12, 0x12, 0xC0}, {0xC2, 0x12, 0xC1, 0xC0}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> out(c.in.size() * 2);
    const int n = PcxRleEncodeRow(c.in.data(), out.data(), int(c.in.size()));
    out.resize(std::size_t(n));
    EXPECT_EQ(out, c.out);
  }
}

}  // namespace fglencoderstest
