// RFID fields written through the printer's encoder on the direct link: the FGL RFID device
// of testsupport answers from an in-memory Mifare card with the datasheets' key and access
// rules, and the card's contents are read back through the card encoder library.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <set>
#include <thread>

#include "PrinterDrivers/cardencoder/CardKeys.h"
#include "PrinterDrivers/cardencoder/MadEncoder.h"
#include "PrinterDrivers/cardencoder/RfidEncoder.h"
#include "PrinterDrivers/cardencoder/tests/MemoryCard.h"
#include "PrinterDrivers/cardencoder/tests/PcscBench.h"
#include "PrinterDrivers/cardencoder/tests/SiteKeys.h"
#include "PrinterDrivers/drvfgl/FglLink.h"
#include "PrinterDrivers/drvfgl/FglRfidCoder.h"
#include "PrinterDrivers/drvfgl/tests/FglDriverFixture.h"
#include "PrinterDrivers/drvfgl/tests/FglMemoryCard.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "platform/ini/Profile.h"
#include "platform/net/TcpConnect.h"
#include "platform/trace/Trace.h"
#include <map>
#include <sys/socket.h>
#include <unistd.h>
#include "testsupport/PeerListener.h"
#include "testsupport/fgl/FglRfidDevice.h"
// Qt's keywords after the engine's headers, which use its words as names
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "PrinterDrivers/framework/tests/MessageBoxUser.h"

namespace {

using cardenc::test::MemoryCard;
using fgltest::MemoryFglCard;

const std::string kData0 = "000102030405060708090A0B0C0D0E0F";
const std::string kData1 = "101112131415161718191A1B1C1D1E1F";
const std::string kData2 = "202122232425262728292A2B2C2D2E2F";

struct RfidField {
  PRNIO_RFIDENCODE record{};
  std::string text;
  explicit RfidField(std::string data) : text(std::move(data)) { record.data = ToPrnWord(text.data()); }
};

class FglRfidTest : public FglDriverTest {
 public:
  void SetUp() override {
    FglDriverTest::SetUp();
    // the boxes the driver shows are answered as a user does, and what they said is kept
    EnsureDialogTestApp();
    boxes = std::make_unique<BoxUser>(std::map<std::string, QMessageBox::StandardButton>{});
    plat::EnableTrace(true);
    plat::SetTraceSink([this](std::string_view line) { trace += std::string(line) + "\n"; });
  }
  void TearDown() override {
    plat::SetTraceSink({});
    plat::EnableTrace(false);
    boxes.reset();
    FglDriverTest::TearDown();
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const auto& seen : boxes->seen) texts.push_back(seen.text);
    return texts;
  }
  void Link(testsupport::FglRfidDevice& device) {
    const std::string name = device.PortName();
    const std::u16string port(name.begin(), name.end());
    FunctionText(subcode::PortText, port.c_str());
  }
  PrnWord Encode(const std::string& data) {
    RfidField field(data);
    return Function(subcode::RfidEncode, ToPrnWord(&field.record));
  }
  static bool Has(const std::vector<std::string>& commands, const std::string& c) {
    return std::find(commands.begin(), commands.end(), c) != commands.end();
  }
  // The AID's first three blocks as the card encoder library reads them from the card.
  std::string Application(MemoryCard& card, std::uint16_t aid, const std::string& key) {
    cardenc::MadEncoder reader(card, site.settings.keys);
    std::string out;
    EXPECT_TRUE(reader.ReadMadApplication(aid, key, 3, &out)) << reader.TakeLastErrorText();
    return out;
  }

  cardenc::test::SiteKeys site;
  std::unique_ptr<BoxUser> boxes;
  std::string trace;
};

std::string Lock0970(const std::string& letter = "A", const std::string& key = "FFFFFFFFFFFF") {
  return "C:0970," + letter + "," + key + "\r\nD:0," + kData0 + "\r\nD:1," + kData1 + "\r\nD:2," + kData2;
}

TEST_F(FglRfidTest, ADirectoryCardIsWrittenWithThePrintersCommands) {
  MemoryFglCard card(1);
  testsupport::FglRfidDevice device(card);
  Params(u"Lemur-203 rf ct5");
  Link(device);
  const PrnWord encoded = Encode("LOCKDATA:\r\nMAD:\r\n" + Lock0970());
  const auto commands = device.Commands();
  std::string sent;
  for (const auto& c : commands) sent += c + "\n";
  for (const auto& r : device.Refusals()) sent += "refused: " + r + "\n";
  ASSERT_EQ(encoded, 1) << trace << sent;
  EXPECT_TRUE(device.Refusals().empty() || Has(commands, "<RFR2,1,16,1>"));
  EXPECT_EQ(commands.front(), "<RFK00,F5,D2,D0,D2,D2,B0>");
  EXPECT_TRUE(Has(commands, "<RFR2,1,16,1>"));
  EXPECT_TRUE(Has(commands, "<RFR2,2,16,1>"));
  std::set<std::string> written;
  for (const std::string& c : commands) {
    if (c.rfind("<RFW2,", 0) != 0) continue;
    const std::size_t close = c.find('>');
    EXPECT_NE(c.find(",0,16>"), std::string::npos) << c;
    EXPECT_EQ(c.size() - close - 1, 32u) << c;
    written.insert(c.substr(close + 1));
  }
  for (const std::string& data : {kData0, kData1, kData2}) EXPECT_TRUE(written.count(data)) << data;
  EXPECT_EQ(Application(card.card, 0x0970, "FFFFFFFFFFFF"), kData0 + kData1 + kData2);
}

// The same card data through the printer and through a PC/SC reader leave the same card: the
// card encoder library over pcscd and the virtual card writes the reference image.
TEST_F(FglRfidTest, ThePrinterLeavesTheCardAReaderWould) {
  const std::string directory = "D5010000000000000000000000000000" + std::string(32, '0');
  const std::string trailer = std::string("F5D2D0D2D2B0787788C1") + cardenc::test::kKeySet1;
  plat::ini::Set(site.file().string(), "Reader", "Pattern", "Virtual PCD 00 00");
  plat::ini::Set(site.file().string(), "Reader", "Kind", "2");
  cardenc::test::PcscBench bench({"Virtual PCD"});
  ASSERT_EQ(bench.Problem(), "");
  ASSERT_TRUE(bench.Insert(0, 0, "mifare1k", "A1B2C3D4"));
  std::string image = bench.Image(0, 0);
  ASSERT_EQ(image.size(), 2048u);
  image.replace(32, 64, directory);
  image.replace(96, 32, trailer);
  ASSERT_TRUE(bench.SetImage(0, 0, image));
  const std::string text = "MAD:\r\n" + Lock0970("B", "0123456789AB");
  {
    std::unique_ptr<RfidEncoderHandle, void (*)(RfidEncoderHandle*)> reader(cRfidEncoder_Create(), [](RfidEncoderHandle* h) {
      cRfidEncoder_CloseReader(h);
      cRfidEncoder_Free(h);
    });
    ASSERT_TRUE(reader);
    char name[200] = {}, message[200] = {};
    ASSERT_EQ(cRfidEncoder_OpenReader(reader.get(), 0, name, sizeof name), 1);
    // the reader reports the card once pcscd has seen it come
    bool present = false;
    for (int tries = 0; tries < 100 && !present; ++tries) {
      present = cRfidEncoder_PollCard(reader.get()) == 1;
      if (!present) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(present);
    ASSERT_EQ(cRfidEncoder_EncodeCard(reader.get(), text.c_str(), std::string(24, 'F').c_str(), "", 0, 0, message,
                                      sizeof message),
              1)
        << message;
  }
  const std::string reference = bench.Image(0, 0);

  MemoryFglCard card(1);
  card.card.SetBlock(1, directory.substr(0, 32));
  card.card.SetBlock(2, directory.substr(32));
  card.card.SetBlock(3, trailer);
  testsupport::FglRfidDevice device(card);
  Params(u"Lemur-203 rf ct5");
  Link(device);
  ASSERT_EQ(Encode(text), 1) << trace;
  // block 0 holds each card's own serial number
  for (int b = 1; b < 64; ++b) EXPECT_EQ(card.card.Block(b), reference.substr(std::size_t(b) * 32, 32)) << b;
}

struct CardCase {
  const char* name;
  const char* params;
  std::string data;
  const char* tagType;
  bool ok;
  int libraryCard;  // the card in the field
  bool sectorMode = false;
};

TEST_F(FglRfidTest, CardDataCases) {
  const CardCase cases[] = {
      {"lock line then MAD", "rf ct5", "LOCKDATA:\r\nMAD:\r\n" + Lock0970(), "", true, 1},
      {"lower-case lock line is the header: sector mode", "rf ct5", "lockdata:\r\n" + Lock0970(), "", true, 1, true},
      {"MAD2 on a 1K type", "rf ct5", "MAD2:\r\n" + Lock0970(), "", true, 1},
      {"printer says 4K", "rf rfa ct5", "MAD:\r\n" + Lock0970(), "Mifare 4k", true, 2},
      {"NTAG21x keeps the session's type", "rf rfa ct5", "MAD:\r\n" + Lock0970(), "NTAG21x", true, 1},
      {"Ultralight without a lock record", "rf ct2", "MAD:\r\nC:1234,A,FFFFFFFFFFFF\r\nD:0," + kData0, "", false, 3},
  };
  for (const CardCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFglCard card(c.libraryCard);
    testsupport::FglRfidDevice device(card);
    if (*c.tagType) device.SetTagType(c.tagType);
    const std::string p = std::string("Lemur-203 ") + c.params;
    Params(std::u16string(p.begin(), p.end()));
    Link(device);
    boxes->seen.clear();
    EXPECT_EQ(Encode(c.data), c.ok ? 1 : 0);
    const auto commands = device.Commands();
    if (!c.ok) {
      // refused before a command reached the printer
      EXPECT_TRUE(commands.empty());
      continue;
    }
    if (c.sectorMode) {
      // into the first unused sector, its directory entry left free
      EXPECT_EQ(card.card.Block(4) + card.card.Block(5) + card.card.Block(6), kData0 + kData1 + kData2);
    } else {
      EXPECT_EQ(Application(card.card, 0x0970, "FFFFFFFFFFFF"), kData0 + kData1 + kData2);
    }
    // a 4K directory has its second part in sector 16
    EXPECT_EQ(Has(commands, "<RFR2,64,16,1>"), c.libraryCard == 2);
  }
}

TEST_F(FglRfidTest, VisionlineStoresTheLockKeyUnderAid0970) {
  MemoryFglCard card(1);
  testsupport::FglRfidDevice device(card);
  Params(u"Lemur-203 rf ls1 ct5");
  Link(device);
  std::string text = "MAD:\r\nC:0670,B,FFFFFFFFFFFF\r\nD:0," + kData0 + "\r\nD:1," + kData1 + "\r\nD:2," + kData2;
  ASSERT_EQ(Encode(text), 1);
  EXPECT_EQ(Application(card.card, 0x0970, cardenc::test::kLockKey), kData0 + kData1 + kData2);
}

TEST_F(FglRfidTest, FailedCardsAreCaught) {
  struct Fault {
    const char* name;
    testsupport::FglRfidDevice::Mode mode;
    bool refuseDataBlock;
  } faults[] = {
      {"a write answered with NAK", testsupport::FglRfidDevice::Mode::Answer, true},
      {"writes taken in silence and kept nowhere", testsupport::FglRfidDevice::Mode::ForgetWrites, false},
      {"a printer that never answers", testsupport::FglRfidDevice::Mode::Silent, false},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.name);
    MemoryFglCard card(1);
    if (f.refuseDataBlock)
      for (int b = 4; b < 64; ++b) card.card.failWritesTo.insert(b);
    testsupport::FglRfidDevice device(card);
    device.SetMode(f.mode);
    Params(u"Lemur-203 rf ct5");
    Link(device);
    boxes->seen.clear();
    EXPECT_EQ(Encode("MAD:\r\n" + Lock0970()), 0);
    const auto shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0].empty());
  }
}

TEST_F(FglRfidTest, AFailedCardCarriesTheVoidStamp) {
  Params(u"Lemur-203 rf ct5");
  ASSERT_EQ(Start(), 1);
  // the job's port is a file: there is no direct link, so the card fails
  EXPECT_EQ(Encode("MAD:\r\n" + Lock0970()), 0);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const auto printer = Printer();
  ASSERT_EQ(printer.tickets.size(), 1u) << Refused(printer);
  int top = 1 << 30, left = 1 << 30, right = -1;
  for (const auto& [row, column] : printer.tickets[0].ink) {
    top = std::min(top, row);
    left = std::min(left, column);
    right = std::max(right, column);
  }
  // the letters sit inside the 500 x 300 stamp placed at (100, 150)
  EXPECT_GE(left, 100);
  EXPECT_LT(right, 600);
  EXPECT_GE(top, 150);
  const auto shown = Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("network"), std::string::npos) << shown[0];
}

// With a smart board the card data goes into the ticket stream ahead of its ticket, once,
// and nothing is encoded over the link.
TEST_F(FglRfidTest, TheSmartBoardTakesTheCardDataAheadOfItsTicket) {
  MemoryFglCard card(1);
  testsupport::FglRfidDevice device(card);
  Params(u"Lemur-203 rf rfs ct5");
  ASSERT_EQ(Start(1, 1), 1);
  const std::string data = "LOCKDATA:\r\nMAD:\r\n" + Lock0970();
  EXPECT_EQ(Encode(data), 1);
  EXPECT_EQ(Text({10, 10, 200, 40}, u"ROOM 12"), 1);
  ASSERT_EQ(label.printer.IO_NextLabel(), 1);
  EXPECT_EQ(Text({10, 10, 200, 40}, u"ROOM 14"), 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  auto printer = Printer();
  ASSERT_EQ(printer.tickets.size(), 2u) << Refused(printer);
  EXPECT_EQ(Refused(printer), "");
  EXPECT_EQ(printer.tickets[0].smartBoard, data + "\r\n");
  EXPECT_EQ(printer.tickets[0].texts.at(0).text, "ROOM 12");
  EXPECT_EQ(printer.tickets[1].smartBoard, "");
  EXPECT_EQ(device.Listener().Connections(), 0);
  EXPECT_TRUE(Shown().empty());

  // card data without a directory line stays with the driver; too long a text fails the card
  ASSERT_EQ(Start(1, 1), 1);
  EXPECT_EQ(Encode("lockdata:\r\n" + Lock0970()), 1);
  EXPECT_EQ(Encode("MAD:\r\n" + std::string(7001, 'A')), 0);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  printer = Printer();
  ASSERT_EQ(printer.tickets.size(), 1u) << Refused(printer);
  EXPECT_EQ(printer.tickets[0].smartBoard, "");
  EXPECT_FALSE(printer.tickets[0].ink.empty());  // the VOID stamp
  EXPECT_EQ(Shown().size(), 1u);

  // the engine is told not to wait for a card id
  char text[100] = "unchanged";
  std::intptr_t record[5] = {15, 2000, reinterpret_cast<std::intptr_t>(text), 0, 0};
  Link(device);
  EXPECT_EQ(Function(subcode::ServiceOperation, ToPrnWord(record)), 1);
  EXPECT_STREQ(text, "00000000");
  EXPECT_EQ(device.Listener().Connections(), 0);
}

TEST_F(FglRfidTest, TheCardIdComesOverTheLink) {
  MemoryFglCard card(1);
  testsupport::FglRfidDevice device(card);
  Params(u"Lemur-203 rf ct5");
  char text[100] = "unchanged";
  std::intptr_t record[5] = {15, 0x7FFFFFFF, reinterpret_cast<std::intptr_t>(text), 0, 0};
  Link(device);
  EXPECT_EQ(Function(subcode::ServiceOperation, ToPrnWord(record)), 1);
  EXPECT_STREQ(text, "FFFFFFFF");
  EXPECT_EQ(device.Listener().Connections(), 0);
  record[1] = 2000;
  EXPECT_EQ(Function(subcode::ServiceOperation, ToPrnWord(record)), 8);
  EXPECT_STREQ(text, "04A1B2C3");
  std::strcpy(text, "unchanged");
  FunctionText(subcode::PortText, u"COM1");
  EXPECT_EQ(Function(subcode::ServiceOperation, ToPrnWord(record)), 0);
  EXPECT_STREQ(text, "unchanged");
}

// A printer that answers each connection's first bytes with a script of pieces and pauses.
class ScriptedAnswers {
 public:
  explicit ScriptedAnswers(std::vector<std::pair<int, std::string>> script)
      : script_(std::move(script)),
        listener_([this](std::string_view) { Start(); }, [] {}) {}
  ~ScriptedAnswers() {
    if (sender_.joinable()) sender_.join();
  }
  int Port() const { return listener_.Port(); }

 private:
  void Start() {
    if (started_.exchange(true)) return;
    sender_ = std::thread([this] {
      for (const auto& [pauseMs, bytes] : script_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        listener_.Send(bytes);
      }
    });
  }
  std::vector<std::pair<int, std::string>> script_;
  std::atomic<bool> started_{false};
  std::thread sender_;
  testsupport::PeerListener listener_;
};

TEST(FglLink, AnswersAreCutAsThePrinterTimesThem) {
  {
    // no time-out given: the first byte may take most of a second
    ScriptedAnswers printer({{400, "OK"}});
    auto link = FglLink::Open({"127.0.0.1", printer.Port()}, 2000);
    ASSERT_TRUE(link);
    ASSERT_TRUE(link->Write("<RFTT>"));
    EXPECT_EQ(link->Read(199, 0, 0), "OK");
  }
  {
    // a pause longer than 100 ms ends the answer; the rest is the next read's
    ScriptedAnswers printer({{0, "ABC"}, {400, "DEF"}});
    auto link = FglLink::Open({"127.0.0.1", printer.Port()}, 2000);
    ASSERT_TRUE(link);
    ASSERT_TRUE(link->Write("<RFTT>"));
    EXPECT_EQ(link->Read(199, 0, 2000), "ABC");
    EXPECT_EQ(link->Read(199, 0, 2000), "DEF");
  }
  {
    // an expected count ends the read at once; what followed waits
    ScriptedAnswers printer({{0, std::string(32, '1') + "22334455"}});
    auto link = FglLink::Open({"127.0.0.1", printer.Port()}, 2000);
    ASSERT_TRUE(link);
    ASSERT_TRUE(link->Write("<RFR2,4,16,1>"));
    EXPECT_EQ(link->Read(199, 32, 2000), std::string(32, '1'));
    EXPECT_EQ(link->Read(199, 0, 2000), "22334455");
  }
}

TEST(FglLink, AShortBlockIsAFailedRead) {
  ScriptedAnswers printer({{0, std::string(31, 'A')}});
  auto link = FglLink::Open({"127.0.0.1", printer.Port()}, 2000);
  ASSERT_TRUE(link);
  FglRfidCoder coder(*link, kFglClassic1K);
  std::string block;
  EXPECT_FALSE(coder.ReadBlockText(1, 0, &block));
  EXPECT_TRUE(block.empty());
}

TEST(FglLink, AddressesFromPortNames) {
  const auto ip = FglLinkAddressOf("IP:127.0.0.1:9100");
  ASSERT_TRUE(ip);
  EXPECT_EQ(ip->host, "127.0.0.1");
  EXPECT_EQ(ip->port, 9100);
  for (const char* refused : {"COM1", "LPT1", "IP:127.0.0.1:0", "IP:127.0.0.1:70000", "IP:a;b:9100", "/dev/ttyS0"})
    EXPECT_FALSE(FglLinkAddressOf(refused)) << refused;
}

// The device's reading of the RFID extensions' own examples, accepted and refused.
TEST(FglRfidDevice, ReferenceExamples) {
  struct Row {
    const char* sent;
    const char* command;  // as recorded
    bool refused;
  } rows[] = {
      // two-digit ASCII format, page 8, locked; the data ends at CR
      {"<RFW2,8,1>01020322\r", "<RFW2,8,1>01020322", false},
      // the one-time block of an Ultralight
      {"<RFW2,3,0>000000FF\r", "<RFW2,3,0>000000FF", false},
      // binary format: one byte a character, which this encoder does not take
      {"<RFW1,4,0>BOCA SYSTEMS\r", "<RFW1,4,0>BOCA SYSTEMS", true},
      {"<RFSN2,1>", "<RFSN2,1>", false},
      {"<RFSN2>", "<RFSN2>", true},
      {"<RFW2,8,2>01020322\r", "<RFW2,8,2>01020322", true},
      {"<RFX>", "<RFX>", true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.sent);
    MemoryFglCard card(3);
    testsupport::FglRfidDevice device(card);
    const int fd = plat::ConnectTcpWithin("127.0.0.1", device.Port(), std::chrono::milliseconds(2000));
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::send(fd, r.sent, std::strlen(r.sent), MSG_NOSIGNAL), ssize_t(std::strlen(r.sent)));
    ::close(fd);
    ASSERT_TRUE(device.WaitForConnectionsEnded(1));
    EXPECT_EQ(device.Commands(), std::vector<std::string>{r.command});
    EXPECT_EQ(device.Refusals().empty(), !r.refused);
  }
  // the written pages are on the card
  MemoryFglCard card(3);
  testsupport::FglRfidDevice device(card);
  const int fd = plat::ConnectTcpWithin("127.0.0.1", device.Port(), std::chrono::milliseconds(2000));
  ASSERT_GE(fd, 0);
  const std::string two = "<RFW2,8,1>01020322\r<RFW2,9,0,4>A1B2C3D4";
  ASSERT_EQ(::send(fd, two.data(), two.size(), MSG_NOSIGNAL), ssize_t(two.size()));
  ::close(fd);
  ASSERT_TRUE(device.WaitForConnectionsEnded(1));
  EXPECT_EQ(card.card.Page(8), "01020322");
  EXPECT_EQ(card.card.Page(9), "A1B2C3D4");
}

}  // namespace
