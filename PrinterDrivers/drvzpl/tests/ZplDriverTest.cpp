// Streams of the ZPL driver compared with the language's documented command forms.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "PrinterDrivers/drvzpl/tests/ZplDriverFixture.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "testsupport/Eventually.h"
#include "testsupport/LoopbackCapture.h"
#include "testsupport/StreamHash.h"
#include "testsupport/zpl/ZplPrinterModel.h"

namespace {

TEST_F(ZplDriverTest, TextFieldAndJobEndAsDocumented) {
  Params(u"");
  ASSERT_EQ(Start(), 1);
  Label([&] { Text(100, 50, u"ABC", 102, 302, 352); });
  label.printer.IO_EndPrintLabel(0);
  const std::string s = Stream();
  EXPECT_NE(s.find("^FO101,51^ACN,36,20^FDABC^FS\r\n"), std::string::npos) << s;
  EXPECT_EQ(s.substr(s.size() - 15), "^PQ1,0,0,N^XZ\r\n") << s;
  EXPECT_EQ(s.rfind("^XA", 0), 0u) << s;
  EXPECT_NE(s.find("^XA^PON^XZ\r\n^XA^SZ2~TA000\r\n~JSN\r\n^JMA^XZ\r\n"), std::string::npos) << s;
}

TEST_F(ZplDriverTest, FontSizesFollowTheMagnification) {
  struct Case {
    int xValue, yValue;
    const char* command;
  } cases[] = {{315, 355, "^AAN,45,50"}, {315, 365, "^AAN,135,300"}, {301, 351, "^AAN,9,5"}};
  for (const Case& c : cases) {
    Params(u"");
    ASSERT_EQ(Start(), 1);
    Label([&] { Text(0, 0, u"X", 100, c.xValue, c.yValue); });
    label.printer.IO_EndPrintLabel(0);
    EXPECT_NE(Stream().find(c.command), std::string::npos) << c.command << "\n" << Stream();
  }
}

TEST_F(ZplDriverTest, PrefixInDataSwitchesAndComesBack) {
  Params(u"");
  ASSERT_EQ(Start(), 1);
  Label([&] { Text(0, 0, u"A^B", 100, 301, 351); });
  label.printer.IO_EndPrintLabel(0);
  const std::string s = Stream();
  const std::size_t change = s.find("^XA^CC##XZ\r\n#XA");
  ASSERT_NE(change, std::string::npos) << s;
  EXPECT_NE(s.find("#FDA^B#FS\r\n", change), std::string::npos) << s;
  EXPECT_NE(s.find("#PQ1,0,0,N#XZ\r\n#XA#CC^^XZ\r\n"), std::string::npos) << s;
}

TEST_F(ZplDriverTest, ParameterWordsReachTheStream) {
  Params(u"105SL12 pmt mtd nc5 ta-010");
  ASSERT_EQ(Start(2, 0, 0, 1), 1);
  Label([&] { Text(0, 0, u"A", 100, 301, 351); });
  label.printer.IO_EndPrintLabel(0);
  const std::string s = Stream();
  EXPECT_NE(s.find("~TA-010\r\n"), std::string::npos) << s;
  EXPECT_NE(s.find("^MTD^MMT"), std::string::npos) << s;
  EXPECT_NE(s.find("^PQ2,5,0,Y^XZ"), std::string::npos) << s;
}

// The tear-off in three digits, its sign only when negative; a value outside -120..120
// sends none.
TEST_F(ZplDriverTest, TearOffInThreeDigits) {
  struct Case {
    const char16_t* params;
    const char* command;  // null: no tear-off command
  } cases[] = {{u"ta120", "~TA120\r\n"}, {u"ta-120", "~TA-120\r\n"}, {u"ta5", "~TA005\r\n"},
               {u"ta-7", "~TA-007\r\n"}, {u"ta121", nullptr},        {u"ta-121", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.params, c.params + std::char_traits<char16_t>::length(c.params)));
    Params(c.params);
    ASSERT_EQ(Start(), 1);
    Label([&] { Text(0, 0, u"A", 100, 301, 351); });
    label.printer.IO_EndPrintLabel(0);
    const std::string s = Stream();
    if (c.command)
      EXPECT_NE(s.find(std::string("^XA^SZ2") + c.command), std::string::npos) << s;
    else
      EXPECT_EQ(s.find("~TA"), std::string::npos) << s;
  }
}

TEST_F(ZplDriverTest, DarknessSteps) {
  // S4M_8 has relative darkness with 61 steps; 105S6 absolute with 31
  struct Case {
    const char16_t* params;
    int step;
    const char* command;
    PrnWord answer;
  } cases[] = {{u"S4M_8", 1, "^XA^MD-30^XZ", 0x3D01},
               {u"S4M_8", 31, "^XA^MD0^XZ", 0x3D01},
               {u"105S6", 1, "^XA~SD00\r\n^XZ", 0x1F01}};
  for (const Case& c : cases) {
    Params(c.params);
    EXPECT_EQ(Function(subcode::DarknessSteps), c.answer);
    ASSERT_EQ(Start(1, 0, c.step), 1);
    Label([&] { Text(0, 0, u"A", 100, 301, 351); });
    label.printer.IO_EndPrintLabel(0);
    EXPECT_NE(Stream().find(c.command), std::string::npos) << c.command << "\n" << Stream();
  }
}

// Before any parameter text the driver answers as the model its first job prints with:
// the default model, as the empty text and the default model's name give it.
TEST_F(ZplDriverTest, AnswersBeforeTheFirstParameterTextAreTheDefaultModels) {
  auto answers = [&] {
    RECT dots{};
    const RECT units{0, 0, 107, 107};
    label.printer.IO_ActualToPrinter(&dots, &units);
    return std::vector<long>{dots.right,
                             label.printer.IO_GetPrintMaxWidth(),
                             label.printer.IO_GetPrintMaxHeight(),
                             long(Function(subcode::SpeedSteps)),
                             long(Function(subcode::DarknessSteps)),
                             long(Function(subcode::OlderSeries)),
                             long(Function(subcode::OlderSeriesValue)),
                             long(Function(subcode::RfidSupport))};
  };
  const std::vector<long> first = answers();
  EXPECT_EQ(first[0], 64) << "60 dots per 10 mm";
  EXPECT_EQ(first[1], 624);
  for (const char16_t* params : {u"", u"105S6"}) {
    Params(params);
    EXPECT_EQ(answers(), first);
  }
  Params(u"S4M_8");
  EXPECT_NE(answers(), first);
}

TEST_F(ZplDriverTest, DesktopModelCentresTheLabel) {
  Params(u"GC420");
  EXPECT_EQ(Function(subcode::PrintOffset, 600), 116);
  Params(u"GC420 S4M_8");  // the first model name wins
  EXPECT_EQ(Function(subcode::PrintOffset, 600), 116);
  Params(u"S4M_8");
  EXPECT_EQ(Function(subcode::PrintOffset, 600), 0);
}

// A bar type the language has no command for fails its field (with data or without) and
// writes nothing of it, not even the variable-field mark the field before it left: the next
// field is as usual.
TEST_F(ZplDriverTest, BarTypesWithoutACommandFailTheirField) {
  Params(u"");
  for (int type : {105, 106, 107, 117, 122})
    for (const char16_t* data : {u"123456", u""}) {
      SCOPED_TRACE(testing::Message() << type << (*data ? "" : " without data"));
      ASSERT_EQ(Start(), 1);
      Label([&] {
        Function(subcode::VariableField);
        RECT bar{100, 200, 300, 300};
        EXPECT_EQ(label.printer.IO_pBarCode(&bar, type, 0, 2, 100, 0, 0, data, 0), 0);
        RECT code39{100, 320, 300, 420};
        EXPECT_EQ(label.printer.IO_pBarCode(&code39, 101, 0, 2, 100, 0, 0, u"123456", 0), 1);
      });
      label.printer.IO_EndPrintLabel(0);
      const std::string s = Stream();
      EXPECT_EQ(s.find("^FO101,201"), std::string::npos) << s;
      EXPECT_NE(s.find("^B3N,N,60,N,N^FD123456^FS"), std::string::npos) << s;
      EXPECT_EQ(s.find("^FV"), std::string::npos) << s;
    }
}

TEST_F(ZplDriverTest, BarcodesBoxAndLine) {
  Params(u"");  // 105S6: 6 dots a millimetre
  ASSERT_EQ(Start(), 1);
  Label([&] {
    RECT ean{100, 200, 300, 300};
    label.printer.IO_pBarCode(&ean, 103, 0, 2, 100, 0, 0, u"5901234123457", 0);
    RECT box{10, 20, 110, 70};
    label.printer.IO_pRectangle(&box, 3, 0);
    RECT line{10, 100, 210, 104};
    label.printer.IO_pLine(&line, 0, 0);
  });
  label.printer.IO_EndPrintLabel(0);
  const std::string s = Stream();
  EXPECT_NE(s.find("^BY2,2.0,60^FO101,201^BEN,60,N,N^FD590123412345^FS\r\n"), std::string::npos) << s;
  EXPECT_NE(s.find("^FO11,21^GB100,50,3^FS\r\n"), std::string::npos) << s;
  // a line is a box as high as it is thick: the printer takes no height below the thickness
  EXPECT_NE(s.find("^FO11,101^GB200,4,4^FS\r\n"), std::string::npos) << s;
}

TEST_F(ZplDriverTest, PrinterNumberingKeepsInnerZeros) {
  Params(u"");
  ASSERT_EQ(Start(3), 1);
  Label([&] {
    PrnWord record[4] = {2, 1, 0, 1};
    Function(subcode::CounterRecord, reinterpret_cast<PrnWord>(record));
    Text(0, 0, u"001020", 100, 301, 351);
  });
  label.printer.IO_EndPrintLabel(0);
  const std::string s = Stream();
  EXPECT_NE(s.find("^SN1020,1,N^FS\r\n"), std::string::npos) << s;
  EXPECT_NE(s.find("^PQ3,0,2,N^XZ"), std::string::npos) << s;
}

// A printer-numbered value with a comma or a prefix: raw, the comma would end the start value
// (the rest read as the step) and the prefix start a command; the printer resolves ^FH
// escapes in ^SN's data.
TEST_F(ZplDriverTest, PrinterNumberingEscapesCommasAndPrefixes) {
  const struct {
    const char16_t* text;
    const char* sent;
    const char* start;
  } cases[] = {
      {u"No,5", "^FH_^SNNo_2C5,1,N^FS", "No,5"},
      {u"A^B~7", "#SNA^B~7,1,N#FS", "A^B~7"},  // other prefixes chosen: no escape needed
      {u"Lot 42", "^SNLot 42,1,N^FS", "Lot 42"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sent);
    Params(u"");
    ASSERT_EQ(Start(2), 1);
    Label([&] {
      PrnWord record[4] = {2, 1, 0, 1};
      Function(subcode::CounterRecord, reinterpret_cast<PrnWord>(record));
      Text(0, 0, c.text, 100, 301, 351);
    });
    EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    const std::string s = Stream();
    EXPECT_NE(s.find(c.sent), std::string::npos) << s;
    testsupport::ZplPrinterModel printer;
    printer.Parse(s);
    EXPECT_TRUE(printer.refusals.empty()) << printer.refusals.front();
    ASSERT_EQ(printer.printed.size(), 1u);
    EXPECT_EQ(printer.printed[0].serialData, std::vector<std::string>{c.start});
  }
}

// A counter drawn as a picture hands over a cleared record: no field is numbered by it.
TEST_F(ZplDriverTest, ClearedNumberingRecordNumbersNothing) {
  Params(u"");
  ASSERT_EQ(Start(), 1);
  Label([&] {
    PrnWord record[4] = {0, 0, 0, 0};
    Function(subcode::CounterRecord, reinterpret_cast<PrnWord>(record));
    Text(0, 0, u"0042", 100, 301, 351);
  });
  label.printer.IO_EndPrintLabel(0);
  const std::string s = Stream();
  EXPECT_EQ(s.find("^SN"), std::string::npos) << s;
  EXPECT_NE(s.find("^FD0042^FS"), std::string::npos) << s;
}

TEST_F(ZplDriverTest, BlankLabelsComeInTheRequestedNumber) {
  Params(u"");
  ASSERT_EQ(Start(2), 1);
  Label([&] { Text(0, 0, u"A", 100, 301, 351); });
  label.printer.IO_EndPrintLabel(3);
  const std::string s = Stream();
  const std::size_t first = s.find("^PQ2,0,0,N^XZ\r\n");
  ASSERT_NE(first, std::string::npos) << s;
  EXPECT_NE(s.find("^XA^FO11,11^AAN,9,5^FD ^FS\r\n^PQ3,0,0,N^XZ\r\n", first), std::string::npos) << s;
}

// A job that ends with no field printed (a label of blank fields) still gives the printer
// one label, a blank text in it; a job the host stopped first (sub-code 58) sends its
// start but nothing of its open label, no filler label either, and the next job prints as
// usual.
TEST_F(ZplDriverTest, AnEmptyJobGetsAFillerLabelAStoppedJobNone) {
  const std::string filler = "^XA^FO11,11^AAN,9,5^FD ^FS\r\n^PQ1,0,0,N^XZ\r\n";
  std::string setUp;  // the job's start, as the job without a stop sent it
  for (bool stopped : {false, true}) {
    SCOPED_TRACE(stopped);
    std::filesystem::remove(out);
    Params(u"");
    ASSERT_EQ(Start(), 1);
    if (stopped) { EXPECT_EQ(Function(subcode::AbortOutput), 1); }
    label.printer.IO_EndPrintLabel(0);
    const std::string s = Stream();
    if (stopped) {
      EXPECT_EQ(s, setUp);
      std::filesystem::remove(out);
      ASSERT_EQ(Start(), 1) << "the stop was the stopped job's";
      Label([&] { Text(0, 0, u"NEXT", 100, 301, 351); });
      label.printer.IO_EndPrintLabel(0);
      EXPECT_NE(Stream().find("^FDNEXT^FS\r\n^PQ1,0,0,N^XZ"), std::string::npos) << Stream();
    } else {
      ASSERT_GT(s.size(), filler.size()) << s;
      setUp = s.substr(0, s.size() - filler.size());
      EXPECT_EQ(s.substr(setUp.size()), filler) << s;
      EXPECT_EQ(setUp.rfind("^XA^PON^XZ", 0), 0u) << s;
    }
  }
}

TEST_F(ZplDriverTest, FontListNamesAllPrinterFonts) {
  Params(u"");
  char16_t name[64] = {};
  std::vector<std::pair<int, std::u16string>> seen;
  for (int n = label.printer.IO_PrinterEnumFonts(name, 64, 0); n; n = label.printer.IO_PrinterEnumFonts(name, 64, n))
    seen.emplace_back(n, name);
  std::sort(seen.begin(), seen.end());  // the host lists them by name
  ASSERT_EQ(seen.size(), 10u);
  EXPECT_EQ(seen.front(), std::make_pair(100, std::u16string(u"A - 9x5")));
  EXPECT_EQ(seen[5], std::make_pair(105, std::u16string(u"DUMMY")));
  EXPECT_EQ(seen.back(), std::make_pair(109, std::u16string(u"Vector font")));
}

}  // namespace

namespace {

TEST_F(ZplDriverTest, OptionWordsAsTheJobStartSendsThem) {
  struct Case {
    const char16_t* params;
    const char* expected;
  } cases[] = {{u"c=;#$", "#XA#PON#XZ\r\n#XA#SZ2$TA000\r\n$JSN\r\n"},
               {u"c=;#$ pb", "\x02\x1ePON\x03\x02\x1eSZ2\x10TA000\r\n"},
               {u"js40", "~JS40\r\n"},
               {u"jso", "~JSO\r\n"},
               {u"js45", "~JSN\r\n"},
               {u"ta?", "^SZ2~JSN\r\n"},
               {u"nca", "^PQ1,0,0,N"}};
  for (const Case& c : cases) {
    Params(c.params);
    ASSERT_EQ(Start(), 1);
    Label([&] { Text(0, 0, u"A", 100, 301, 351); });
    label.printer.IO_EndPrintLabel(0);
    EXPECT_NE(Stream().find(c.expected), std::string::npos) << c.expected << "\n" << Stream();
  }
}

}  // namespace

namespace {

TEST_F(ZplDriverTest, WholeJobOverTcpMatchesTheFileStream) {
  Params(u"");
  ASSERT_EQ(Start(), 1);
  Label([&] { SampleFields(label); });
  label.printer.IO_EndPrintLabel(0);
  const std::string expected = Stream();
  ASSERT_NE(expected.find("^BCN,60,N,N,N^FD"), std::string::npos) << expected;

  testsupport::LoopbackCapture printer;
  const std::string port = "IP:127.0.0.1:" + std::to_string(printer.Port());
  ASSERT_EQ(StartOn(std::u16string(port.begin(), port.end())), 1);
  Label([&] { SampleFields(label); });
  label.printer.IO_EndPrintLabel(0);
  EXPECT_EQ(printer.WaitFor(expected.size()), expected);
}

// A label's commands, and the job's start before the first, wait in the driver and reach
// the printer together at the label's end: a printer on a socket has nothing of the job
// before then, and the job's whole stream is the one a file port gets.
TEST_F(ZplDriverTest, ALabelReachesThePrinterAtItsEnd) {
  Params(u"");
  ASSERT_EQ(Start(2), 1);
  Label([&] { SampleFields(label); });
  label.printer.IO_NextLabel();
  Label([&] { SampleFields(label); });
  label.printer.IO_EndPrintLabel(0);
  const std::string expected = Stream();
  const std::size_t firstEnd = expected.find("^XZ", expected.find("^BC"));
  ASSERT_NE(firstEnd, std::string::npos) << expected;

  testsupport::LoopbackCapture printer;
  const std::string port = "IP:127.0.0.1:" + std::to_string(printer.Port());
  ASSERT_EQ(StartOn(std::u16string(port.begin(), port.end()), 2), 1);
  Label([&] { SampleFields(label); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(printer.Received(), "");
  label.printer.IO_NextLabel();
  EXPECT_TRUE(testsupport::Eventually([&] { return printer.Received().size() > firstEnd; }));
  EXPECT_EQ(printer.Received().substr(0, firstEnd), expected.substr(0, firstEnd));
  Label([&] { SampleFields(label); });
  label.printer.IO_EndPrintLabel(0);
  EXPECT_EQ(printer.WaitFor(expected.size()), expected);
}

TEST_F(ZplDriverTest, NoPrinterListeningFailsTheJobStart) {
  Params(u"");
  EXPECT_EQ(StartOn(u"IP:127.0.0.1:1"), 0);
}

}  // namespace

namespace {

// The "-D" option copies each job's stream into a private folder of the temporary folder.
class ZplStreamLog : public ZplDriverTest {
 protected:
  void SetUp() override {
    ZplDriverTest::SetUp();
    const char* old = std::getenv("TMPDIR");
    oldTmp = old ? old : "";
    hadTmp = old != nullptr;
    setenv("TMPDIR", tmp.path().c_str(), 1);
    logFolder = tmp.path() / ("orvane-zpl-" + std::to_string(getuid()));
  }
  void TearDown() override {
    if (hadTmp)
      setenv("TMPDIR", oldTmp.c_str(), 1);
    else
      unsetenv("TMPDIR");
    ZplDriverTest::TearDown();
  }
  void Job() {
    ASSERT_EQ(Start(), 1);
    Label([&] { Text(0, 0, u"LOGGED", 100, 301, 351); });
    label.printer.IO_EndPrintLabel(0);
  }
  std::vector<std::filesystem::path> Logs() {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(logFolder, ec)) files.push_back(e.path());
    return files;
  }

  testsupport::TempFolder tmp;
  std::filesystem::path logFolder;
  std::string oldTmp;
  bool hadTmp = false;
};

TEST_F(ZplStreamLog, OptInCopyIsPrivate) {
  Params(u"");
  Job();
  EXPECT_FALSE(std::filesystem::exists(logFolder));
  Params(u"-d");
  Job();
  const auto files = Logs();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(testsupport::ReadAll(files[0]), Stream());
  const std::string name = files[0].filename().string();
  EXPECT_EQ(name.size(), 18u) << name;  // z%02d%02d%02d-%02d%02d%02d.prn
  EXPECT_EQ(name.front(), 'z');
  EXPECT_EQ(name.substr(14), ".prn");
  struct stat st {};
  ASSERT_EQ(stat(files[0].c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(logFolder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  Job();  // a second job in the same second gets a file of its own
  EXPECT_EQ(Logs().size(), 2u);
}

TEST_F(ZplStreamLog, FolderOthersCanEnterIsNotUsed) {
  std::filesystem::create_directory(logFolder);
  std::filesystem::permissions(logFolder, std::filesystem::perms::all);
  Params(u"-d");
  Job();
  EXPECT_TRUE(Logs().empty());
  EXPECT_NE(Stream().find("^FDLOGGED^FS"), std::string::npos);  // the job itself prints
}

}  // namespace

namespace {

TEST_F(ZplDriverTest, ServiceOperations) {
  // reset: the named port becomes the session's; cancel all goes to it
  testsupport::LoopbackCapture printer;
  const std::string port = "IP:127.0.0.1:" + std::to_string(printer.Port());
  PrnWord reset[3] = {13, reinterpret_cast<PrnWord>(port.c_str()), 0};
  EXPECT_EQ(Function(subcode::ServiceOperation, reinterpret_cast<PrnWord>(reset)), 1u);
  PrnWord cancel[3] = {5, 0, 0};
  EXPECT_EQ(Function(subcode::ServiceOperation, reinterpret_cast<PrnWord>(cancel)), 1u);
  EXPECT_EQ(printer.WaitFor(5, 3000), "~JA\r\n");
  PrnWord noPrinter[3] = {13, reinterpret_cast<PrnWord>("IP:127.0.0.1:1"), 0};
  EXPECT_EQ(Function(subcode::ServiceOperation, reinterpret_cast<PrnWord>(noPrinter)), 0u);
  // calibrate: "~JC" as it stands, whatever the control prefix
  Params(u"c=;#$");
  const std::string text = "cal " + out;
  PrnWord calibrate[3] = {12, 0, reinterpret_cast<PrnWord>(text.c_str())};
  EXPECT_EQ(Function(subcode::ServiceOperation, reinterpret_cast<PrnWord>(calibrate)), 1u);
  EXPECT_EQ(Stream(), "~JC");
  PrnWord other[3] = {7, 0, 0};
  EXPECT_EQ(Function(subcode::ServiceOperation, reinterpret_cast<PrnWord>(other)), 0u);
}

}  // namespace

namespace {

// Every bar type with a printer command, in every quarter turn, with and without its human
// readable line, in each ratio selector and with and without the check digit of sub-code 42:
// the streams hash to the ones recorded from the driver as it was, so a change of how the
// commands are put together cannot change a byte of them.
TEST_F(ZplDriverTest, EveryBarTypeWritesTheBytesItAlwaysWrote) {
  struct Case {
    int type;
    const char16_t* data;
    std::uint64_t hash;
  };
  const Case cases[] = {
      {100, u"A123456B", 0x9b89ac513c6ec7edull},
      {101, u"ORV-39", 0x5117a5f9f296dd6dull},
      {102, u"1234567890", 0x518e67e7c3bda7adull},
      {103, u"5901234123457", 0x2e8bf7525b560d21ull},
      {104, u"96385074", 0xa529d617af7ca665ull},
      {108, u"ORV-128-A7 >x", 0xbebb0d2855dd8535ull},
      {109, u"036000291452", 0x68c42ef36aab0b85ull},
      // recorded again when UPC-E data went out as the UPC-A it stands for
      {110, u"04252614", 0xe88f0fccc265e019ull},
      {111, u"12", 0x60c7570d399e17b1ull},
      {112, u"52000", 0x206b6c77861e9c25ull},
      {113, u"(01)09501101530003", 0x2b836bb52630d2a5ull},
      {114, u"ORV 93", 0x62f20fb35eb7da1dull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::string all;
    for (int checkDigit : {0, 1})
      for (int selector : {0, 1, 2})
        for (int readable : {0, 1})
          for (int rotation = 0; rotation < 4; ++rotation) {
            Params(u"");
            Function(subcode::IncludeCheckDigit, PrnWord(checkDigit));
            ASSERT_EQ(Start(), 1);
            Label([&] {
              RECT bar{100, 200, 300 + 10 * rotation, 320};
              label.printer.IO_pBarCode(&bar, c.type, selector, 2 + readable, 100, readable, rotation, c.data, 0);
            });
            label.printer.IO_EndPrintLabel(0);
            all += Stream();
          }
    EXPECT_NE(all.find("^FD"), std::string::npos) << all.substr(0, 400);
    EXPECT_EQ(testsupport::StreamHash(all), c.hash) << std::hex << "0x" << testsupport::StreamHash(all) << "ull\n"
                                                    << all.substr(0, 600);
  }
}

// Every printer font, in every quarter turn, plain and reversed, in magnifications and in
// direct sizes, as data and as a variable field: the streams hash to the ones recorded from
// the driver as it was.
TEST_F(ZplDriverTest, EveryPrinterFontWritesTheBytesItAlwaysWrote) {
  struct Case {
    int font;
    std::uint64_t hash;
  };
  const Case cases[] = {
      // recorded again when a reversed text's block in a quarter turn (narrower than high)
      // took its width as the thickness: the printer takes no width below the thickness
      {100, 0x407e03b2174adf97ull}, {101, 0x5397cc6fdcb1324full}, {102, 0xd49f3d2bb9a8b533ull},
      {103, 0xe6591b0ba103410bull}, {104, 0x134b16c3f23ff257ull}, {106, 0xc4c283389c2c7a99ull},
      {107, 0x6de91bfd74e307b9ull}, {108, 0x8c774570098e5fcdull}, {109, 0xc6f3a362e50a7755ull},
  };
  struct Size {
    int x, y;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    std::string all;
    for (const Size size : {Size{302, 353}, Size{311, 365}, Size{0x4000 | 120, 0x4000 | 250}, Size{300, 0x4000 | 90}})
      for (int attributes : {0, 0x8000})
        for (bool variable : {false, true})
          for (int rotation = 0; rotation < 4; ++rotation) {
            Params(u"");
            ASSERT_EQ(Start(), 1);
            Label([&] {
              if (variable) Function(subcode::VariableField);
              RECT box{100, 200, 400, 260};
              label.printer.IO_pText(&box, u"ORV ^~ 42\rline", attributes, 0, size.x, size.y, c.font, rotation, 0,
                                     0);
            });
            label.printer.IO_EndPrintLabel(0);
            all += Stream();
          }
    EXPECT_NE(all.find("FDORV"), std::string::npos) << all.substr(0, 400);
    EXPECT_EQ(testsupport::StreamHash(all), c.hash) << std::hex << "0x" << testsupport::StreamHash(all) << "ull\n"
                                                    << all.substr(0, 600);
  }
}

}  // namespace

namespace {

// Jobs of every set-up the job start, the label end and the job end write: models of each
// darkness kind, high energy and desktop models, the option words, the host's print mode,
// media, sensor, speed, darkness, character set, flip and first-pass requests, continuous
// media, several labels and blank labels at the end. Each job's stream hashes to the one
// recorded from the driver as it was.
TEST_F(ZplDriverTest, EveryJobSetUpWritesTheBytesItAlwaysWrote) {
  struct Case {
    const char16_t* params;
    int copies, speed, darkness, pause, charSet;
    int printMode, mediaType, sensor;  // -1: not asked
    bool upsideDown, fullFormat, continuous;
    int labels, blank;
    std::uint64_t hash;
  };
  const Case cases[] = {
      {u"", 1, 0, 0, 0, 99, -1, -1, -1, false, false, false, 1, 0, 0x15f28160824ae96full},
      {u"S4M_8", 3, 2, 31, 1, 12, 1, 1, 0, true, true, false, 2, 2, 0x40a0c14648df0155ull},
      {u"105S6 ta-7 js40 mtd pmr", 2, 5, 12, 2, 0, 2, 2, 1, false, true, false, 3, 0, 0x7cb4743b17baa75bull},
      {u"T312M he", 1, 3, 1, 0, 99, 3, -1, 2, false, false, false, 1, 1, 0x7709abacdcac3f2eull},
      {u"T312M he hs r", 1, 7, 61, 0, 27, 4, 1, -1, false, true, true, 2, 0, 0x1736d83933533d17ull},
      {u"GC420 ll lw rm", 4, 1, 30, 4, 99, 5, 2, 1, true, true, false, 2, 3, 0x5438c69f03164a1cull},
      {u"GC420 jso bfc opcy nc3", 2, 0, 0, 1, 99, 6, -1, -1, false, false, true, 1, 0, 0x8d0be3d89495742eull},
      {u"c=;#$ tt ad jsb", 1, 4, 20, 0, 5, 4, 1, 0, false, true, true, 2, 1, 0x90459418405d3759ull},
      {u"pb 105S12 ta120 pmc", 2, 2, 2, 2, 99, 5, 2, -1, true, true, false, 2, 0, 0x7136c2d22cd7f586ull},
      {u"nv 110XI4-8 ta? js? mtt", 1, 13, 40, 0, 99, 1, -1, 2, false, false, false, 2, 2, 0xa4cdc07415e45442ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.params, c.params + std::char_traits<char16_t>::length(c.params)));
    Params(c.params);
    Function(subcode::PaperSize, 300 | (800 << 16));
    if (c.printMode >= 0) Function(subcode::PrintMode, PrnWord(c.printMode));
    if (c.mediaType >= 0) Function(subcode::MediaType, PrnWord(c.mediaType));
    if (c.sensor >= 0) Function(subcode::Sensor, PrnWord(c.sensor));
    Function(subcode::PrintUpsideDown, c.upsideDown ? 1 : 0);
    tagPRINTERINFO info{};
    info.continuous = c.continuous ? 1 : 0;
    info.notSkipFlag = 1;
    Function(subcode::SetupPrinterInfo, reinterpret_cast<PrnWord>(&info));
    Function(subcode::FirstPass, c.fullFormat ? 1 : 0);
    Function(subcode::JobDriverText, 0);
    ASSERT_EQ(label.printer.IO_StartPrintLabel(std::u16string(out.begin(), out.end()).c_str(), nullptr, c.copies, 0, 0,
                                               c.charSet, c.speed, c.darkness, c.pause),
              1);
    for (int n = 0; n < c.labels; ++n) {
      if (n) label.printer.IO_NextLabel();
      Label([&] { Text(20 + n, 30, u"JOB 42", 102, 302, 353); });
    }
    label.printer.IO_EndPrintLabel(c.blank);
    const std::string s = Stream();
    EXPECT_NE(s.find("FDJOB 42"), std::string::npos) << s;
    EXPECT_EQ(testsupport::StreamHash(s), c.hash) << std::hex << "0x" << testsupport::StreamHash(s) << "ull\n" << s;
    std::filesystem::remove(out);
  }
}

}  // namespace
