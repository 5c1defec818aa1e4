// What a job sends besides its labels, as the labeller on COM1 or on a loopback TCP port
// reads it: the trailing blank labels, the label's own file sent raw at the job's end, the
// job information of "JI", and the set-up record's offsets in the job header.
#include <algorithm>
#include <cstdio>
#include <fstream>

#include "PrinterDrivers/drvrs485/porttable/OpenPortTable.h"
#include "PrinterDrivers/drvrs485/tests/Rs485DriverFixture.h"
#include "PrinterDrivers/drvrs485/tests/Rs485PortExports.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "testsupport/etipack/LabellerTcpPeer.h"
#include <QWidget>

namespace {

using testsupport::LabellerModel;

std::u16string U16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

class Rs485JobEnd : public Rs485DriverTest {
 public:
  // A job of `labels` labels without fields whose end asks for `blanks` blank labels.
  int JobWithBlanks(const JobValues& v, int blanks) {
    Function(subcode::PaperSize, PrnWord(v.height));
    if (!label.printer.IO_StartPrintLabel(v.port.c_str(), u"/labels/Sample.lbl", static_cast<unsigned short>(v.copies),
                                          v.height, v.width, 0, 0, 0, static_cast<unsigned short>(v.repeat)))
      return 0;
    int ok = 1;
    for (int i = 1; i < v.labels; ++i) ok &= label.printer.IO_NextLabel() ? 1 : 0;
    ok &= label.printer.IO_EndPrintLabel(static_cast<unsigned short>(blanks)) ? 1 : 0;
    return ok;
  }
  static int Count(const std::vector<std::string>& lines, const std::string& line) {
    return int(std::count(lines.begin(), lines.end(), line));
  }
  void SetUpRecord(int top, int left, int jobValue) {
    tagPRINTERINFO info{};
    info.top = top;
    info.left = left;
    info.jobValue = jobValue;
    info.tag = kPrinterInfoTag;
    Function(subcode::SetupPrinterInfo, ToPrnWord(&info));
  }
};

// The blank labels come after the job's last label as one more label of one blank text in
// the smallest resident font, at 10 dots from the label's top left, printed `blanks` times;
// the set-up record can keep the repeat count from them.
TEST_F(Rs485JobEnd, TrailingBlankLabelsFollowTheLastOne) {
  struct Case {
    int jobValue, blanks, repeatsSent;
  } cases[] = {{0, 3, 2}, {1, 3, 1}, {0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "blanks " << c.blanks << ", job value " << c.jobValue);
    peer.Change([](LabellerModel& m) { m = LabellerModel(); });
    Setup(u"nd F");
    SetUpRecord(0, 0, c.jobValue);
    JobValues v;
    v.copies = 4;
    v.repeat = 2;
    ASSERT_EQ(JobWithBlanks(v, c.blanks), 1);
    const std::size_t labels = c.blanks ? 2 : 1;
    ASSERT_TRUE(peer.WaitForPrinted(labels));
    const LabellerModel m = peer.Model();
    EXPECT_EQ(Refused(m), "");
    ASSERT_EQ(m.printed.size(), labels);
    EXPECT_EQ(m.printed[0].count, 2);  // 4 copies by 2
    EXPECT_TRUE(m.printed[0].fields.empty());
    EXPECT_EQ(Count(m.lines, "!M000002"), c.repeatsSent);
    if (!c.blanks) continue;
    const testsupport::LabellerLabel& blank = m.printed[1];
    EXPECT_EQ(blank.count, c.blanks);
    ASSERT_EQ(blank.fields.size(), 1u);
    EXPECT_EQ(blank.fields[0].kind, 0);
    EXPECT_EQ(blank.fields[0].data, " ");
    EXPECT_EQ(blank.fields[0].size, "0101");
    EXPECT_EQ(blank.fields[0].numbers[0], 10);            // along the label
    EXPECT_EQ(blank.fields[0].numbers[1], 832 - 10 - 2);  // across, from the head's other edge
    EXPECT_EQ(blank.fields[0].numbers[2], 0);             // the standard font's code
  }
}

// The label's file goes unchanged, in blocks, into the job's last format; a name that is no
// regular file sends nothing and the job still prints.
TEST_F(Rs485JobEnd, TheLabelsFileGoesRawAtTheJobsEnd) {
  std::string records;
  for (int i = 0; i < 40; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "\x1b/00,%d,700,0,0,0101,0;FILE%02d\r\n", 100 + i, i);
    records += line;
  }
  ASSERT_GT(records.size(), 2 * 512u);
  tables.Write("job.etx", records);
  struct Case {
    std::string file;
    std::size_t fields;
  } cases[] = {{(tables.path() / "job.etx").string(), 40}, {"/dev/zero", 0}, {tables.path().string(), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    peer.Change([](LabellerModel& m) { m = LabellerModel(); });
    Setup(u"nd F");
    Text(subcode::JobDriverText, U16(c.file));
    ASSERT_EQ(Job({}), 1);
    ASSERT_TRUE(peer.WaitForPrinted(1));
    const LabellerModel m = peer.Model();
    EXPECT_EQ(Refused(m), "");
    ASSERT_EQ(m.printed.size(), 1u);
    ASSERT_EQ(m.printed[0].fields.size(), c.fields);
    if (c.fields) {
      EXPECT_EQ(m.printed[0].fields[0].data, "FILE00");
      EXPECT_EQ(m.printed[0].fields[39].data, "FILE39");
      EXPECT_EQ(m.printed[0].fields[39].numbers[0], 139);
    }
  }
}

// "JI": with a host record on a port the framework drives, the job information starts
// before the job's header, each label's format carries the job's text, and releasing the
// kept port ends it. The driver's own serial line and a line without "JI" send neither.
TEST_F(Rs485JobEnd, JobInformationBracketsTheJobsOnAKeptPort) {
  testsupport::LabellerTcpPeer tcp;
  const std::u16string ip = u"IP:127.0.0.1:" + U16(std::to_string(tcp.Port()));
  struct Case {
    const char16_t* line;
    bool overTcp;
    int starts;
  } cases[] = {{u"nd F ji", true, 1}, {u"nd F", true, 0}, {u"nd F ji", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.overTcp ? "tcp, " : "serial, ") << c.starts << " starts");
    tcp.Change([](LabellerModel& m) { m = LabellerModel(); });
    peer.Change([](LabellerModel& m) { m = LabellerModel(); });
    const std::u16string port = c.overTcp ? ip : u"COM1";
    Setup(c.line, port);
    // the job's text comes as the host's 8-bit text, unconverted
    Function(subcode::LabelId, ToPrnWord("LOT42"));
    EXPECT_EQ(Function(subcode::KeepPortOpen, 1), 1);
    JobValues v;
    v.labels = 2;
    v.port = port;
    ASSERT_EQ(Job(v), 1);
    EXPECT_EQ(Function(subcode::ReleasePort), 1);
    const auto wait = [&](auto& p) { return p.WaitForPrinted(2); };
    ASSERT_TRUE(c.overTcp ? wait(tcp) : wait(peer));
    if (c.overTcp) ASSERT_TRUE(tcp.WaitForConnectionsEnded(1));
    const LabellerModel m = c.overTcp ? tcp.Model() : peer.Model();
    EXPECT_EQ(Refused(m), "");
    ASSERT_EQ(m.printed.size(), 2u);
    EXPECT_EQ(m.printed[0].jobInfo, "LOT42");
    EXPECT_EQ(m.printed[1].jobInfo, "LOT42");
    EXPECT_EQ(m.jobInfoStarts, c.starts);
    EXPECT_EQ(m.jobInfoEnds, c.starts);
    if (c.starts) {
      const std::string all = tcp.Received();
      EXPECT_LT(all.find("\x1b!R29\r\n"), all.find("\x1b!n000000\r\n"));
      EXPECT_TRUE(all.ends_with("\x03\x1b!R30\r\n")) << testing::PrintToString(all);
    }
    Function(subcode::LabelId, ToPrnWord(""));
  }
}

// The set-up record's top and left (dots) widen the label the labeller is told of.
TEST_F(Rs485JobEnd, TheSetUpRecordsTopLengthensTheLabel) {
  Setup(u"nd F");
  SetUpRecord(80, 16, 0);
  ASSERT_EQ(Job({}), 1);
  ASSERT_TRUE(peer.WaitForPrinted(1));
  const LabellerModel m = peer.Model();
  EXPECT_EQ(m.printed[0].header.at('Z'), 600);  // 50 mm and 80 dots at 8 dots/mm
  EXPECT_EQ(m.printed[0].header.at('F'), 600);
}

// "COM1:" as port lists write it is the line COM1: the job drives the line itself, and a
// holder's "COM1:" is the same entry of the open-port table.
TEST_F(Rs485JobEnd, APortNameWithItsColonIsTheSameLine) {
  Setup(u"nd F", u"COM1:");
  JobValues v;
  v.port = u"COM1:";
  ASSERT_EQ(Job(v), 1);
  ASSERT_TRUE(peer.WaitForPrinted(1));
  EXPECT_EQ(Refused(peer.Model()), "");
  EXPECT_GE(peer.Model().enqs, 1);

  Rs485PortExports ports(std::filesystem::path(testsupport::BinDir()) / "DrvRs485.d32");
  ASSERT_TRUE(ports.Loaded());
  QWidget window;
  const PrnWord owner = reinterpret_cast<PrnWord>(&window);
  ASSERT_EQ(ports.open(owner, "COM1:", 0, ports.session), owner);
  EXPECT_TRUE(rs485::OpenPortTable().Find("COM1"));
  EXPECT_FALSE(rs485::OpenPortTable().Find("COM1:"));
  EXPECT_EQ(ports.close(owner, ports.session), 1);
}

}  // namespace

namespace {

// The engine's spacing block (two zero words, font, width code, spacing code): the dots
// between characters.
TEST_F(Rs485DriverTest, TheCharacterSpacingOfAFont) {
  struct Case {
    int font, width, spacing;
    PrnWord dots;
  } cases[] = {{102, 302, 403, 6}, {100, 301, 402, 2}, {106, 305, 405, 5}, {99, 302, 403, 0}, {140, 302, 403, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    std::int32_t block[5] = {0, 0, c.font, c.width, c.spacing};
    EXPECT_EQ(Function(subcode::CharStep, ToPrnWord(block)), c.dots);
  }
}

// Ordinal 35 on the module's own record: a character's size in 0.1 mm.
TEST(Rs485Ordinals, TheFontSizeEntry) {
  auto module = plat::Module::Open(std::filesystem::path(testsupport::BinDir()) / "DrvRs485.d32");
  ASSERT_TRUE(module);
  auto size = module->Get<PrnWord (*)(std::int32_t*, int, int, int)>("GetPrinterFontSize");
  ASSERT_TRUE(size);
  EXPECT_EQ(module->Ordinal(35), reinterpret_cast<void*>(size));
  struct Case {
    int font, width, height, outWidth, outHeight;
  } cases[] = {
      {102, 302, 353, 55, 95},             // 2 x 21 and 3 x 24 dots of the default model's 7.6 dots/mm
      {106, 320, 380, 20, 30},             // the scalable font's numbers as they came
      {102, 0x4000 + 40, 0x4000 + 50, 40, 50},  // absolute sizes
      {7, 320, 380, 20, 30},               // no such font: measured as the scalable one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    std::int32_t out[2] = {};
    ASSERT_EQ(size(out, c.font, c.width, c.height), 1u);
    EXPECT_EQ(out[0], c.outWidth);
    EXPECT_EQ(out[1], c.outHeight);
  }
  EXPECT_EQ(size(nullptr, 102, 302, 353), 0u);
}

}  // namespace

namespace {

// A file port keeps its path as written: the system's paths tell case apart.
TEST_F(Rs485DriverTest, AFilePortKeepsItsPath) {
  const std::string file = (tables.path() / "Labeller Job.prn").string();
  const std::u16string port(file.begin(), file.end());
  Setup(u"nd F", port);
  JobValues v;
  v.port = port;
  ASSERT_EQ(Job(v), 1);
  std::ifstream in(file, std::ios::binary);
  const std::string stream((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(stream.find("\x1b^6\r\n\x1b=13,0\r\n\x1b/\r\n\x1b(1)\r\n\x03"), std::string::npos)
      << testing::PrintToString(stream);
}

}  // namespace

namespace {

// Fields over a network address reach the labeller as they do over its serial line.
TEST_F(Rs485DriverTest, FieldsReachALabellerOverTcp) {
  testsupport::LabellerTcpPeer tcp;
  const std::string number = std::to_string(tcp.Port());
  const std::u16string port = u"IP:127.0.0.1:" + std::u16string(number.begin(), number.end());
  // as the benchmark's job: the settings line before any port, the port with the job
  Text(subcode::DriverParameters, u"38400,n,8,2 nd F");
  Function(subcode::FirstPass, 1);
  ASSERT_EQ(label.printer.IO_StartPrintLabel(port.c_str(), u"bench", 1, 0, 0, 0, 0, 0, 1), 1);
  RECT box{50, 40, 450, 90};
  label.printer.IO_pText(&box, u"Article 1", 1561, 0, 302, 353, 102, 0, 402, 0);
  RECT code{500, 40, 800, 140};
  label.printer.IO_pBarCode(&code, 108, 201, 302, 80, 0, 0, u"ORV-104711", 0);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_TRUE(tcp.WaitForPrinted(1));
  const testsupport::LabellerModel m = tcp.Model();
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed[0].fields.size(), 2u);
  EXPECT_EQ(m.printed[0].fields[0].data, "Article 1");
  EXPECT_EQ(m.printed[0].fields[1].data, "ORV-104711");
  EXPECT_EQ(m.printed[0].fields[1].kind, 1);
}

}  // namespace
