// The automatic and marked segmentation against the cases the rules were written for.
#include <gtest/gtest.h>

#include "modules/barcode/2DBarDll/QuickRespEnc/QrSegment.h"

using namespace qr;

namespace {

std::string Describe(const std::vector<Segment>& segs) {
  static const char* kNames[] = {"N", "A", "B", "K"};
  std::string out;
  for (const Segment& s : segs) out += std::string(kNames[s.mode]) + ":" + s.bytes + " ";
  return out;
}

}  // namespace

TEST(QrSegment, AutomaticSegmentation) {
  struct Case {
    int line;
    std::string data;
    std::string expected;
  };
  const Case cases[] = {
      {__LINE__, "ABC123456789012345DEF", "A:ABC N:123456789012345 A:DEF "},
      {__LINE__, "ABC123456789012DEF", "A:ABC123456789012DEF "},  // 12 digits: below the island of 13
      {__LINE__, "12AB", "A:12AB "},
      {__LINE__, "1234567ab", "N:1234567 B:ab "},
      {__LINE__, "ABCDEFGH#IJKLMNOP", "A:ABCDEFGH B:# A:IJKLMNOP "},
      {__LINE__, "ABCDEFGH#IJ", "A:ABCDEFGH B:#IJ "},
      {__LINE__, "0123456789", "N:0123456789 "},
      {__LINE__, "hello world", "B:hello world "},
      {__LINE__, std::string("ab\x81", 3), "B:ab\x81 "},  // a Kanji lead byte at the end is a byte
      {__LINE__, std::string("\x88\x9f\x88\xa0", 4), "K:\x88\x9f\x88\xa0 "},
      {__LINE__,
       std::string("A\xFF"
                   "B",
                   3),
       "B:A\xFF"
       "B "},  // byte 255 is data like any other
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<Segment> segs;
    int version = 1;
    ASSERT_TRUE(SegmentAutomatically(c.data, Model::M2, 0, version, segs));
    EXPECT_EQ(Describe(segs), c.expected);
    EXPECT_GE(version, 1);
  }
}

TEST(QrSegment, MarkedSegments) {
  std::vector<Segment> segs;
  ASSERT_TRUE(SegmentMarked(">N123>Babc", segs));
  EXPECT_EQ(Describe(segs), "N:123 B:abc ");
  ASSERT_TRUE(SegmentMarked(">Ba>>b>AXY>", segs));  // ">>" is one ">"; a final ">" ends the list
  EXPECT_EQ(Describe(segs), "B:a>b A:XY ");
  ASSERT_TRUE(SegmentMarked(">K\x88\x9f", segs));
  EXPECT_EQ(Describe(segs), "K:\x88\x9f ");
  std::string many;
  for (int i = 0; i < 201; ++i) many += ">N1";
  EXPECT_FALSE(SegmentMarked(many, segs));
}

TEST(QrSegment, VersionChoiceCountsTheFieldsOfEachVersion) {
  // Version 9-L holds 232 data codewords, version 10-L 274, counted with a 16-bit field.
  std::vector<Segment> segs{{kByte, std::string(270, 'x'), 0}};
  EXPECT_EQ(ChooseVersion(segs, Model::M2, 0), 10);  // 4 + 16 + 2160 bits: 273 codewords
  segs[0].bytes += "xx";
  EXPECT_EQ(ChooseVersion(segs, Model::M2, 0), 11);  // 275 codewords
  // Micro QR: M1 only for digits, M2 without byte data.
  EXPECT_EQ(ChooseVersion({{kNumeric, "12345", 0}}, Model::Micro, 0), 1);
  EXPECT_EQ(ChooseVersion({{kAlnum, "AB", 0}}, Model::Micro, 0), 2);
  EXPECT_EQ(ChooseVersion({{kByte, "ab", 0}}, Model::Micro, 0), 3);
  EXPECT_EQ(ChooseVersion({{kByte, std::string(16, 'a'), 0}}, Model::Micro, 2), 0);  // M4-Q holds 80 bits
}
