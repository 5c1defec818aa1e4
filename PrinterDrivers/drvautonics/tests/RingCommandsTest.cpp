// The position notation of RING commands.
#include <gtest/gtest.h>

#include "PrinterDrivers/drvautonics/RingOptions.h"

namespace {

TEST(RingNotation, DotsOrMillimetres) {
  struct Case {
    const char* options;
    int dots;
    const char* text;
  };
  const Case cases[] = {
      {"", 1180, "1180d"}, {"", -59, "-59d"}, {"mm", 1180, "100.0"}, {"mm", -59, "-5.0"},        {"mm", 236, "20.0"},
      {"mm", 0, "0.0"},    {"mm", 5, "0.4"},  {"mm", -5, "-0.4"},    {"mm 4008PLM", 80, "10.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.options) + " " + std::to_string(c.dots));
    EXPECT_EQ(RingPositionNotation(RingParseOptions(c.options), c.dots), c.text);
  }
}

}  // namespace
