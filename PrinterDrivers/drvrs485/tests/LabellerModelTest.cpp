// The tests' labeller reads the line as the protocol describes it: what it accepts, what it
// refuses and what it answers. No public reference of the protocol was found; the cases
// are the protocol's own commands.
#include <gtest/gtest.h>

#include "testsupport/etipack/LabellerModel.h"

namespace {

std::string ModelLine(const std::string& text) { return "\x1b" + text + "\r\n"; }

TEST(LabellerModel, AnswersAndRefusals) {
  struct Case {
    std::string stream, answer;
    std::size_t refusals, printed;
  } cases[] = {
      {ModelLine(">R4"), "READY\r", 0, 0},
      {"\x05", "\x06", 0, 0},
      {ModelLine("?q02") + ModelLine("?q00") + ModelLine("?q03"), "020832\r000359\r030125\r", 0, 0},
      {ModelLine("?a02"), "020000\r", 0, 0},
      {"\x05" + ModelLine("!n000000") + ModelLine("!s000100") + ModelLine("^6") + ModelLine("=13,0") + ModelLine("/") + ModelLine("(1)") + "\x03", "\x06",
       0, 1},
      // the format before the ready handshake, an unknown command, malformed parameters
      {ModelLine("^6"), "", 1, 0},
      {"\x05" + ModelLine("!x000000"), "\x06", 1, 0},
      {"\x05" + ModelLine("!s00100"), "\x06", 1, 0},
      {"\x05" + ModelLine("!t00009A"), "\x06", 1, 0},
      {"\x05" + ModelLine("^6") + ModelLine("(x)"), "\x06", 1, 0},
      {ModelLine("?q09"), "", 1, 0},
      {ModelLine(">a0210"), "", 1, 0},
      {"\x03", "", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.stream));
    testsupport::LabellerModel m;
    EXPECT_EQ(m.Feed(c.stream), c.answer);
    EXPECT_EQ(m.refusals.size(), c.refusals) << (m.refusals.empty() ? "" : m.refusals[0]);
    EXPECT_EQ(m.printed.size(), c.printed);
  }
}

TEST(LabellerModel, StateAnswersEnqAndAlarmsReset) {
  struct Case {
    testsupport::LabellerModel::State state;
    char status;
  } cases[] = {{testsupport::LabellerModel::State::kPrinting, 0x02},
               {testsupport::LabellerModel::State::kPaused, 0x1D},
               {testsupport::LabellerModel::State::kWaitingSignal, 0x16}};
  for (const Case& c : cases) {
    testsupport::LabellerModel m;
    m.state = c.state;
    EXPECT_EQ(m.Feed("\x05"), std::string(1, c.status));
    EXPECT_EQ(m.Feed(ModelLine(">N000000")), "");
    EXPECT_EQ(m.Feed("\x05"), "\x06");  // the job reset makes it ready
  }
  testsupport::LabellerModel m;
  m.alarms[2] = "1000";
  EXPECT_EQ(m.Feed("\x05"), "\x19");
  EXPECT_EQ(m.Feed(ModelLine("?a02")), "021000\r");
  m.Feed(ModelLine(">a021000"));
  EXPECT_EQ(m.Feed(ModelLine("?a02")), "020000\r");
  EXPECT_EQ(m.Feed("\x05"), "\x06");
}

}  // namespace
