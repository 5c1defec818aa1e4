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

// The reads of the service commands answer from what the printer was sent before: a read
// after a write gives what was written, in the brackets of the read, the count first.
TEST(Ze4000PrinterModel, AnswersItsReadsFromWhatItKeeps) {
  struct Case {
    const char* what;
    std::string stream;
    std::string replies;
  } cases[] = {
      {"identification", "C10", "{3,:,1,V 2.10}"},
      {"a group read before any write gives the defaults", "{PTO}", "{2,10,20}"},
      {"a group read after a write", "{PSI,3,4,0,1456}{PSO}", "{3,4,0,1456}"},
      {"defaults restored", "{PSI,3,4,0,1456}{PS*}{PSO}", "{1,0}"},
      {"angle group", "<ATI,4,1,2,3,4><ATO>", "<4,1,2,3,4>"},
      {"brace variables listed and read", "{VI,Lot_1,A7}{VI,Shift,2}{VD,Shift}{VI,Line,x y}{VL}{VO,Lot_1}{VO,None}",
       "{2,Lot_1,Line}{A7}{}"},
      {"a variable written again keeps one entry", "{VI,Lot_1,A7}{VI,Lot_1,B8}{VL}{VO,Lot_1}", "{1,Lot_1}{B8}"},
      {"angle variable slots", "<VI,2,Z9><VI,3,><VO,2><VO,3>", "<Z9><>"},
      {"brace formats listed by carriage returns, then cleared",
       "{FI,LABEL1,0;6,30,50,0,0,1;\r}\r{FI,LABEL2,0;6,30,50,0,0,1;\r}\r{FL}{M,123456}{FL}", "{2,LABEL1\rLABEL2}{0}"},
      {"angle formats listed", LoadedFormat("1,,0;7,300,500,0,0,300,0,0;\r") + "<LL><MQ,1234567><LL>", "<1,F><0>"},
      {"clock set, then read", "{PFI,6,09,03,24,07,05,03}{PFO}", "{6,09,03,24,07,05,03}"},
      {"fonts downloaded and listed", "<YI,Arial,AR1,4,abcd><YI,Courier,CO1,2,xy><YL><YD><YL>", "<2,Arial,AR1,Courier,CO1><0>"},
      {"free memory shrinks by a font", "<Y?><YI,Arial,AR1,4,abcd><Y?>", "<1000><996>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ze4000PrinterModel m;
    m.identification = {":", "1", "V 2.10"};
    m.defaults["PT"] = {"10", "20"};
    m.defaults["PS"] = {"0"};
    m.memoryBytes = 1000;
    m.Feed(c.stream);
    m.Finish();
    EXPECT_TRUE(m.refusals.empty()) << m.refusals.front();
    EXPECT_EQ(m.replies, c.replies);
  }
  // a write whose count and values differ is refused and changes nothing
  Ze4000PrinterModel m;
  m.Feed("{PSI,3,1,2}<VI,6,x>{PSO}");
  m.Finish();
  EXPECT_EQ(m.refusals.size(), 2u);
  EXPECT_EQ(m.replies, "{0}");
}

}  // namespace
