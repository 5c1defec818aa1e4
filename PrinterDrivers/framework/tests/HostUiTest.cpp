// The host user-interface route in a process without a screen, and answered from a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "platform/trace/Trace.h"

namespace {

TEST(HostUi, WithoutAScreenQuestionsAnswerNoAndNoticesFail) {
  std::vector<std::string> lines;
  plat::SetTraceSink([&](std::string_view line) { lines.emplace_back(line); });
  EXPECT_EQ(HostAsk({"CRITICALERROR", "Critical Error!", "Cannot write to device", "COM3", HostButtons::RetryCancel,
                     10}),
            0);
  EXPECT_EQ(HostAsk({"Ask", "Question", "Print anyway?", "", HostButtons::YesNo, 0}), 0);
  EXPECT_EQ(HostAsk({"Note", "Notice", "Ribbon low", "", HostButtons::Ok, 0}), -1);
  plat::SetTraceSink({});
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("Cannot write to device COM3"), std::string::npos) << lines[0];
  EXPECT_NE(lines[2].find("Ribbon low"), std::string::npos) << lines[2];
}

TEST(HostUi, TestsAnswerFromATable) {
  HostAnswerTable answers({{"A", 1}, {"B", 0}, {"A", 0}});
  EXPECT_EQ(HostAsk({"A", "t", "first", "", HostButtons::RetryCancel, 0}), 1);
  EXPECT_EQ(HostAsk({"A", "t", "second", "", HostButtons::RetryCancel, 0}), 0);
  EXPECT_EQ(HostAsk({"B", "t", "third", "", HostButtons::YesNo, 0}), 0);
  EXPECT_EQ(HostAsk({"C", "t", "unlisted", "", HostButtons::Ok, 0}), 0);
  ASSERT_EQ(answers.AskedSoFar().size(), 4u);
  EXPECT_EQ(answers.AskedSoFar()[1].text, "second");
}

}  // namespace
