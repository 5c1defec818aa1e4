#include <gtest/gtest.h>

#include <fstream>

#include "PrinterDrivers/cardencoder/MadDirectory.h"
#include "PrinterDrivers/cardencoder/ReaderTable.h"
#include "PrinterDrivers/cardencoder/RfidEncoder.h"
#include "PrinterDrivers/cardencoder/RfidLog.h"
#include "PrinterDrivers/cardencoder/Skidata.h"
#include "PrinterDrivers/cardencoder/tests/PcscBench.h"
#include "PrinterDrivers/cardencoder/tests/SiteKeys.h"
#include "platform/ini/Profile.h"
#include "testsupport/Eventually.h"

namespace cardenc::test {
namespace {

std::string Block(const std::string& image, int n) { return image.substr(std::size_t(n) * 32, 32); }
void SetBlockIn(std::string& image, int n, const std::string& hex) { image.replace(std::size_t(n) * 32, 32, hex); }

// The user's folders of one test: site keys in a private configuration folder, the encoder's
// log in a state folder of its own.
class EncoderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_STATE_HOME", (site.folder() / "state").c_str(), 1);
  }
  void TearDown() override {
    if (h) cRfidEncoder_CloseReader(h), cRfidEncoder_Free(h);
    ::unsetenv("XDG_STATE_HOME");
  }
  void AddReaderRow(const char* pattern, int kind) {
    plat::ini::Set(site.file().string(), "Reader", "Pattern", pattern);
    plat::ini::Set(site.file().string(), "Reader", "Kind", std::to_string(kind));
  }
  bool WaitForCard(bool present) {
    return testsupport::Eventually([&] { return (cRfidEncoder_PollCard(h) == 1) == present; },
                                   std::chrono::seconds(30), std::chrono::milliseconds(50));
  }
  std::string CardId() {
    char id[64];
    cRfidEncoder_GetCardId(h, id, sizeof id);
    return id;
  }
  SiteKeys site;
  RfidEncoderHandle* h = nullptr;
};

TEST(ReaderTableTest, Patterns) {
  const ExtraReaderRow bench{"Virtual PCD 00 00", 2};
  const struct {
    const char* name;
    int kind;
  } cases[] = {
      {"HID Global OMNIKEY 5422CL 00 00", 5},
      {"HID Global OMNIKEY 5122CL 01 00", 5},
      {"HID Global OMNIKEY 5022 Smart Card Reader 0", 5},
      {"OMNIKEY CardMan 5x21-CL 0", 3},
      {"OMNIKEY CardMan 5x21-CL 1", 0},
      {"ACS ACR1252 1S CL Reader PICC 0", 2},
      {"SpringCard H663 Contactless 0", 1},
      {"Virtual PCD 00 00", 2},
      {"Virtual PCD 00 01", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LookupReaderKind(c.name, bench), c.kind);
  }
  EXPECT_EQ(LookupReaderKind("Virtual PCD 00 00", std::nullopt), 0);
}

TEST(ReaderTableTest, CardTypes) {
  const std::vector<std::uint8_t> mifare1k = {0x3B, 0x8F, 0x80, 0x01, 0x80, 0x4F, 0x0C, 0xA0, 0x00, 0x00,
                                              0x03, 0x06, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x6A};
  EXPECT_EQ(IdentifyCardType(mifare1k, {1, 2, 3, 4}).name, "Mifare Standard 1K");
  const std::vector<std::uint8_t> tagUid = {1, 2, 3, 4, 0x66, 0x3C, 0x16, 0xE0};
  EXPECT_EQ(IdentifyCardType({0x3B}, tagUid).type, 129);
  EXPECT_EQ(IdentifyCardType({0x3B}, {1, 2, 3, 4}).name, "Unknown Card");
}

// Two known readers (the kind-5 pattern's two slots) beside an unknown one.
TEST_F(EncoderFixture, ReadersThroughPcscd) {
  PcscBench bench({"OMNIKEY CardMan 5x21-CL 1", "HID Global OMNIKEY 5422CL"});
  ASSERT_EQ(bench.Problem(), "");
  h = cRfidEncoder_Create();
  ASSERT_TRUE(h);
  char name[80];
  std::vector<std::string> listed;
  for (int at = 0; at >= 0;) {
    at = cRfidEncoder_ListReaders(h, at, name, sizeof name);
    if (at >= 0) listed.push_back(name);
  }
  EXPECT_EQ(listed, (std::vector<std::string>{"HID Global OMNIKEY 5422CL 00 00", "HID Global OMNIKEY 5422CL 00 01"}));

  ASSERT_EQ(cRfidEncoder_OpenReader(h, 1, name, sizeof name), 1);
  EXPECT_STREQ(name, "HID Global OMNIKEY 5422CL 00 01");
  std::strcpy(name, "untouched");
  EXPECT_EQ(cRfidEncoder_OpenReader(h, 0, name, sizeof name), 1);
  EXPECT_STREQ(name, "untouched");
  EXPECT_EQ(cRfidEncoder_CloseReader(h), 1);
  EXPECT_EQ(cRfidEncoder_CloseReader(h), 0);
  EXPECT_EQ(cRfidEncoder_OpenReader(h, 2, name, sizeof name), 0);
}

class MifareThroughPcscd : public EncoderFixture {
 protected:
  void SetUp() override {
    EncoderFixture::SetUp();
    AddReaderRow("Virtual PCD 00 00", 2);
    bench.emplace(std::vector<std::string>{"Virtual PCD"});
    ASSERT_EQ(bench->Problem(), "");
    h = cRfidEncoder_Create();
    char name[80];
    ASSERT_EQ(cRfidEncoder_OpenReader(h, 0, name, sizeof name), 1);
  }
  std::optional<PcscBench> bench;
};

TEST_F(MifareThroughPcscd, DirectoryEncodingAndCardWatch) {
  ASSERT_TRUE(bench->Insert(0, 0, "mifare1k", "A1B2C3D4"));
  ASSERT_TRUE(WaitForCard(true));
  char text[300];
  EXPECT_EQ(cRfidEncoder_GetCardType(h, text, sizeof text), 1);
  EXPECT_STREQ(text, "Mifare Standard 1K");
  EXPECT_EQ(CardId(), "A1B2C3D4");
  EXPECT_EQ(cRfidEncoder_GetAtr(h, text, sizeof text), 20);
  EXPECT_STREQ(text, "3B8F8001804F0CA000000306030001000000006A");

  std::string image = bench->Image(0, 0);
  ASSERT_EQ(image.size(), 2048u);
  SetBlockIn(image, 1, "D5010000000000000000000000000000");
  SetBlockIn(image, 2, std::string(32, '0'));
  SetBlockIn(image, 3, std::string("F5D2D0D2D2B0787788C1") + kKeySet1);
  ASSERT_TRUE(bench->SetImage(0, 0, image));
  const std::string data0 = "00112233445566778899AABBCCDDEEFF";
  const std::string lockCode = std::string(24, 'F') + "31415926535897932384626433832795" + std::string(64, '0');
  const std::string cardData = "MAD:C:0970,A,FFFFFFFFFFFF,B,0123456789AB\r\nD:0," + data0 + "\r\nC:1234,A,A0A1A2A3A4A5\r\nD:1," +
                               data0;
  ASSERT_EQ(cRfidEncoder_EncodeCard(h, cardData.c_str(), lockCode.c_str(), "", 0, 1, text, sizeof text), 1) << text;
  image = bench->Image(0, 0);
  EXPECT_EQ(Block(image, 1) + Block(image, 2), "1401097012340000000000000000000000000000000000000000000000000000");
  EXPECT_EQ(Block(image, 7), "FFFFFFFFFFFF787788C10123456789AB");
  EXPECT_EQ(Block(image, 11), "A0A1A2A3A4A5FF078069A0A1A2A3A4A5");
  EXPECT_EQ(Block(image, 4), data0);
  EXPECT_EQ(Block(image, 9), data0);
  EXPECT_EQ(Block(image, 0).substr(0, 8), "A1B2C3D4");
  const auto commands = bench->Commands(0, 0);
  ASSERT_GE(commands.size(), 2u);
  EXPECT_EQ(commands[0], "ffca0000");
  EXPECT_EQ(commands[1], "ff005200");  // the kind-2 set-up before the first read

  // a wrong directory CRC stops before anything is written
  SetBlockIn(image, 1, "15" + Block(image, 1).substr(2));
  ASSERT_TRUE(bench->SetImage(0, 0, image));
  EXPECT_EQ(cRfidEncoder_EncodeCard(h, cardData.c_str(), lockCode.c_str(), "", 0, 1, text, sizeof text), 0);
  EXPECT_STREQ(text, "Error: Could not encode lock data: lock code of 96 characters\nEncode error: Bad index sector "
                     "Checksum on card\n");
  for (const auto& c : bench->Commands(0, 0)) EXPECT_NE(c.substr(0, 4), "ffd6");

  // the first read after a key change answers 63 00: the key was refused; a later one is a read error
  std::uint32_t status = 0;
  ASSERT_EQ(cRfidEncoder_SetSectorKey(h, 1, "A0A1A2A3A4A6", 2), 1);
  EXPECT_EQ(cRfidEncoder_ReadBlock(h, 2, 0, text, sizeof text, &status), 0);
  EXPECT_EQ(status, 0x8010006Fu);
  EXPECT_EQ(cRfidEncoder_GetLastError(h, text, sizeof text), 40);
  EXPECT_STREQ(text, "Could not authenticate Smart Card sector");
  EXPECT_EQ(cRfidEncoder_GetLastError(h, text, sizeof text), 0);
  ASSERT_EQ(cRfidEncoder_SetSectorKey(h, 1, "A0A1A2A3A4A5", 2), 1);
  ASSERT_EQ(cRfidEncoder_ReadBlock(h, 2, 1, text, sizeof text, &status), 1);
  EXPECT_EQ(text, data0);
  EXPECT_EQ(cRfidEncoder_ReadBlock(h, 3, 0, text, sizeof text, &status), 0);
  EXPECT_EQ(status, 0x80100001u);
  cRfidEncoder_GetLastError(h, text, sizeof text);
  EXPECT_STREQ(text, "Smart Card Read Error");

  // taken out and put back: connected and identified again
  ASSERT_TRUE(bench->Remove(0, 0));
  ASSERT_TRUE(WaitForCard(false));
  EXPECT_EQ(CardId(), "");
  ASSERT_TRUE(bench->Insert(0, 0, "plus4k", "04112233445566"));
  ASSERT_TRUE(WaitForCard(true));
  EXPECT_EQ(CardId(), "Plus:04112233445566");
  EXPECT_EQ(cRfidEncoder_GetCardType(h, text, sizeof text), 55);
  EXPECT_STREQ(text, "Mifare_Plus EV1 4K");

  // nothing the encoder wrote holds a key or the lock code
  cRfidEncoder_CloseReader(h);
  cRfidEncoder_Free(h);
  h = nullptr;
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(site.folder() / "state")) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const std::string content = testsupport::ReadAll(entry.path());
    for (const char* secret : {kKeySet1, kKeySet2, kLockKey, "0123456789AB", "A0A1A2A3A4A5", "3141592653"})
      EXPECT_EQ(content.find(secret), std::string::npos) << entry.path() << " holds " << secret;
    EXPECT_NE(content.find("EncodeCard"), std::string::npos);
  }
  EXPECT_EQ(files, 1u);
}

// A 4K card whose sectors 1 to 31 are taken: the reader addresses the first 16-block sector
// at its real blocks.
TEST_F(MifareThroughPcscd, FourKLargeSectorsThroughTheReader) {
  ASSERT_TRUE(bench->Insert(0, 0, "mifare4k", "0A0B0C0D"));
  ASSERT_TRUE(WaitForCard(true));
  char text[300];
  EXPECT_EQ(cRfidEncoder_GetCardType(h, text, sizeof text), 2);
  std::string image = bench->Image(0, 0);
  ASSERT_EQ(image.size(), 8192u);
  std::string first = "0001";
  for (int s = 1; s < 16; ++s) first += "0005";
  SetMadCrc(&first);
  std::string second = "0001";
  for (int s = 17; s < 32; ++s) second += "0005";
  second.resize(96, '0');
  SetMadCrc(&second);
  SetBlockIn(image, 1, first.substr(0, 32));
  SetBlockIn(image, 2, first.substr(32));
  SetBlockIn(image, 3, std::string("F5D2D0D2D2B0787788C1") + kKeySet1);
  for (int b = 0; b < 3; ++b) SetBlockIn(image, 64 + b, second.substr(std::size_t(b) * 32, 32));
  SetBlockIn(image, 67, std::string("F5D2D0D2D2B0787788C1") + kKeySet1);
  ASSERT_TRUE(bench->SetImage(0, 0, image));
  const std::string before = image;
  const std::string data = "FEDCBA98765432100123456789ABCDEF";
  const std::string cardData = "MAD:C:4A01,A,FFFFFFFFFFFF\nD:0," + data + "\nD:3," + data;
  ASSERT_EQ(cRfidEncoder_EncodeCard(h, cardData.c_str(), "", "", 0, 1, text, sizeof text), 1) << text;
  image = bench->Image(0, 0);
  EXPECT_EQ(Block(image, 128), data);
  EXPECT_EQ(Block(image, 131), data);
  EXPECT_EQ(Block(image, 143), "FFFFFFFFFFFFFF078069FFFFFFFFFFFF");
  const std::string written = Block(image, 64) + Block(image, 65) + Block(image, 66);
  EXPECT_EQ(written.substr(64, 4), "4A01");
  EXPECT_TRUE(CheckMadCrc(written));
  // sectors 17 to 31 and their trailers are as they were
  EXPECT_EQ(image.substr(68 * 32, 60 * 32), before.substr(68 * 32, 60 * 32));
}

TEST_F(MifareThroughPcscd, SkidataTagEntries) {
  ASSERT_TRUE(bench->Insert(0, 0, "skidata", "0102030466241" "6E0"));
  ASSERT_TRUE(WaitForCard(true));
  char text[300];
  EXPECT_EQ(cRfidEncoder_GetCardType(h, text, sizeof text), 128);
  EXPECT_STREQ(text, "ISO15693 SKIDATA EM4233-23.5");
  std::string image(200 * 8, '0');
  image.replace(0, 8, PageText(0x800));
  image.replace(8, 8, PageText(0x1800));
  image.replace(16, 8, PageText(40));
  ASSERT_TRUE(bench->SetImage(0, 0, image));
  const std::string cardData = "MAD:C:2E07,A,FFFFFFFFFFFF\nD:0,00313241420000000000000000000000\nD:1," + std::string(32, '0');
  const std::string lockCode = std::string(24, 'F') + std::string(96, 'C');
  ASSERT_EQ(cRfidEncoder_EncodeCard(h, cardData.c_str(), lockCode.c_str(), "20311205", 0, 1, text, sizeof text), 1) << text;
  image = bench->Image(0, 0);
  std::vector<std::uint32_t> words;
  for (int p = 0; p < 200; ++p) words.push_back(PageWord(image.substr(std::size_t(p) * 8, 8)));
  EXPECT_EQ(words[28], 0x35E50000u);
  EXPECT_EQ(words[20], 0x35E50000u);
  EXPECT_EQ(words[40], 0xCCCCCCCCu);
  EXPECT_EQ(cRfidEncoder_GetSkidataText(words.data(), int(words.size()), text, sizeof text), 4);
  EXPECT_STREQ(text, "12AB");
}

// A kind-1 reader carries the key in its own block commands.
TEST_F(EncoderFixture, DirectoryThroughAKindOneReader) {
  PcscBench bench({"SpringCard Prox'N'Roll Contactless"});
  ASSERT_EQ(bench.Problem(), "");
  h = cRfidEncoder_Create();
  char text[300];
  ASSERT_EQ(cRfidEncoder_OpenReader(h, 0, text, sizeof text), 1);
  EXPECT_STREQ(text, "SpringCard Prox'N'Roll Contactless 00 00");
  ASSERT_TRUE(bench.Insert(0, 0, "mifare1k", "5A6B7C8D"));
  ASSERT_TRUE(WaitForCard(true));
  std::string image = bench.Image(0, 0);
  SetBlockIn(image, 1, "D5010000000000000000000000000000");
  SetBlockIn(image, 3, std::string("F5D2D0D2D2B0787788C1") + kKeySet1);
  ASSERT_TRUE(bench.SetImage(0, 0, image));
  bench.Commands(0, 0);
  const std::string data = "0123456789ABCDEFFEDCBA9876543210";
  const std::string cardData = "MAD:C:0970,A,FFFFFFFFFFFF,B,0123456789AB\nD:0," + data + "\nD:2," + data;
  ASSERT_EQ(cRfidEncoder_EncodeCard(h, cardData.c_str(), "", "", 0, 1, text, sizeof text), 1) << text;
  image = bench.Image(0, 0);
  EXPECT_EQ(Block(image, 1), "CF010970000000000000000000000000");
  EXPECT_EQ(Block(image, 4), data);
  EXPECT_EQ(Block(image, 6), data);
  EXPECT_EQ(Block(image, 7), "FFFFFFFFFFFF787788C10123456789AB");
  for (const auto& c : bench.Commands(0, 0)) {
    EXPECT_TRUE(c.substr(0, 4) == "fff3" || c.substr(0, 4) == "fff4") << c;
  }
}

TEST_F(EncoderFixture, UltralightOnAKindFiveReader) {
  PcscBench bench({"HID Global OMNIKEY 5422CL"});
  ASSERT_EQ(bench.Problem(), "");
  h = cRfidEncoder_Create();
  char text[300];
  ASSERT_EQ(cRfidEncoder_OpenReader(h, 0, text, sizeof text), 1);
  ASSERT_TRUE(bench.Insert(0, 0, "ultralightc", "04A1A2A3A4A5A6"));
  ASSERT_TRUE(WaitForCard(true));
  EXPECT_EQ(cRfidEncoder_GetCardType(h, text, sizeof text), 58);
  bench.Commands(0, 0);
  std::uint32_t status = 0;
  for (int page = 4; page < 8; ++page) ASSERT_EQ(cRfidEncoder_ReadBlock(h, 0, page, text, sizeof text, &status), 1);
  EXPECT_EQ(bench.Commands(0, 0), std::vector<std::string>{"ffb00004"});

  const std::string lockCode = std::string(24, 'F') + std::string(96, 'D');
  const std::string cardData = "MAD:C:0770,A,FFFFFFFFFFFF\nD:0," + std::string(32, '1') + "\nD:1," + std::string(32, '2');
  EXPECT_EQ(cRfidEncoder_EncodeCard(h, cardData.c_str(), lockCode.c_str(), "", 0, 0, text, sizeof text), 0);
  EXPECT_STREQ(text, "Error: Missing lock data for UltraLight card\n");
  EXPECT_TRUE(bench.Commands(0, 0).empty());

  std::string full = cardData + "\nC:0770,A,FFFFFFFFFFFF\nD:0," + std::string(32, '1') + "\nC:0770,A,FFFFFFFFFFFF\nD:0," +
                     std::string(32, '3') + "\nC:2E07,A,FFFFFFFFFFFF\nD:0," + std::string(32, '4') + "\nD:1," +
                     std::string(32, '5');
  ASSERT_EQ(cRfidEncoder_EncodeCard(h, full.c_str(), lockCode.c_str(), "", 0, 1, text, sizeof text), 1) << text;
  const std::string image = bench.Image(0, 0);
  const auto page = [&](int p) { return image.substr(std::size_t(p) * 8, 8); };
  EXPECT_EQ(page(4), "DDDDDDDD");
  EXPECT_EQ(page(16), "47574344");
  EXPECT_EQ(page(22), "22222222");
  EXPECT_EQ(page(23), "33333333");
  EXPECT_EQ(page(30), "55555555");
  EXPECT_EQ(page(31), "55555555");
  EXPECT_EQ(page(32), "00000000");
}

TEST(RfidLogTest, RenamesItselfAtItsLimit) {
  testsupport::TempFolder folder;
  const auto file = folder / "encoder.log";
  EXPECT_EQ(OldLogName(file.string()), (folder / "encoder_OLD.log").string());
  EXPECT_EQ(OldLogName("/a.b/log"), "/a.b/log_OLD");
  EXPECT_FALSE(cRfidLog_Open("", 10));
  EXPECT_FALSE(cRfidLog_Open(std::string(256, 'x').c_str(), 10));
  RfidLog* log = cRfidLog_Open(file.c_str(), 100);
  ASSERT_TRUE(log);
  // lines of 31 and 72 bytes: the third finds the log at its limit
  cRfidLog_Write(log, "line %c", 'A');
  const std::string first = testsupport::ReadAll(file);
  EXPECT_EQ(first.size(), 31u);
  EXPECT_EQ(first.substr(first.size() - 8), "line A\r\n");
  const std::string filler(40, 'x');
  cRfidLog_Write(log, "line B %s", filler.c_str());
  cRfidLog_Write(log, "line C %s", filler.c_str());
  EXPECT_NE(testsupport::ReadAll(folder / "encoder_OLD.log").find("line B"), std::string::npos);
  EXPECT_EQ(testsupport::ReadAll(file).find("line B"), std::string::npos);
  cRfidLog_Write(log, "line D %s", filler.c_str());
  cRfidLog_Write(log, "line E %s", filler.c_str());
  const std::string old = testsupport::ReadAll(folder / "encoder_OLD.log");
  EXPECT_EQ(old.find("line A"), std::string::npos);
  EXPECT_NE(old.find("line C"), std::string::npos);
  EXPECT_NE(old.find("line D"), std::string::npos);
  EXPECT_EQ(testsupport::ReadAll(file).find("line D"), std::string::npos);
  EXPECT_NE(testsupport::ReadAll(file).find("line E"), std::string::npos);
  cRfidLog_Close(log);
}

}  // namespace
}  // namespace cardenc::test
