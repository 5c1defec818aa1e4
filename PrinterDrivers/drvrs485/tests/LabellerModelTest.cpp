// The tests' labeller reads the line as the protocol describes it: what it accepts, what it
// refuses and what it answers. No public reference of the protocol was found; the cases
// are the protocol's own commands.
#include <gtest/gtest.h>

#include <vector>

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
      {"\x05" + ModelLine("!n000000") + ModelLine("!s000100") + ModelLine("^6") + ModelLine("=13,0") + ModelLine("/") +
           ModelLine("(1)") + "\x03",
       "\x06", 0, 1},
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

// Inside a format: counters, date offsets, field records and RFID commands; a field naming a
// counter the format did not define is refused, as are malformed records.
TEST(LabellerModel, FormatLinesAndTheirRefusals) {
  const std::string start = "\x05" + ModelLine("^6") + ModelLine("=13,0") + ModelLine("/");
  const std::string end = ModelLine("(1)") + "\x03";
  struct Case {
    std::vector<std::string> lines;
    std::size_t refusals, fields, counters;
  } cases[] = {
      {{"/00,77,730,2,0,0203,0;HELLO"}, 0, 1, 0},
      {{"\\0,007,+1,3,0,0,10,1", "/00,77,730,0,0,0101,9;LOT{N0}"}, 0, 1, 1},
      {{"=9,2", "/00,77,730,0,0,0101,9;{Ed}.{Em}.{Ey}"}, 0, 1, 0},
      {{"/01,280,730,2,1,M10,0;1234", "/02,150,730,1,28,142,120,100,0;S"}, 0, 2, 0},
      {{"/04,200,730,4,1,0,26,0,0,0,0;6162637A", "/RF,2,0,3,0,0,1;ABCDEFGHIJ00"}, 0, 1, 0},
      {{"/00,77,730,0,0,0101,9;LOT{N1}"}, 1, 0, 0},  // no counter 1 in this format
      {{"\\0,007,+1,4,0,0,10,1"}, 1, 0, 0},          // four digits said, three given
      {{"/00,77,730,0,0,0101,0;{N0}"}, 1, 0, 0},     // markers without their flags
      {{"/00,77,730,2,0,023,0;X"}, 1, 0, 0},         // a size of three digits
      {{"/01,280,730,2,1,10,0;1234"}, 1, 0, 0},      // a bar height without "M"
      {{"/05,1,2;X"}, 1, 0, 0},                      // no such record
      {{"/00,77,730,2,0,0203,0"}, 1, 0, 0},          // no data part
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.lines));
    testsupport::LabellerModel m;
    std::string stream = start;
    for (const std::string& l : c.lines) stream += ModelLine(l);
    m.Feed(stream + end);
    EXPECT_EQ(m.refusals.size(), c.refusals) << (m.refusals.empty() ? "" : m.refusals[0]);
    ASSERT_EQ(m.printed.size(), 1u);
    EXPECT_EQ(m.printed[0].fields.size(), c.fields);
    EXPECT_EQ(m.printed[0].counters.size(), c.counters);
  }
  // a new format starts without the counters of the last
  testsupport::LabellerModel m;
  m.Feed(start + ModelLine("\\0,007,+1,3,0,0,10,1") + end + start + ModelLine("/00,1,2,0,0,0101,9;{N0}") + end);
  EXPECT_EQ(m.refusals.size(), 1u);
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
