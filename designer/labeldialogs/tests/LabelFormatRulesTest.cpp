// The label format sheet's rules without widgets: pitches against sizes, fitting the
// printable area, the layout block, the length filter, and the driver's ranges.
#include <gtest/gtest.h>

#include "designer/labeldialogs/LabelFormatRules.h"
#include "engine/label/model/LabelRecords.h"

namespace {

namespace lf = designer::labelformat;

tagLABEL_NEW Layout(int columns, int rows, int width, int height, int horPitch, int verPitch) {
  tagLABEL_NEW r{};
  r.columns = static_cast<std::uint8_t>(columns);
  r.rows = static_cast<std::uint8_t>(rows);
  r.width = static_cast<std::uint16_t>(width);
  r.height = static_cast<std::uint16_t>(height);
  r.horPitch = static_cast<std::uint16_t>(horPitch);
  r.verPitch = static_cast<std::uint16_t>(verPitch);
  return r;
}

TEST(LabelFormatRules, ColumnAndRowRulesKeepPitchesAtLeastTheSize) {
  struct Case {
    int line, columns, rows, pitchBefore;
    bool columnsCheck;
    int horPitch;
    bool rowsCheck;
    int verPitch;
  } cases[] = {
      {__LINE__, 1, 1, 700, false, 0, false, 700},    // one column: pitch 0; one row keeps its pitch
      {__LINE__, 0, 0, 700, false, 0, false, 700},    // 0 counts as 1
      {__LINE__, 2, 2, 300, true, 500, true, 400},    // below the size: the size
      {__LINE__, 2, 3, 700, true, 700, true, 700},    // above: kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    tagLABEL_NEW r = Layout(c.columns, c.rows, 500, 400, c.pitchBefore, c.pitchBefore);
    EXPECT_EQ(lf::ApplyColumnRule(r), c.columnsCheck);
    EXPECT_EQ(r.horPitch, c.horPitch);
    EXPECT_EQ(lf::ApplyRowRule(r), c.rowsCheck);
    EXPECT_EQ(r.verPitch, c.verPitch);
  }
}

TEST(LabelFormatRules, FitCheckAndFitToPrinter) {
  struct Case {
    int line, columns, rows, width, height, horPitch, verPitch;
    lf::Printable printable;
    lf::Fit fit;
    int widthAfter, heightAfter;
  } cases[] = {
      // three rows at pitch 500 on a printable height of 1200 leave 200 for the last label
      {__LINE__, 1, 3, 500, 400, 0, 500, {1040, 1200}, lf::Fit::TooHigh, 500, 200},
      // three 50 mm columns on a 104 mm printer
      {__LINE__, 3, 1, 500, 400, 500, 0, {1040, 5000}, lf::Fit::TooWide, 40, 400},
      {__LINE__, 2, 1, 520, 400, 520, 0, {1040, 5000}, lf::Fit::Fits, 520, 400},
      // too wide is told first, fitting mends both
      {__LINE__, 3, 3, 500, 600, 500, 500, {1040, 1200}, lf::Fit::TooWide, 40, 200},
      // a pitch past the printable area cannot make a size below 0
      {__LINE__, 3, 1, 500, 400, 600, 0, {1040, 5000}, lf::Fit::TooWide, 0, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    tagLABEL_NEW r = Layout(c.columns, c.rows, c.width, c.height, c.horPitch, c.verPitch);
    EXPECT_EQ(lf::CheckFit(r, c.printable), c.fit);
    lf::ShrinkToPrintable(r, c.printable);
    EXPECT_EQ(r.width, c.widthAfter);
    EXPECT_EQ(r.height, c.heightAfter);
  }
}

TEST(LabelFormatRules, FittingOneDirectionSharesThePrintableArea) {
  tagLABEL_NEW r = Layout(2, 3, 600, 500, 600, 500);
  lf::FitWidthToPrinter(r, {1040, 1200});
  EXPECT_EQ(r.width, 520);
  EXPECT_EQ(r.horPitch, 520);
  // the driver adjusts the height; its answer keeps the pitch at the adjusted height
  lf::FitHeightToPrinter(
      r, {1040, 1200},
      [](int* h) {
        *h -= 10;
        return 1;
      },
      false);
  EXPECT_EQ(r.height, 390);
  EXPECT_EQ(r.verPitch, 390);
  // without an answer the pitch goes unless the printer keeps it
  tagLABEL_NEW one = Layout(1, 1, 600, 500, 0, 500);
  lf::FitHeightToPrinter(one, {1040, 1200}, [](int*) { return 0; }, false);
  EXPECT_EQ(one.height, 1200);
  EXPECT_EQ(one.verPitch, 0);
  one = Layout(1, 1, 600, 500, 0, 500);
  lf::FitHeightToPrinter(one, {1040, 1200}, [](int*) { return 0; }, true);
  EXPECT_EQ(one.verPitch, 1200);
}

TEST(LabelFormatRules, ANewPrinterReplacesTheSizeWhenTheDriverAsks) {
  struct Case {
    int line;
    lf::NewPrinterSize how;
    int columns, rows, width, height;
    bool widthChanged;
    int widthAfter, heightAfter, horPitchAfter;
  } cases[] = {
      {__LINE__, {.replaceSize = true}, 2, 3, 300, 300, true, 520, 400, 520},
      {__LINE__, {.replaceSize = true}, 1, 1, 300, 300, true, 1040, 1200, 0},
      {__LINE__, {}, 2, 3, 300, 300, false, 300, 300, 300},
      {__LINE__, {}, 1, 1, 2000, 300, false, 1040, 300, 300},  // past the printable width: cut to its share
      {__LINE__, {.widthEmpty = true}, 2, 1, 0, 300, true, 520, 300, 520},
      {__LINE__, {.heightEmpty = true}, 1, 2, 300, 0, false, 300, 600, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    tagLABEL_NEW r = Layout(c.columns, c.rows, c.width, c.height, 300, 300);
    EXPECT_EQ(lf::RecalculateForPrinter(r, {1040, 1200}, c.how, [](int*) { return 1; }), c.widthChanged);
    EXPECT_EQ(r.width, c.widthAfter);
    EXPECT_EQ(r.height, c.heightAfter);
    EXPECT_EQ(r.horPitch, c.horPitchAfter);
  }
}

TEST(LabelFormatRules, LayoutBlockIsLittleEndianFieldByField) {
  tagLABEL_NEW r = Layout(2, 3, 500, 300, 520, 310);
  r.leftMargin = -15;
  r.topMargin = 20;
  r.flags = kLabelContinuous;
  tagLABEL_EXTRAINFO e{};
  e.gap = 30;
  e.gapOffset = 0x1234;
  e.headPressure = 0;  // skip byte 0: the skip flag is 1
  e.tubeDiameter = 11;
  e.tubeLength = 12;
  e.tubeLabelPosition = 13;
  const auto b = lf::LayoutBlock(r, e);
  const std::array<std::uint8_t, 36> expected = {
      3, 2, 0, 0,  8, 2, 0, 0,  54, 1, 0, 0,  0xF1, 0xFF, 0xFF, 0xFF, 20, 0, 0, 0,
      1, 0, 0, 0,  30, 0, 0, 0,  0x34, 0x12, 0, 0,  1, 11, 12, 13};
  EXPECT_EQ(b, expected);
  e.headPressure = 4;
  EXPECT_EQ(lf::LayoutBlock(r, e)[32], 0);
}

TEST(LabelFormatRules, LengthFilterKeepsDigitsAndPoint) {
  struct Case {
    int line;
    std::u16string in;
    bool firstFree;
    std::u16string out;
    bool dropped;
  } cases[] = {
      {__LINE__, u"60.5", false, u"60.5", false},
      {__LINE__, u"6a0.5", false, u"60.5", true},
      {__LINE__, u"-1.5", false, u"1.5", true},
      {__LINE__, u"-1.5", true, u"-1.5", false},
      {__LINE__, u"-1,5", true, u"-15", true},
      {__LINE__, u"", false, u"", false},
      {__LINE__, u"100 mm", false, u"100 mm", false},
      {__LINE__, u"3.9 in", false, u"3.9 in", false},
      {__LINE__, u"4\"", false, u"4\"", false},
      {__LINE__, u"1m0 mm", false, u"10 mm", true},
      {__LINE__, u"mm", false, u"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const lf::FilteredText f = lf::FilterLengthText(c.in, c.firstFree);
    EXPECT_EQ(f.text, c.out);
    EXPECT_EQ(f.dropped, c.dropped);
  }
}

TEST(LabelFormatRules, SpeedRangesAsTheLabelKeepsThem) {
  struct Case {
    int line, answer, defaultIndex;
    bool exists;
    int lowest, highest;
    bool shown;
  } cases[] = {
      {__LINE__, 0, 3, false, 0, 0, false},          // no speed setting
      {__LINE__, 0x0602, 0, true, 2, 6, true},        // 2 to 6
      {__LINE__, 0x0404, 4, true, 4, 4, false},       // equal ends: hidden
      {__LINE__, 0x0101, 1, true, 1, 1, false},       // 1 to 1: hidden
      {__LINE__, 0x0A01, 0, true, 0, 10, true},       // a lowest of 1 without a default is kept as 0
      {__LINE__, 0x0A01, 5, true, 1, 10, true},       // ... with one it stays 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const lf::StepRange r = lf::ReadStepRange(c.answer, c.defaultIndex);
    EXPECT_EQ(r.exists, c.exists);
    EXPECT_EQ(r.lowest, c.lowest);
    EXPECT_EQ(r.highest, c.highest);
    EXPECT_EQ(r.shown, c.shown);
  }
  const lf::StepRange range = lf::ReadStepRange(0x0602, 3);
  EXPECT_EQ(lf::IndexForPrinter(range, 5, false, 3), 5);
  EXPECT_EQ(lf::IndexForPrinter(range, 5, true, 3), 3);
  EXPECT_EQ(lf::IndexForPrinter(range, 9, false, 1), 2);  // outside: the larger of default and lowest
  EXPECT_EQ(lf::IndexForPrinter(lf::StepRange{}, 9, false, 1), 0);
}

TEST(LabelFormatRules, SpinStepsStopAtTheirEnds) {
  EXPECT_EQ(lf::StepIndex(6, 1, 2, 6), std::nullopt);  // the highest index does not move
  EXPECT_EQ(lf::StepIndex(6, 1, 2, 0), 7);             // a highest of 0 has no limit
  EXPECT_EQ(lf::StepIndex(2, -1, 2, 6), std::nullopt);
  EXPECT_EQ(lf::StepIndex(3, -1, 2, 6), 2);
  const lf::SignedRange r = lf::ReadSignedRange((5 << 8) | 0xFB);
  EXPECT_EQ(r.lowest, -5);
  EXPECT_EQ(r.highest, 5);
  EXPECT_EQ(lf::Clamp(9, r.lowest, r.highest), 5);
  EXPECT_EQ(lf::Clamp(-9, r.lowest, r.highest), -5);
}

TEST(LabelFormatRules, TwoSidedSetsTheFlagAndTheFrontViewOrClearsAllThree) {
  struct Case {
    std::uint32_t before;
    bool twoSided;
    std::uint32_t after;
  } cases[] = {
      {0, true, kLabelDoubleSided | kLabelViewFront},
      {kLabelViewBack | kLabelContinuous, true, kLabelDoubleSided | kLabelViewFront | kLabelContinuous},
      {kLabelDoubleSided | kLabelViewFront | kLabelViewBack | kLabelIgnoreTime, false, kLabelIgnoreTime},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    tagLABEL_NEW r{};
    r.flags = c.before;
    lf::SetTwoSided(r, c.twoSided);
    EXPECT_EQ(r.flags, c.after);
  }
}

}  // namespace
