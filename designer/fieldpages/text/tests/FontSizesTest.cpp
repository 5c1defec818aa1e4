// The size words of the font write-back, as a table.
#include <gtest/gtest.h>

#include "designer/fieldpages/text/FontSizes.h"
#include "engine/core/util/LengthUnits.h"

namespace {

using designer::fontsizes::Encode;
using designer::fontsizes::Entries;
using designer::fontsizes::FromPoints;
using designer::fontsizes::Unreadable;
using designer::fontsizes::Words;

TEST(FontSizes, EncodesEachKindOfSize) {
  struct Case {
    const char* what;
    Entries in;
    std::variant<Words, Unreadable> out;
  } cases[] = {
      {"printer font magnifications", {.printerFont = true, .width = 2, .height = 3, .spacing = 1}, Words{302, 353, 401}},
      {"a width above 12 is a size of its own",
       {.printerFont = true, .width = 13, .height = 3, .spacing = 0},
       Words{0x4000 | 13, 353, 400}},
      {"a TrueType font", {.printerFont = false, .width = 2, .height = 40, .spacing = 0}, Words{0x4000 | 2, 0x4000 | 40, 400}},
      {"a printer of free sizes", {.printerFont = true, .freeSizes = true, .width = 2, .height = 3, .spacing = 0},
       Words{0x4000 | 2, 0x4000 | 3, 400}},
      {"interspacing kept in the font's limits",
       {.printerFont = true, .width = 1, .height = 1, .spacing = 9, .minSpacing = 0, .maxSpacing = 5},
       Words{301, 351, 405}},
      {"the driver's largest width", {.printerFont = true, .width = 9, .height = 2, .spacing = 0, .maxWidth = 4},
       Words{304, 352, 400}},
      {"an unreadable width", {.printerFont = true, .width = std::nullopt, .height = 3, .spacing = 1}, Unreadable::Width},
      {"an unreadable height", {.printerFont = false, .width = 3, .height = std::nullopt, .spacing = 1}, Unreadable::Height},
      {"an unreadable interspacing", {.printerFont = false, .width = 3, .height = 1, .spacing = std::nullopt}, Unreadable::Spacing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Encode(c.in), c.out);
  }
}

TEST(FontSizes, PointSizes) {
  const auto twelve = FromPoints(12);
  ASSERT_TRUE(twelve);
  EXPECT_EQ(twelve->height, 0x4000 | ovn::PointsToMM10(12));
  EXPECT_EQ(twelve->height, 0x4000 | 42);  // 12 * 254 / 72
  EXPECT_EQ(twelve->width, 0x4000);
  EXPECT_EQ(twelve->spacing, 400);
  EXPECT_TRUE(FromPoints(3));
  EXPECT_FALSE(FromPoints(2));
}

}  // namespace
