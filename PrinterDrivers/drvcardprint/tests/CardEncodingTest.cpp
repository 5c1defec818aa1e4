// Cards encoded through the driver against the virtual reader and card of a pcscd of the
// test's own; a card that cannot be encoded carries the VOID stamp and fails, with a message.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>

#include "PrinterDrivers/cardencoder/tests/PcscBench.h"
#include "PrinterDrivers/cardencoder/tests/SiteKeys.h"
#include "PrinterDrivers/drvcardprint/CardData.h"
#include "PrinterDrivers/drvcardprint/tests/CardDriverFixture.h"
#include "testsupport/cardprint/CardDevicePeer.h"
#include "platform/ini/Profile.h"
#include "platform/trace/Clock.h"
#include "platform/trace/Trace.h"

namespace cardencodingtest {

using cardenc::test::PcscBench;
using cardenc::test::SiteKeys;
using cardtest::CardDriverTest;

const std::string kData0 = "00112233445566778899AABBCCDDEEFF", kData1 = "102132435465768798A9BACBDCEDFE0F",
                  kData2 = "0F1E2D3C4B5A69788796A5B4C3D2E1F0";
const std::string kCard = "LOCKDATA:\r\nMAD:\r\nC:0970,A,FFFFFFFFFFFF,B,0123456789AB\r\nD:0," + kData0 + "\r\nD:1," +
                          kData1 + "\r\nD:2," + kData2;

// The messages the user is shown: without a screen each becomes a trace line of the host route.
class ShownMessages {
 public:
  ShownMessages() {
    plat::EnableTrace(true);
    plat::SetTraceSink([this](std::string_view line) {
      if (line.find("no screen for") != std::string_view::npos) lines.emplace_back(line);
    });
  }
  ~ShownMessages() {
    plat::SetTraceSink({});
    plat::EnableTrace(false);
  }
  std::vector<std::string> lines;
};

std::string Block(const std::string& image, int n) { return image.substr(std::size_t(n) * 32, 32); }

TEST(CardDataTest, HeadersAndLockCode) {
  struct Case {
    std::string text;
    int size;
    bool directory;
    bool refused;
  } cases[] = {
      {kCard, 1, true, false},
      {"MAD2:\r\nC:0970,A,FFFFFFFFFFFF\r\nD:0," + kData0, 4, true, false},
      {"MF1K:\r\nC:5,A,FFFFFFFFFFFF\r\nD:0," + kData0, 1, false, false},
      {"mf4k:\nC:40,A,FFFFFFFFFFFF\nD:0," + kData0, 4, false, false},
      {"MAD:\r\n\r\nC:0970,A,FFFFFFFFFFFF", 1, true, true},  // an empty first line refuses the text
      {"MAD:\r\nC:0970,A,FFFF\r\nD:0," + kData0, 1, true, true},
      {"HELLO:\r\nC:0970", 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto lines = CardDataLines(c.text);
    const CardDataHeader h = ReadCardDataHeader(lines);
    EXPECT_EQ(h.size, c.size);
    EXPECT_EQ(h.directory, c.directory);
    EXPECT_EQ(!CardSectorRecords(lines, h, false).has_value(), c.refused);
  }
  EXPECT_EQ(CardEndDate("ENDDATE:2025-12-31 23:59"), "202512312359");
  EXPECT_EQ(CardEndDate("ENDDATE:2025-12-31 23:59:30 more"), "202512312359");
  EXPECT_EQ(CardEndDate("END:2025"), std::nullopt);
  bool found = true;
  EXPECT_EQ(CardLockCode(kCard, false, &found), std::string(24, 'F'));
  EXPECT_FALSE(found);
  EXPECT_EQ(CardLockCode(kCard, true, &found), std::string(24, 'F') + kData0 + kData1 + kData2);
  EXPECT_TRUE(found);
  const std::string lock0670 = "MAD:\r\nC:0670,A,FFFFFFFFFFFF\r\nD:0," + kData0;
  EXPECT_EQ(CardLockCode(lock0670, false, &found), std::string(24, 'F') + kData0 + std::string(64, '0'));
  EXPECT_EQ(CardLockCode(lock0670, true, &found), std::string(24, 'F') + kData0 + std::string(64, '0'));
}

class CardEncodingTest : public CardDriverTest {
 public:
  void SetUp() override {
    CardDriverTest::SetUp();
    plat::ini::Set(site.file().string(), "Reader", "Pattern", "Virtual PCD 00 00");
    plat::ini::Set(site.file().string(), "Reader", "Kind", "2");
    bench.emplace(std::vector<std::string>{"Virtual PCD"});
    ASSERT_EQ(bench->Problem(), "");
    ASSERT_TRUE(bench->Insert(0, 0, "mifare1k", "A1B2C3D4"));
    // a card with an empty directory of key set 1
    std::string image = bench->Image(0, 0);
    ASSERT_EQ(image.size(), 2048u);
    image.replace(32, 64, "D5010000000000000000000000000000" + std::string(32, '0'));
    image.replace(96, 32, std::string("F5D2D0D2D2B0787788C1") + cardenc::test::kKeySet1);
    ASSERT_TRUE(bench->SetImage(0, 0, image));
  }
  PrnWord Encode(int cardSize, const std::string& text) {
    PRNIO_RFIDENCODE record{};
    record.tagType = std::uint8_t(cardSize);
    record.data = ToPrnWord(text.c_str());
    return Function(subcode::RfidEncode, ToPrnWord(&record));
  }
  std::string Log() {
    std::ifstream in(user.folder.path() / "state" / "orvane" / "DrvCardPrintLog.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  SiteKeys site;
  std::optional<PcscBench> bench;
};

TEST_F(CardEncodingTest, OneKCardEncodedAndFourKRefused) {
  ShownMessages shown;
  testsupport::CardPrinterPeer peer;
  Params(u"PRIMACY C0 BR MAD");
  ASSERT_EQ(StartOn(peer), 1);
  EXPECT_EQ(Encode(1, kCard), 1);
  const std::string image = bench->Image(0, 0);
  // the record's three blocks in the first free sector, the directory pointing at it
  EXPECT_EQ(Block(image, 4), kData0);
  EXPECT_EQ(Block(image, 5), kData1);
  EXPECT_EQ(Block(image, 6), kData2);
  EXPECT_EQ(Block(image, 1).substr(4, 4), "0970");
  EXPECT_TRUE(shown.lines.empty());
  // the same text on a 4K field: refused, the card VOID, the user told
  EXPECT_EQ(Encode(4, kCard), 0);
  ASSERT_EQ(shown.lines.size(), 1u);
  EXPECT_NE(shown.lines[0].find("The card could not be encoded"), std::string::npos) << shown.lines[0];
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_TRUE(peer.WaitForConnectionsEnded(1));
  const auto model = peer.Model();
  ASSERT_EQ(model.cards.size(), 1u);
  const auto* k = model.cards[0].Panel(0, 'k');
  ASSERT_TRUE(k);
  EXPECT_GT(k->Count(), 1000);
  // the stamp's letters start near its top left corner at (300, 200)
  int inStamp = 0;
  for (int y = 200; y < 500; ++y)
    for (int x = 300; x < 800; ++x) inStamp += k->At(x, y);
  EXPECT_EQ(inStamp, k->Count());
  // no key or lock code of the test in the log
  const std::string log = Log();
  EXPECT_NE(log.find("Start encoding Mifard RFID card"), std::string::npos);
  for (const std::string& secret : {std::string("0123456789AB"), kData0, std::string(cardenc::test::kKeySet1),
                                    std::string(cardenc::test::kLockKey), std::string(24, 'F')})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

TEST_F(CardEncodingTest, WithoutTheReaderTheCardFails) {
  ShownMessages shown;
  testsupport::CardPrinterPeer peer;
  Params(u"PRIMACY C0 BR RF3 EE");  // a reader the machine does not have
  ASSERT_EQ(StartOn(peer), 1);
  EXPECT_EQ(Encode(1, kCard), 0);
  ASSERT_EQ(shown.lines.size(), 1u);
  EXPECT_NE(shown.lines[0].find("no card reader"), std::string::npos) << shown.lines[0];
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_TRUE(peer.WaitForConnectionsEnded(1));
  const auto model = peer.Model();
  ASSERT_EQ(model.cards.size(), 1u);
  ASSERT_TRUE(model.cards[0].Panel(0, 'k'));
  EXPECT_GT(model.cards[0].Panel(0, 'k')->Count(), 1000);
  EXPECT_EQ(Block(bench->Image(0, 0), 4), std::string(32, '0'));  // nothing written
  EXPECT_NE(Log().find("ERROR: CheckIfCardPresent failed. Encoding stopped"), std::string::npos);
}

// The card still in the encoder has the id the last session encoded: the first read of a job
// waits for another card until the time-out, a later read of the same job takes it.
TEST_F(CardEncodingTest, TheSameCardIsTakenOnlyByALaterRead) {
  label.printer.FreeLabelDriver(nullptr);
  std::ofstream(user.runtime.path() / "orvane" / "EvLastRf.txt") << plat::TickCount() << ",A1B2C3D4,";
  ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvCardPrint", nullptr), 1);
  Params(u"TATTOO MAD EE");
  char buffer[64] = "";
  PrnWord read[3] = {15, 1000, ToPrnWord(buffer)};
  EXPECT_EQ(Function(subcode::ServiceOperation, ToPrnWord(read)), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_NE(Log().find("Same ID, card is probably being printed. WAIT FOR FINISH"), std::string::npos);
  EXPECT_EQ(Function(subcode::ServiceOperation, ToPrnWord(read)), 1);
  EXPECT_STREQ(buffer, "A1B2C3D4");
}

// Without an outside encoder the card is fed with "Sic", which the printer acknowledges and
// the driver reads, before its id is read.
TEST_F(CardEncodingTest, TheFedCardIsAcknowledged) {
  testsupport::CardDevicePeer peer;
  Params(u"PRIMACY C0 BR MAD");
  const std::string port = peer.PortName();
  ASSERT_EQ(label.printer.IO_StartPrintLabel(std::u16string(port.begin(), port.end()).c_str(), u"/labels/Card.lbl", 1,
                                             648, 1016, 0, 0, 0, 0),
            1);
  char buffer[64] = "";
  PrnWord read[3] = {15, 20000, ToPrnWord(buffer)};
  EXPECT_EQ(Function(subcode::ServiceOperation, ToPrnWord(read)), 1);
  EXPECT_STREQ(buffer, "A1B2C3D4");
  EXPECT_EQ(Encode(1, kCard), 1);
  EXPECT_EQ(Picture(0, 0, Solid(10, 10, RGB(0, 0, 0))), 1);
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_TRUE(peer.WaitForConnectionsEnded(1));
  EXPECT_EQ(peer.Acknowledged(), 1);
  const auto model = peer.Model();
  EXPECT_TRUE(model.refusals.empty()) << model.refusals.front();
  EXPECT_EQ(model.jobCommands.front(), "Sic");
  ASSERT_EQ(model.cards.size(), 1u);
  EXPECT_NE(Log().find("Printer answered: OK"), std::string::npos);
}

TEST_F(CardEncodingTest, CardIdRead) {
  Params(u"PRIMACY C0 BR MAD EE");
  char buffer[64] = "";
  PrnWord read[3] = {15, 20000, ToPrnWord(buffer)};
  EXPECT_EQ(Function(subcode::ServiceOperation, ToPrnWord(read)), 1);
  EXPECT_STREQ(buffer, "A1B2C3D4");
}

}  // namespace cardencodingtest
