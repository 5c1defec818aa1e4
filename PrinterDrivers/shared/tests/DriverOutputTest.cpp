// The latched output of the label-printer drivers over a port that takes only so many bytes.
#include <gtest/gtest.h>

#include "PrinterDrivers/shared/DriverOutput.h"
#include "PrinterDrivers/shared/Pcx.h"

namespace {

// A port that takes `room` bytes in all, then fewer than asked.
struct ShortPort {
  static inline std::string taken;
  static inline int room = 0;
  static int Write(const void* bytes, int count, PRNIO_SESSION*) {
    const int n = std::max(0, std::min(count, room - int(taken.size())));
    taken.append(static_cast<const char*>(bytes), std::size_t(n));
    return n;
  }
};

class DriverOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ShortPort::taken.clear();
    ShortPort::room = 1 << 20;
    BindDriverOutput(&out, &session, &ShortPort::Write);
  }
  PRNIO_SESSION session{};
  DriverOutput out{};
};

TEST_F(DriverOutputTest, AShortWriteSilencesTheRestOfTheJob) {
  ShortPort::room = 5;
  EXPECT_EQ(WriteStringToOutput("ABC", &out), 3);
  EXPECT_EQ(WriteStringToOutput("DEFG", &out), 2);  // the port took two of four
  EXPECT_TRUE(OutputFailed(&out));
  ShortPort::room = 100;
  EXPECT_EQ(WriteStringToOutput("H", &out), 0);
  EXPECT_EQ(SendCommandLine('A', "X", &out), 0);
  EXPECT_EQ(WriteLineCrLf(&out, "Y"), 0);
  EXPECT_EQ(ShortPort::taken, "ABCDE");
  ResetDriverOutput(&out);  // the next job
  EXPECT_EQ(WriteStringToOutput("H", &out), 1);
  EXPECT_EQ(ShortPort::taken, "ABCDEH");
}

TEST_F(DriverOutputTest, ACancelSilencesTheOutputToo) {
  out.cancelled = 1;
  EXPECT_EQ(WriteStringToOutput("ABC", &out), 0);
  EXPECT_EQ(ShortPort::taken, "");
}

TEST_F(DriverOutputTest, CommandLinesCarryLeadCarriageReturnAndZero) {
  EXPECT_EQ(SendCommandLine('\x1B', "A", &out), 4);
  EXPECT_EQ(SendCommandBytes(0, "QQ", 2, &out), 4);
  EXPECT_EQ(SendCommandBytes('L', "ignored", 0, &out), 3);
  EXPECT_EQ(ShortPort::taken, std::string("\x1B" "A\r\0QQ\r\0L\r\0", 11));
}

TEST_F(DriverOutputTest, ALineTooLongForTheBufferIsRefusedWholeAndFailsTheJob) {
  const std::string longest(kCommandLineBytes - 3, 'x');  // lead, bytes, CR and zero: 2000
  EXPECT_EQ(SendCommandBytes('L', longest.data(), int(longest.size()), &out), kCommandLineBytes);
  ShortPort::taken.clear();
  const std::string tooLong(2500, 'y');
  EXPECT_EQ(SendCommandBytes('L', tooLong.data(), int(tooLong.size()), &out), 0);
  EXPECT_EQ(SendCommandBytes(0, tooLong.data(), kCommandLineBytes - 1, &out), 0);
  EXPECT_EQ(ShortPort::taken, "");
  EXPECT_TRUE(OutputFailed(&out));
}

TEST_F(DriverOutputTest, WriteLineCrLfSumsBothWrites) {
  EXPECT_EQ(WriteLineCrLf(&out, "N"), 3);
  EXPECT_EQ(WriteLineCrLf(&out, ""), 2);
  EXPECT_EQ(ShortPort::taken, "N\r\n\r\n");
  ShortPort::room = int(ShortPort::taken.size()) + 1;
  EXPECT_EQ(WriteLineCrLf(&out, "P"), 0);  // the line end did not go out
}

TEST_F(DriverOutputTest, WriteRleRowWritesTheEncodedRow) {
  const std::uint8_t row[4] = {0, 0, 0, 0x41};
  std::uint8_t scratch[8];
  EXPECT_EQ(WriteRleRow(row, scratch, 4, &out), 1);
  EXPECT_EQ(ShortPort::taken, std::string("\xC3\x00\x41", 3));
  ShortPort::room = int(ShortPort::taken.size()) + 1;
  EXPECT_EQ(WriteRleRow(row, scratch, 4, &out), 0);
}

}  // namespace
