#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/util/Messages.h"
#include "platform/event/MessagePump.h"
#include "platform/trace/Clock.h"
#include "platform/trace/Trace.h"

using namespace ovn;

TEST(Messages, WaitingSleepsInsteadOfSpinning) {
  WaitWithMessages(1);  // the first wait may set up the message pump
  auto start = std::chrono::steady_clock::now();
  std::clock_t cpu = std::clock();
  WaitWithMessages(200);
  auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_GE(elapsed, std::chrono::milliseconds(200));
  // A polling loop would burn the whole wait on the processor; a sleeping one a small part of it.
  EXPECT_LT(double(std::clock() - cpu) / CLOCKS_PER_SEC, 0.05);
  WaitWithMessages(0);
}

TEST(Messages, WaitingHandsTheRemainingTimeToThePump) {
  // Time passes only inside the pump, so the sequence of waits is exact.
  std::uint32_t now = 1000;
  plat::SetTickSource([&] { return now; });
  std::vector<unsigned> waits;
  plat::SetMessagePump([&](unsigned waitMs) {
    waits.push_back(waitMs);
    now += waits.size() == 1 ? 5 : waitMs;  // a message arrives early, then the pump waits as asked
  });
  WaitWithMessages(40);
  PumpMessages();
  plat::SetMessagePump({});
  plat::SetTickSource({});
  EXPECT_EQ(waits, (std::vector<unsigned>{40, 35, 0}));  // PumpMessages only dispatches
}

TEST(Messages, DebugTraceLines) {
  plat::SetTickSource([] { return 12005u; });
  std::vector<std::string> lines;
  plat::SetTraceSink([&](std::string_view l) { lines.emplace_back(l); });
  DebugTrace("copies %d of %s", 3, "label");
  DebugTrace("%s", std::string(5000, 'x').c_str());
  plat::SetTraceSink({});
  plat::SetTickSource({});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("T(12.5): copies 3 of label"), std::string::npos);
  std::size_t at = lines[1].find("T(12.5): ");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(lines[1].size() - at - 1, 999u);  // cut to 1,000 bytes with the terminator
}
