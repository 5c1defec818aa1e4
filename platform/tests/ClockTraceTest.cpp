#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/trace/Clock.h"
#include "platform/trace/Trace.h"

using namespace plat;

TEST(ClockTrace, InjectedSourcesShowInTraceLines) {
  SetTickSource([] { return 4242u; });
  std::vector<std::string> lines;
  SetTraceSink([&](std::string_view l) { lines.emplace_back(l); });
  Trace("LangStrings", "loaded");
  SetTraceSink({});
  SetTickSource({});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "LangStrings 4242: loaded\n");

  auto fixed = std::chrono::sys_days(std::chrono::year(2024) / 2 / 29) + std::chrono::hours(12);
  {
    ScopedClock c(fixed);
    EXPECT_EQ(Now(), fixed);
  }
  EXPECT_NE(Now(), fixed);
}
