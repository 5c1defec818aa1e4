// The tool's link against a ticket printer on a pseudo-terminal and behind a loopback port:
// the search writes only to the listed ports and stops at the rate the printer answers at,
// answers reach the history as the tool shows them, and a dropped connection is said.
#include <gtest/gtest.h>

#include <fstream>

#include "testsupport/TempFolder.h"
#include "testsupport/ticket/TicketPrinterPeer.h"
#include "tools/mzr/core/MzrSettings.h"
#include "tools/mzr/core/TicketLink.h"

namespace {

using testsupport::TicketPrinterPeer;

std::vector<int> RatesUpTo(int last) {
  std::vector<int> out;
  for (int r : mzr::SearchRates()) {
    if (r == 14400 || r == 128000 || r == 256000) continue;  // no terminal setting for them
    out.push_back(r);
    if (r == last) break;
  }
  return out;
}

TEST(MzrLink, TheSearchTriesOnlyTheListedPortsAndStopsAtThePrintersRate) {
  testsupport::TempFolder tmp;
  TicketPrinterPeer deaf(TicketPrinterPeer::Line::Pty, 1), printer(TicketPrinterPeer::Line::Pty, 9600),
      other(TicketPrinterPeer::Line::Pty, 9600);
  const auto table = tmp / "OvnPorts.ini";
  std::ofstream(table) << "[devices]\nCOM1=" << deaf.TerminalPath() << "\nCOM5=" << printer.TerminalPath()
                       << "\nCOM7=" << other.TerminalPath() << "\n";
  mzr::MzrSettings settings(tmp / "MZR.ini");
  ASSERT_TRUE(settings.Write("Serial", "Candidates", "COM1 COM5 COM9"));
  const auto candidates = mzr::SearchCandidates(settings, table);
  ASSERT_EQ(candidates.size(), 2u);  // COM9 has no device here

  std::vector<mzr::TicketLink::Entry> history;
  mzr::TicketLink link;
  link.onHistory = [&](const mzr::TicketLink::Entry& e) { history.push_back(e); };
  ASSERT_TRUE(link.DetectPrinter(candidates));
  EXPECT_EQ(link.Status(), "COM5: 9600, 8, N, 1");
  EXPECT_EQ(link.Firmware(), "MZR Ver 2.30 \r\n");
  EXPECT_EQ(deaf.EnqRates(), RatesUpTo(921600));
  EXPECT_EQ(printer.EnqRates(), RatesUpTo(9600));
  EXPECT_EQ(other.Received(), "");
  // Found, the line runs with CTS flow control at the rate it answered at.
  const std::set<std::string> line = printer.SttyWords();
  EXPECT_TRUE(line.count("crtscts") && line.count("9600"));
  // The search is not echoed; the firmware answer is shown.
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].text, "MZR Ver 2.30 <CR><LF>\n");

  history.clear();
  ASSERT_TRUE(link.Send("!S G\r\n"));
  link.Wait(100);
  EXPECT_EQ(link.PollAnswer(), "0x12, 0x80");
  link.mode = mzr::DisplayMode::Hex;
  ASSERT_TRUE(link.Send("!S G\r\n"));
  link.Wait(100);
  EXPECT_EQ(link.PollAnswer(), "0x12 0x80 ");
  EXPECT_EQ(link.LastAnswer(), "\x12\x80");
  ASSERT_EQ(history.size(), 4u);
  EXPECT_TRUE(history[0].sent);
  EXPECT_EQ(history[0].text, "!S G<CR><LF>");
  link.Close();
  EXPECT_EQ(link.Status(), "Port Closed");
  EXPECT_FALSE(link.IsOpen());
}

TEST(MzrLink, NoPrinterOnTheListedPortsIsNotFound) {
  testsupport::TempFolder tmp;
  TicketPrinterPeer deaf(TicketPrinterPeer::Line::Pty, 1);
  mzr::TicketLink link;
  EXPECT_FALSE(link.DetectPrinter({{"COM2", deaf.TerminalPath()}}));
  EXPECT_EQ(link.Status(), "MZR Not Found !");
  EXPECT_FALSE(link.IsOpen());
  EXPECT_FALSE(link.DetectPrinter({}));
}

TEST(MzrLink, OverTcpTheFirmwareIsAskedUnechoedAndADroppedLinkIsSaid) {
  TicketPrinterPeer printer(TicketPrinterPeer::Line::Tcp);
  std::vector<mzr::TicketLink::Entry> history;
  mzr::TicketLink link;
  link.onHistory = [&](const mzr::TicketLink::Entry& e) { history.push_back(e); };
  ASSERT_TRUE(link.ConnectTcp("127.0.0.1", printer.Port(), std::chrono::seconds(5)));
  EXPECT_EQ(link.Firmware(), "MZR Ver 2.30 \r\n");
  ASSERT_EQ(history.size(), 1u);
  EXPECT_FALSE(history[0].sent);
  printer.Hangup();
  EXPECT_TRUE(link.Send("!C\r\n"));
  EXPECT_TRUE(link.LampOn());
  for (int i = 0; i < 200 && link.IsTcp(); ++i) {
    link.Wait(10);
    link.TakeTcpInput();
  }
  EXPECT_FALSE(link.IsTcp());
  EXPECT_EQ(history.back().text, "Connection closed by foreign host");
  EXPECT_FALSE(link.LampOn());
  // Nothing listens: no link.
  EXPECT_FALSE(link.ConnectTcp("127.0.0.1", 1, std::chrono::milliseconds(500)));
}

TEST(MzrSettings, KeptAsAnIniFileOtherToolsRead) {
  testsupport::TempFolder tmp;
  mzr::MzrSettings settings(tmp / "MZR.ini");
  EXPECT_EQ(settings.Read("TCPIP", "Address"), "");
  ASSERT_TRUE(settings.Write("TCPIP", "Address", "10.0.0.7"));
  ASSERT_TRUE(settings.Write("TCPIP", "Port", "10001"));
  ASSERT_TRUE(settings.Write("Path", "FW", "/home/me/fw 2.hex"));
  int status = -1;
  const std::string read = testsupport::RunCommand(
      "python3 -c \"import configparser,sys; c=configparser.ConfigParser(); c.optionxform=str; c.read(sys.argv[1]); "
      "print(c['TCPIP']['Address'], c['TCPIP']['Port'], c['Path']['FW'], sep='|')\" " +
          testsupport::ShellQuote((tmp / "MZR.ini").string()),
      &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read, "10.0.0.7|10001|/home/me/fw 2.hex\n");
  EXPECT_EQ(settings.Read("Path", "FW"), "/home/me/fw 2.hex");
}

}  // namespace
