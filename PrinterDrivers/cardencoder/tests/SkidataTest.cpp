#include <gtest/gtest.h>

#include "PrinterDrivers/cardencoder/CardEncoding.h"
#include "PrinterDrivers/cardencoder/HexText.h"
#include "PrinterDrivers/cardencoder/Skidata.h"
#include "PrinterDrivers/cardencoder/tests/MemoryCard.h"
#include "PrinterDrivers/cardencoder/tests/SiteKeys.h"

namespace cardenc::test {
namespace {

// A SKIDATA tag as it leaves the factory: the two descriptors, then an end word E.
MemoryCard BlankTag(int endValue) {
  MemoryCard tag(128, kSkidataPages);
  tag.SetPage(0, PageText(0x00000800));
  tag.SetPage(1, PageText(0x00001800));
  tag.SetPage(2, PageText(std::uint32_t(endValue)));
  return tag;
}

std::vector<std::uint32_t> Words(const MemoryCard& tag) {
  std::vector<std::uint32_t> words;
  for (int p = 0; p < kSkidataPages; ++p) words.push_back(PageWord(tag.Page(p)));
  return words;
}

const std::string kTagLockCode = std::string(24, 'F') + std::string(96, 'A');
// blocks 0 and 1 of the 2E07 record: digits 2 to 59 pack the text "12AB"
const std::string kTagText = "00313241420000000000000000000000";

TEST(SkidataTest, DatesAndHeaderWord) {
  int months = 0, day = 0;
  ASSERT_TRUE(ReadSkidataDate("20311205", &months, &day));
  EXPECT_EQ(months, 431);
  EXPECT_EQ(day, 5);
  EXPECT_EQ(SkidataHeaderWord(months, day), 0x35E50000u);
  EXPECT_TRUE(ReadSkidataDate("2031 1 5", &months, &day));
  EXPECT_FALSE(ReadSkidataDate("2031AB05", &months, &day));
  EXPECT_FALSE(ReadSkidataDate("2031", &months, &day));
}

TEST(SkidataTest, PackAndUnpack) {
  EXPECT_EQ(PackSkidataText(4, "31324142"), (std::vector<std::uint8_t>{0x0C, 0xC1, 0xC2, 0x80}));
  const std::uint8_t packed[] = {0x0C, 0xC1, 0xC2, 0x80};
  EXPECT_EQ(UnpackSkidataText(packed, 4), "12AB");
  EXPECT_EQ(PackSkidataText(3, "313"), std::vector<std::uint8_t>{0x80});
  EXPECT_EQ(PackSkidataText(2, "31324142"), (std::vector<std::uint8_t>{0x0C, 0xC1}));
}

TEST(SkidataTest, EmptyDirectoryTakesBothEntriesThenRewritesThemInPlace) {
  constexpr int E = 120;
  MemoryCard tag = BlankTag(E);
  SiteKeys site;
  const std::string cardData = "MAD:C:2E07,A,FFFFFFFFFFFF\nD:0," + kTagText + "\nD:1," + std::string(32, '0');
  auto result = EncodeCardData(tag, site.settings.keys,
                               {.cardData = cardData, .lockCode = kTagLockCode, .endDate = "20311205", .hasLockRecord = true});
  ASSERT_TRUE(result.ok) << result.message;
  auto words = Words(tag);
  EXPECT_EQ(words[2], std::uint32_t(E - 12) | 0x8000u | 0x43u << 16 | 0x56u << 24);
  EXPECT_EQ(words[3], std::uint32_t(E - 20) | 0x8000u | 0x43u << 16 | 0x4Cu << 24);
  EXPECT_EQ(words[4], std::uint32_t(E));
  EXPECT_EQ(words[E - 12], 0x35E50000u);
  EXPECT_EQ(words[E - 20], 0x35E50000u);
  EXPECT_EQ(words[E], 0xAAAAAAAAu);
  EXPECT_EQ(tag.writes.front(), 2);
  EXPECT_EQ(tag.writes.back(), E);
  EXPECT_EQ(tag.writes.size(), std::size_t(E - 1));

  SkidataDirectory dir;
  ASSERT_TRUE(ParseSkidataImage(words.data(), int(words.size()), &dir));
  ASSERT_EQ(dir.mainEntries.size(), 2u);
  EXPECT_EQ(dir.mainEntries[0].length, 48);
  EXPECT_EQ(dir.mainEntries[1].length, 28);
  EXPECT_EQ(dir.mainEntries[0].year, 2031);
  EXPECT_EQ(dir.mainEntries[0].month, 12);

  tag.writes.clear();
  result = EncodeCardData(tag, site.settings.keys,
                          {.cardData = cardData, .lockCode = kTagLockCode, .endDate = "20320301", .hasLockRecord = true});
  ASSERT_TRUE(result.ok) << result.message;
  words = Words(tag);
  EXPECT_EQ(words[4], std::uint32_t(E));
  EXPECT_EQ(words[E - 12], SkidataHeaderWord(2032 * 12 + 3 - 23953, 1));
  EXPECT_EQ(words[E - 20], SkidataHeaderWord(2032 * 12 + 3 - 23953, 1));
  EXPECT_EQ(tag.writes.front(), E - 20);
  EXPECT_EQ(SkidataText(words.data(), int(words.size())), "12AB");
}

TEST(SkidataTest, RefusedImages) {
  const struct {
    const char* name;
    std::vector<std::uint32_t> words;
    int error;
  } cases[] = {
      {"page 1 not type 1", {0x800, 0x2800, 100}, 2},
      {"page 0 not a descriptor", {0x000, 0x1800, 100}, 1},
      {"end beyond the image", {0x800, 0x1800, 199}, 8},
      {"no end word", {0x800, 0x1800, 0x43561005, 0x43561004}, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SkidataDirectory dir;
    EXPECT_FALSE(ParseSkidataImage(c.words.data(), int(c.words.size()), &dir));
    EXPECT_EQ(dir.error, c.error);
  }
  MemoryCard tag = BlankTag(100);
  tag.SetPage(1, PageText(0x2800));
  int error = 0;
  EXPECT_FALSE(WriteSkidataCard(tag, std::string(96, 'A'), "20311205", std::vector<std::uint8_t>(28), &error));
  EXPECT_EQ(error, 2);
  EXPECT_TRUE(tag.writes.empty());
  MemoryCard far = BlankTag(250);
  EXPECT_FALSE(WriteSkidataCard(far, std::string(96, 'A'), "20311205", std::vector<std::uint8_t>(28), &error));
  EXPECT_TRUE(far.writes.empty());
}

}  // namespace
}  // namespace cardenc::test
