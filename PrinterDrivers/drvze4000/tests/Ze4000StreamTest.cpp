// The label stream of both dialects as a printer receives it, byte for byte where the form
// is fixed, and read by the printer model.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <string>

#include "PrinterDrivers/drvze4000/tests/Ze4000DriverFixture.h"
#include "platform/text/Codepage.h"
#include "platform/trace/Clock.h"
#include "testsupport/ChildProcess.h"

namespace {

using namespace std::string_literals;

// Prints whole jobs through the driver and checks the result in two ways: Stream gives the bytes
// to compare with an exact form, and Printer gives a model that has read them, whose refusals must
// be empty and whose printed labels hold the decoded fields. Params picks the dialect, 55sst(I)
// for braces and 53XL80U for angle brackets, and LabelSize the label; both come before Job, which
// draws inside its callback. Two helpers ask Python for reference dates and conversions, so the
// expected values do not come from the driver's own code.
TEST_F(Ze4000DriverTest, BraceFormatOfOneText) {
  Params(u"55sst(I)");
  LabelSize(500, 300);
  ASSERT_EQ(Job([&] { EXPECT_EQ(Text(Box(100, 50, 400, 100), u"ABC"), 1); }), 1);
  // The label of 300 by 500 tenths of a millimetre is written as 30,50 in millimetres, while
  // positions stay in tenths: the text's 0092 is 42 below its box top of 50, about the height of
  // 12 points.
  EXPECT_EQ(Stream(), "C00{FD,TEST}{FI,TEST,0;6,30,50,0,0,30,1;\rT,0100,0092,1,0,2,12,100,0;ABC\r}\r{I,TEST,,1}C20");
  const testsupport::Ze4000PrinterModel m = Printer();
  EXPECT_EQ(Refusals(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  const testsupport::Ze4000PrintedLabel& l = m.printed[0];
  EXPECT_EQ(l.widthDots, 590);
  EXPECT_EQ(l.heightDots, 354);
  ASSERT_EQ(l.fields.size(), 1u);
  EXPECT_EQ(l.fields[0].data, "ABC");
  EXPECT_EQ(l.fields[0].x, 118);  // 10 mm at 11.8 dots a millimetre
  EXPECT_EQ(l.fields[0].y, Dots(92));
  EXPECT_EQ(l.fields[0].points, 12);
}

TEST_F(Ze4000DriverTest, UsbFormatEndsWithoutPrintCommand) {
  Params(u"55sst(I) usb");
  LabelSize(500, 300);
  ASSERT_EQ(Job([&] { Text(Box(100, 50, 400, 100), u"ABC"); }), 1);
  // Only the {FI} block remains: the C00, {FD}, {I} and C20 of the plain form are gone.
  EXPECT_EQ(Stream(), "{FI,TEST,0;6,30,50,0,0,30,1;\rT,0100,0092,1,0,2,12,100,0;ABC\r}");
}

TEST_F(Ze4000DriverTest, ThickLineInPiecesOfTenMillimetres) {
  Params(u"55sst(I)");
  LabelSize(500, 600);
  ASSERT_EQ(Job([&] {
              RECT line = Box(50, 100, 450, 350);  // 25 mm thick
              EXPECT_EQ(label.printer.IO_pLine(&line, 0, 0), 1);
            }),
            1);
  const std::string s = Stream();
  // The 250 tenths are cut into 100, 100 and 50; each piece starts where the last one ended, at
  // 100, 200 and 300, with the full length 450 - 50 = 400.
  EXPECT_NE(s.find("L,0050,0100,1,100,0400,0000,1\rL,0050,0200,1,100,0400,0000,1\rL,0050,0300,1,050,0400,0000,1\r"),
            std::string::npos)
      << s;
  const testsupport::Ze4000PrinterModel m = Printer();
  EXPECT_EQ(Refusals(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  ASSERT_EQ(m.printed[0].fields.size(), 3u);
  int thickness = 0;
  for (const auto& f : m.printed[0].fields) thickness += f.thickness;
  // Pieces turned into dots one by one may round differently from the whole, so the sum may miss
  // it by a dot or two.
  EXPECT_NEAR(thickness, Dots(250), 2);
}

TEST_F(Ze4000DriverTest, DateTextBecomesOnePrinterClockCommand) {
  Params(u"55sst(I)");
  LabelSize(500, 300);
  ASSERT_EQ(Job([&] { Text(Box(100, 50, 400, 100), u"<<dDD.MM.YY>>"); }), 1);
  const std::string s = Stream();
  // The D row defines clock format 1 and comes before the T row, whose data refers to it by that
  // number.
  EXPECT_NE(s.find("D,1,0,0,0,0,0,.;D:2,M:2,A:2\rT,0100,0092,1,0,2,12,100,0;[|d,1|]\r"), std::string::npos) << s;
}

// Python's strftime of a moment, in the local time zone the test runs in.
std::string PythonTime(std::time_t t, const char* format) {
  testsupport::ChildProcess p({"python3", "-c", "import sys,time; print(time.strftime(sys.argv[2], time.localtime(int(sys.argv[1]))))",
                               std::to_string(t), format});
  return p.ReadLine().value_or("");
}

// Under the injected clock: the printer's clock set with "-t" and the date it prints, each
// as Python writes that moment.
TEST_F(Ze4000DriverTest, ClockAndPrintedDateUnderTheInjectedClock) {
  const std::time_t moment = 1798372800 + 3 * 3600 + 25 * 60 + 7;  // late December 2026
  plat::SetClock([&] { return std::chrono::system_clock::from_time_t(moment); });
  Params(u"55sst(I) -t");
  LabelSize(500, 300);
  // The result is kept and checked only after the clock is restored; an ASSERT failing here would
  // leave the test clock set for later tests.
  const int job = Job([&] { Text(Box(100, 50, 400, 100), u"<<dDD.MM.YY>> <<dhh:mm>>"); });
  plat::SetClock({});
  ASSERT_EQ(job, 1);
  const std::string s = Stream();
  // The year goes out modulo 1000, so 2026 becomes 26, and no number has a leading zero. In UTC
  // the whole command reads {PFI, 6, 27, 12, 26, 15, 25, 7}.
  const std::string pfi = "{PFI, 6, " + PythonTime(moment, "%-d, %-m, ") + std::to_string(std::stoi(PythonTime(moment, "%Y")) % 1000) +
                          PythonTime(moment, ", %-H, %-M, %-S}");
  EXPECT_NE(s.find(pfi), std::string::npos) << s << "\n" << pfi;
  // Built by hand rather than by Printer() so that its clock is set before the stream is fed.
  testsupport::Ze4000PrinterModel m;
  m.clock = std::chrono::system_clock::from_time_t(moment);
  m.Feed(s);
  m.Finish();
  EXPECT_EQ(Refusals(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  EXPECT_EQ(m.printed[0].fields.at(0).data, PythonTime(moment, "%d.%m.%y %H:%M"));
}

TEST_F(Ze4000DriverTest, MaskFieldsByDialect) {
  struct Case {
    const char16_t* params;
    const char16_t* mask;
    std::string definition, placeholder;
  } cases[] = {
      {u"55sst(I)", u"LOT ____", "A,1,LOT,1234\r", "[|a, 1,0,1|]"},
      {u"55sst(I)", u"P __.__", "N,1,P,12.34,5,2\r", "[|n, 1,0,1|]"},
      {u"53XL80U", u"LOT ____", "A,1,LOT,1234\r", "[|A,1,0,1|]"},
      {u"53XL80U", u"P __.__", "N,1,P,12.34,5,2\r", "[|N,1,0,1|]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.definition + c.placeholder);
    Params(c.params);
    LabelSize(500, 300);
    const bool decimal = std::u16string(c.mask).find(u'.') != std::u16string::npos;
    ASSERT_EQ(Job([&] {
                // The mask is handed over first and applies to the text that follows; the text
                // must fit it, which is why the decimal flag picks the string.
                Function(subcode::FieldMask, reinterpret_cast<PrnWord>(c.mask));
                Text(Box(100, 50, 400, 100), decimal ? u"P 12.34" : u"LOT 1234");
              }),
              1);
    const std::string s = Stream();
    EXPECT_NE(s.find(c.definition), std::string::npos) << s;
    // The semicolon and the carriage return around the placeholder prove that it is the field's
    // whole data, with the prefix and digits only in the definition row.
    EXPECT_NE(s.find(";" + c.placeholder + "\r"), std::string::npos) << s;
    const testsupport::Ze4000PrinterModel m = Printer();
    EXPECT_EQ(Refusals(m), "");
  }
}

TEST_F(Ze4000DriverTest, AngleFormatGoesThroughMemoryWithItsByteCount) {
  Params(u"53XL80U");
  LabelSize(500, 300);
  ASSERT_EQ(Job([&] { Text(Box(100, 50, 400, 100), u"ABC", 101); }), 1);
  const std::string s = Stream();
  const std::string li = "<LI,TEST,";
  ASSERT_EQ(s.rfind("C00C00<LD,TEST>\r" + li, 0), 0u) << s;
  // The 16 bytes before <LI are C00C00, <LD,TEST> and a carriage return: 6 + 9 + 1. The digits up
  // to the next comma are the byte count, 57 for the payload below.
  const std::size_t count = li.size() + 16;
  const std::size_t comma = s.find(',', count);
  const std::size_t n = std::stoul(s.substr(count, comma - count));
  const std::string payload = s.substr(comma + 1, n);
  EXPECT_EQ(payload, "1,,1;7,300,500,0,0,300,0,0;\rT,0100,0092,1,1,12,100,0;ABC\r");
  EXPECT_EQ(s.substr(comma + 1 + n), ">C00<I,TEST,1>C20");
  const testsupport::Ze4000PrinterModel m = Printer();
  EXPECT_EQ(Refusals(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  EXPECT_EQ(m.printed[0].fields.at(0).data, "ABC");
}

TEST_F(Ze4000DriverTest, LargeAngleFormatIsSentWhole) {
  Params(u"53XL80U");
  LabelSize(500, 800);
  // about 6 MiB of text lines
  const std::u16string text(200, u'X');
  // Stays below the 1500 items a job can hold, the limit AFullItemListFailsTheJob tests.
  constexpr int kFields = 1400;
  ASSERT_EQ(Job([&] {
              for (int i = 0; i < kFields; ++i) ASSERT_EQ(Text(Box(10, 10 + i % 700, 400, 60), text.c_str(), 100), 1);
            }),
            1);
  const testsupport::Ze4000PrinterModel m = Printer();
  EXPECT_EQ(Refusals(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  EXPECT_EQ(m.printed[0].fields.size(), std::size_t(kFields));
}

// Python's codecs as the reference of the conversion: the ANSI bytes decoded as code page
// 1252 and encoded as UTF-8.
std::string PythonUtf8(const std::string& ansi) {
  std::string hex;
  // Hex keeps bytes such as 0x80 intact through the command line, and unsigned char keeps the
  // shift of a high byte from giving a negative index. For e9 the answer is c3a9.
  for (unsigned char c : ansi) hex += "0123456789abcdef"[c >> 4], hex += "0123456789abcdef"[c & 15];
  testsupport::ChildProcess p({"python3", "-c",
                               "import sys; print(bytes.fromhex(sys.argv[1]).decode('cp1252').encode('utf-8').hex())", hex});
  const std::optional<std::string> line = p.ReadLine();
  std::string out;
  for (std::size_t i = 0; line && i + 1 < line->size(); i += 2) out += char(std::stoi(line->substr(i, 2), nullptr, 16));
  return out;
}

// Texts the engine hands over in the ANSI code page (the engine was not asked to convert
// them): the driver converts them, and cuts a long one between characters.
TEST_F(Ze4000DriverTest, AngleTextsArriveAsUtf8CutBetweenCharacters) {
  ASSERT_EQ(plat::AnsiCodePage(), 1252u);  // the driver's host in a Western set-up
  Params(u"53XL80U");
  LabelSize(500, 300);
  // The literal is split because a hex escape would take the 5 as one more digit.
  const std::string text = "caf\xe9 \x80" "5";
  const std::string longText(250, '\xe9');  // 500 bytes of UTF-8
  const std::string odd = "a" + longText;     // the 400th byte begins a character
  // the job without sub-code 37, whose text the engine converts by asking sub-code 225
  const std::u16string port(out.begin(), out.end());
  ASSERT_EQ(label.printer.IO_StartPrintLabel(port.c_str(), u"TEST", 1, 0, 0, 0, 0, 0, 0), 1);
  for (const std::string* t : {&text, &longText, &odd}) {
    RECT box = Box(100, 50, 400, 100);
    EXPECT_EQ(label.printer.CallDriver(PRNIO_pText, ToPrnWord(&box), ToPrnWord(t->c_str()), 0, 0, 301, 351, 100, 0,
                                       406, 0),
              1);
  }
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const testsupport::Ze4000PrinterModel m = Printer();
  EXPECT_EQ(Refusals(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  ASSERT_EQ(m.printed[0].fields.size(), 3u);
  EXPECT_EQ(m.printed[0].fields[0].data, PythonUtf8(text));
  EXPECT_EQ(m.printed[0].fields[1].data, PythonUtf8(longText).substr(0, 400));  // 200 whole characters
  // "a" and 199 whole characters: the character the 400th byte begins is left out
  EXPECT_EQ(m.printed[0].fields[2].data, PythonUtf8(odd.substr(0, 200)));
}

// The engine converts the texts itself when asked: they arrive as they are.
TEST_F(Ze4000DriverTest, AngleTextsTheEngineConverts) {
  Params(u"53XL80U");
  LabelSize(500, 300);
  ASSERT_EQ(Job([&] { Text(Box(100, 50, 400, 100), u"caf\u00e9 \u20ac5"); }), 1);
  const testsupport::Ze4000PrinterModel m = Printer();
  EXPECT_EQ(Refusals(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  EXPECT_EQ(m.printed[0].fields.at(0).data, "caf\xc3\xa9 \xe2\x82\xac" "5");
}

TEST_F(Ze4000DriverTest, DataThatWouldEndACommandIsRefused) {
  Params(u"55sst(I)");
  LabelSize(500, 300);
  ASSERT_EQ(Job([&] {
              // Each would break out of its data: a closing brace, a new row after a carriage
              // return, a whole command, a clock placeholder. Text answers 0 for them, but the job
              // goes on and prints the fifth.
              for (const char16_t* t : {u"a}b", u"x\rT,1,1", u"{FD,TEST}", u"[|d,1|]"}) EXPECT_EQ(Text(Box(10, 10, 100, 50), t), 0);
              EXPECT_EQ(Text(Box(10, 10, 100, 50), u"kept's"), 1);
            }),
            1);
  const testsupport::Ze4000PrinterModel m = Printer();
  EXPECT_EQ(Refusals(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  ASSERT_EQ(m.printed[0].fields.size(), 1u);
  EXPECT_EQ(m.printed[0].fields[0].data, "kept's");
}

TEST_F(Ze4000DriverTest, AFullItemListFailsTheJob) {
  Params(u"55sst(I)");
  LabelSize(500, 300);
  int refused = 0;
  EXPECT_EQ(Job([&] {
              // The list takes 1500 items and only the 1501st is refused. That one refusal makes
              // the whole job fail, and the empty stream shows that none of the accepted items had
              // been sent.
              for (int i = 0; i < 1501; ++i) refused += Text(Box(10, 10, 100, 50), u"A") == 0;
            }),
            0);
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(Stream(), "");
}

}  // namespace
