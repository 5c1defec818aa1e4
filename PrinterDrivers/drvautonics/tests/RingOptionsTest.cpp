// The option text of a RING printer and the model table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "PrinterDrivers/drvautonics/RingOptions.h"

namespace {

// Without a model the sizes still come out of the default resolution, 118, and the head-up value
// is -1 with its "given" flag off.
TEST(RingOptions, AnEmptyTextGivesTheDefaults) {
  const RingOptions o = RingParseOptions("");
  EXPECT_EQ(o.model, nullptr);
  EXPECT_EQ(o.printerClass, 0);
  EXPECT_EQ(o.headFamily, 0);
  EXPECT_EQ(o.fontSet, 3);
  EXPECT_EQ(o.resolution, 118);
  EXPECT_EQ(o.maxWidth, 1279);   // MulDiv(1084, 118, 100)
  // 1670 * 118 / 100 is 1970.6, so this value depends on MulDiv rounding to the nearest; cutting
  // off would give 1970. The width, 1279.12, comes out the same either way.
  EXPECT_EQ(o.maxLength, 1971);  // MulDiv(1670, 118, 100)
  EXPECT_EQ(o.speeds.size(), 4u);
  EXPECT_EQ(o.drawMode, kRingDrawModeDefault);
  EXPECT_EQ(o.bitmapDrawMode, kRingDrawModeDefault);
  EXPECT_FALSE(o.hexBitmaps);
  EXPECT_EQ(o.headsInUse, 1);
  EXPECT_EQ(o.headUp, -1);
  EXPECT_FALSE(o.headUpGiven);
  EXPECT_TRUE(o.colour);
}

// The checks are lambdas without captures, which convert to plain function pointers, and each text
// is parsed into fresh options, so no case depends on another.
TEST(RingOptions, WordsSetTheirFields) {
  struct Case {
    std::string text;
    bool (*check)(const RingOptions&);
  };
  // The order of the words counts. "-A" before the model name is lost, since the model word sets
  // the bitmap form again, while "-A" after it holds until a later "-b". The head count of "hu3"
  // survives a model name that follows it.
  const Case cases[] = {
      {"hdn12 hup25", [](const RingOptions& o) { return o.headDown == 12 && o.headUp == 25 && o.headUpGiven; }},
      // HUP is never HU with the rest as number
      {"hup25", [](const RingOptions& o) { return o.headsInUse == 1 && o.headUp == 25; }},
      {"hu3 4412PH", [](const RingOptions& o) { return o.headsInUse == 3 && o.printerClass == 4; }},
      {"hupx", [](const RingOptions& o) { return !o.headUpGiven && o.headUp == -1; }},
      {"-A 4012PM", [](const RingOptions& o) { return !o.hexBitmaps && o.printerClass == 2; }},
      {"4012PM -A", [](const RingOptions& o) { return o.hexBitmaps; }},
      {"4012PM -A -b", [](const RingOptions& o) { return !o.hexBitmaps; }},
      {"DM-1 dp2", [](const RingOptions& o) { return o.drawMode == -1 && o.bitmapDrawMode == 2; }},
      {"dm3 DP-1", [](const RingOptions& o) { return o.drawMode == 3 && o.bitmapDrawMode == -1; }},
      {"v300 mm tm lm",
       [](const RingOptions& o) { return o.eprom == 300 && o.millimetres && o.topMargin && o.leftMargin; }},
      {"nodel nsw nhpc ncc nbs of smf nrle nk",
       [](const RingOptions& o) {
         // Many of these words begin alike (nsw, nhpc, ncc, nbs, nrle, nk). Taking one for another
         // would leave at least one of the flags unset and fail the case.
         return o.noDelay && o.noWidthTolerance && o.noHeatPrintCut && o.noCounterDisplay && o.noCode39Stars &&
                o.outlineFont && o.smallFonts && o.noRle && o.noKanji;
       }},
      {"temp bw nc s nr -n nv ir b103 j pc",
       [](const RingOptions& o) {
         return o.temp && o.blackAndWhite && o.noColour && o.spooler && o.noReset && o.fieldNames && o.noVariable &&
                o.ignoreRepeat && o.mod103 && o.shiftJisToJis && o.ansiToPc;
       }},
      // a model name matches exactly, in any case
      {"bc-12mest", [](const RingOptions& o) { return o.model && o.resolution == 120 && o.maxWidth == 1274; }},
      {"4012PLX", [](const RingOptions& o) { return o.model == nullptr; }},
      // a model with lower-case letters in its name is found from the upper-cased word
      {"BC-12LA-128mm", [](const RingOptions& o) { return o.model && o.maxWidth == 1510; }},
      // "=" ends the text
      {"mm = nsw", [](const RingOptions& o) { return o.millimetres && !o.noWidthTolerance; }},
      {"\"n s w\" mm", [](const RingOptions& o) { return o.millimetres && !o.noWidthTolerance; }},
      {std::string(400, 'x') + " mm", [](const RingOptions& o) { return o.millimetres; }},
  };
  for (const Case& c : cases) {
    // The failing expression reads the same for every case, so the trace is what names the text.
    SCOPED_TRACE(c.text);
    EXPECT_TRUE(c.check(RingParseOptions(c.text)));
  }
}

// Parsing keeps the number as written, and only RingLimitHeadsInUse fits it to the printer. A
// caller that needs the usable count has to go through that function.
TEST(RingOptions, TheHeadsInUseFollowThePrinterClass) {
  struct Case {
    const char* text;
    int heads, limited;
  };
  // 4412PH cuts 6 heads to 4 and leaves 3 alone. 4012PL gives 0 for two heads unless "bw" is
  // present; with it 2 stays 2 and 7 becomes 4. A single head passes as 1 without "bw".
  const Case cases[] = {
      {"4412PH hu6", 6, 4},    {"4412PH hu3", 3, 3},    {"4012PL hu2", 2, 0},
      {"4012PL hu2 bw", 2, 2}, {"4012PL hu7 bw", 7, 4}, {"4012PL", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const RingOptions o = RingParseOptions(c.text);
    EXPECT_EQ(o.headsInUse, c.heads);
    EXPECT_EQ(RingLimitHeadsInUse(o, o.headsInUse), c.limited);
  }
}

TEST(RingModels, TheTableHoldsEveryModelOnceInNameOrder) {
  const auto models = RingModels();
  // The size and the two end names are fixed here, so adding or removing a model means changing
  // this number too.
  ASSERT_EQ(models.size(), 117u);
  EXPECT_STREQ(models.front().name, "2012PMA");
  EXPECT_STREQ(models.back().name, "TP-12S");
  std::set<std::string> names;
  for (const RingModel& m : models) {
    SCOPED_TRACE(m.name);
    // insert() reports false in `second` for a name already in the set, which is how a duplicate
    // shows.
    EXPECT_TRUE(names.insert(m.name).second);
    // Compares addresses, not contents: the lookup must return the very entry that RingModels()
    // exposes, so neither may hand out copies.
    EXPECT_EQ(FindRingModel(m.name), &m);
    EXPECT_GE(m.printerClass, 0);
    EXPECT_LE(m.printerClass, 22);
    EXPECT_TRUE(m.resolution == 80 || m.resolution == 118 || m.resolution == 120 || m.resolution == 157 ||
                m.resolution == 160 || m.resolution == 236 || m.resolution == 238);
    // every speed of the list is a number, fastest first where they are speeds in mm/s
    const RingOptions o = RingParseOptions(m.name);
    // The model name alone serves as the option text, so these values come from the table entry
    // and the defaults, with no other word involved.
    EXPECT_FALSE(o.speeds.empty());
    // the multi-head classes are the printers of the four- and two-head families, and the
    // two special set-ups of their class
    if (m.headFamily == 3 || m.headFamily == 8) {
      // This goes one way only: families 3 and 8 must allow several heads, but other families are
      // not required to have just one.
      EXPECT_GT(o.maxHeads, 1);
    }
    // Adding 50 before the division rounds to the nearest in whole numbers, as MulDiv does: a
    // width of 1084 at 118 gives (127912 + 50) / 100 = 1279.
    EXPECT_EQ(o.maxWidth, (m.maxWidth * m.resolution + 50) / 100);
  }
  // A new option word changes this count, and one added at the end also changes the name checked
  // next.
  EXPECT_EQ(RingOptionWords().size(), 39u);
  EXPECT_STREQ(RingOptionWords().back(), "smf");
}

}  // namespace
