#include <gtest/gtest.h>

#include <algorithm>

#include "PrinterDrivers/cardencoder/MadDirectory.h"
#include "PrinterDrivers/cardencoder/MadEncoder.h"
#include "PrinterDrivers/cardencoder/tests/MemoryCard.h"
#include "PrinterDrivers/cardencoder/tests/SiteKeys.h"

namespace cardenc::test {
namespace {

const std::string kData0 = "00112233445566778899AABBCCDDEEFF";
const std::string kData1 = "0F0E0D0C0B0A09080706050403020100";
constexpr const char* kEmptyDirectory = "D501000000000000000000000000000000000000000000000000000000000000";

// A card whose sector 0 holds an empty directory, as a directory-formatted blank comes.
void FormatDirectory(MemoryCard& card, const std::string& blocks = kEmptyDirectory) {
  card.SetBlock(1, blocks.substr(0, 32));
  card.SetBlock(2, blocks.substr(32, 32));
  card.SetTrailer(0, "F5D2D0D2D2B0", "787788C1", kKeySet1);
}

bool Wrote(const MemoryCard& card, int block) {
  return std::find(card.writes.begin(), card.writes.end(), block) != card.writes.end();
}

class MadEncoderTest : public ::testing::Test {
 protected:
  SiteKeys site;
  bool Encode(MemoryCard& card, const std::string& data) {
    MadEncoder encoder(card, site.settings.keys);
    const bool ok = encoder.EncodeMadCard(data, false, 1);
    error = encoder.TakeLastErrorText();
    return ok;
  }
  std::string error;
};

// The worked example of the published MAD note: sector 0, bytes 1 to 31, CRC 0x89.
TEST(MadCrcTest, PublishedExampleGives89) {
  const std::uint8_t bytes[] = {0x01, 0x01, 0x08, 0x01, 0x08, 0x01, 0x08, 0x00, 0x00, 0x00, 0x00,
                                0x00, 0x00, 0x04, 0x00, 0x03, 0x10, 0x03, 0x10, 0x02, 0x10, 0x02,
                                0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x11, 0x30};
  EXPECT_EQ(MadCrc8(bytes, sizeof bytes), 0x89);
}

TEST_F(MadEncoderTest, TwoApplicationsOnABlankDirectoryGiveTheCardImage) {
  MemoryCard card(1);
  FormatDirectory(card);
  const std::string manufacturer = card.Block(0);
  ASSERT_TRUE(Encode(card, "LOCK\r\nMAD:C:0970,A,FFFFFFFFFFFF,B,0123456789AB\r\nD:0," + kData0 + "\r\nD:1," + kData1 +
                               "\r\nC:1234,A,A0A1A2A3A4A5\r\nD:0," + kData1 + "\r\n"))
      << error;
  EXPECT_EQ(card.Block(1) + card.Block(2), "1401097012340000000000000000000000000000000000000000000000000000");
  EXPECT_EQ(card.Block(7), "FFFFFFFFFFFF787788C10123456789AB");
  EXPECT_EQ(card.Block(4), kData0);
  EXPECT_EQ(card.Block(5), kData1);
  EXPECT_EQ(card.Block(11), "A0A1A2A3A4A5FF078069A0A1A2A3A4A5");
  EXPECT_EQ(card.Block(8), kData1);
  EXPECT_EQ(card.Block(0), manufacturer);
  EXPECT_FALSE(Wrote(card, 0));
  // each sector is written before the entry that lists it
  const auto at = [&](int b) { return std::find(card.writes.begin(), card.writes.end(), b) - card.writes.begin(); };
  EXPECT_LT(at(5), at(1));
  EXPECT_LT(at(8), std::find(card.writes.rbegin(), card.writes.rend(), 1).base() - card.writes.begin());

  MadEncoder reader(card, site.settings.keys);
  std::string read;
  ASSERT_TRUE(reader.ReadMadApplication(0x1234, "A0A1A2A3A4A5", 1, &read)) << reader.LastError();
  EXPECT_EQ(read, kData1);
  EXPECT_FALSE(reader.ReadMadApplication(0x4321, "A0A1A2A3A4A5", 1, &read));
  EXPECT_EQ(reader.TakeLastErrorText(), "Application ID not found on card");
}

TEST_F(MadEncoderTest, AnApplicationWithASectorIsWrittenThereWithoutEntryOrTrailer) {
  MemoryCard card(1);
  FormatDirectory(card, "1401097012340000000000000000000000000000000000000000000000000000");
  ASSERT_TRUE(Encode(card, "MAD:C:1234,A,FFFFFFFFFFFF\r\nD:2," + kData0)) << error;
  EXPECT_EQ(card.writes, std::vector<int>{10});
  EXPECT_EQ(card.Block(10), kData0);
}

TEST_F(MadEncoderTest, TwoRecordsOfOneApplicationTakeTwoFreeSectors) {
  MemoryCard card(1);
  FormatDirectory(card);
  ASSERT_TRUE(Encode(card, "MAD:C:1234,A,FFFFFFFFFFFF\r\nD:0," + kData0 + "\r\nC:1234,A,FFFFFFFFFFFF\r\nD:0," + kData1))
      << error;
  EXPECT_EQ(card.Block(1) + card.Block(2), "1701123412340000000000000000000000000000000000000000000000000000");
  EXPECT_EQ(card.Block(4), kData0);
  EXPECT_EQ(card.Block(8), kData1);
  EXPECT_EQ(card.Block(7), "FFFFFFFFFFFFFF078069FFFFFFFFFFFF");
  EXPECT_EQ(card.Block(11), "FFFFFFFFFFFFFF078069FFFFFFFFFFFF");
}

TEST_F(MadEncoderTest, RefusalsBeforeAnyWrite) {
  std::string fullDir = "0001";
  for (int s = 1; s < 16; ++s) fullDir += "0005";
  SetMadCrc(&fullDir);
  std::string badCrc = kEmptyDirectory;
  badCrc.replace(0, 2, "D6");
  const struct {
    const char* name;
    std::string directory;
    std::string data;
    bool ok;
    const char* error;
  } cases[] = {
      {"full directory", fullDir, "MAD:C:1234,A,FFFFFFFFFFFF\r\nD:0," + kData0, false, "No Free Mad Sector Index Position"},
      {"wrong CRC", badCrc, "MAD:C:1234,A,FFFFFFFFFFFF\r\nD:0," + kData0, false, "Bad index sector Checksum on card"},
      {"empty MAD text", kEmptyDirectory, "MAD:", true, ""},
      {"key of 11 digits", kEmptyDirectory, "MAD:C:1234,A,FFFFFFFFFFF\r\nD:0," + kData0, false, ""},
      {"key of 13 digits", kEmptyDirectory, "MAD:C:1234,A,FFFFFFFFFFFFF\r\nD:0," + kData0, false, ""},
      {"no marker", kEmptyDirectory, "C:1234,A,FFFFFFFFFFFF\r\nD:0," + kData0, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryCard card(1);
    FormatDirectory(card, c.directory);
    EXPECT_EQ(Encode(card, c.data), c.ok);
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(card.writes.empty());
  }
}

TEST_F(MadEncoderTest, OnlyTransportKeyAWritesWithKeyAUnderATransportTrailer) {
  MemoryCard card(1);
  FormatDirectory(card);
  ASSERT_TRUE(Encode(card, "MAD:C:2001,A,FFFFFFFFFFFF\r\nD:1," + kData0)) << error;
  EXPECT_EQ(card.Block(7), "FFFFFFFFFFFFFF078069FFFFFFFFFFFF");
  EXPECT_EQ(card.Block(5), kData0);
  const auto& last = card.keyTries.back();
  EXPECT_EQ(last.sector, 0);  // then the directory, with its key B
  const auto data = std::find_if(card.keyTries.begin(), card.keyTries.end(),
                                 [](const KeyTry& t) { return t.sector == 1 && t.accepted && t.kind == KeyKind::A; });
  ASSERT_NE(data, card.keyTries.end());
  EXPECT_FALSE(std::any_of(card.keyTries.begin(), card.keyTries.end(),
                           [](const KeyTry& t) { return t.sector == 1 && t.kind == KeyKind::B; }));
}

TEST_F(MadEncoderTest, LockSectorTriesTheSiteKeyBThenKeyA) {
  MemoryCard card(1);
  std::string dir = "00010970";
  dir.resize(64, '0');
  SetMadCrc(&dir);
  FormatDirectory(card, dir);
  ASSERT_TRUE(Encode(card, "MAD:C:0970,A,FFFFFFFFFFFF,B,FFFFFFFFFFFF\r\nD:0," + kData0)) << error;
  EXPECT_EQ(card.Block(4), kData0);
  std::vector<KeyTry> sector1;
  for (const auto& t : card.keyTries)
    if (t.sector == 1) sector1.push_back(t);
  ASSERT_GE(sector1.size(), 2u);
  EXPECT_EQ(sector1.front().kind, KeyKind::B);
  EXPECT_EQ(sector1.front().key, kLockKey);
  EXPECT_FALSE(sector1.front().accepted);
  EXPECT_EQ(sector1.back().kind, KeyKind::A);
  EXPECT_EQ(sector1.back().key, "FFFFFFFFFFFF");
  EXPECT_TRUE(sector1.back().accepted);
}

// A 4K card whose sectors 1-31 are taken: the next application lands in the first 16-block
// sector, at its real blocks, and the second directory's CRC covers its three blocks.
TEST_F(MadEncoderTest, FourKRecordsBeyondSector31UseTheLargeSectors) {
  MemoryCard card(2);
  std::string first = "00010005";
  for (int s = 2; s < 16; ++s) first += "0005";
  SetMadCrc(&first);
  FormatDirectory(card, first);
  std::string second = "0001";
  for (int s = 17; s < 32; ++s) second += "0005";
  second.resize(96, '0');
  SetMadCrc(&second);
  for (int b = 0; b < 3; ++b) card.SetBlock(64 + b, second.substr(std::size_t(b) * 32, 32));
  card.SetTrailer(16, "F5D2D0D2D2B0", "787788C1", kKeySet1);
  ASSERT_TRUE(Encode(card, "MAD:C:4A01,A,FFFFFFFFFFFF\r\nD:0," + kData0 + "\r\nD:3," + kData1)) << error;
  EXPECT_EQ(card.Block(128), kData0);
  EXPECT_EQ(card.Block(131), kData1);  // a data block in a 16-block sector
  EXPECT_EQ(card.Block(143), "FFFFFFFFFFFFFF078069FFFFFFFFFFFF");
  const std::string written = card.Block(64) + card.Block(65) + card.Block(66);
  EXPECT_EQ(written.substr(4 * 16, 4), "4A01");
  EXPECT_TRUE(CheckMadCrc(written));
  for (int b : card.writes) EXPECT_TRUE(b == 64 || b == 65 || b == 66 || (b >= 128 && b < 144)) << b;
}

TEST_F(MadEncoderTest, AFailedSectorWriteLeavesTheDirectoryWithoutTheEntry) {
  MemoryCard card(1);
  FormatDirectory(card);
  card.failWritesTo.insert(5);
  EXPECT_FALSE(Encode(card, "MAD:C:2001,A,FFFFFFFFFFFF\r\nD:0," + kData0 + "\r\nD:1," + kData1));
  EXPECT_EQ(error, "No key B found for sector 1");
  EXPECT_EQ(card.Block(1) + card.Block(2), kEmptyDirectory);
  EXPECT_FALSE(Wrote(card, 1));
}

TEST_F(MadEncoderTest, Mad2TextIsAFourKDirectory) {
  MemoryCard card(2);
  FormatDirectory(card);
  const std::string empty2 = "600100000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000";
  for (int b = 0; b < 3; ++b) card.SetBlock(64 + b, empty2.substr(std::size_t(b) * 32, 32));
  card.SetTrailer(16, "F5D2D0D2D2B0", "787788C1", kKeySet1);
  ASSERT_TRUE(Encode(card, "MAD2:C:2001,A,FFFFFFFFFFFF\r\nD:0," + kData0)) << error;
  EXPECT_EQ(card.Block(4), kData0);
}

// Site keys that the user's secret store does not hold stop the encoding before it writes.
TEST_F(MadEncoderTest, MissingSiteKeysWriteNothing) {
  MemoryCard card(1);
  FormatDirectory(card);
  const CardKeys none;
  MadEncoder encoder(card, none);
  EXPECT_FALSE(encoder.EncodeMadCard("MAD:C:2001,A,FFFFFFFFFFFF\nD:0," + kData0, false, 1));
  EXPECT_EQ(encoder.TakeLastErrorText(), "The directory key B of key set 1 is not configured");
  EXPECT_FALSE(encoder.EncodeMadCard("MAD:C:0970,A,FFFFFFFFFFFF\nD:0," + kData0, false, 0));
  EXPECT_EQ(encoder.TakeLastErrorText(), "The lock sector key is not configured");
  EXPECT_TRUE(card.writes.empty());
}

// A carrier whose card comes without a directory gets one; its sector-mode texts go into
// free sectors through the directory.
TEST_F(MadEncoderTest, CarrierDifferencesAsFlags) {
  MemoryCard card(1);
  MadEncoder encoder(card, site.settings.keys, {.formatUnreadableDirectory = true, .everyRecordThroughDirectory = true});
  auto records = ParseMadText("C:9,A,FFFFFFFFFFFF\nD:0," + kData0, {.directoryMode = false});
  ASSERT_TRUE(records);
  ASSERT_TRUE(encoder.WriteMadSectors(DirectorySize::K1, false, *records, false, 1)) << encoder.LastError();
  EXPECT_EQ(card.Block(1) + card.Block(2), kEmptyDirectory);
  EXPECT_EQ(card.Block(3), std::string("F5D2D0D2D2B0787788C1") + kKeySet1);
  EXPECT_EQ(card.Block(4), kData0);  // the first free sector, not sector 9; its entry stays free
  EXPECT_EQ(card.Block(36), std::string(32, '0'));
  EXPECT_EQ(encoder.LastError(), "");

  // the size follows the card, whatever the marker says
  MemoryCard small(1);
  FormatDirectory(small);
  const std::string text = "MAD4:C:2001,A,FFFFFFFFFFFF\nD:0," + kData0;
  MadEncoder byMarker(small, site.settings.keys);
  EXPECT_FALSE(byMarker.EncodeMadCard(text, false, 1));
  EXPECT_EQ(byMarker.TakeLastErrorText(), "Could not read Mad Index block 16-1");
  MadEncoder byCard(small, site.settings.keys, {.sizeFromCardType = true});
  EXPECT_TRUE(byCard.EncodeMadCard(text, false, 1)) << byCard.LastError();

  // a blank sector opened with the transport key as key B takes no directory: key B is
  // readable under the transport access bits, and grants nothing
  MemoryCard blank(1);
  MadEncoder withKeyB(blank, site.settings.keys, {.formatUnreadableDirectory = true, .formatWithKeyB = true});
  EXPECT_FALSE(withKeyB.EncodeMadCard("MAD:C:2001,A,FFFFFFFFFFFF\nD:0," + kData0, false, 1));
  EXPECT_EQ(withKeyB.TakeLastErrorText(), "Could not make empty card");
  EXPECT_TRUE(blank.writes.empty());

  MemoryCard plain(1);
  MadEncoder strict(plain, site.settings.keys);
  records = ParseMadText("C:9,A,FFFFFFFFFFFF\nD:0," + kData0, {.directoryMode = false});
  ASSERT_TRUE(strict.WriteMadSectors(DirectorySize::K1, false, *records, false, 1));
  EXPECT_EQ(plain.Block(36), kData0);
}

TEST_F(MadEncoderTest, MakeEmptyCardFormatsBothDirectories) {
  MemoryCard card(2);
  MadEncoder encoder(card, site.settings.keys);
  ASSERT_TRUE(encoder.MakeEmptyMadCard(DirectorySize::K4, 2));
  EXPECT_EQ(card.Block(1) + card.Block(2), kEmptyDirectory);
  EXPECT_EQ(card.Block(3), std::string("F5D2D0D2D2B0787788C1") + kKeySet2);
  EXPECT_EQ(card.Block(64) + card.Block(65) + card.Block(66),
            "600100000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000");
}

}  // namespace
}  // namespace cardenc::test
