// Calendar, units and the network address of a spooler port: month lengths against
// Python's calendar, addresses against a private CUPS scheduler's queues.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "PrinterDrivers/framework/util/DriverSystem.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/LoopbackCapture.h"
#include "testsupport/TempFolder.h"
#include "testsupport/cups/PrivateCups.h"

namespace {

using namespace drvutil;

TEST(DriverSystem, MonthRuns) {
  EXPECT_EQ(DaysInMonthRun(2, {2000, 1}), 60);
  EXPECT_EQ(DaysInMonthRun(2, {1900, 1}), 59);
  EXPECT_EQ(DaysOfMonthsFrom(2, {2000, 1}), 60);
  EXPECT_EQ(DaysInMonthRun(0, {2000, 1}), 0);
  EXPECT_EQ(DaysInMonthRun(3, {2023, 12}), 31 + 31 + 29);  // on into the next year
}

TEST(DriverSystem, MonthRunsAgreeWithPythonsCalendar) {
  // one line per start month: the runs of 1 to 24 months
  testsupport::ChildProcess python({"python3", "-c",
                                    "import calendar\n"
                                    "for y in range(1900, 2101):\n"
                                    "  for m in range(1, 13):\n"
                                    "    total, yy, mm, runs = 0, y, m, []\n"
                                    "    for i in range(24):\n"
                                    "      total += calendar.monthrange(yy, mm)[1]\n"
                                    "      runs.append(str(total))\n"
                                    "      mm += 1\n"
                                    "      if mm > 12: mm, yy = 1, yy + 1\n"
                                    "    print(y, m, ' '.join(runs))\n"});
  ASSERT_TRUE(python.Started());
  int lines = 0, mismatches = 0;
  while (auto line = python.ReadLine()) {
    std::istringstream in(*line);
    int year = 0, month = 0;
    in >> year >> month;
    for (int count = 1; count <= 24; ++count) {
      int days = 0;
      in >> days;
      if (DaysOfMonthsFrom(count, {year, month}) != days && ++mismatches < 5)
        ADD_FAILURE() << year << "-" << month << " over " << count << ": " << days;
    }
    ++lines;
  }
  EXPECT_EQ(python.Wait(), 0);
  EXPECT_EQ(lines, 201 * 12);
  EXPECT_EQ(mismatches, 0);
}

TEST(DriverSystem, UnitsAndVersion) {
  EXPECT_EQ(InchUnitsToMmUnits(100), 2540);
  EXPECT_EQ(InchUnitsToMmUnits(1), 25);  // 25.4
  EXPECT_EQ(InchUnitsToMmUnits(3), 76);  // 76.2
  EXPECT_EQ(MmUnitsToInchUnits(2540), 100);
  EXPECT_EQ(MmUnitsToInchUnits(38), 1);  // 1.496
  EXPECT_EQ(IsWindowsVersionAtLeast(10, 0, 0), 1);
}

class TcpIpPortSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(cups_.Start());
    ASSERT_NO_FATAL_FAILURE(cups_.AddQueue("tcp_label", {}, Uri()));
    ASSERT_NO_FATAL_FAILURE(cups_.AddQueue("ipp_label", {}, "ipp://127.0.0.1:631/printers/x"));
    ASSERT_NO_FATAL_FAILURE(cups_.AddQueue("file_label"));
  }
  void TearDown() override { cups_.Stop(); }
  std::string Uri() const { return "socket://127.0.0.1:" + std::to_string(capture_.Port()); }
  testsupport::LoopbackCapture capture_;
  testsupport::TempFolder tmp_;
  testsupport::PrivateCups cups_{tmp_};
};

TEST_F(TcpIpPortSettingsTest, SocketQueuesGiveHostAndPort) {
  struct {
    const char* port;
    int result;
    const char* host;
    int number;
  } cases[] = {
      {"tcp_label", 1, "127.0.0.1", capture_.Port()},
      {"TCP_LABEL", 1, "127.0.0.1", capture_.Port()},
      {"ipp_label", 0, "", 0},
      {"file_label", 0, "", 0},
      {"no_such_queue", 0, "", 0},
  };
  const std::string lpstat = testsupport::RunCommand("lpstat -v");
  EXPECT_NE(lpstat.find(Uri()), std::string::npos) << lpstat;
  for (const auto& c : cases) {
    std::string host = "old";
    int number = -1;
    EXPECT_EQ(ReadTcpIpPortSettings(c.port, host, &number), c.result) << c.port;
    EXPECT_EQ(host, c.host) << c.port;
    EXPECT_EQ(number, c.number) << c.port;
    EXPECT_EQ(ReadTcpIpPortAddress(c.port, host), c.result) << c.port;
  }
}

}  // namespace
