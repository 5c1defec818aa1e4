#include "designer/labeldialogs/PrinterQueueList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "testsupport/TempFolder.h"
#include "testsupport/cups/PrivateCups.h"

namespace {

TEST(PrinterQueueList, OffersExactlyTheQueuesLpstatLists) {
  testsupport::TempFolder tmp;
  testsupport::PrivateCups cups(tmp);
  ASSERT_NO_FATAL_FAILURE(cups.Start());
  ASSERT_NO_FATAL_FAILURE(cups.AddQueue("zebra_raw"));
  ASSERT_NO_FATAL_FAILURE(cups.AddQueue("avery_raw"));
  std::istringstream lines(testsupport::RunCommand("lpstat -h " + testsupport::ShellQuote(cups.Socket()) + " -e"));
  std::vector<std::string> lpstat;
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) lpstat.push_back(line);
  std::sort(lpstat.begin(), lpstat.end());
  ASSERT_EQ(lpstat, (std::vector<std::string>{"avery_raw", "zebra_raw"})) << cups.Log();
  EXPECT_EQ(designer::PrinterQueuePorts(), lpstat);
}

}  // namespace
