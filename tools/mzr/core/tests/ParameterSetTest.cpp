// The printer's parameter set: its table, the choices an answer or a file selects, what
// "Set MZR" sends, the parameter files, and the set read from and sent to the printer.
#include <gtest/gtest.h>

#include <fstream>

#include "testsupport/TempFolder.h"
#include "testsupport/ticket/TicketPrinterPeer.h"
#include "tools/mzr/core/ParameterExchange.h"

namespace {

using mzr::ParameterSet;

TEST(MzrParameters, TheTableAndItsDefaults) {
  ASSERT_EQ(mzr::Parameters().size(), 50u);
  for (std::size_t i = 0; i < 50; ++i) EXPECT_EQ(mzr::Parameters()[i].number, int(i + 1));
  ParameterSet set;
  set.SelectDefaults(1, 50);
  for (int n = 1; n <= 50; ++n) EXPECT_NE(set.Selected(n), "") << n;  // every default is a choice
  EXPECT_EQ(set.Selected(1), "11 (115200)");
  EXPECT_EQ(set.Selected(45), "120");
  EXPECT_EQ(set.Selected(9), "111 (Track 1, 2 and 3)");
  set.Clear();
  set.SelectDefaults(5, 5);
  EXPECT_EQ(set.Lines(), [] {
    std::vector<std::string> l(50);
    l[4] = "26";
    return l;
  }());
}

TEST(MzrParameters, ChoicesAreFoundByTheirCode) {
  struct Case {
    int number;
    std::string text, selected;
  } cases[] = {
      {5, "26", "26"},           {4, "1 (Enabled)", "1 (Enabled)"}, {4, "1", "1 (Enabled)"},
      {1, "11", "11 (115200)"},  {9, "010 (whatever)", "010 (Track 2)"}, {5, "41", ""},
      {5, "", ""},               {38, "512", "512"},                {37, "6", ""},
  };
  for (const Case& c : cases) {
    ParameterSet set;
    set.Select(c.number, c.text);
    EXPECT_EQ(set.Selected(c.number), c.selected) << c.number << " " << c.text;
  }
  // An answer of 60 lines: the first 50 count.
  std::string answer;
  for (int n = 1; n <= 60; ++n) answer += (n == 50 ? "2" : n == 51 ? "9" : "") + std::string("\r\n");
  ParameterSet set;
  set.FromAnswer(answer);
  EXPECT_EQ(set.Selected(50), "2");
  EXPECT_EQ(set.Selected(1), "");
}

TEST(MzrParameters, SetSendsOnlyTheChosenAndTheTwoFixedLines) {
  ParameterSet set;
  set.Select(5, "26");
  EXPECT_EQ(set.SetCommands(),
            (std::vector<std::string>{"!H P 5 26\r\n", "!H P 63 11 \r\n", "!H P 64 46 \r\n"}));
}

TEST(MzrParameters, FilesOfFiftyLinesUnderTheirOwnExtension) {
  EXPECT_EQ(ParameterSet::FileName("abc"), "abc.MZR");
  EXPECT_EQ(ParameterSet::FileName("abc.mzr"), "abc.mzr.MZR");
  EXPECT_EQ(ParameterSet::FileName("/d/x.MZR"), "/d/x.MZR");
  testsupport::TempFolder tmp;
  ParameterSet set;
  set.SelectDefaults(1, 50);
  set.Select(7, "");
  const auto file = ParameterSet::FileName(tmp / "abc");
  ASSERT_TRUE(set.Save(file));
  int status = -1;
  const std::string read = testsupport::RunCommand(
      "python3 -c \"import sys; d=open(sys.argv[1],'rb').read().split(b'\\r\\n'); print(len(d)-1, d[0].decode(), "
      "repr(d[6].decode()), d[44].decode(), sep='|')\" " +
          testsupport::ShellQuote(file.string()),
      &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read, "50|11 (115200)|''|120\n");
  ParameterSet back;
  ASSERT_TRUE(back.Open(file));
  EXPECT_EQ(back.Lines(), set.Lines());
  EXPECT_FALSE(back.Open(tmp / "missing.MZR"));
  EXPECT_EQ(back.Lines(), set.Lines());
}

TEST(MzrParameters, ReadFromAndSentToThePrinter) {
  testsupport::TicketPrinterPeer printer(testsupport::TicketPrinterPeer::Line::Pty);
  std::vector<std::string> lines(50, "0");
  lines[0] = "11 (115200)";
  lines[3] = "1";
  lines[4] = "26";
  printer.SetParameterLines(lines);
  mzr::TicketLink link;
  ASSERT_TRUE(link.DetectPrinter({{"COM1", printer.TerminalPath()}}));
  ParameterSet set;
  ASSERT_TRUE(mzr::ReadParameters(link, set));
  EXPECT_EQ(set.Selected(1), "11 (115200)");
  EXPECT_EQ(set.Selected(4), "1 (Enabled)");
  EXPECT_EQ(set.Selected(5), "26");
  EXPECT_EQ(set.Selected(6), "0 (Disabled)");
  EXPECT_EQ(set.Selected(12), "");  // 0 is below the print speeds' range
  set.Clear();
  set.Select(5, "26");
  ASSERT_TRUE(mzr::SendParameters(link, set));
  ASSERT_TRUE(mzr::StoreParameters(link));
  link.Wait(100);
  const std::vector<std::string> commands = printer.Commands();
  ASSERT_GE(commands.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(commands.end() - 4, commands.end()),
            (std::vector<std::string>{"!H P 5 26", "!H P 63 11 ", "!H P 64 46 ", "!H S"}));
}

}  // namespace
