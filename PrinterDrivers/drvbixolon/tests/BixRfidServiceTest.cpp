// The RFID service panel's reading over a serial line: a pseudo-terminal with a printer on
// the far side answering the settings queries and the tag read, and one that stays silent,
// its time-out measured on an injected tick clock.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "PrinterDrivers/drvbixolon/BixRfidService.h"
#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/framework/Ports.h"
#include "platform/trace/Clock.h"
#include "PrinterDrivers/drvbixolon/tests/BixLinePrinter.h"
#include "testsupport/Eventually.h"
#include "testsupport/PtyPair.h"
#include "testsupport/TempFolder.h"

namespace bixrfidservicetest {

TEST(BixRfidService, AnswersAsThePanelShowsThem) {
  EXPECT_EQ(BixCodingPositionText("120", 80), "120 (15.0 mm)");
  EXPECT_EQ(BixCodingPositionText("120", 118), "120 (10.2 mm)");
  EXPECT_EQ(BixCodingPositionText("n/a", 80), "n/a");
  struct Case {
    const char* answer;
    std::vector<std::string> lines;
  } cases[] = {
      {"3034", {"HEX data\t3034", "ASCII data\t04"}},
      {"0001", {"HEX data\t0001"}},
      {"3034257BF7194E4000001A85", {"HEX data\t3034257BF7194E4000001A85", "ASCII data\t04%{__N@____"}},
      {"D", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(BixTagLines(c.answer), c.lines);
  }
}

TEST(BixRfidService, CodingPositionCopiedInLabelUnits) {
  const std::vector<std::string> lines = {"Tag Type\tEPC G2", "Read/Write Power\t15", "Coding position\t120 (15.0 mm)"};
  EXPECT_EQ(BixCodingPositionUnits(lines, 80), 150);
  EXPECT_EQ(BixCodingPositionUnits(lines, 118), 102);
  EXPECT_EQ(BixCodingPositionUnits({lines[0], lines[1]}, 80), std::nullopt);
  EXPECT_EQ(BixCodingPositionUnits({lines[0], lines[1], "Coding position\tn/a"}, 80), std::nullopt);
}

class BixRfidLineTest : public testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(folder.path() / "OvnPorts.ini") << "[devices]\nCOM3=" + pty.TerminalPath() +
                                                         "\n[ports]\nCOM3:=9600,n,8,1\n";
    SetPortTableFile(folder.path() / "OvnPorts.ini");
    port = PortOpenByName("COM3", "RFID_ReadSetting", 0, nullptr, 0, 20000, 5380, 0, 0);
    ASSERT_NE(port, nullptr);
  }
  void TearDown() override {
    line.Stop();
    if (port) PortFinishJob(port);
    SetPortTableFile({});
    plat::SetTickSource({});
  }
  void Answer(std::map<std::string, std::string> script) { line.Answer(std::move(script)); }

  testsupport::TempFolder folder;
  testsupport::PtyPair pty;
  PORT_RECORD* port = nullptr;
  BixLinePrinter line{pty};
};

TEST_F(BixRfidLineTest, SettingsAndATagReadFromThePrinter) {
  Answer({{">RFI,1", "EPC G2"}, {">RFI,2", "15"}, {">RFI,3", "120"}, {">RFI,4", "3"}, {">RFI,5", "2"},
          {">RFI,6", "17"}, {">RFI,7", "1"}, {">RFR,H,4,12,S", "3034Z"}});
  BixRfidReader reader(port, false);
  const std::vector<std::string> lines = BixReadRfidSettings(reader, 80);
  const std::vector<std::string> expected = {"Tag Type\tEPC G2",      "Read/Write Power\t15",
                                             "Coding position\t120 (15.0 mm)", "No. of retries\t3",
                                             "No. of label retries\t2", "RFID Valid Tag Counter\t17",
                                             "RFID Void Tag Counter\t1"};
  EXPECT_EQ(lines, expected);
  const std::optional<std::string> tag = reader.ReadTag(false);
  ASSERT_TRUE(tag);
  EXPECT_EQ(BixTagLines(*tag), (std::vector<std::string>{"HEX data\t3034", "ASCII data\t04"}));
}

TEST_F(BixRfidLineTest, CommandsWithoutAnswer) {
  Answer({});
  BixRfidReader reader(port, false);
  EXPECT_TRUE(reader.Calibrate(true));
  EXPECT_TRUE(reader.ClearCounters());
  EXPECT_TRUE(reader.WriteSettings(3, 2, 15));
  EXPECT_TRUE(reader.Calibrate(false));
  const std::vector<std::string> expected = {">RFCP,P", ">RFVR", ">RFS,5,3,2,15", ">RFCP"};
  ASSERT_TRUE(testsupport::Eventually([&] { return line.Received().size() >= expected.size(); }));
  EXPECT_EQ(line.Received(), expected);
}

TEST_F(BixRfidLineTest, AnAnswerBeginningWithIdShowsNoTag) {
  Answer({{">RFR,H,4,12,S", "ID:0001"}});
  BixRfidReader reader(port, false);
  const std::optional<std::string> tag = reader.ReadTag(false);
  EXPECT_TRUE(tag.value_or("").empty() || BixTagLines(*tag).empty());
}

TEST_F(BixRfidLineTest, ASilentPrinterEndsTheReadingAfterEightSeconds) {
  // each look at the clock moves it on 10 ms: the reading's time-out comes without waiting for it
  std::atomic<std::uint32_t> now{0};
  plat::SetTickSource([&] { return now += 10; });
  Answer({});
  BixRfidReader reader(port, false);
  const std::uint32_t start = now;
  EXPECT_TRUE(BixReadRfidSettings(reader, 80).empty());
  const std::uint32_t spent = now - start;
  EXPECT_GE(spent, 8000u);
  EXPECT_LT(spent, 9000u);
}

}  // namespace bixrfidservicetest
