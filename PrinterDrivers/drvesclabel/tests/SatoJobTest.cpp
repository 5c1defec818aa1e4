// Sato jobs through the engine's driver host as a user prints them: the job's bytes on a
// serial line and on the network, each detail of the command stream judged by the SBPL
// printer on a loopback port, and the set-up memory between jobs.
#include <fstream>

#include "PrinterDrivers/drvesclabel/tests/SatoDriverFixture.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/driver/SerialPortJob.h"
#include "testsupport/host/RecordingHost.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/hostif/HostCodes.h"

namespace {

using namespace std::string_literals;

const std::string E = "\x1b";

// The ESC "$=" and ">" escapes of a Code 128 symbol's data taken out: what it encodes.
std::string Code128Text(const std::string& data) {
  std::string out;
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i] == '>') {
      ++i;
      continue;
    }
    out += data[i];
  }
  return out;
}

class SatoJobTest : public SatoDriverTest {
 public:
  // A job on COM3, a serial line on a pseudo-terminal; the bytes the printer's side read.
  template <class Fields>
  std::string SerialJob(Fields fields, int speed = 0, int darkness = 0) {
    return testsupport::SerialPortJob([&] {
      EXPECT_EQ(Start("COM3", 1, 1000, speed, darkness), 1);
      fields();
      EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    });
  }
};

// One text and one Code 128 barcode, as the printer gets them on a serial line (STX and ETX
// around the job) and on the network (no framing).
TEST_F(SatoJobTest, TextAndCode128Golden) {
  Params(u"CL408");
  const auto fields = [&] {
    EXPECT_EQ(Text(RECT{100, 200, 400, 300}, u"ABC", 101, 302, 352, 0, 402), 1);
    EXPECT_EQ(Barcode(RECT{100, 400, 500, 500}, 108, 0, 2, 100, 0, u"AB12"), 1);
  };
  const std::string serial = SerialJob(fields, 3, 3);
  // 1000 label units at 8 dots a millimetre: 800 dots, the model 832 dots wide
  const std::string head = E + "A" + E + "A108000832" + E + "CS3" + E + "#E3" + E + "AR" + E + "%0" + E + "H101" + E +
                           "V201" + E + "L0202" + E + "P02" + E + "SABC" + E + "%0" + E + "H101" + E + "V401" + E +
                           "BG02100";
  const std::string tail = E + "Q1" + E + "Z";
  ASSERT_GT(serial.size(), head.size() + tail.size() + 2) << serial;
  EXPECT_EQ(serial.substr(0, head.size() + 1), "\x02" + head);
  EXPECT_EQ(serial.substr(serial.size() - tail.size() - 1), tail + "\x03");
  const std::string symbol = serial.substr(head.size() + 1, serial.size() - head.size() - tail.size() - 2);
  EXPECT_EQ(Code128Text(symbol), "AB12") << symbol;
  // the same job on the network has no framing
  const std::string network = PeerJob(fields, 1, 0, 3, 3);
  EXPECT_EQ(network, head + symbol + tail);
  EXPECT_EQ(Refusals(), "");
  testsupport::SbplPrinterModel printer;
  printer.Feed(serial);
  printer.Finish();
  EXPECT_EQ(printer.RefusalText(), "");
  ASSERT_EQ(printer.printed.size(), 1u);
  const testsupport::SbplJob job = printer.printed[0];
  EXPECT_TRUE(job.framed);
  EXPECT_EQ(job.length, 800);
  EXPECT_EQ(job.width, 832);
  ASSERT_EQ(job.fields.size(), 2u);
  EXPECT_EQ(job.fields[0].command, "S");
  EXPECT_EQ(job.fields[0].data, "ABC");
  EXPECT_EQ(job.fields[0].h, 101);
  EXPECT_EQ(job.fields[0].v, 201);
  EXPECT_EQ(job.fields[1].command, "BG");
  EXPECT_EQ(job.fields[1].v, 401);
}

TEST_F(SatoJobTest, CommandDetails) {
  struct Case {
    const char16_t* params;
    int darkness;
    std::string expected;  // a part of the job's bytes
    std::function<void(SatoJobTest&)> fields;
    int copies = 1, divisor = 0;
  };
  const auto text = [](const char16_t* t, int font, int rotation = 0) {
    return [=](SatoJobTest& f) { EXPECT_EQ(f.Text(RECT{100, 200, 400, 300}, t, font, 301, 351, rotation), 1); };
  };
  const Case cases[] = {
      {u"CT400", 7, E + "#E2A", text(u"A", 101)},
      {u"CT400", 3, E + "#E1C", text(u"A", 101)},
      {u"CL408", 0, E + "%3" + E + "H", text(u"A", 101, 1)},
      {u"CL408", 0, E + "UA" + E + "K1H9021" + E + "UB", text(u"A\x01" "B", 100)},
      {u"CX200", 0, E + "WL0X", text(u"X", 110)},
      {u"CL408", 0, E + "\0"s "3" + E + "Q4", text(u"A", 101), 10, 3},
      {u"CL408", 0, E + "Q10" + E + "Z", text(u"A", 101), 10, 0},
      // inverse text: the reversed area over the text's box after it
      {u"CL408", 0, E + "SA" + E + "%0" + E + "H101" + E + "V201" + E + "(0300,0100",
       [](SatoJobTest& f) { EXPECT_EQ(f.Text(RECT{100, 200, 400, 300}, u"A", 101, 301, 351, 0, 402, 0x8000 | 1561), 1); }},
      // EAN-13's digits under the bars, its first one before them, in the vector font
      {u"CL408", 0, E + "D303100400638133393" + E,
       [](SatoJobTest& f) { EXPECT_EQ(f.Barcode(RECT{200, 100, 400, 200}, 103, 2, 3, 100, 1, u"400638133393"), 1); }},
      {u"CL408", 0, E + "L0101" + E + "$B,50,50,0" + E + "$=4 00638133393",
       [](SatoJobTest& f) { EXPECT_EQ(f.Barcode(RECT{200, 100, 400, 200}, 103, 2, 3, 100, 1, u"400638133393"), 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.expected));
    Params(c.params);
    const std::string job = PeerJob([&] { c.fields(*this); }, c.copies, c.divisor, 0, c.darkness);
    EXPECT_NE(job.find(c.expected), std::string::npos) << testing::PrintToString(job);
  }
  EXPECT_EQ(Refusals(), "");
}

// The print area follows the label's length: a 2000-dot label is longer than the standard
// area of 178 mm, a 1400-dot one is not; an E model takes its expanded area either way.
TEST_F(SatoJobTest, PrintAreaByLabelLength) {
  struct Case {
    const char16_t* params;
    int heightUnits;
    const char* area;
  } cases[] = {{u"CL408", 2500, "AX"}, {u"CL408", 1750, "AR"}, {u"CL408 e", 2500, "EX0"}, {u"CL408 e", 1750, "EX0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heightUnits);
    Params(c.params);
    ++jobsEnded;
    ASSERT_EQ(Start(peer.PortName(), 1, c.heightUnits), 1);
    EXPECT_EQ(Text(RECT{100, 200, 400, 300}, u"A", 101), 1);
    EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    ASSERT_TRUE(peer.WaitForConnectionsEnded(jobsEnded));
    const testsupport::SbplJob job = LastPrinted();
    EXPECT_EQ(job.area, c.area);
    EXPECT_EQ(job.length, c.heightUnits * 80 / 100);
  }
  EXPECT_EQ(Refusals(), "");
}

TEST_F(SatoJobTest, GraphicWithoutItsWhiteRows) {
  Params(u"CL408");
  // 16 x 40 dots, the top 30 rows black (a clear bit is black in the engine's bitmaps)
  std::vector<std::uint8_t> bits(2 * 40, 0);
  for (int row = 30; row < 40; ++row) bits[std::size_t(row) * 2] = bits[std::size_t(row) * 2 + 1] = 0xFF;
  HBITMAP picture = CreateBitmap(16, 40, 1, 1, bits.data());
  const std::string job = PeerJob([&] { EXPECT_EQ(label.printer.IO_pBitBlt(100, 200, picture), 1); });
  DeleteObject(picture);
  EXPECT_NE(job.find(E + "GB002004"), std::string::npos) << testing::PrintToString(job);
  EXPECT_EQ(Refusals(), "");
  const testsupport::SbplJob printed = LastPrinted();
  ASSERT_EQ(printed.fields.size(), 1u);
  const auto& ink = printed.fields[0].ink;
  ASSERT_EQ(ink.size(), 32u);  // four blocks of 8 rows
  EXPECT_EQ(printed.fields[0].h, 101);
  EXPECT_EQ(printed.fields[0].v, 201);
  for (std::size_t row = 0; row < ink.size(); ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(ink[row][0], row < 30);
    EXPECT_EQ(ink[row][15], row < 30);
  }
}

// A large graphic on a local serial port shows its progress: the rows, a tenth of them a
// step, and the end.
TEST_F(SatoJobTest, LargeGraphicOnALocalPortShowsItsProgress) {
  testsupport::RecordingHost host;
  CGuiIf gui(testsupport::RecordingHost::Function(), host.UserValue());
  label.gui = &gui;
  Params(u"CL408");
  std::vector<std::uint8_t> bits(2 * 120, 0);  // 16 x 120 dots, black
  HBITMAP picture = CreateBitmap(16, 120, 1, 1, bits.data());
  const std::string serial = SerialJob([&] { EXPECT_EQ(label.printer.IO_pBitBlt(100, 200, picture), 1); });
  DeleteObject(picture);
  label.gui = nullptr;
  testsupport::SbplPrinterModel printer;
  printer.Feed(serial);
  printer.Finish();
  EXPECT_EQ(printer.RefusalText(), "");
  ASSERT_EQ(printer.printed.size(), 1u);
  ASSERT_EQ(printer.printed[0].fields.size(), 1u);
  EXPECT_EQ(printer.printed[0].fields[0].ink.size(), 120u);
  std::vector<HostWord> steps;
  int starts = 0, ends = 0;
  for (const testsupport::HostCall& call : host.Calls()) {
    if (call.code == guiif::kStartBitmapPrintStatus) ++starts;
    if (call.code == guiif::kUpdateBitmapPrintStatus) steps.push_back(call.words[0]);
    if (call.code == guiif::kEndBitmapPrintStatus) ++ends;
  }
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends, 1);
  ASSERT_EQ(steps.size(), 11u);
  EXPECT_EQ(steps.front(), 12);
  EXPECT_EQ(steps.back(), 120);
}

TEST_F(SatoJobTest, SerialTextCountedByThePrinter) {
  Params(u"CL408");
  const std::string job = PeerJob([&] {
    std::int32_t counter[4] = {2, 5, 100, 0};  // attributes, step, limit, format
    Function(subcode::CounterRecord, reinterpret_cast<PrnWord>(counter));
    EXPECT_EQ(Text(RECT{100, 200, 400, 300}, u"1000", 102), 1);
  }, 4);
  EXPECT_NE(job.find(E + "F0002+0005"), std::string::npos) << testing::PrintToString(job);
  EXPECT_EQ(Refusals(), "");
  const testsupport::SbplJob printed = LastPrinted();
  ASSERT_EQ(printed.fields.size(), 1u);
  EXPECT_EQ(printed.fields[0].repeat, 2);
  EXPECT_EQ(printed.fields[0].step, 5);
  EXPECT_EQ(printed.fields[0].data, "1000");
  // four labels, the number stepping by 5 every second one, as the printer counts
  ASSERT_EQ(printed.counted.size(), 1u);
  EXPECT_EQ(printed.counted[0], (std::vector<std::string>{"1000", "1000", "1005", "1005"}));
}

// The sensor, media and print mode go to the printer when they change, judged against what
// the printer holds; "drvesclabel.ini" keeps what was sent, as Python reads it.
TEST_F(SatoJobTest, SetUpSentOnlyWhenItChanges) {
  Params(u"CL408e");
  const auto one = [&] { EXPECT_EQ(Text(RECT{100, 200, 400, 300}, u"A", 101), 1); };
  const int setupBefore = peer.With([](const testsupport::SbplPrinterModel& m) { return m.setupCommands; });
  EXPECT_EQ(setupBefore, 0);
  PeerJob(one);
  EXPECT_EQ(peer.With([](const testsupport::SbplPrinterModel& m) { return m.setupCommands; }), 3);
  testsupport::ChildProcess python({"python3", "-c",
                                    "import configparser,sys\nc=configparser.ConfigParser()\nc.read(sys.argv[1])\n"
                                    "s=c['Settings']\nprint(s['SensorType'],s['MediaType'],s['PrintMode'])",
                                    SettingsFile().string()});
  const auto line = python.ReadLine();
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(*line, "0 0 0");
  EXPECT_EQ(python.Wait(), 0);
  PeerJob(one);
  EXPECT_EQ(peer.With([](const testsupport::SbplPrinterModel& m) { return m.setupCommands; }), 3);
  Function(subcode::Sensor, 1);
  const std::string changed = PeerJob(one);
  EXPECT_EQ(peer.With([](const testsupport::SbplPrinterModel& m) { return m.setupCommands; }), 4);
  EXPECT_EQ(changed.rfind(E + "A" + E + "IG0" + E + "Z", 0), 0u) << testing::PrintToString(changed);
  EXPECT_EQ(changed.find(E + "PH"), std::string::npos);
  EXPECT_EQ(peer.With([](const testsupport::SbplPrinterModel& m) { return m.sensor; }), 0);
  EXPECT_EQ(Refusals(), "");
}

TEST_F(SatoJobTest, ResetJobAsOneString) {
  struct Case {
    const char16_t* params;
    std::string sent;
  } cases[] = {
      {u"CL408e", E + "A" + E + "PH1" + E + "IG1" + E + "Z"},
      {u"CX200", E + "A" + E + "CP2" + E + "CI2" + E + "CA" + E + "Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.sent));
    Params(c.params);
    Function(subcode::Sensor, 2);
    Function(subcode::MediaType, 2);
    ++jobsEnded;
    const std::string name = peer.PortName();
    const std::u16string port(name.begin(), name.end());
    EXPECT_EQ(label.printer.IO_StartPrintLabel(port.c_str(), nullptr, 1, 1000, 1000, 0, 0, 0, 0), 1);
    ASSERT_TRUE(peer.WaitForConnectionsEnded(jobsEnded));
    const std::string all = peer.Received();
    EXPECT_EQ(all.substr(seen), c.sent);
    seen = all.size();
  }
  EXPECT_EQ(Refusals(), "");
}

}  // namespace
