#include "platform/module/EntryGuard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/trace/Clock.h"
#include "platform/trace/Trace.h"

namespace {

struct NotStandard {};

// Catches trace lines for the time of a test.
struct TraceLines {
  TraceLines() {
    plat::SetTickSource([] { return 7u; });
    plat::SetTraceSink([this](std::string_view l) { lines.emplace_back(l); });
  }
  ~TraceLines() {
    plat::SetTraceSink({});
    plat::SetTickSource({});
  }
  std::vector<std::string> lines;
};

}  // namespace

TEST(EntryGuard, PassesTheResultThrough) {
  TraceLines trace;
  std::string recorded = "untouched";
  auto sink = [&](std::string_view r) { recorded = r; };
  EXPECT_EQ(plat::GuardEntry(
                "Mod", "Mod_Call", -1, [] { return 5; }, sink),
            5);
  EXPECT_EQ(recorded, "untouched");
  EXPECT_TRUE(trace.lines.empty());
}

TEST(EntryGuard, AThrownErrorBecomesTheFailureWithItsReason) {
  struct Case {
    const char* name;
    std::function<int()> body;
    const char* reason;
  } cases[] = {
      {"standard exception", []() -> int { throw std::runtime_error("disk full"); }, "disk full"},
      {"allocation", []() -> int { throw std::bad_alloc(); }, "std::bad_alloc"},
      {"anything else", []() -> int { throw NotStandard{}; }, "an exception that is not a standard exception"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TraceLines trace;
    std::string recorded;
    EXPECT_EQ(plat::GuardEntry("Mod", "Mod_Call", -1, c.body, [&](std::string_view r) { recorded = r; }), -1);
    EXPECT_EQ(recorded, c.reason);
    ASSERT_EQ(trace.lines.size(), 1u);
    EXPECT_EQ(trace.lines[0], std::string("Mod 7: Mod_Call failed: ") + c.reason + "\n");
  }
}

TEST(EntryGuard, ASinkThatThrowsStaysInside) {
  TraceLines trace;
  auto sink = [](std::string_view) { throw std::runtime_error("sink"); };
  EXPECT_EQ(plat::GuardEntry(
                "Mod", "Mod_Call", 0, []() -> int { throw std::logic_error("x"); }, sink),
            0);
  EXPECT_EQ(trace.lines.size(), 1u);
}
