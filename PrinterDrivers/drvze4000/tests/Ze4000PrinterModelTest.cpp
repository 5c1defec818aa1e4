// The printer model on streams of both dialects: what it accepts and keeps, and what it
// refuses. No public programming reference of this language was found; the cases are the
// command forms the driver documentation gives, accepted and broken.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "testsupport/ze4000/Ze4000PrinterModel.h"

namespace {

using namespace std::string_literals;
using testsupport::Ze4000PrinterModel;

// Wraps a body as an angle format named F with its byte count in front, a carriage return counting
// as one: ABC becomes <LI,F,3,ABC>.
std::string LoadedFormat(const std::string& body) {
  return "<LI,F," + std::to_string(body.size()) + "," + body + ">";
}

TEST(Ze4000PrinterModel, StreamsAcceptedAndRefused) {
  // Two cases send this with its true length. A third announces 5 bytes more, so the ><I,F behind
  // it falls inside the payload and a comma stands where the closing > is due.
  const std::string angleBody = "1,,0;7,300,500,0,0,300,0,0;\rT,0100,0092,1,0,12,100,0;ABC\r";
  struct Case {
    const char* what;
    std::string stream;
    // A refusal does not have to mean zero here: the format that places a graphic never loaded is
    // refused on that point, yet one label is printed.
    int printed;
    std::string refusal;  // a part of the first refusal, empty for none
  } cases[] = {
      {"brace format and print", "C00{FD,T}{FI,T,0;6,30,50,0,0,30,1;\rT,0100,0092,1,0,2,12,100,0;ABC\r}\r{I,T,,2}C20", 1, ""},
      {"brace format without ribbon length", "{FI,T,0;6,30,50,0,0,1;\rL,0010,0010,1,010,0100,0000,1\r}\r{I,T,,1}", 1, ""},
      {"print settings", "{PGI,4,5,1,200,200}{PGI,6,5,0,1200,1,180,0}<PGI,1,5>{PFI, 6, 1, 2, 26, 3, 4, 5}", 0, ""},
      {"angle memory format", "C00C00<LD,F>\r" + LoadedFormat(angleBody) + "C00<I,F,1>C20", 1, ""},
      {"print of a format not held", "{I,NONE,,1}", 0, "does not hold"},
      {"angle print of a deleted format", LoadedFormat(angleBody) + "<LD,F>\r<I,F,1>", 0, "does not hold"},
      {"payload shorter than announced", "<LI,F," + std::to_string(angleBody.size() + 5) + "," + angleBody + "><I,F,1>AAAAAA", 0,
       "shorter than announced"},
      {"unknown brace command", "{XY,1,2}", 0, "unknown"},
      {"unknown bare command", "Q99\r", 0, "unknown"},
      {"malformed print setting", "{PGI,4,a,1}", 0, "malformed"},
      {"malformed text line", "{FI,T,0;6,30,50,0,0,30,1;\rT,0100,1,0;ABC\r}\r", 0, "malformed"},
      {"malformed line command", "{FI,T,0;6,30,50,0,0,30,1;\rL,0010,0010,3,010,0100,0000,1\r}\r", 0, "malformed"},
      {"graphic placed but not loaded", "{FI,T,0;6,30,50,0,0,30,1;\rG,0010,0010,1,BM009\r}\r{I,T,,1}", 1, "does not hold"},
      {"cut short", "{FI,T,0;6,30,50,0,0,30,1;\rT,0100", 0, "cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh model for each case, since a format kept from an earlier one could satisfy a print
    // that must be refused.
    Ze4000PrinterModel m;
    m.Feed(c.stream);
    // Ends the input, so that a command left open, as in the last case, counts as cut short and
    // not as still arriving.
    m.Finish();
    EXPECT_EQ(int(m.printed.size()), c.printed);
    if (c.refusal.empty()) {
      // The message is built only when the check fails, so front() is not called on an empty list.
      EXPECT_TRUE(m.refusals.empty()) << m.refusals.front();
    } else {
      ASSERT_FALSE(m.refusals.empty());
      EXPECT_NE(m.refusals.front().find(c.refusal), std::string::npos) << m.refusals.front();
    }
  }
}

TEST(Ze4000PrinterModel, KeepsFormatsAcrossStreamsAndFillsItsClock) {
  Ze4000PrinterModel m;
  // 29 December 2026, noon local time
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 mean December 2026; the -1 leaves
  // daylight saving to mktime.
  t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 29, t.tm_hour = 12, t.tm_isdst = -1;
  m.clock = std::chrono::system_clock::from_time_t(std::mktime(&t));
  m.Feed("{FI,T,0;6,30,50,0,0,30,1;\rD,1,1,0,0,0,0,.;D:2,M:2,A:2\rW,1,0,:;H:2,M:2\r"
         "T,0100,0092,1,0,2,12,100,0;[|d,1|] [|w,1|]\r}\r");
  // The prints come in later Feed calls that carry no format, so they depend on the T kept from
  // the first.
  m.Feed("{I,T,,1}");
  m.Feed("{I,T,,3}");
  m.Finish();
  EXPECT_TRUE(m.refusals.empty()) << m.refusals.front();
  ASSERT_EQ(m.printed.size(), 2u);
  EXPECT_EQ(m.printed[1].quantity, 3);
  EXPECT_EQ(m.printed[0].fields.at(0).data, "30.12.26 12:00");  // one day on
}

}  // namespace
