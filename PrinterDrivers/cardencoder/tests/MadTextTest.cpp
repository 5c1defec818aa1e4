#include <gtest/gtest.h>

#include "PrinterDrivers/cardencoder/MadText.h"

namespace cardenc::test {
namespace {

const std::string kBlock = "00112233445566778899AABBCCDDEEFF";

TEST(MadTextTest, LinesAndRecords) {
  const struct {
    const char* name;
    std::string text;
    bool directoryMode;
    int records;  // -1: rejected
  } cases[] = {
      {"empty text", "", true, 0},
      {"leading line ends skipped", "\r\n\nC:0970,A,FFFFFFFFFFFF", true, 1},
      {"lower case read as upper", "c:0970,b,ffffffffffff\nd:1," + std::string("00112233445566778899aabbccddeeff"), true, 1},
      {"line end at the end", "C:0970,A,FFFFFFFFFFFF\r\n", true, 1},
      {"empty line at the end", "C:0970,A,FFFFFFFFFFFF\r\n\r\n", true, -1},
      {"empty line inside", "C:0970,A,FFFFFFFFFFFF\n\nD:0," + kBlock, true, -1},
      {"C after C", "C:0970,A,FFFFFFFFFFFF\nC:0971,A,FFFFFFFFFFFF", true, -1},
      {"D first", "D:0," + kBlock, true, -1},
      {"two keys", "C:0970,A,FFFFFFFFFFFF,B,0123456789AB\nD:0," + kBlock + "\nD:3," + kBlock, true, 1},
      {"block above 3", "C:0970,A,FFFFFFFFFFFF\nD:4," + kBlock, true, -1},
      {"short data", "C:0970,A,FFFFFFFFFFFF\nD:0," + kBlock.substr(1), true, -1},
      {"key letter C", "C:0970,C,FFFFFFFFFFFF", true, -1},
      {"no colon", "C0970,A,FFFFFFFFFFFF", true, -1},
      {"AID of five digits", "C:09701,A,FFFFFFFFFFFF", true, -1},
      {"sector mode", "C:12,A,FFFFFFFFFFFF\nD:0," + kBlock + "\nC:13,B,FFFFFFFFFFFF\nD:1," + kBlock, false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto records = ParseMadText(c.text, {.directoryMode = c.directoryMode});
    EXPECT_EQ(records ? int(records->size()) : -1, c.records);
  }
}

TEST(MadTextTest, RecordFields) {
  const auto records = ParseMadText("C:0670,B,0123456789AB,A,FFFFFFFFFFFF\nD:2," + kBlock, {.timeLox = true});
  ASSERT_TRUE(records);
  const auto& r = records->front();
  EXPECT_EQ(r.aid, 0x0970);
  EXPECT_EQ(r.keyLetter, 'B');
  EXPECT_EQ(r.lastKeyLetter, 'A');
  EXPECT_EQ(r.keyB, "0123456789AB");
  EXPECT_EQ(r.keyA, "FFFFFFFFFFFF");
  EXPECT_EQ(r.blocks[2], kBlock);
  EXPECT_TRUE(r.blocks[0].empty());
}

TEST(MadTextTest, MoreRecordsThanTheRoomAreRefused) {
  std::string text;
  for (int i = 0; i < 65; ++i) text += "C:0970,A,FFFFFFFFFFFF\nD:0," + kBlock + "\n";
  EXPECT_FALSE(ParseMadText(text, {}));
  text.resize(text.size() - (23 + 36));
  EXPECT_EQ(ParseMadText(text, {})->size(), 64u);
  EXPECT_FALSE(ParseMadText(text, {.maxRecords = kMaxLockPathRecords}));
}

TEST(MadTextTest, Markers) {
  EXPECT_EQ(FindMadText("x MAD4:a MAD:b")->text, "b");
  EXPECT_EQ(FindMadText("x MAD4:a")->marker, MadMarker::Mad4);
  EXPECT_EQ(FindMadText("MAD2:c")->marker, MadMarker::Mad2);
  EXPECT_FALSE(FindMadText("MF1K:"));
}

}  // namespace
}  // namespace cardenc::test
