// Codewords of the ECC 200 encodation against the worked examples and the escape rules.
#include <gtest/gtest.h>

#include <string>

#include "modules/barcode/2DBarDll/DmEnc/DmEncodation.h"
#include "modules/barcode/2DBarDll/DmEnc/DmEscape.h"
#include "modules/barcode/2DBarDll/DmEnc/Ecc200.h"
#include "modules/barcode/common/ReedSolomon.h"

using namespace dm;

namespace {

struct Encoded {
  int rc = 0;
  std::vector<int> codewords;  // padded to the chosen size
  int rows = 0, columns = 0;
};

Encoded EncodeText(const std::string& text, int fixed = -1) {
  Encoded e;
  std::vector<std::uint16_t> values;
  e.rc = ParseEscapes(text, values);
  if (e.rc) return e;
  std::vector<std::uint8_t> cw;
  e.rc = EncodeValues(values, fixed, cw);
  if (e.rc) return e;
  int size = 0;
  e.rc = ChooseSize(cw.size(), fixed, size);
  if (e.rc) return e;
  Pad(cw, std::size_t(kSizes[std::size_t(size)].dataCodewords));
  e.codewords.assign(cw.begin(), cw.end());
  e.rows = kSizes[std::size_t(size)].rows;
  e.columns = kSizes[std::size_t(size)].columns;
  return e;
}

}  // namespace

TEST(DmCodewords, WorkedExamples) {
  struct Case {
    int line;
    std::string text;
    std::vector<int> codewords;  // the leading codewords expected
    int rows;
  };
  const Case cases[] = {
      {__LINE__, "123456", {142, 164, 186}, 10},
      {__LINE__, "", {129, 175, 70}, 10},                 // first pad, then the randomised pads of positions 2 and 3
      {__LINE__, "ABCDEF", {230, 89, 233, 109, 36}, 12},  // C40 filling 12x12 without unlatch or pad
      {__LINE__, "~1", {232}, 10},
      {__LINE__, "A~1", {66, 232}, 10},
      {__LINE__, "~~", {127}, 10},
      {__LINE__, "~7000003", {241, 4}, 10},
      {__LINE__, "~7000127", {241, 128, 1}, 10},
      {__LINE__, "~@~A~_", {1, 2, 32}, 10},
      {__LINE__, "~d065~d255", {66, 235, 128}, 10},
      {__LINE__, "~2001002003X", {233, 1, 2, 3, 89}, 12},
      {__LINE__, "~3", {234}, 10},
      {__LINE__, "~5", {236}, 10},
      {__LINE__, "~6", {237}, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Encoded e = EncodeText(c.text);
    ASSERT_EQ(e.rc, 0);
    ASSERT_GE(e.codewords.size(), c.codewords.size());
    EXPECT_EQ(std::vector<int>(e.codewords.begin(), e.codewords.begin() + long(c.codewords.size())), c.codewords);
    EXPECT_EQ(e.rows, c.rows);
  }
  // "ABCDEF" fills its symbol exactly.
  EXPECT_EQ(EncodeText("ABCDEF").codewords.size(), 5u);
}

TEST(DmCodewords, CheckCodewordsOf123456) {
  const Encoded e = EncodeText("123456");
  ovnbar::ReedSolomon rs(ovnbar::Gf256Dm(), 1);
  const std::vector<unsigned> data(e.codewords.begin(), e.codewords.end());
  EXPECT_EQ(rs.Checks(data, 5), (std::vector<unsigned>{114, 25, 5, 88, 102}));
}

TEST(DmCodewords, Errors) {
  struct Case {
    int line;
    std::string text;
    int rc;
    int fixed;
  };
  const Case cases[] = {
      {__LINE__, "A~2001002003", USER_INVALID_DATA, -1},  // structured append not at the start
      {__LINE__, "A~3", USER_INVALID_DATA, -1},
      {__LINE__, "~4", USER_INVALID_DATA, -1},
      {__LINE__, "~d256", USER_INVALID_DATA, -1},
      {__LINE__, "~d-01", USER_INVALID_DATA, -1},
      {__LINE__, "~2000001001", USER_INVALID_DATA, -1},  // a structured append value of 0
      {__LINE__, "abc~", USER_INVALID_DATA, -1},
      {__LINE__, "~a", USER_INVALID_DATA, -1},
      {__LINE__, "~1~1", USER_INVALID_DATA, -1},  // FNC1 second after FNC1: no valid AI
      {__LINE__, "!~1", USER_INVALID_DATA, -1},
      {__LINE__, std::string(3117, 'x'), USER_DATA_TOO_LONG, -1},
      {__LINE__, std::string(1600, '\xF0'), USER_EDGE_INVALID, -1},  // more than 1,558 codewords
      {__LINE__, "123456789012", USER_EDGE_INVALID, 24},             // 8x18 holds 5 codewords
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(EncodeText(c.text, c.fixed).rc, c.rc);
  }
  EXPECT_EQ(EncodeText("1234567890", 24).rc, 0);
}

TEST(DmCodewords, Base256LengthFieldFor250Bytes) {
  std::string text;
  for (int i = 0; i < 250; ++i) text += char(0x80 | (i % 64));  // 253 codewords: not a full symbol
  std::vector<std::uint16_t> values;
  ASSERT_EQ(ParseEscapes(text, values), 0);
  std::vector<std::uint8_t> cw;
  ASSERT_EQ(EncodeValues(values, -1, cw), 0);
  ASSERT_EQ(cw[0], 231);
  // Undo the 255-state randomising of positions 2 and 3.
  auto unrandom = [](unsigned v, unsigned pos) {
    const int r = int((149 * pos) % 255 + 1);
    const int t = int(v) - r;
    return t >= 0 ? t : t + 256;
  };
  EXPECT_EQ(unrandom(cw[1], 2), 250);
  EXPECT_EQ(unrandom(cw[2], 3), 0);
}
