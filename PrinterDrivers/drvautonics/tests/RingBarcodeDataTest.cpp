// Bar widths, Code 128 in the RING form from the engine's answer decoded into the shared
// token stream, with its check value (recomputed by Python), and QR Code segments.
#include <gtest/gtest.h>

#include <string>

#include "PrinterDrivers/drvautonics/RingBarcodeData.h"
#include "testsupport/TempFolder.h"

namespace {

TEST(RingBarcodeData, BarWidths) {
  struct Case {
    int resolution, ratio, width, type, narrow, wide;
  } const cases[] = {
      {118, 0, 0, 101, 1, 3},  {118, 1, 2, 100, 4, 10}, {118, 2, 3, 105, 3, 6},  {118, 5, 3, 106, 3, 3},
      {118, 0, 1, 103, 3, 6},  {118, 0, 2, 104, 4, 8},  {118, 0, 3, 109, 6, 12}, {118, 0, 9, 110, 7, 14},
      {80, 0, 9, 108, 12, 24}, {80, 0, 5, 113, 9, 18},  {118, 0, 7, 108, 2, 4},  {236, 0, 7, 108, 4, 8},
      {118, 0, 9, 108, 2, 4},  {80, 0, 7, 108, 12, 24}, {118, 0, 2, 108, 4, 8},  {118, 0, 3, 114, 4, 8},
      {118, 0, 3, 112, 3, 3},  {300, 0, 8, 108, 4, 8},  {200, 0, 8, 108, 3, 6},
  };
  for (const Case& c : cases) {
    const auto [narrow, wide] = RingBarWidths(c.resolution, c.ratio, c.width, c.type);
    EXPECT_EQ(narrow, c.narrow) << c.type << " w" << c.width << " r" << c.resolution;
    EXPECT_EQ(wide, c.wide) << c.type << " w" << c.width << " r" << c.resolution;
  }
}

// The modulus-103 sum as Python computes it from the symbol values.
int PythonCheck(const std::string& values) {
  const std::string script = "import sys\nv=[int(x) for x in sys.argv[1].split(',')]\n"
                             "print((v[0]+sum(x*(i+1) for i,x in enumerate(v[1:])))%103)\n";
  int status = -1;
  const std::string out = testsupport::RunCommand(
      "/usr/bin/python3 -c " + testsupport::ShellQuote(script) + " " + testsupport::ShellQuote(values), &status);
  return status == 0 ? std::stoi(out) : -1;
}

TEST(RingBarcodeData, Code128FormAndCheck) {
  struct Case {
    std::string codewords;  // the engine's answer
    std::string values;     // the same as symbol values, for Python
    std::string ring;       // what the printer gets
  } const cases[] = {
      {"\xF1" "AB\xF3\xFF", "104,33,34", "/6AB/8"},
      {"\xF1" "A(/\xF3\xFF", "104,33,8,15", "/6A//(/0\x7F"},
      {std::string("\xF2\x8C\x98\xE8" "a\xF3\xFF", 7), "105,12,24,100,65", "/51224/6a$"},
      {"\xF0" "A\x01\xF3\xFF", "103,33,65", "/7A/A\\"},
      {"\xF2\x81\xEC\xF3\xFF", "105,1,102", "/501/801"},
      // FNC4 by the set in force, and NUL of set A (the engine's byte 254)
      {"\xF1" "a\xEA" "b\xE9\xEB\xFE\xF3\xFF", "104,65,100,66,101,101,64", "/6a/6b/7/7/@&"},
  };
  const auto tokensOf = [](const std::string& answer) {
    auto tokens = DecodeCode128Answer(reinterpret_cast<const std::uint8_t*>(answer.data()), answer.size());
    EXPECT_TRUE(tokens) << answer;
    return tokens.value_or(std::vector<Code128Token>{});
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ring);
    const int check = PythonCheck(c.values);
    ASSERT_GE(check, 0);
    const std::vector<Code128Token> tokens = tokensOf(c.codewords);
    EXPECT_EQ(Code128CheckValue(tokens), check);
    EXPECT_EQ(RingCode128Text(tokens, false), c.ring);
  }
  EXPECT_EQ(RingCode128Text(tokensOf("\xF1" "AB\xF3\xFF"), true), "/6AB");  // B103: the printer adds it
  EXPECT_EQ(RingCode128Text({}, true), "");
}

TEST(RingBarcodeData, QrSegments) {
  EXPECT_EQ(RingQrSegments(">Babc>>d>N12"), "B0005abc>d,N12");
  EXPECT_EQ(RingQrSegments(">A12>K\x88\x9F>B"), "A12,K\x88\x9F,B0000");
  EXPECT_EQ(RingQrSegments("plain"), "plain");
}

}  // namespace
