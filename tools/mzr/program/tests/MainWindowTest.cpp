// The main window against the ticket printer model: the search over the listed port, the
// exchange history in both display modes, the TCP link and its end, the sensor lamps on
// the printer picture, the test print and firmware files.
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>

#include "testsupport/ImageCompare.h"
#include "testsupport/TestPaths.h"
#include "tools/mzr/core/Diagnostics.h"
#include "tools/mzr/program/PrinterPicture.h"
#include "tools/mzr/program/tests/WindowHost.h"

namespace {

using mzrtest::Until;
using mzrtest::WindowHost;
using testsupport::TicketPrinterPeer;

TEST(MzrMainWindow, TheSearchStopsAtThePrintersRateAndWritesNoOtherPort) {
  WindowHost h;
  h.Connect();
  EXPECT_EQ(h.Find<QLineEdit>("Edit_Status")->text(), "COM1: 9600, 8, N, 1");
  EXPECT_EQ(h.Find<QLineEdit>("Edit_FW")->text(), "MZR Ver 2.30");
  EXPECT_EQ(h.printer.EnqRates(), (std::vector<int>{300, 600, 1200, 2400, 4800, 9600}));
  EXPECT_TRUE(h.printer.SttyWords().count("crtscts"));  // CTS flow once found
  EXPECT_EQ(h.idle.Read(1, 300), "");                   // COM2 was not listed
  for (const char* b : {"Button_FW", "Button_TestPrint", "Button_Parameters", "Button_Close"})
    EXPECT_TRUE(h.Find<QPushButton>(b)->isEnabled()) << b;
  EXPECT_FALSE(h.Find<QPushButton>("Button_Connect")->isEnabled());
  h.Click("Button_Close");
  EXPECT_EQ(h.Find<QLineEdit>("Edit_Status")->text(), "Port Closed");
  EXPECT_FALSE(h.Find<QPushButton>("Button_FW")->isEnabled());
}

TEST(MzrMainWindow, WithoutAListedPortTheSearchWritesNothing) {
  WindowHost h;
  std::ofstream(h.tmp / "MZR.ini") << "[Serial]\nCandidates=\n";
  h.Click("Button_Connect");
  EXPECT_FALSE(h.window->Link().IsOpen());
  EXPECT_TRUE(h.printer.Received().empty());
  EXPECT_TRUE(h.Find<QPushButton>("Button_Connect")->isEnabled());
  EXPECT_FALSE(h.Find<QLineEdit>("Edit_Status")->text().isEmpty());
}

TEST(MzrMainWindow, TheHistoryNamesControlBytesAndShowsStatusBytesInHex) {
  WindowHost h;
  h.Connect();
  h.printer.Say("\x06\r\n");
  EXPECT_TRUE(Until([&] { return h.History().contains("<ACK><CR><LF>\n"); })) << h.History().toStdString();
  // The status command of the sensor polling answers two bytes.
  h.Click("Button_PollSensors");
  EXPECT_TRUE(Until([&] { return h.History().contains("0x12, 0x80"); })) << h.History().toStdString();
  h.Find<QComboBox>("ComboBox_DisplayMode")->setCurrentIndex(1);
  EXPECT_TRUE(Until([&] { return h.History().contains("0x12 0x80 "); })) << h.History().toStdString();
  h.Click("Button_PollSensors");
  h.Click("Button_CommClear");
  EXPECT_TRUE(h.History().isEmpty());
}

TEST(MzrMainWindow, TheRingRefusesWhatArrivesBeyondItsSize) {
  WindowHost h;
  h.Connect();
  h.Click("BitBtn_Debug");
  ASSERT_TRUE(h.Find<QWidget>("Panel_Debug")->isVisible());
  h.window->Tool().StopPolling();
  h.printer.Say(std::string(1025, 'A'));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  h.window->Tool().StartPolling();
  auto* debug = h.Find<QPlainTextEdit>("Memo_Status");
  EXPECT_TRUE(Until([&] { return debug->toPlainText().contains("PutRingFull"); }));
  EXPECT_EQ(h.window->Link().LastAnswer(), std::string(1024, 'A'));
  h.Click("BitBtn_Debug");
  EXPECT_TRUE(debug->toPlainText().isEmpty());
}

TEST(MzrMainWindow, OverTcpTheFirmwareShowsAndADroppedLinkIsSaid) {
  WindowHost h(TicketPrinterPeer::Line::Tcp);
  h.Find<QLineEdit>("Edit_IPAddress")->setText("127.0.0.1");
  h.Find<QLineEdit>("Edit_IPPort")->setText(QString::number(h.printer.Port()));
  h.Click("Button_TCPIP_Connect");
  ASSERT_TRUE(h.window->Link().IsTcp());
  EXPECT_EQ(h.Find<QLineEdit>("Edit_FW")->text(), "MZR Ver 2.30");
  EXPECT_FALSE(h.Find<QLineEdit>("Edit_IPAddress")->isEnabled());
  EXPECT_FALSE(h.History().contains("!U"));  // the firmware question is not echoed
  h.printer.Hangup();
  h.Click("Button_Reset");
  EXPECT_TRUE(Until([&] { return h.History().contains("Connection closed by foreign host"); }));
  EXPECT_TRUE(Until([&] { return h.Find<QPushButton>("Button_TCPIP_Connect")->isEnabled(); }));
  EXPECT_FALSE(h.Find<QPushButton>("Button_FW")->isEnabled());
  // "TCP/IP:" puts the printer's usual address back.
  h.Click("Label_TCPIP");
  EXPECT_EQ(h.Find<QLineEdit>("Edit_IPPort")->text(), "10001");
}

// The lamp colour at the middle of lamp n in a picture of the window.
QString LampColour(const QImage& picture, int n) {
  const QColor c = picture.pixelColor(mzr::PrinterPicture::LampPlace(n).center());
  if (c.green() > 150 && c.red() < 80) return "green";
  if (c.red() > 150 && c.green() < 80) return "red";
  return "none";
}

TEST(MzrMainWindow, TheLampsFollowTheTwoStatusBytes) {
  WindowHost h;
  h.Connect();
  h.Click("Button_PollSensors");
  EXPECT_EQ(h.Find<QPushButton>("Button_PollSensors")->text(), "Poll Sensors Off");
  const std::size_t before = h.printer.Commands().size();
  // Two status rounds: the lamps show the answer to the first.
  h.CommandsSince(before, 2);
  mzr::PrinterPicture& picture = h.window->Picture();
  ASSERT_TRUE(Until([&] { return LampColour(picture.grab().toImage(), 2) == "green"; }));
  const QImage shot = picture.grab().toImage();
  // Byte 1 0x12: bits 1 and 4 (S2, S5 green when set); bits 6, 7 clear (S7, S8 green).
  // Byte 2 0x80: bits 0, 1, 3 clear (S9, S10, S12 red); bits 4 to 6 clear (S13 to S15 green).
  const char* expected[16] = {"red", "green", "red",  "red", "green", "red",   "green", "green",
                              "red", "red",   "none", "red", "green", "green", "green", "none"};
  for (int n = 1; n <= 16; ++n) EXPECT_EQ(LampColour(shot, n), expected[n - 1]) << "S" << n;
  for (const char* label : {"Label_LAMP_S4", "Label_LAMP_BLACKMARK", "Label_LAMP_CD_EMPTY"})
    EXPECT_TRUE(h.Find<QLabel>(label)->isVisible()) << label;
  const std::string file = (h.tmp / "lamps.png").string();
  ASSERT_TRUE(shot.copy(QRect(235, 160, 470, 420)).save(QString::fromStdString(file)));
  const long different = testsupport::DifferentPixels(file, OVN_TEST_SOURCE_DIR + "/data/lamps-230.png");
  EXPECT_EQ(different, 0);
  // The picture stays beside the test programs for a look at what differed.
  if (different != 0)
    std::filesystem::copy_file(file, testsupport::ProgramDir() + "/mzr-lamps-230.png",
                               std::filesystem::copy_options::overwrite_existing);
  h.Click("Button_PollSensors");
  EXPECT_EQ(LampColour(picture.grab().toImage(), 2), "none");
  EXPECT_FALSE(h.Find<QLabel>("Label_LAMP_S4")->isVisible());
}

TEST(MzrMainWindow, BeforeVersion230OnlySixLampsShow) {
  WindowHost h;
  h.printer.SetFirmware("MZR Ver 2.10 \r\n");
  h.Connect();
  h.Click("Button_PollSensors");
  const auto& lamps = h.window->Picture().Lamps();
  for (int n = 1; n <= 16; ++n) {
    const bool shown = n == 5 || n == 7 || n == 8 || n == 9 || n == 10 || n == 12;
    EXPECT_EQ(lamps[std::size_t(n - 1)] != mzr::Lamp::Hidden, shown) << "S" << n;
  }
  EXPECT_TRUE(h.Find<QLabel>("Label_LAMP_CUTTER_HOME")->isVisible());
  EXPECT_FALSE(h.Find<QLabel>("Label_LAMP_CD_OK")->isVisible());
  const std::size_t before = h.printer.Commands().size();
  EXPECT_EQ(h.CommandsSince(before, 1).front(), "!S");
}

TEST(MzrMainWindow, TheFirmwareButtonAsksAgainAndThePollingFollowsTheAnswer) {
  WindowHost h;
  h.Connect();
  h.printer.SetFirmware("MZR Ver 2.10 \r\n");
  h.Click("Button_FW");
  EXPECT_EQ(h.Find<QLineEdit>("Edit_FW")->text(), "MZR Ver 2.10");
  EXPECT_EQ(h.waits, std::vector<int>{1000});
  h.Click("Button_PollSensors");
  EXPECT_EQ(h.window->Picture().Lamps()[0], mzr::Lamp::Hidden);
  EXPECT_NE(h.window->Picture().Lamps()[4], mzr::Lamp::Hidden);
}

TEST(MzrMainWindow, TheTestPrintSendsThePatternAndThePrintersValues) {
  WindowHost h;
  h.printer.SetParameterLines(std::vector<std::string>(50, "7"));
  h.Connect();
  const std::size_t before = h.printer.Commands().size();
  h.Click("Button_TestPrint");
  EXPECT_TRUE(h.Find<QPushButton>("Button_TestPrint")->isEnabled());
  const auto commands = h.CommandsSince(before, 1 + 86 + 5 + 4 + 1);
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands.front(), "!C");
  EXPECT_EQ(commands.back(), "!P");
  EXPECT_NE(h.printer.Received().find("!C\r\n" + mzr::TestPatternBlock() + "\r\n"), std::string::npos);
  EXPECT_NE(std::find(commands.begin(), commands.end(), "!F T E 350 100 1 2 1 1 \"Burntime = 7\""), commands.end());
  EXPECT_TRUE(h.History().contains("TestPrint"));
}

TEST(MzrMainWindow, AFirmwareFileTooBigIsRefusedOnTheScreen) {
  WindowHost h;
  h.Connect();
  std::ofstream(h.tmp / "big.hex", std::ios::binary) << std::string(262145, 'x');
  h.answers.files.push_back(QString::fromStdString((h.tmp / "big.hex").string()));
  h.Click("Button_FWFile");
  EXPECT_EQ(h.Find<QLineEdit>("Edit_FWFile")->text().toStdString(), (h.tmp / "big.hex").string());
  const std::size_t before = h.printer.Received().size();
  h.Click("Button_LoadFW");
  ASSERT_EQ(h.answers.boxes.size(), 1u);
  EXPECT_TRUE(h.answers.boxes[0].startsWith("File too big: ")) << h.answers.boxes[0].toStdString();
  EXPECT_EQ(h.printer.Received().find('x', before), std::string::npos);
}

TEST(MzrMainWindow, AFirmwareLoadEndsWithTheVersionReadBack) {
  WindowHost h;
  h.Connect();
  std::ofstream(h.tmp / "fw.hex", std::ios::binary) << ":10000000000102030405060708090A0B0C0D0E0F78\r\n:00000001FF\r\n";
  h.answers.files.push_back(QString::fromStdString((h.tmp / "fw.hex").string()));
  h.Click("Button_FWFile");
  h.printer.SetFirmware("MZR Ver 2.31 \r\n");
  h.Click("Button_LoadFW");
  EXPECT_TRUE(h.answers.boxes.empty());
  EXPECT_EQ(h.Find<QLineEdit>("Edit_FW")->text(), "MZR Ver 2.31");
  const auto commands = h.printer.Commands();
  EXPECT_NE(std::find(commands.begin(), commands.end(), "!H F"), commands.end());
}

TEST(MzrMainWindow, TheAddressAndPortAreKeptForTheNextRun) {
  WindowHost h;
  h.Find<QLineEdit>("Edit_IPAddress")->setText("10.1.2.3");
  h.Find<QLineEdit>("Edit_IPPort")->setText("9100");
  h.window.reset();
  const std::string read = testsupport::RunCommand(
      "python3 -c 'import configparser,sys; c=configparser.ConfigParser(); c.optionxform=str; c.read(sys.argv[1]); "
      "print(c[\"TCPIP\"][\"Address\"], c[\"TCPIP\"][\"Port\"])' " +
      testsupport::ShellQuote((h.tmp / "MZR.ini").string()));
  EXPECT_EQ(read, "10.1.2.3 9100\n");
}

}  // namespace
