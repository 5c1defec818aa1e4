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

TEST(EntryGuard, AnEntryThatAnswersNothingStaysInsideToo) {
  TraceLines trace;
  std::string recorded;
  int ran = 0;
  plat::GuardEntry("Mod", "Mod_Set", [&] { ++ran; });
  plat::GuardEntry(
      "Mod", "Mod_Set", []() { throw std::runtime_error("no room"); }, [&](std::string_view r) { recorded = r; });
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(recorded, "no room");
  ASSERT_EQ(trace.lines.size(), 1u);
  EXPECT_EQ(trace.lines[0], "Mod 7: Mod_Set failed: no room\n");
}

TEST(EntryGuard, ATestFaultThrowsInsideTheNamedEntryOnly) {
  TraceLines trace;
  plat::SetEntryFaultForTest([](std::string_view, std::string_view entry) {
    if (entry == "Mod_Bad") throw std::runtime_error("injected");
  });
  int ran = 0;
  EXPECT_EQ(plat::GuardEntry("Mod", "Mod_Bad", -1, [&] { return ++ran; }), -1);
  EXPECT_EQ(plat::GuardEntry("Mod", "Mod_Good", -1, [&] { return ++ran; }), 1);
  plat::SetEntryFaultForTest(nullptr);
  EXPECT_EQ(plat::GuardEntry("Mod", "Mod_Bad", -1, [&] { return ++ran; }), 2);
  ASSERT_EQ(trace.lines.size(), 1u);
  EXPECT_EQ(trace.lines[0], "Mod 7: Mod_Bad failed: injected\n");
}
