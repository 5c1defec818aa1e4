// The fonts, serial-number and command editor windows' exchanges with the ticket printer.
#include <gtest/gtest.h>

#include "tools/mzr/core/tests/LinkedPrinter.h"
#include "tools/mzr/core/PrinterWindows.h"

namespace {

using Linked = mzrtest::LinkedPrinter;

TEST(MzrWindows, TheFontListOfSixteenPlaces) {
  std::string answer;
  for (char c = 'A'; c <= 'P'; ++c) answer += std::string(1, c) + "\r\n";
  const std::vector<std::string> lines = mzr::FontLines(answer);
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[0], " 1:    Standard fixed font");
  EXPECT_EQ(lines[3], " 4:    Standard prop. font");
  EXPECT_EQ(lines[4], " 5:    A");
  EXPECT_EQ(lines[9], "10:   F");
  EXPECT_EQ(lines[12], "13:    I");
  EXPECT_EQ(lines[19], "20:   P");
  // Fewer lines: the places stay, empty.
  EXPECT_EQ(mzr::FontLines("A\r\n")[5], " 6:    ");
}

TEST(MzrWindows, FontsReadAndErasedOnThePrinter) {
  Linked l;
  const std::size_t before = l.printer.Commands().size();
  EXPECT_EQ(mzr::ReadFonts(l.link).size(), 20u);
  l.waits.clear();
  ASSERT_TRUE(mzr::EraseFonts(l.link));
  EXPECT_EQ(l.waits, std::vector<int>{10000});  // the printer takes ten seconds
  EXPECT_EQ(l.CommandsSince(before), (std::vector<std::string>{"!S F", "!H G"}));
}

TEST(MzrWindows, TheSerialNumberInFourSends) {
  Linked l;
  const std::size_t before = l.printer.Commands().size();
  ASSERT_TRUE(mzr::WriteSerialNumber(l.link, "0123456789ABCDEF"));
  EXPECT_FALSE(mzr::WriteSerialNumber(l.link, "0123456789ABCDEFG"));  // 17 characters
  EXPECT_EQ(l.CommandsSince(before), (std::vector<std::string>{"!Q0123456789ABCDEF", "!H A"}));
}

TEST(MzrWindows, CommandFilesRunInCyclesAndStopWhenCancelled) {
  Linked l;
  const std::size_t before = l.printer.Commands().size();
  std::vector<int> counts;
  ASSERT_TRUE(mzr::RunCommands(l.link, {"!C", "!P"}, 3, 0, nullptr, [&](int n) { counts.push_back(n); }));
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(l.CommandsSince(before), (std::vector<std::string>{"!C", "!P", "!C", "!P", "!C", "!P"}));
  std::atomic<bool> cancel{true};
  counts.clear();
  ASSERT_TRUE(mzr::RunCommands(l.link, {"!C"}, 100, 1, &cancel, [&](int n) { counts.push_back(n); }));
  EXPECT_EQ(counts, std::vector<int>{1});  // the cycle in progress ends the run
  EXPECT_EQ(mzr::ControlCharacterNames()[27], "ESC");
  EXPECT_EQ(mzr::ControlCharacterNames().size(), 32u);
  EXPECT_EQ(mzr::CommandFileName("run"), "run.txt");
  EXPECT_EQ(mzr::CommandFileName("run.TXT"), "run.TXT.txt");
  EXPECT_EQ(mzr::CommandFileName("a.txt.bak"), "a.txt.bak");
}

}  // namespace
