// MaxiCode: read back by zxing-cpp at every resolution, grids equal to libzint's where the
// message leaves no choice, and the error codes.
#include <gtest/gtest.h>

#include <zint.h>

#include <memory>
#include <thread>

#include "modules/barcode/2DBarDll/UpsCodeEnc/MaxiEncode.h"
#include "modules/barcode/2DBarDll/UpsCodeEnc/UpsCodeEnc.h"
#include "modules/barcode/common/tests/Fingerprint.h"
#include "modules/barcode/common/tests/ToGrey.h"
#include "testsupport/zint/ZintReference.h"

using namespace testsupport;

namespace {

using Bitmap = bartest::HeldBitmap;

Bitmap Encode(int& err, int dpi, int rotation, const std::string& text) {
  return Bitmap(MaxiCode_Encode(&err, dpi, rotation, text.c_str(), -1));
}

// What a symbol says: its mode, the carrier message's fields and the secondary message.
struct Message {
  int mode;
  std::string postcode;
  int country, service;
  std::string message;
};

// The codewords and module grid of a symbol; BuildCodewords's result.
int Build(const Message& m, maxi::Codewords& cw, maxi::Grid& grid) {
  maxi::Input in;
  in.mode = m.mode;
  in.postcode = m.postcode;
  in.country = m.country;
  in.service = m.service;
  in.message = m.message;
  const int rc = maxi::BuildCodewords(in, cw);
  if (rc == 0) maxi::PlaceModules(cw, grid);
  return rc;
}

}  // namespace

TEST(MaxiCode, ModesReadBackAtEveryResolution) {
  struct Case {
    int line;
    std::string text;
    std::string expected;  // zxing-cpp's text: postal code, country and class before the message
  };
  const Case cases[] = {
      {__LINE__, "1 1 2 152382802 840 001 \"Orvane label 123456789 end\"",
       "152382802\x1D"
       "840\x1D"
       "001\x1DOrvane label 123456789 end"},
      {__LINE__, "1 1 3 B1050 056 999 \"MESSAGE, with: sets; {B} and \xE9\"",
       "B1050 \x1D"
       "056\x1D"
       "999\x1DMESSAGE, with: sets; {B} and \xC3\xA9"},
      {__LINE__, "1 1 4 123456 840 001 \"Standard symbol: 0123456789 abc ABC\"", "Standard symbol: 0123456789 abc ABC"},
  };
  for (const Case& c : cases)
    for (int dpi : {200, 300, 400, 600, 1200}) {
      SCOPED_TRACE(::testing::Message() << c.line << " at " << dpi);
      int err = -1;
      Bitmap b = Encode(err, dpi, 0, c.text);
      ASSERT_TRUE(b) << err;
      EXPECT_EQ(err, 0);
      ZxingOptions o;
      o.formats = "MaxiCode";
      o.pure = true;
      const Decoded z = ReadWithZxing(bartest::ToGrey(*b, 10), o);
      EXPECT_TRUE(z.ok) << z.error;
      EXPECT_EQ(z.text, c.expected);
    }
}

TEST(MaxiCode, FullSymbolsEqualLibzint) {
  const std::string letters93 = std::string(40, 'A') + std::string(53, 'Z');
  struct Case {
    int line;
    Message m;
    std::string primary;  // zint's primary message
  };
  const Case cases[] = {
      {__LINE__, {4, "", 1, 1, letters93}, ""},
      {__LINE__, {2, "152382802", 840, 1, letters93.substr(0, 84)}, "152382802840001"},
      {__LINE__, {3, "B1050", 56, 999, letters93.substr(9, 84)}, "B1050 056999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    maxi::Codewords cw;
    maxi::Grid grid;
    ASSERT_EQ(Build(c.m, cw, grid), 0);
    ZintOptions zo;
    zo.symbology = BARCODE_MAXICODE;
    zo.option1 = c.m.mode;
    zo.primary = c.primary;
    const ZintSymbol z = EncodeWithZint(zo, c.m.message);
    ASSERT_TRUE(z.Ok()) << z.error;
    ASSERT_EQ(z.rows.size(), 33u);
    int diff = 0;
    for (int r = 0; r < 33; ++r)
      for (int col = 0; col < 30; ++col)
        diff += z.rows[std::size_t(r)][std::size_t(col)] != bool(grid[std::size_t(r * 30 + col)]);
    EXPECT_EQ(diff, 0);
  }
}

TEST(MaxiCode, ErrorCodes) {
  struct Case {
    int line;
    int dpi, rotation;
    std::string text;
    int err;
  };
  const Case cases[] = {
      {__LINE__, 300, 45, "1 1 4 123456 840 001 \"x\"", 2},
      {__LINE__, 203, 0, "1 1 4 123456 840 001 \"x\"", 3},
      {__LINE__, 305, 0, "1 1 4 123456 840 001 \"x\"", 3},
      {__LINE__, 300, 0, "1 1 5 123456 840 001 \"x\"", 4},
      {__LINE__, 300, 0, "1 1 7", 4},
      {__LINE__, 300, 0, "", 6},
      {__LINE__, 300, 0, "1 1 2 152382802 840 001 \"" + std::string(85, 'A') + "\"", 6},
      {__LINE__, 300, 0, "1 1 4 1 840 001 \"" + std::string(94, 'A') + "\"", 6},
      {__LINE__, 300, 0, "1 1 2 ABC 840 001 \"x\"", 6},  // a mode 2 postal code is numeric
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    int err = 0;
    EXPECT_FALSE(Encode(err, c.dpi, c.rotation, c.text));
    EXPECT_EQ(err, c.err);
  }
  int err = 0;
  EXPECT_FALSE(Bitmap(MaxiCode_Encode(&err, 300, 0, nullptr, -1)));
  EXPECT_EQ(err, 5);
  const std::string longText(256, '1');
  EXPECT_FALSE(Bitmap(MaxiCode_Encode(&err, 300, 0, longText.c_str(), 256)));
  EXPECT_EQ(err, 6);
  // Exactly 84 and 93 codewords fit.
  EXPECT_TRUE(Encode(err, 300, 0, "1 1 2 152382802 840 001 \"" + std::string(84, 'A') + "\""));
  EXPECT_TRUE(Encode(err, 300, 0, "1 1 4 1 840 001 \"" + std::string(93, 'A') + "\""));
}

TEST(MaxiCode, TextFormat) {
  maxi::Input in = maxi::ParseText("no quote here");
  EXPECT_EQ(in.mode, 2);
  EXPECT_EQ(in.message, "");
  in = maxi::ParseText("2 3 4 123456 840 001 \"hello\" trailing");
  EXPECT_EQ(in.position, 2);
  EXPECT_EQ(in.count, 3);
  EXPECT_EQ(in.mode, 4);
  EXPECT_EQ(in.postcode, "123456");
  EXPECT_EQ(in.country, 840);
  EXPECT_EQ(in.service, 1);
  EXPECT_EQ(in.message, "hello");
  // the last quote closes the data: quotes inside it stay
  EXPECT_EQ(maxi::ParseText("1 1 4 123456 840 001 \"say \"hi\" now\"").message, "say \"hi\" now");
  maxi::Codewords cw;
  ASSERT_EQ(maxi::BuildCodewords(in, cw), 0);
  EXPECT_EQ(cw[1], 33);  // structured append, position 2 of 3
  EXPECT_EQ(cw[2], 10);
  in.mode = 3;
  ASSERT_EQ(maxi::BuildCodewords(in, cw), 0);
  EXPECT_EQ(cw[20], 33);
  EXPECT_EQ(cw[21], 10);
  // An empty message is padding only: latch, then pads.
  in = maxi::ParseText("1 1 4 123456 840 001");
  ASSERT_EQ(maxi::BuildCodewords(in, cw), 0);
  EXPECT_EQ(cw[1], 63);
  EXPECT_EQ(cw[2], 33);
}

TEST(MaxiCode, Rotations) {
  const std::string text = "1 1 4 123456 840 001 \"Rotated 42\"";
  int err = 0;
  Bitmap upright = Encode(err, 200, 0, text);
  ASSERT_TRUE(upright);
  EXPECT_EQ(upright->Width(), 224);
  EXPECT_EQ(upright->Height(), 210);
  const int W = 224, H = 210;
  for (int rotation : {90, 180, 270}) {
    SCOPED_TRACE(rotation);
    Bitmap b = Encode(err, 200, rotation, text);
    ASSERT_TRUE(b);
    const bool turned = rotation != 180;
    EXPECT_EQ(b->Width(), turned ? H : W);
    EXPECT_EQ(b->Height(), turned ? W : H);
    int diff = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const int tx = rotation == 90 ? H - 1 - y : rotation == 180 ? W - 1 - x : y;
        const int ty = rotation == 90 ? x : rotation == 180 ? H - 1 - y : W - 1 - x;
        diff += upright->IsBlack(x, y) != b->IsBlack(tx, ty);
      }
    EXPECT_EQ(diff, 0);
  }
}

TEST(MaxiCode, ThreadsEncodeAtOnce) {
  std::vector<std::thread> threads;
  std::vector<int> failures(6, 0);
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([t, &failures] {
      const std::string text = "1 1 4 123456 840 001 \"thread " + std::to_string(t) + "\"";
      int err = 0;
      Bitmap first = Encode(err, 300, 0, text);
      for (int i = 0; i < 20; ++i) {
        Bitmap b = Encode(err, 300, 0, text);
        if (!b || !first || b->Bits() != first->Bits()) ++failures[std::size_t(t)];
      }
    });
  for (auto& th : threads) th.join();
  for (int f : failures) EXPECT_EQ(f, 0);
}

// The codewords and module grids of symbols of every mode stay as they were: fingerprints
// recorded from symbols that zxing-cpp reads back and libzint agrees with (above).
TEST(MaxiFingerprint, GridsKeepTheirModules) {
  struct Case {
    int line;
    Message m;
    std::uint64_t expected;
  };
  const std::string label = "Orvane label 2026 Lot A17 Exp 2027-12 SN 0042317 Orvane label 2026 Lot A17 Exp 20";
  const Case cases[] = {
      {__LINE__, {2, "152382802", 840, 1, "Orvane label 123456789 end"}, 0x60288FAB0B070308ull},
      {__LINE__, {3, "B1050", 56, 999, "MESSAGE, with: sets; {B} and \xE9"}, 0xDBDEF0342835AA72ull},
      {__LINE__, {4, "", 1, 1, "Orvane label"}, 0x39202227C75B06A5ull},
      {__LINE__, {4, "", 1, 1, label}, 0xC9C9E78AA24CF530ull},
      {__LINE__, {4, "", 1, 1, "0123456789012345678901234567890 numbers 987654321"}, 0x04BF6281E4F514B7ull},
      {__LINE__, {6, "", 1, 1, "Reader programming"}, 0x2EDE71C5CE09DDE3ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    maxi::Codewords cw;
    maxi::Grid grid;
    ASSERT_EQ(Build(c.m, cw, grid), 0);
    bartest::Fingerprint f;
    f.Bytes(cw.data(), cw.size()).Bytes(grid.data(), grid.size());
    EXPECT_EQ(f.Value(), c.expected) << f.Hex();
  }
}
