// The coder model on streams composed by hand from the record layouts: what it prints and
// what it refuses. No public programming reference of the coder's command sets was found,
// so these are the documented layouts, not a maker's examples.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "testsupport/coder/CoderPrinterModel.h"

namespace {

using namespace std::string_literals;

// The payload behind a header that announces `length` bytes.
std::string FramedAs(const std::string& payload, std::size_t length, char flag = '0') {
  char header[16];
  std::snprintf(header, sizeof header, "~%c%06zu", flag, length);
  return header + payload;
}
std::string Framed(const std::string& payload, char flag = '0') { return FramedAs(payload, payload.size(), flag); }

const std::string kFormat = "\x1B" "FBOX       "s + "\x1BT020008001612000FAB\x0B"s + "\x1BL00080008320002002320"s +
                            "\x1BS145\x1B" "D500\x1BP20\x1BN000\x1BO000\xFF\x1BQ00001"s;

const std::string kOpen = "\x1B" "FBOX       "s, kClose = "\xFF\x1BQ00001"s;
// a newer text field whose data is the counter "C1"
const std::string kNamed = "\x1B#T0200080000160" "0VCC1\x0B" "12L000"s;

TEST(CoderPrinterModel, StreamsAcceptedAndRefused) {
  struct Case {
    const char* what;
    std::string stream;
    std::size_t printed;
    const char* refusal;  // the start of the first refusal, or empty
  } cases[] = {
      {"a framed format", Framed(kFormat), 1, ""},
      {"loose records", kFormat, 1, ""},
      {"two formats in a row", Framed(kFormat) + Framed(kFormat), 2, ""},
      {"a record outside a format", "\x1BS145"s, 0, "a record outside a format"},
      {"a field after the print command", kFormat + "\x1BL00080008320002002320"s, 1, "a record outside a format"},
      {"a frame one byte too long", FramedAs(kFormat, kFormat.size() + 1), 0, "a message cut short"},
      {"a frame one byte too short", FramedAs(kFormat, kFormat.size() - 1), 0, "a message whose length disagrees"},
      {"an unknown record", "\x1B" "FBOX       \x1BK12"s, 0, "an unknown record"},
      {"a malformed line", "\x1B" "FBOX       \x1BL0008x008320002002320"s, 0, "a malformed record"},
      {"a text without its VT", "\x1B" "FBOX       \x1BT020008001612000FAB"s, 0, "a malformed record"},
      {"a print command without the print byte", "\x1B" "FBOX       \x1BQ00001"s, 1, "a print command without"},
      {"a format inside a format", "\x1B" "FBOX       \x1B" "FBOX       "s, 0, "a format opened inside"},
      {"stray bytes", "\x1B" "FBOX       xyz"s, 0, "bytes outside a record"},
      {"a declared counter and its field", kOpen + "\x1BVCC1\x0BS1\x0B" + kNamed + kClose, 1, ""},
      {"a field naming what was not declared", kOpen + kNamed + kClose, 1, "a field naming a variable"},
      {"an unknown declaration", kOpen + "\x1BVXC1\x0BS1\x0B" + kClose, 0, "a malformed record: V"},
      {"an older date after its order", kOpen + "\x1BZC1\x1BT020008001612001.007F\x0B" + kClose, 1, ""},
      {"date codes without their end", kOpen + "\x1BT02000800161200301\x0B5001000" + kClose, 0,
       "a malformed record: T"},
      {"an older counter", kOpen + "\x1BT020008001612000S0000007000001900000030000002N007\x0B" + kClose, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::CoderPrinterModel m;
    m.Feed(c.stream);
    m.Finish();
    EXPECT_EQ(m.printed.size(), c.printed);
    if (*c.refusal) {
      ASSERT_FALSE(m.refusals.empty());
      EXPECT_EQ(m.refusals.front().rfind(c.refusal, 0), 0u) << m.refusals.front();
    } else {
      EXPECT_TRUE(m.refusals.empty()) << m.refusals.front();
    }
  }
}

TEST(CoderPrinterModel, ReadsTheFieldsAndSettingsOfAFormat) {
  testsupport::CoderPrinterModel m;
  m.Feed(Framed(kFormat));
  m.Finish();
  ASSERT_EQ(m.printed.size(), 1u);
  const testsupport::CoderFormat& f = m.printed[0];
  EXPECT_EQ(f.name, "BOX       ");
  EXPECT_EQ(f.speed, 145);
  EXPECT_EQ(f.density, 500);
  EXPECT_EQ(f.pressure, 20);
  EXPECT_EQ(f.quantity, 1);
  ASSERT_EQ(f.fields.size(), 2u);
  EXPECT_EQ(f.fields[0].record, "T");
  EXPECT_EQ(f.fields[0].x, 8);
  EXPECT_EQ(f.fields[0].y, 16);
  EXPECT_EQ(f.fields[0].size, 12);
  EXPECT_EQ(f.fields[0].data, "AB");
  EXPECT_EQ(f.fields[1].size, 320);
  EXPECT_EQ(f.fields[1].height, 2);
}

TEST(CoderPrinterModel, BatchesAreAcknowledgedMessageByMessage) {
  testsupport::CoderPrinterModel m;
  const std::string header = "\x1BX34LOT7      002118021"s + "00004";
  m.Feed(Framed(header, '1'));
  EXPECT_EQ(m.acksOwed, 1);
  const std::string half = Framed(kFormat, '1').substr(0, 20);
  m.Feed(half);
  EXPECT_EQ(m.acksOwed, 1);  // not before the message is whole
  m.Feed(Framed(kFormat, '1').substr(20));
  EXPECT_EQ(m.acksOwed, 2);
  ASSERT_EQ(m.batches.size(), 1u);
  EXPECT_EQ(m.batches[0].name, "LOT7      ");
  EXPECT_EQ(m.batches[0].count, 2);
  EXPECT_EQ(m.batches[0].total, 4);
  m.Finish();
  EXPECT_EQ(m.storedMessages, 1);
  EXPECT_TRUE(m.refusals.empty());
}

}  // namespace
