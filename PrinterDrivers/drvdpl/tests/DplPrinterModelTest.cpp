// The DPL printer model against examples of the public DPL Programmer's Manual (E-Class
// Mark III edition; chapters and appendix named in each row): what the manual shows a
// printer reading is read, what it says a printer cannot read is refused.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/dpl/DplPrinterModel.h"

namespace dplmodeltest {

using namespace std::string_literals;

std::string AllRefusals(const testsupport::DplPrinterModel& m) {
  std::string all;
  for (const std::string& r : m.refusals) all += r + "\n";
  return all;
}

// Chapter 8, "Format Record Commands": the manual's sample format, as printed there (CR
// ends each line; inch mode, four-inch media).
const std::string kManualSample =
    "\x02L\r"
    "D11\r"
    "121100000050005HOME POSITION\r"
    "191100602000200ROTATION 1\r"
    "291100602000200ROTATION 2\r"
    "391100602000200ROTATION 3\r"
    "491100602000200ROTATION 4\r"
    "1A3104003000260123456\r"
    "2A3104001400300123456\r"
    "3A3104001000140123456\r"
    "4A3104002600100123456\r"
    "1X1100000000000B400400003003\r"
    "1X1100002000000L400003\r"
    "1X1100000000200L003400\r"
    "121100004100010Printhead Location\r"
    "Q0001\r"
    "E\r";

// A two-row 7-bit image (appendix "Image Loading": dot rows "80nn", a repeat "0000FFnn",
// the terminator "FFFF") into module A by STX I (chapter 4: module, 'A' for ASCII data,
// 'F' for the 7-bit format, the name).
const std::string kHexImage = "\x02IAAFSQUARE\r8001F0\r0000FF01\rFFFF\r";

TEST(DplPrinterModel, ReferenceExamples) {
  struct Case {
    const char* where;  // the place in the manual
    std::string stream;
    const char* refusal;  // the start of the first refusal; "" when all is read
    std::size_t printed;
  } cases[] = {
      {"ch. 8 sample format", kManualSample, "", 1},
      {"ch. 8 sample, lines ended by CR LF", "\x02L\r\nD11\r\n121100000050005HOME POSITION\r\nE\r\n", "", 1},
      {"ch. 4 STX n, STX M, STX c, STX e, STX q; ch. 8 record",
       "\x02n\r\x02M0400\r\x02" "c0000\r\x02" "e\r\x02qA\r\x02L\r121100000050005X\rQ0002\rE\r", "", 1},
      {"appendix Image Loading; ch. 8 image record", kHexImage + "\x02L\r1Y1100000100010SQUARE\rE\r", "", 1},
      {"ch. 6 label formatting commands H, P, S, A, c, :, ^, +",
       "\x02L\rD22\rH15\rPC\rSE\rA2\rc02\r:0010\r121100000050005001\r+01\r^01\rE\r", "", 1},
      {"ch. 6 X ends a format without printing", "\x02L\r121100000050005X\rX\r", "", 0},
      {"ch. 8 smooth font size A04-A72", "\x02L\r1911" "A10" "0050" "0050" "SMOOTH\rE\r", "", 1},
      {"ch. 8 barcode: 0 multipliers and height 000 take defaults", "\x02L\r1E00" "000" "0050" "0050" "ABC\rE\r", "", 1},
      {"ch. 3 SOH # resets: the format being received is lost", "\x02L\r121100000050005X\r\x01#", "", 0},
      // refused
      {"ch. 8: a record is the header and its data on one line",
       "\x02L\rD11\r121100000050005\rHOME POSITION\rE\r", "field record without data", 1},
      {"ch. 8: a header is no data", "\x02L\r121100000050005\r121100000050005\rE\r", "field record without data", 1},
      {"ch. 8 images: the image must be in a module", "\x02L\r1Y1100000100010SQUARE\rE\r", "recall of an image not held",
       1},
      {"ch. 4 STX q clears the module", kHexImage + "\x02qA\r\x02L\r1Y1100000100010SQUARE\rE\r",
       "recall of an image not held", 1},
      {"ch. 4 STX x deletes an image (type G)", kHexImage + "\x02xAGSQUARE\r\x02L\r1Y1100000100010SQUARE\rE\r",
       "recall of an image not held", 1},
      {"ch. 4 STX x: file types G, L, F, S", "\x02xAQSQUARE\r", "delete needs a module", 0},
      {"ch. 8 images print only in rotation 1", kHexImage + "\x02L\r2Y1100000100010SQUARE\rE\r",
       "image header other than rotation 1", 1},
      {"ch. 8 bitmapped fonts: multipliers 1-9, A-Z, a-z", "\x02L\r120100000050005X\rE\r", "font multipliers", 1},
      {"ch. 8 bitmapped fonts: eee is 000", "\x02L\r121100100050005X\rE\r", "bitmapped font takes size 000", 1},
      {"ch. 8 smooth font: 100-999 select fonts in modules", "\x02L\r191150000500050X\rE\r", "smooth font size", 1},
      {"ch. 8 row: four digits", "\x02L\r12110000A050005X\rE\r", "row and column need four digits", 1},
      {"ch. 8 field b: fonts, barcodes A-T and a-z, X, Y", "\x02L\r1Z1100000050005X\rE\r", "unknown field id", 1},
      {"ch. 8 graphics: a, c and d fixed at 1", "\x02L\r2X1100000000000L400003\rE\r", "graphics header", 1},
      {"ch. 8 graphics: L takes hhhvvv", "\x02L\r1X1100000000000L40003\rE\r", "line or box of malformed data", 1},
      {"ch. 8 data: valid ASCII characters", "\x02L\r121100000050005A\x03" "B\rE\r", "control byte 3", 1},
      {"ch. 8 Codabar data starts and ends with A-D", "\x02L\r1I6203900100010123\rE\r", "Codabar data", 1},
      {"ch. 6 H: heat 00-30", "\x02L\rH31\rE\r", "heat needs two digits 00-30", 1},
      {"ch. 6 Q: quantity of four digits", "\x02L\rQ0000\rE\r", "quantity needs four or five digits", 1},
      {"ch. 6 D: dot width and height 1-3", "\x02L\rD44\rE\r", "dot size", 1},
      {"ch. 6 +: it changes the field before it", "\x02L\r+01\rE\r", "increment without a field", 1},
      {"ch. 2 STX commands are system-level, not label formatting", "\x02L\r\x02M1200\rE\r",
       "system command inside a label format", 1},
      {"ch. 4 STX M: four digits", "\x02M120\r", "STX M needs four digits", 0},
      {"ch. 4 STX A: day of week 1-7, month, day, year, hour, minute, day of year", "\x02" "A8121720260905000\r",
       "clock setting", 0},
      {"ch. 4: no such system command", "\x02[\r", "unknown system command", 0},
      {"ch. 3: no such immediate command", "\x01]", "unknown immediate command", 0},
      {"ch. 2: data outside a command", "plain\r", "bytes outside a command", 0},
      {"appendix Image Loading: nn counts the pairs", "\x02IAAFSQUARE\r8002FF\rFFFF\r", "image row of 2 bytes holds 1",
       0},
      {"ch. 4 STX I: 8-bit data needs SOH D first", "\x02IApTest\r", "8-bit image without SOH D", 0},
      {"ch. 4 STX M: no field beyond the longest label", "\x02M0100\r\x02L\r121100002000005X\rE\r",
       "field row beyond the label", 1},
      {"ch. 8: E after the last CR; a stream cut short", "\x02L\rD11\r12110000005", "stream cut short", 0},
      {"appendix Image Loading: FFFF ends the image", "\x02IAAFSQUARE\r8001F0\r", "stream cut short", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    testsupport::DplPrinterModel m;
    m.Feed(c.stream);
    m.Finish();
    if (*c.refusal == 0) {
      EXPECT_EQ(AllRefusals(m), "");
    } else {
      ASSERT_FALSE(m.refusals.empty());
      EXPECT_EQ(m.refusals[0].rfind(c.refusal, 0), 0u) << m.refusals[0];
    }
    EXPECT_EQ(m.printed.size(), c.printed);
  }
}

TEST(DplPrinterModel, ReadsTheSampleFieldByField) {
  testsupport::DplPrinterModel m;
  m.Feed(kManualSample);
  m.Finish();
  ASSERT_EQ(m.printed.size(), 1u);
  const auto& fields = m.printed[0].fields;
  ASSERT_EQ(fields.size(), 13u);
  EXPECT_EQ(fields[0].data, "HOME POSITION");
  EXPECT_EQ(fields[0].row, 5);
  EXPECT_EQ(fields[0].column, 5);
  EXPECT_EQ(fields[1].id, '9');
  EXPECT_EQ(fields[1].size, 6);
  EXPECT_EQ(fields[5].id, 'A');
  EXPECT_EQ(fields[5].widthMultiplier, '3');
  EXPECT_EQ(fields[5].size, 40);
  EXPECT_EQ(fields[5].data, "123456");
  EXPECT_EQ(fields[9].data, "B400400003003");
  EXPECT_EQ(fields[12].data, "Printhead Location");
}

// Positions are read in the unit mode in force: the printer's own set-up until STX n or STX m
// (chapter 4) or the formatting commands n and m (chapter 6) say otherwise.
TEST(DplPrinterModel, UnitModes) {
  testsupport::DplPrinterModel metricPrinter(true);
  metricPrinter.Feed("\x02L\r121100000050005A\rn\r121100000050005B\rE\r\x02n\r\x02L\r121100000050005C\rE\r");
  metricPrinter.Finish();
  EXPECT_EQ(AllRefusals(metricPrinter), "");
  ASSERT_EQ(metricPrinter.printed.size(), 2u);
  EXPECT_TRUE(metricPrinter.printed[0].fields[0].metric);
  EXPECT_FALSE(metricPrinter.printed[0].fields[1].metric);
  EXPECT_FALSE(metricPrinter.printed[1].fields[0].metric);
  EXPECT_EQ(metricPrinter.unitCommands, 1);
}

// Immediate commands act wherever they arrive (chapter 3), inside a record too, unless
// SOH D shut the interpreter down; a stream fed in pieces reads as the whole.
TEST(DplPrinterModel, ImmediateCommandsAndPieces) {
  testsupport::DplPrinterModel m;
  m.Feed("\x02L\r121100000050005AB\x01" "C\rE\r");
  m.Finish();
  EXPECT_EQ(m.cancels, 1);
  ASSERT_EQ(m.printed.size(), 1u);
  EXPECT_EQ(m.printed[0].fields[0].data, "AB");

  testsupport::DplPrinterModel shut;
  shut.Feed("\x01" "D\r\x02L\r121100000050005AB\x01" "C\rE\r");
  shut.Finish();
  EXPECT_EQ(shut.cancels, 0);
  EXPECT_FALSE(shut.immediateEnabled);
  EXPECT_EQ(shut.refusals.size(), 1u) << AllRefusals(shut);  // SOH is no printable character

  testsupport::DplPrinterModel whole;
  const std::string stream = "\x02qA\r\n\x02IAAFLOGO001\r\n8001F0\r\n0000FF02\r\nFFFF\r\n\r\n\x02L\r\nD11\r\n"
                             "1Y1100000100010LOGO001\r\nQ0003\r\nE\r\n";
  for (char c : stream) whole.Feed(std::string(1, c));
  whole.Finish();
  EXPECT_EQ(AllRefusals(whole), "");
  ASSERT_EQ(whole.printed.size(), 1u);
  EXPECT_EQ(whole.printed[0].quantity, 3);
  EXPECT_EQ(whole.images.at("ALOGO001").rows, 3);
}

}  // namespace dplmodeltest
