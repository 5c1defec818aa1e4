// The card driver's session through the driver host: chip ids kept between sessions by the
// injected tick clock, its log, and the printer functions it answers.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "PrinterDrivers/drvcardprint/tests/CardDriverFixture.h"
#include "PrinterDrivers/framework/dialogs/DriverMenu.h"
#include "PrinterDrivers/framework/dialogs/DriverWindowValues.h"
#include "PrinterDrivers/framework/dialogs/DriverWindowWords.h"
#include "platform/trace/Clock.h"

namespace cardsessiontest {

using cardtest::CardDriverTest;

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class CardSessionTest : public CardDriverTest {
 public:
  void SetUp() override {
    plat::SetTickSource([this] { return tick; });
    CardDriverTest::SetUp();
  }
  void TearDown() override {
    CardDriverTest::TearDown();
    plat::SetTickSource({});
  }
  std::filesystem::path ChipFile() const { return user.runtime.path() / "orvane" / "EvLastRf.txt"; }
  std::filesystem::path LogFile() const { return user.folder.path() / "state" / "orvane" / "DrvCardPrintLog.txt"; }
  void Reopen() {
    label.printer.FreeLabelDriver(nullptr);
    ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvCardPrint", nullptr), 1);
  }
  std::uint32_t tick = 1000000;
};

TEST_F(CardSessionTest, ChipIdsBetweenSessions) {
  struct Case {
    std::int64_t later;  // ms between the file and the session, negative: the file in the future
    bool used;
  } cases[] = {{10000, true}, {40000, false}, {-5000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.later);
    label.printer.FreeLabelDriver(nullptr);
    const std::uint32_t written = 5000000;
    {
      std::ofstream(ChipFile()) << written << ",A1B2C3D4,0411223344";
    }
    ::chmod(ChipFile().c_str(), 0600);
    tick = std::uint32_t(std::int64_t(written) + c.later);
    ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvCardPrint", nullptr), 1);
    // a stale file is gone at once; one from the future stays while the session runs
    EXPECT_EQ(std::filesystem::exists(ChipFile()), c.later != 40000);
    tick += 2000;
    label.printer.FreeLabelDriver(nullptr);
    if (c.used) {
      EXPECT_EQ(ReadAll(ChipFile()), std::to_string(tick) + ",A1B2C3D4,0411223344");
      struct stat st {};
      ASSERT_EQ(::stat(ChipFile().c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0600u);
    } else {
      EXPECT_FALSE(std::filesystem::exists(ChipFile()));  // no ids: nothing kept
    }
    ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvCardPrint", nullptr), 1);
  }
}

// A link in the runtime folder is not followed: the file it points to stays as it was.
TEST_F(CardSessionTest, ChipFileLinkNotFollowed) {
  const auto target = user.folder.path() / "elsewhere.txt";
  std::ofstream(target) << "kept";
  std::filesystem::create_symlink(target, ChipFile());
  Reopen();
  EXPECT_EQ(ReadAll(target), "kept");
}

TEST_F(CardSessionTest, LogLinesAndRotation) {
  tick = 65432109;
  Reopen();
  std::string log = ReadAll(LogFile());
  EXPECT_NE(log.find("DrvCardPrint: (65432.109 sec) PRNIO_OpenSession\r\n"), std::string::npos) << log;
  // the first line after the file reached 1 MiB starts a new file; the older lines move, an older "Old_" file goes
  const auto old = LogFile().parent_path() / "Old_DrvCardPrintLog.txt";
  std::ofstream(old) << "an older file";
  std::ofstream(LogFile(), std::ios::app) << std::string(0x100000, 'x');
  Reopen();
  log = ReadAll(LogFile());
  EXPECT_EQ(log.rfind("DrvCardPrint: (65432.109 sec) PRNIO_CloseSession\r\n", 0), 0u) << log.substr(0, 80);
  EXPECT_NE(log.find("PRNIO_OpenSession"), std::string::npos);
  EXPECT_LT(log.size(), 1000u);
  const std::string older = ReadAll(old);
  EXPECT_EQ(older.find("an older file"), std::string::npos);
  EXPECT_EQ(older.substr(older.size() - 10), std::string(10, 'x'));
  // switched off: no line more
  std::filesystem::create_directories(user.folder.path() / "config" / "orvane");
  std::ofstream(user.folder.path() / "config" / "orvane" / "DrvCardPrint.ini") << "[Log]\nEnabled=0\n";
  const auto before = std::filesystem::file_size(LogFile());
  Reopen();
  EXPECT_EQ(std::filesystem::file_size(LogFile()), before);
}

TEST_F(CardSessionTest, PrinterFunctions) {
  char name[64] = {};
  Function(subcode::PaperSize, PrnWord((100 << 16) | 50));
  EXPECT_EQ(Function(subcode::PrinterName, ToPrnWord(name)), 12);  // the length of "DrvCardPrint"
  EXPECT_EQ(label.printer.IO_GetPrintMaxWidth(), 1016);
  EXPECT_EQ(label.printer.IO_GetPrintMaxHeight(), 648);

  Params(u"DUALYS C0 DS");
  EXPECT_EQ(Function(subcode::Capabilities), 0x180400);
  EXPECT_EQ(Function(subcode::Capabilities2), 0x41A00);
  EXPECT_EQ(Function(subcode::ColourPrinter), 1);
  EXPECT_EQ(Function(subcode::PageSide, 1), 1);
  EXPECT_EQ(Function(subcode::SelectColour, 2), 1);
  // the back's colours follow the front's: index 2 of the back is entry 6, dark cyan (0, 128, 128)
  EXPECT_EQ(Function(subcode::RgbColour, 0), 1);  // replaced by the palette choice below
  EXPECT_EQ(Function(subcode::SelectColour, 2), 1);
  testsupport::CardPrinterPeer peer;
  ASSERT_EQ(StartOn(peer), 1);
  std::vector<std::uint8_t> bits(4 * 8, 0);  // one-bit, all black: drawn in the field's colour
  HBITMAP mono = CreateBitmap(32, 8, 1, 1, bits.data());
  EXPECT_EQ(label.printer.IO_pBitBlt(0, 0, mono), 1);
  DeleteObject(mono);
  Function(subcode::PageSide, 0);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_TRUE(peer.WaitForConnectionsEnded(1));
  const auto model = peer.Model();
  ASSERT_EQ(model.cards.size(), 1u);
  const auto* y = model.cards[0].Panel(1, 'y');
  const auto* c = model.cards[0].Panel(1, 'c');
  ASSERT_TRUE(y && c);
  EXPECT_EQ(y->At(0, 0), (255 - 128) / 2);
  EXPECT_EQ(c->At(0, 0), 127);
  EXPECT_EQ(model.cards[0].Panel(1, 'm')->At(0, 0), (255 - 128) / 2);
  EXPECT_EQ(model.cards[0].Letters(0), "");

  Params(u"PEBBLE M");
  EXPECT_EQ(Function(subcode::Capabilities), 0x80400);
  EXPECT_EQ(Function(subcode::PageSide, 1), 0);  // a single-sided layout has no back
  EXPECT_EQ(Function(subcode::MagStripeSupport), 7);
  EXPECT_EQ(Function(subcode::RfidSupport), 0);
  EXPECT_EQ(Function(subcode::RfidBlockSize, 1), 0);
  Params(u"PEBBLE M RF");
  EXPECT_EQ(Function(subcode::RfidSupport), 1);
  EXPECT_EQ(Function(subcode::RfidBlockSize, 1), 2662);
  EXPECT_EQ(Function(subcode::RfidBlockSize, 4), 10650);
  DriverListValues types;
  EXPECT_EQ(Function(subcode::CardTypeList, DriverWindowWord<IDriverList>(&types)), 2);
  ASSERT_EQ(types.entries.size(), 2u);
  // the service menu entry, once, in the driver's words
  DriverMenuValues menu;
  const PrnWord menuWord = DriverWindowWord<IDriverMenu>(&menu);
  EXPECT_EQ(Function(subcode::AddServiceMenu, menuWord), 0);
  EXPECT_EQ(Function(subcode::AddMenu, menuWord), 0);
  ASSERT_EQ(menu.items.size(), 1u);
  EXPECT_EQ(menu.items[0].id, 250);
  EXPECT_EQ(menu.items[0].text, u"&Service");
  EXPECT_EQ(Function(subcode::RemoveMenu, menuWord), 0);
  EXPECT_TRUE(menu.items.empty());
  // the printer has no font styles: greyed out and unchecked
  for (int id : {4100, 4352, 4354}) menu.Append(id, u"style");
  menu.Check(4100, true);
  PRNIO_MENUVALUE styles{menuWord, 0};
  EXPECT_EQ(Function(subcode::StyleMenu, ToPrnWord(&styles)), 1);
  for (const auto& item : menu.items) {
    EXPECT_FALSE(item.enabled);
    EXPECT_FALSE(item.checked);
  }
  // the reader service: its fixed answers; its test dialog shows nothing without a screen
  PrnWord service[4] = {0, 1, 0, 0};
  EXPECT_EQ(Function(subcode::RfidPrePass, ToPrnWord(service)), 5);
  service[1] = 3;
  EXPECT_EQ(Function(subcode::RfidPrePass, ToPrnWord(service)), 324);
  service[1] = 6;
  EXPECT_EQ(Function(subcode::RfidPrePass, ToPrnWord(service)), 1);
  service[1] = 7;
  EXPECT_EQ(Function(subcode::RfidPrePass, ToPrnWord(service)), 0);
  EXPECT_NE(service[3], 0u);  // the session
  const char* const* words = nullptr;
  EXPECT_EQ(Function(subcode::ParameterWords, ToPrnWord(&words)), 1);
  ASSERT_TRUE(words);
  EXPECT_STREQ(words[0], "__Tattoo");
}

TEST_F(CardSessionTest, RfidOperationsWithoutTheReader) {
  Params(u"PRIMACY C0 BR MAD");
  char buffer[64] = "";
  PrnWord noWait[3] = {15, 0x7FFFFFFF, ToPrnWord(buffer)};
  EXPECT_EQ(Function(subcode::ServiceOperation, ToPrnWord(noWait)), 1);
  EXPECT_STREQ(buffer, "FFFFFFFF");
  const std::string date = "ENDDATE:2025-12-31 23:59";
  PrnWord endDate[3] = {12, 0, ToPrnWord(date.c_str())};
  EXPECT_EQ(Function(subcode::ServiceOperation, ToPrnWord(endDate)), 1);
  const std::string wrong = "END:2025";
  PrnWord wrongDate[3] = {12, 0, ToPrnWord(wrong.c_str())};
  EXPECT_EQ(Function(subcode::ServiceOperation, ToPrnWord(wrongDate)), 0);
  EXPECT_EQ(ReadAll(LogFile()).find("Opening connection to RFID reader"), std::string::npos);

  // with the expansion board the card data go with the card, ahead of its commands
  Params(u"PRIMACY C0 BR MADX");
  const std::string card = "LOCKDATA:\r\nMAD:\r\nC:0970,A,FFFFFFFFFFFF\r\nD:0,00112233445566778899AABBCCDDEEFF";
  PRNIO_RFIDENCODE record{};
  record.tagType = 1;
  record.data = ToPrnWord(card.c_str());
  testsupport::CardPrinterPeer peer;
  ASSERT_EQ(StartOn(peer), 1);
  EXPECT_EQ(Function(subcode::RfidEncode, ToPrnWord(&record)), 1);
  EXPECT_EQ(Function(subcode::ServiceOperation, ToPrnWord(noWait)), 1);
  EXPECT_STREQ(buffer, "00000000");
  PrnWord someWait[3] = {15, 5000, ToPrnWord(buffer)};
  EXPECT_EQ(Function(subcode::ServiceOperation, ToPrnWord(someWait)), 1);
  EXPECT_STREQ(buffer, "00000000");
  ASSERT_EQ(label.printer.IO_pBitBlt(0, 0, Solid(10, 10, RGB(0, 0, 0))), 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_TRUE(peer.WaitForConnectionsEnded(1));
  EXPECT_EQ(peer.RefusalText(), "");
  const auto model = peer.Model();
  ASSERT_EQ(model.expansionData.size(), 1u);
  EXPECT_EQ(model.expansionData[0], card);
  EXPECT_EQ(ReadAll(LogFile()).find("Opening connection to RFID reader"), std::string::npos);
  // the board ends the card: no "Se"
  ASSERT_EQ(model.cards.size(), 1u);
  EXPECT_EQ(model.cards[0].commands.back().substr(0, 8), "Dbc;o;2;");
}

}  // namespace cardsessiontest
