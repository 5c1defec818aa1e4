// The tool's working functions against the ticket printer on a pseudo-terminal: the version
// and the lamps it selects, the test print and its pattern, files in blocks, firmware loads
// that count only when the printer answers afterwards, and the production test ticket.
#include <gtest/gtest.h>

#include <fstream>

#include "testsupport/TempFolder.h"
#include "tools/mzr/core/tests/LinkedPrinter.h"
#include "tools/mzr/core/Diagnostics.h"

namespace {

using mzr::Lamp;

using Linked = mzrtest::LinkedPrinter;

TEST(MzrDiagnostics, TheVersionFromTheFirmwareText) {
  EXPECT_EQ(mzr::FirmwareVersion("MZR Ver 2.30 \r\n"), 230);
  EXPECT_EQ(mzr::FirmwareVersion("V2.10\r\n\n"), 210);
  EXPECT_EQ(mzr::FirmwareVersion("2.30"), std::nullopt);
  EXPECT_EQ(mzr::FirmwareVersion("Ver x.yz abc"), std::nullopt);
  EXPECT_EQ(mzr::StatusCommand(229), "!S\r\n");
  EXPECT_EQ(mzr::StatusCommand(230), "!S G\r\n");
}

TEST(MzrDiagnostics, TheLampsFollowTheStatusBytesOfTheVersion) {
  const auto two = mzr::SensorLamps(230, "\x12\x80");
  const Lamp G = Lamp::Green, R = Lamp::Red, H = Lamp::Hidden;
  EXPECT_EQ(two, (std::array<Lamp, 16>{R, G, R, R, G, R, G, G, R, R, H, R, G, G, G, H}));
  // Below 2.30 one byte and only S5, S7, S8, S9, S10 and S12.
  const auto one = mzr::SensorLamps(210, "\x21");
  EXPECT_EQ(one, (std::array<Lamp, 16>{H, H, H, H, G, H, G, G, G, R, H, G, H, H, H, H}));
}

TEST(MzrDiagnostics, TheTestPatternIsTheBlockOfItsRowRules) {
  const std::string block = mzr::TestPatternBlock();
  ASSERT_EQ(block.size(), 3968u);
  // The same block built by another hand from the rows' rules.
  testsupport::TempFolder tmp;
  int status = -1;
  const std::string built = testsupport::RunCommand(
      "python3 -c \"\nrows=[(r,b'\\xff'*20) for r in range(110,147,4)]\nst=(b'\\xff\\xff\\x00'*7)[:20]\n"
      "rows+=[(150,st)]+[(r,st) for r in range(150,161)]\nrows+=[(r,b'\\xff'*20) for r in range(210,242)]\n"
      "rows+=[(r,b'\\xaa'*20) for r in range(310,342)]\n"
      "b=b''.join(b'!F G N 100 %d 1 1 20 1 '%r+d+b'\\r\\n' for r,d in rows)\nprint(len(rows), b.ljust(3968,b'\\0').hex())\"",
      &status);
  ASSERT_EQ(status, 0);
  std::string hex;
  for (unsigned char c : block) {
    static const char* digits = "0123456789abcdef";
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  EXPECT_EQ(built, "86 " + hex + "\n");
}

TEST(MzrDiagnostics, TheTestPrintSendsThePatternInPiecesAndThePrintersValues) {
  Linked l;
  std::vector<std::string> parameters(50, "0");
  parameters[3] = "1";
  parameters[4] = "26";
  parameters[37] = "7";
  parameters[49] = "2";
  parameters[12] = "90";
  l.printer.SetParameterLines(parameters);
  ASSERT_TRUE(mzr::TestPrint(l.link));
  l.link.Wait(100);
  // "!C", 39 pieces of 100 bytes, one of 68, CR LF, five questions, five text pieces, "!P".
  ASSERT_EQ(l.sent.size(), 1u + 40 + 1 + 5 + 5 + 1);
  EXPECT_EQ(l.sent[40], mzr::SentText(mzr::TestPatternBlock().substr(3900)));
  const std::string received = l.printer.Received();
  const std::size_t at = received.find("!C\r\n!F G N");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(received.substr(at + 4, 3968 + 2), mzr::TestPatternBlock() + "\r\n");
  const std::vector<std::string> commands = l.printer.Commands();
  const std::vector<std::string> last(commands.end() - 5, commands.end());
  EXPECT_EQ(last, (std::vector<std::string>{"!F T E 383 100 1 2 1 1 \"History = 1\"",
                                            "!F T E 350 100 1 2 1 1 \"Burntime = 26\"",
                                            "!F T E 313 100 1 2 1 1 \"Burntime main = 7, start = 2\"",
                                            "!F T E 60 100 1 2 1 1 \"Print speed = 90\"", "!P"}));
}

TEST(MzrDiagnostics, FilesGoInBlocksOfAHundredAndTooBigOnesNotAtAll) {
  Linked l;
  testsupport::TempFolder tmp;
  std::string bytes;
  for (int i = 0; i < 250; ++i) bytes += char('A' + i % 26);
  std::ofstream(tmp / "fw.hex", std::ios::binary) << bytes;
  std::vector<std::pair<int, int>> progress;
  EXPECT_EQ(mzr::SendFileToPrinter(l.link, tmp / "fw.hex", [&](int b, int n) { progress.push_back({b, n}); }),
            mzr::FileSend::Sent);
  EXPECT_EQ(l.sent, (std::vector<std::string>{bytes.substr(0, 100), bytes.substr(100, 100), bytes.substr(200)}));
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {0, 2}}));
  l.link.Wait(100);
  EXPECT_NE(l.printer.Received().find(bytes), std::string::npos);

  std::ofstream(tmp / "big.hex", std::ios::binary) << std::string(262145, 'x');
  l.sent.clear();
  EXPECT_EQ(mzr::SendFileToPrinter(l.link, tmp / "big.hex"), mzr::FileSend::TooBig);
  EXPECT_EQ(mzr::LoadFontFile(l.link, tmp / "font9.tpf"), mzr::FileSend::CannotOpen);
  EXPECT_TRUE(l.sent.empty());
  EXPECT_EQ(mzr::FileSendMessage(mzr::FileSend::CannotOpen, "font9.tpf"), "File not found: font9.tpf");
}

TEST(MzrDiagnostics, AFirmwareLoadIsDoneOnlyWhenThePrinterAnswersAfterIt) {
  Linked l;
  testsupport::TempFolder tmp;
  std::ofstream(tmp / "fw.hex", std::ios::binary) << ":10000000000102030405060708090A0B0C0D0E0F78\r\n"
                                                  << ":0400100010111213A6\r\n:00000001FF\r\n";
  l.printer.SetFirmware("MZR Ver 2.31 \r\n");
  const mzr::FirmwareLoad load = mzr::LoadFirmware(l.link, tmp / "fw.hex");
  EXPECT_TRUE(load.Done());
  EXPECT_EQ(load.versionAfter, 231);
  ASSERT_EQ(l.sent.size(), 3u);  // the file is less than one block
  EXPECT_EQ(l.sent.front(), "!H F<CR><LF>");
  EXPECT_EQ(l.sent.back(), "!U<CR><LF>");
  // A printer that does not come back after the load.
  l.printer.SetFirmware("");
  EXPECT_FALSE(mzr::LoadFirmware(l.link, tmp / "fw.hex").Done());
}

TEST(MzrDiagnostics, TheProductionTestTicket) {
  const std::vector<std::string> ticket = mzr::ProductionTicket();
  ASSERT_EQ(ticket.size(), 23u);
  EXPECT_EQ(ticket[0], "!C");
  EXPECT_EQ(ticket[2], "!J " + std::string("1234567890123456789012345678901234567890123456789012345678901234567890123456789"));
  EXPECT_EQ(ticket[3].size(), 3u + 37);
  EXPECT_EQ(ticket[4].size(), 3u + 104);
  EXPECT_EQ(ticket[20], "!F C N 10 640 1 4 3 1 \"9310160807021\"");
  EXPECT_EQ(ticket.back(), "!P");
  for (std::size_t i = 5; i < 20; ++i) EXPECT_EQ(ticket[i].rfind("!F T E ", 0), 0u) << i;
}

}  // namespace
