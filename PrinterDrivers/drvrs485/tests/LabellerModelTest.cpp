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
      // TrueType texts: the face in quotes (commas and all), the character height negative
      {{"/03,90,730,\"DejaVu Sans\",-40,0,900,0,700,0,1,0,1,4,0;Label 4711"}, 0, 1, 0},
      {{"/03,90,730,\"Face, Two\",-40,24,0,0,400,1,0,0,1,0,0;A;B"}, 0, 1, 0},
      {{"/03,90,730,\"DejaVu Sans\",40,0,0,0,400,0,0,0,1,0,0;X"}, 1, 0, 0},   // a cell height
      {{"/03,90,730,\"DejaVu Sans\",-40,0,450,0,400,0,0,0,1,0,0;X"}, 1, 0, 0},  // no quarter turn
      {{"/03,90,730,\"DejaVu Sans\",-40,0,0,0,500,0,0,0,1,0,0;X"}, 1, 0, 0},    // weight 500
      {{"/03,90,730,DejaVu Sans,-40,0,0,0,400,0,0,0,1,0,0;X"}, 1, 0, 0},        // the face unquoted
      {{"/03,90,730,\"DejaVu Sans\",-40,0,0,0,400,0,0,0,1,0;X"}, 1, 0, 0},      // a number short
      {{"/03,90,900,\"DejaVu Sans\",-40,0,0,0,400,0,0,0,1,0,0;X"}, 1, 0, 0},    // beyond the head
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

// Picture rows into the image memory, plain ("%" and the head "offset 0 count") or packed
// ("A", offset and count little-endian, then run and literal groups), and the box and
// ellipse commands; rows past the head's edge and malformed groups are refused.
TEST(LabellerModel, ImageRowsAndGraphics) {
  const std::string start = "\x05" + ModelLine("^6") + ModelLine("=13,0") + ModelLine("/");
  const std::string end = ModelLine("(1)") + "\x03";
  const std::string packedHead = std::string("\x1b" "A\x68\x00\x00\x00\x05\x00", 8);  // offset 104, 5 bytes
  struct Case {
    std::string what, lines;
    std::size_t refusals;
    std::vector<std::pair<int, int>> black;  // dots (x, y) that must be black
    std::string answer = "\x06";
  } cases[] = {
      {"a plain row at offset 10", "\x1b%" "000010" "0" "00002" "\xff\x01", 0, {{80, 0}, {95, 0}}, "\x06\x06"},
      {"a packed row: a run and a literal", packedHead + "\x83\xff\x02\x80\x01", 0, {{0, 1}, {23, 1}, {24, 1}, {39, 1}},
       "\x06"},
      {"a row past the head's edge", "\x1b%" "000103" "0" "00002" "\x01\x01", 1, {}, "\x06\x06"},
      {"a malformed packed group", packedHead + "\x80", 1, {}, "\x06"},
      {"a packed row longer than its count", packedHead + "\x86\xff", 1, {}, "\x06"},
      {"box, filled box and ellipse", ModelLine("$1,50,730,150,530,4;") + ModelLine("$2,20,820,23,420,2;") +
                                          ModelLine("$4,130,580,50,30,0;"),
       0, {}},
      {"a box turned over", ModelLine("$1,150,730,50,530,4;"), 1, {}},
      {"an unknown fill", ModelLine("$4,130,580,50,30,3;"), 1, {}},
      {"an ellipse beyond the head", ModelLine("$4,130,20,50,30,0;"), 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::LabellerModel m;
    EXPECT_EQ(m.Feed(start + c.lines + end), c.answer);
    EXPECT_EQ(m.refusals.size(), c.refusals) << (m.refusals.empty() ? "" : m.refusals[0]);
    ASSERT_EQ(m.printed.size(), 1u);
    for (const auto& [x, y] : c.black) EXPECT_TRUE(m.printed[0].Black(x, y, m.headDots)) << x << "," << y;
  }
}

// A printed format is kept: "^10" starts a label of new data for it, "=<letter>,<data>" fills
// a variable one of its fields holds, "^11" ends the data. A data line for a variable the
// format does not hold, and a data label without a format kept, are refused.
TEST(LabellerModel, KeptFormatAndDataLines) {
  const std::string format = "\x05" + ModelLine("^6") + ModelLine("=13,0") + ModelLine("/") +
                             ModelLine("/00,77,730,2,0,0203,9;{=A}") + ModelLine("/00,99,730,2,0,0203,0;FIXED");
  const std::string end = ModelLine("(1)") + "\x03";
  auto data = [](const std::string& lines) { return "\x05" + ModelLine("^10") + lines + ModelLine("^11"); };
  struct Case {
    std::string what, stream;
    std::size_t refusals, printed;
    std::string last;  // the first field's data in the last label
  } cases[] = {
      {"a format and a data label", format + ModelLine("=A,ONE") + end + data(ModelLine("=A,TWO")) + end, 0, 2, "TWO"},
      {"a data line for a variable the format lacks", format + ModelLine("=A,ONE") + end + data(ModelLine("=B,X")) + end,
       1, 2, "ONE"},
      {"a data label without a format", data(ModelLine("=A,TWO")) + end, 5, 0, ""},
      {"a variable without data", format + end, 1, 1, ""},
      {"the job reset drops the format", format + ModelLine("=A,ONE") + end + ModelLine(">N000000") + data("") + end,
       4, 1, "ONE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::LabellerModel m;
    m.Feed(c.stream);
    EXPECT_EQ(m.refusals.size(), c.refusals) << (m.refusals.empty() ? "" : m.refusals[0]);
    ASSERT_EQ(m.printed.size(), c.printed);
    if (c.printed) {
      EXPECT_EQ(m.printed.back().Data(m.printed.back().fields[0]), c.last);
      EXPECT_EQ(m.printed.back().Data(m.printed.back().fields[1]), "FIXED");
    }
  }
}

}  // namespace
