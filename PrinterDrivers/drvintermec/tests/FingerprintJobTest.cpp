// Fingerprint jobs through the engine's driver host as a user prints them, to a Fingerprint
// printer on a loopback port that runs the program statement by statement: the first label
// of a job, later labels of the same layout with their data only, the field commands and
// the printer functions.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <sstream>
#include <fstream>
#include <string>
#include <vector>

#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/hostif/GuiIf.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/ChildProcess.h"
#include "platform/trace/Clock.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/driver/InkPicture.h"
#include "testsupport/driver/SerialPortJob.h"
#include "testsupport/host/RecordingHost.h"
#include "testsupport/driver/TestPrinterLabel.h"
#include "testsupport/fingerprint/FingerprintPrinterPeer.h"

namespace {

// Splits at CR LF and drops a last piece that has no terminator: "CLL\r\nPF" gives just "CLL". A
// statement therefore counts once it was sent whole. Empty lines stay in the result as empty
// strings.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> out;
  std::size_t at = 0;
  for (std::size_t end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
    out.push_back(bytes.substr(at, end - at));
  return out;
}
// Lends the address of one rectangle per thread, so a box can be written inside a call's argument
// list. The next call on the same thread overwrites it: use the pointer at once, and don't put two
// of them in one call.
RECT* RectOf(int left, int top, int right, int bottom) {
  static thread_local RECT r;
  r = RECT{left, top, right, bottom};
  return &r;
}
// Compares whole lines, so "PF 0" is not found in "PF 01". Tests that something is absent search
// the raw bytes with find instead, which also catches it inside a longer line.
bool HasLine(const std::string& bytes, const std::string& line) {
  for (const std::string& l : Lines(bytes))
    if (l == line) return true;
  return false;
}

// Ties a driver loaded through label.printer to the printer at the other end, peer. Settings go in
// first through Params and Function, then Start opens a job, Text and Barcode add fields,
// IO_EndPrintLabel closes it and Ended collects its bytes. Job runs that sequence for a single
// label; tests with several labels or an expected failure make the calls themselves. Expectations
// look both at the bytes sent and at what peer.Model() made of them.
class FingerprintJobTest : public testing::Test {
 public:
  void SetUp() override {
    const std::filesystem::path bin = testsupport::BinDir();
    // The driver runs from a private folder, so a test can put an ini file beside it without
    // touching the shared binaries.
    std::filesystem::copy_file(bin / "DrvIntermec.d32", modules.path() / "DrvIntermec.d32");
    std::filesystem::copy_file(bin / "SockHub.so", modules.path() / "SockHub.so");
    label.printer.SetDriverFolder(modules.path());
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a driver
    // that did not load. TearDown still runs.
    ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvIntermec", nullptr), 1) << label.printer.LastError();
  }
  // Runs before the members are destroyed, so the driver is released while its folder and the peer
  // still exist.
  void TearDown() override { label.printer.FreeLabelDriver(nullptr); }

  // One entry point serves the sub-codes. Mind the order: the parameter goes before the sub-code
  // in the host's call. Pointers travel as a PrnWord, so whatever they point at has to live at
  // least through the call.
  PrnWord Function(int subCode, PrnWord parameter = 0) { return label.printer.IO_GetPrinterName(parameter, subCode, 0); }
  PrnWord FunctionText(int subCode, const char16_t* text) { return Function(subCode, reinterpret_cast<PrnWord>(text)); }
  void Params(const std::u16string& text) { FunctionText(subcode::DriverParameters, text.c_str()); }
  // A new job as the engine starts one: its first pass, then its pre-file.
  int Start(int copies = 1, int speed = 0, int darkness = 0, std::string port = {}) {
    Function(subcode::FirstPass, 1);
    FunctionText(subcode::JobDriverText, u"");
    if (port.empty()) port = peer.PortName();
    // Widens the name character by character, which is enough for the ASCII of a port name.
    const std::u16string p(port.begin(), port.end());
    return label.printer.IO_StartPrintLabel(p.c_str(), u"label.lab", copies, 1000, 1000, 0, speed, darkness, 0);
  }
  // The box comes by value, so callers can pass a temporary and the driver still gets an address.
  // The result is 1 for a field taken and 0 for one refused. The default attributes 1561 come out
  // as "AN 7"; FieldCommands passes 1563 and expects "AN 9".
  int Text(RECT box, const char16_t* text, int font = 139, int attributes = 1561) {
    return label.printer.IO_pText(&box, text, attributes, 0, 301, 351, font, 0, 410, 0);
  }
  int Barcode(RECT box, int type, int ratio, int narrow, int height, int readable, const char16_t* data) {
    return label.printer.IO_pBarCode(&box, type, ratio, narrow, height, readable, 0, data, 0);
  }
  // The bytes of a job once its connection ended.
  std::string Ended() {
    // The peer counts ended connections over the whole test, so each job sent to it needs one call
    // of Ended, even where the bytes are not wanted. Leaving one out makes the next wait succeed
    // too early.
    EXPECT_TRUE(peer.WaitForConnectionsEnded(++jobs));
    const std::string all = peer.Received();
    // Received holds the bytes of the earlier jobs too. If the first job took 500 bytes and the
    // total is now 800, this job is bytes 500 to 799.
    std::string job = all.substr(seen);
    seen = all.size();
    return job;
  }
  template <class Fields>
  std::string Job(Fields fields, int copies = 1, int speed = 0, int darkness = 0) {
    // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function that returns void.
    EXPECT_EQ(Start(copies, speed, darkness), 1);
    fields();
    EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    return Ended();
  }

  testsupport::TempFolder modules;
  testsupport::TestPrinterLabel label;
  testsupport::FingerprintPrinterPeer peer;
  int jobs = 0;
  // How many of the peer's bytes earlier calls of Ended have handed out.
  std::size_t seen = 0;
};

TEST_F(FingerprintJobTest, FirstLabelOfAJob) {
  // Holds the time still, so the driver's DATE$ and TIME$ can be foretold. The expected texts are
  // built from the local time, so the test does not depend on the machine's time zone.
  const plat::ScopedClock clock(std::chrono::system_clock::from_time_t(1767225600 + 3600 * 13 + 60 * 4 + 5));
  const plat::LocalTime now = plat::LocalNow();
  char date[32], time[32];
  // Two digits each with leading zeros: minute 4 and second 5 must read "0405" at the end of
  // TIME$.
  std::snprintf(date, sizeof date, "DATE$=\"%02d%02d%02d\"", now.year % 100, now.month, now.day);
  std::snprintf(time, sizeof time, "TIME$=\"%02d%02d%02d\"", now.hour, now.minute, now.second);
  Params(u"PM43_8");
  // The arguments after the lambda are two copies, speed 0 and darkness 8; the first and last of
  // them are expected below as "PF 2" and a contrast of 4%.
  const std::string job = Job([&] {
    EXPECT_EQ(Text(RECT{100, 200, 400, 300}, u"ABC"), 1);
    EXPECT_EQ(label.printer.IO_pRectangle(RectOf(50, 500, 350, 700), 0, 0), 1);
  }, 2, 0, 8);
  const std::vector<std::string> lines = Lines(job);
  // the header, then the layout in the order the printer needs it
  const std::vector<std::string> order = {date, time, "SYSVAR(18)=0", "INPUT OFF", "SETUP \"MEDIA,MEDIA TYPE,Label (w gaps)\"",
                                          "SETUP \"MEDIA,CONTRAST,4%\"", "OPTIMIZE \"BATCH\" ON", "PRINT KEY OFF",
                                          "ERROR 15,\"Font not Found\"", "ERROR 1003,\"Field out of label\"",
                                          "INPUT ON", "' PROGRAM BREAK", "INPUT OFF",
                                          "FORMAT INPUT CHR$(2),CHR$(4),CHR$(13)", "INPUT ON", "CLL",
                                          "KILL \"tmp:ORVANEFM.LAY\"", "LAYOUT INPUT \"tmp:ORVANEFM.LAY\"", "NASC -2",
                                          "CLIP ON", "FONT \"Swiss 721 BT\",12", "DIR 1", "AN 7", "PT \"ABC\"",
                                          "PX 200, 300, 1", "LAYOUT END", "CUT OFF",
                                          "LAYOUT RUN \"tmp:ORVANEFM.LAY\"", "PF 2", "INPUT OFF", "PRINT KEY OFF"};
  // Each search starts behind the previous match. Other lines may stand in between, but the order
  // counts, and an entry listed more than once, such as "INPUT OFF", needs a new line each time.
  std::size_t at = 0;
  for (const std::string& want : order) {
    const auto found = std::find(lines.begin() + std::ptrdiff_t(at), lines.end(), want);
    // Has to stop the test: going on from end() would start the next search beyond the vector.
    ASSERT_NE(found, lines.end()) << want << "\n" << job;
    at = std::size_t(found - lines.begin()) + 1;
  }
  EXPECT_EQ(peer.RefusalText(), "");
  const auto model = peer.Model();
  std::string read;
  for (const std::string& st : model.statements) read += st + "\n";
  ASSERT_EQ(model.printed.size(), 1u) << read;
  const auto& label0 = model.printed[0];
  EXPECT_EQ(label0.copies, 2);
  ASSERT_EQ(label0.fields.size(), 2u);
  // The printer's y runs from the opposite edge to the label's, so the media length minus y gives
  // the distance from the label's top. The length is taken from the job's own setup.
  const int length = std::stoi(model.setup.at("MEDIA,MEDIA SIZE,LENGTH"));
  EXPECT_EQ(label0.fields[0].data, "ABC");
  EXPECT_EQ(label0.fields[0].x, 100);
  EXPECT_EQ(length - label0.fields[0].y, 200);  // the text's top, counted from the label's top
  EXPECT_EQ(label0.fields[1].kind, "box");
  // PX names the height before the width: the box 50,500 to 350,700 is 300 wide and 200 high and
  // goes out as "PX 200, 300, 1", its thickness 0 raised to 1.
  EXPECT_EQ(label0.fields[1].width, 300);
  EXPECT_EQ(label0.fields[1].height, 200);
  EXPECT_EQ(length - label0.fields[1].y, 700);  // the box stands on its bottom edge
}

TEST_F(FingerprintJobTest, FieldCommands) {
  struct Case {
    const char* name;
    // Takes the fixture as an argument, so the lambdas of the table need no capture.
    std::function<void(FingerprintJobTest&)> fields;
    // Lines that must all be in the job, in whatever order. The thickness is held between 1 and 99
    // in these cases: 0 gives 1 and 150 gives 99. The EAN-13 data loses its thirteenth digit, the
    // 7.
    std::vector<std::string> lines;
  } cases[] = {
      {"EAN-13 without its check digit",
       [](FingerprintJobTest& f) { EXPECT_EQ(f.Barcode(RECT{100, 100, 400, 300}, 103, 2, 2, 100, 1, u"5901234123457"), 1); },
       {"BARSET \"EAN13\",2,1,2,80", "PRBAR \"590123412345\""}},
      {"right-aligned text", [](FingerprintJobTest& f) { EXPECT_EQ(f.Text(RECT{100, 200, 400, 300}, u"R", 139, 1563), 1); },
       {"AN 9"}},
      {"box of thickness 0", [](FingerprintJobTest& f) { EXPECT_EQ(f.label.printer.IO_pRectangle(RectOf(10, 10, 110, 60), 0, 0), 1); },
       {"PX 50, 100, 1"}},
      {"box of thickness 150",
       [](FingerprintJobTest& f) { EXPECT_EQ(f.label.printer.IO_pRectangle(RectOf(10, 10, 310, 260), 150, 0), 1); },
       {"PX 250, 300, 99"}},
      {"a date of the printer's clock", [](FingerprintJobTest& f) { EXPECT_EQ(f.Text(RECT{10, 10, 200, 60}, u"<<dYY-MM-DD>>"), 1); },
       {"FORMAT DATE$ \"YY-MM-DD\"", "PT DATE$(\"F\")"}},
      {"a quote first is data", [](FingerprintJobTest& f) { EXPECT_EQ(f.Text(RECT{10, 10, 200, 60}, u"\"VAR1$"), 1); },
       {"PT CHR$(34);\"VAR1$\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Params(u"PM43_8");
    // Every case is a complete job of its own, so a line left by an earlier case cannot satisfy a
    // later one.
    const std::string job = Job([&] { c.fields(*this); });
    for (const std::string& line : c.lines) EXPECT_TRUE(HasLine(job, line)) << line << "\n" << job;
  }
  EXPECT_EQ(peer.RefusalText(), "");
}

TEST_F(FingerprintJobTest, SkippedSettingsAndNoModel) {
  Params(u"PM43_8 sfd rtc");
  const std::string job = Job([&] { EXPECT_EQ(Text(RECT{10, 10, 200, 60}, u"A"), 1); });
  EXPECT_EQ(job.find("SETUP"), std::string::npos);
  EXPECT_EQ(job.find("OPTIMIZE"), std::string::npos);
  EXPECT_EQ(job.find("ERROR"), std::string::npos);
  // The quote belongs to the search: it finds the setting of the clock, not a field that prints
  // DATE$.
  EXPECT_EQ(job.find("DATE$=\""), std::string::npos);
  // Shows that the header still went out, so the lines missing above were left out and not lost
  // with the whole job.
  EXPECT_TRUE(HasLine(job, "SYSVAR(18)=0"));
  EXPECT_EQ(peer.RefusalText(), "");
  // without a model word the job fails instead of dividing by no resolution
  Params(u"nv");
  // The capabilities can be asked without a model, but hold far fewer bits than the 0x825EE of
  // PM43_8 in PrinterFunctions.
  EXPECT_EQ(Function(subcode::Capabilities), 0x80000);
  EXPECT_EQ(Start(), 0);
}

TEST_F(FingerprintJobTest, VariableDataAfterTheFirstLabel) {
  Params(u"PM43_8 v");
  EXPECT_EQ(Start(), 1);
  // Hides the fixture's member of the same name, hence this->label below. The name and the
  // variable of a field are set before its text, because they apply to the field that follows.
  const auto label = [&](const char16_t* a, const char16_t* b) {
    FunctionText(subcode::FieldName, u"b");
    FunctionText(subcode::VariableField, u"b");
    EXPECT_EQ(Text(RECT{10, 10, 200, 60}, b), 1);
    FunctionText(subcode::FieldName, u"A");
    FunctionText(subcode::VariableField, u"A");
    EXPECT_EQ(Text(RECT{10, 100, 200, 160}, a), 1);
  };
  label(u"first A", u"first b");
  // Closes the first label and goes on to the second within the same job and connection, with no
  // second Start.
  EXPECT_EQ(this->label.printer.IO_NextLabel(), 1);
  label(u"second A", u"second b");
  EXPECT_EQ(this->label.printer.IO_EndPrintLabel(0), 1);
  const std::string job = Ended();
  EXPECT_EQ(peer.RefusalText(), "") << job;
  const auto model = peer.Model();
  ASSERT_EQ(model.printed.size(), 2u) << job;
  ASSERT_EQ(model.printed[1].fields.size(), 2u);
  // Fields print in the order they were added, b before A, although the names sort the other way.
  // A mix-up between the two orders would swap the values here.
  EXPECT_EQ(model.printed[1].fields[0].data, "second b");
  EXPECT_EQ(model.printed[1].fields[1].data, "second A");
  // Two runs, while the count below finds a single layout: the second label reuses the stored one.
  EXPECT_EQ(model.layoutRuns, 2);
  // the second label sends its data only: one layout
  const std::vector<std::string> lines = Lines(job);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "LAYOUT END"), 1) << job;
  EXPECT_NE(job.find("PT VAR1$"), std::string::npos);  // "A" sorts first
}

TEST_F(FingerprintJobTest, PrinterFunctions) {
  Params(u"PM43_8");
  EXPECT_EQ(Function(subcode::SpeedSteps), 0xFF37);
  // The speed goes both ways: the driver reads the wish through the pointer and writes back the
  // speed it will use. For PM43_8, 255 becomes 300 and 55 becomes 100.
  std::int32_t speed = 255;
  Function(subcode::SetSpeed, reinterpret_cast<PrnWord>(&speed));
  EXPECT_EQ(speed, 300);
  speed = 55;
  Function(subcode::SetSpeed, reinterpret_cast<PrnWord>(&speed));
  EXPECT_EQ(speed, 100);
  EXPECT_EQ(Function(subcode::Palette), 0);
  EXPECT_EQ(Function(subcode::SelectColour), 0);
  EXPECT_EQ(Function(subcode::PageSide), 0);
  EXPECT_EQ(Function(subcode::Capabilities), 0x825EE);
  // Changes the model within the loaded driver; the same function now answers for the new one, and
  // a wish of 0 becomes 20.
  Params(u"AutoL4TT");
  speed = 0;
  Function(subcode::SetSpeed, reinterpret_cast<PrnWord>(&speed));
  EXPECT_EQ(speed, 20);
}

// Reads until an empty chunk and only then waits, since a child with a full pipe would not end.
// The status is that of a pipeline's last command, so a failure earlier in the pipe shows up only
// in the output. The final newline is kept.
std::string CommandOutput(const std::string& command) {
  testsupport::ChildProcess child({"/bin/sh", "-c", command});
  std::string out;
  for (std::string chunk; !(chunk = child.ReadSome(std::chrono::seconds(60))).empty();) out += chunk;
  EXPECT_EQ(child.Wait(), 0) << command;
  return out;
}

// The picture loaded before the layout, as netpbm reads its PCX file, and placed by the
// printer where the label has it.
TEST_F(FingerprintJobTest, PictureLoadedAndPlaced) {
  // Filled with the expected pixels, indexed by row and then column, to compare with what the
  // printer got.
  std::vector<std::vector<bool>> ink;
  HBITMAP picture = testsupport::InkTestPicture(21, 12, &ink);
  Params(u"PM43_8");
  // This ASSERT leaves just the lambda; Job still ends the label and collects it.
  const std::string job = Job([&] { ASSERT_EQ(label.printer.IO_pBitBlt(40, 56, picture), 1); });
  // The test owns the bitmap and must keep it until the job has ended.
  DeleteObject(picture);
  EXPECT_EQ(peer.RefusalText(), "");
  const auto model = peer.Model();
  ASSERT_EQ(model.printed.size(), 1u) << job;
  ASSERT_EQ(model.printed[0].fields.size(), 1u);
  const auto& field = model.printed[0].fields[0];
  EXPECT_EQ(field.kind, "image");
  EXPECT_EQ(field.data, "IMAGE0.CS");
  EXPECT_EQ(field.x, 40);
  EXPECT_EQ(std::stoi(model.setup.at("MEDIA,MEDIA SIZE,LENGTH")) - field.y, 56);
  testsupport::TempFolder folder;
  const auto pcx = folder.path() / "picture.pcx";
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // command opens it.
  std::ofstream(pcx, std::ios::binary) << model.images.at("IMAGE0.CS");
  // The plain form writes the samples as decimal text, which the >> operators below can read.
  std::istringstream in(CommandOutput("pcxtoppm " + pcx.string() + " 2>/dev/null | pnmtoplainpnm"));
  std::string magic;
  int w = 0, h = 0, maxval = 0;
  in >> magic >> w >> h >> maxval;
  // P3 is the plain colour format with three samples a pixel. Empty output from a failed
  // conversion also stops here.
  ASSERT_EQ(magic, "P3");
  ASSERT_EQ(w, 21);
  ASSERT_EQ(h, 12);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // All three samples are read to stay in step with the stream, although the red one is enough
      // for a black and white picture.
      int r = 0, g = 0, b = 0;
      in >> r >> g >> b;
      // Dark means ink: with a maxval of 255 the limit is 127, so a red of 0 counts as ink and 255
      // as paper.
      EXPECT_EQ(r < maxval / 2, ink[std::size_t(y)][std::size_t(x)]) << x << "," << y;
    }
}

// A large picture on a slow local port goes out a tenth of its rows at a time, and the
// engine shows how far it got; a small one or one over the network shows nothing.
TEST_F(FingerprintJobTest, ALargePictureOnALocalPortShowsItsProgress) {
  for (const testsupport::PictureProgressCase& c : testsupport::PictureProgressCases()) {
    SCOPED_TRACE(c.name);
    Params(u"PM43_8");
    testsupport::RecordingHost host;
    CGuiIf gui(testsupport::RecordingHost::Function(), host.UserValue());
    // Points at an object of this pass of the loop, so it must be cleared before the pass ends;
    // that is why the assertions that can leave the test come after the reset.
    label.gui = &gui;
    std::vector<std::vector<bool>> ink;
    HBITMAP picture = testsupport::InkTestPicture(c.width, c.rows, &ink);
    auto job = [&](const std::string& port) {
      EXPECT_EQ(Start(1, 0, 0, port), 1);
      EXPECT_EQ(label.printer.IO_pBitBlt(8, 9, picture), 1);
      EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    };
    testsupport::FingerprintPrinterModel model;
    // A job on COM3 does not reach the peer. Its captured bytes are fed to a model of their own,
    // and Ended is not called, as it would wait for a connection that does not come.
    if (c.serial) {
      model.Feed(testsupport::SerialPortJob([&] { job("COM3"); }));
      model.Finish();
    } else {
      job({});
      // The bytes are not needed, but the model may be read only after the connection ended, and
      // the job has to be counted.
      Ended();
      model = peer.Model();
    }
    label.gui = nullptr;
    DeleteObject(picture);
    const testsupport::PictureProgress progress = testsupport::PictureProgressOf(host);
    EXPECT_EQ(progress.starts, c.starts);
    EXPECT_EQ(progress.steps, c.steps);
    // A picture that announced no progress must not report an end either.
    EXPECT_EQ(progress.ends, c.starts.empty() ? 0 : 1);
    // the whole picture arrived and printed
    EXPECT_EQ(model.RefusalText(), "");
    ASSERT_EQ(model.printed.size(), 1u);
    ASSERT_EQ(model.printed[0].fields.size(), 1u);
    EXPECT_EQ(model.printed[0].fields[0].kind, "image");
    ASSERT_EQ(model.images.count(model.printed[0].fields[0].data), 1u);
    const std::string& pcx = model.images.at(model.printed[0].fields[0].data);
    // A PCX file begins with a header of 128 bytes; anything longer has picture data, and the two
    // bytes read next are sure to exist.
    ASSERT_GT(pcx.size(), 128u);
    // The last row counts from 0 and is stored low byte first: 300 rows give 299, the bytes 43 and
    // 1.
    EXPECT_EQ(int(std::uint8_t(pcx[10])) + 256 * int(std::uint8_t(pcx[11])), c.rows - 1);  // ymax
  }
}

// Handed to the driver by address as a bare PrnWord, so the order of the members and their 32 bits
// are part of the interface.
struct CounterSettings {
  std::int32_t attributes, step, limit, format;
};

// A serial field counts on the printer: its mask's digits as a counter, the rest around it.
TEST_F(FingerprintJobTest, CounterOfAMask) {
  Params(u"PM43_8");
  // Step 1 and limit 0. With no limit given, the stop value is the largest the width allows, 9999
  // for four digits.
  CounterSettings one{1, 1, 0, 0};
  const std::string job = Job([&] {
    // Mask and counter go before the text they apply to. Laid over "LOT0042-X", the four ^ cover
    // "0042", which becomes the start value and the width 4; "LOT" and "-X" stay fixed text around
    // CNT1$.
    FunctionText(subcode::FieldMask, u"LOT^^^^-X");
    Function(subcode::CounterRecord, reinterpret_cast<PrnWord>(&one));
    EXPECT_EQ(Text(RECT{10, 10, 300, 60}, u"LOT0042-X"), 1);
  }, 2);
  for (const char* line : {"COUNT& \"START\",1,\"0042\"", "COUNT& \"WIDTH\",1,\"4\"", "COUNT& \"STOP\",1,\"9999\"",
                           "PT \"LOT\";CNT1$;\"-X\""})
    EXPECT_TRUE(HasLine(job, line)) << line << "\n" << job;
  EXPECT_EQ(peer.RefusalText(), "");
  const auto model = peer.Model();
  // Two copies are still one entry in printed; the counter below shows that both were counted,
  // from 0042 to 0044.
  ASSERT_EQ(model.printed.size(), 1u);
  EXPECT_EQ(model.printed[0].fields[0].data, "LOT0042-X");
  EXPECT_EQ(model.counters.at(1).value, "0044");  // two labels counted
}

TEST_F(FingerprintJobTest, DataMatrixByRowsAndColumns) {
  Params(u"PM43_8");
  const std::string job = Job([&] { EXPECT_EQ(Barcode(RECT{10, 10, 200, 100}, 11, 12, 3, 26, 13, u"ABC123"), 1); });
  EXPECT_TRUE(HasLine(job, "BARSET \"DATAMATRIX\",1,1,3,0,0,27")) << job;
  EXPECT_TRUE(HasLine(job, "PRBAR \"ABC123\"")) << job;
  EXPECT_EQ(peer.RefusalText(), "");
}

TEST_F(FingerprintJobTest, RfidTag) {
  Params(u"PM43_8 rf");
  EXPECT_EQ(Start(), 1);
  EXPECT_EQ(Text(RECT{10, 10, 200, 60}, u"A"), 1);
  // Zeroed, so the options not set below count as not asked for.
  PRNIO_RFIDENCODE record{};
  const char data[] = "ABC";
  record.hexData = 0;
  // Block 2 is expected as the 8 in TAGFIELD, and the three characters of the data are filled up
  // to "ABC0". The write protection 3 must not produce a TAGPROTECT, while the 1 used further down
  // locks the tag.
  record.firstBlock = 2;
  record.writeProtect = 3;
  record.data = reinterpret_cast<PrnWord>(data);
  // The tag belongs to the open label, so this comes between Start and IO_EndPrintLabel.
  EXPECT_EQ(Function(subcode::RfidEncode, reinterpret_cast<PrnWord>(&record)), 1);
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string job = Ended();
  for (const char* line : {"SETUP \"RFID,ON\"", "TAGFIELD \"@USER\",8,1", "TAGFORMAT \"ASCII\"", "TAGWRITE \"ABC0\""})
    EXPECT_TRUE(HasLine(job, line)) << line << "\n" << job;
  EXPECT_EQ(job.find("TAGPROTECT"), std::string::npos);
  EXPECT_EQ(peer.RefusalText(), "");
  // settings of a label with retries take, those of one with none keep what was taken
  record.options[rfidencode::kLabelRetries] = 3;
  // Five bytes, to take the terminating zero along.
  std::memcpy(record.options + rfidencode::kVoidText, "VOID", 5);
  const std::int32_t adjust = -12;
  // The options are addressed byte by byte, so the number is copied in rather than written through
  // a cast pointer, which could be misaligned.
  std::memcpy(record.options + rfidencode::kTagAdjust, &adjust, 4);
  // The pre-pass gets the address of two words, the first of which is the record's own address;
  // both must live through the call.
  PrnWord request[2] = {reinterpret_cast<PrnWord>(&record), 9};
  Function(subcode::RfidPrePass, reinterpret_cast<PrnWord>(request));
  // All zero, so no retries: the second pre-pass must not wipe out the 3 retries, the void text
  // and the adjust of -12, which the next job is expected to send.
  PRNIO_RFIDENCODE none{};
  PrnWord keep[2] = {reinterpret_cast<PrnWord>(&none), 9};
  Function(subcode::RfidPrePass, reinterpret_cast<PrnWord>(keep));
  // a locked tag of EPC data
  record.hexData = 1;
  record.writeProtect = 1;
  // The password lies low byte first: CD and then AB, with zeros above, reads "0000ABCD".
  record.options[rfidencode::kAccessPassword] = 0xCD;
  record.options[rfidencode::kAccessPassword + 1] = 0xAB;
  const char epc[] = "3034257BF7194E4000001A85";
  record.data = reinterpret_cast<PrnWord>(epc);
  EXPECT_EQ(Start(), 1);
  EXPECT_EQ(Text(RECT{10, 10, 200, 60}, u"A"), 1);
  EXPECT_EQ(Function(subcode::RfidEncode, reinterpret_cast<PrnWord>(&record)), 1);
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string locked = Ended();
  for (const char* line : {"SETUP \"RFID,ON,RETRIES,3\"", "SETUP \"RFID,ON,VOIDTEXT,VOID\"",
                           "SETUP \"RFID,ON,TAGADJUST,-12\"", "TAGFIELD @EPC",
                           "TAGPROTECT \"LOCK\",\"0000ABCD\"", "TAGFORMAT \"HEX\""})
    EXPECT_TRUE(HasLine(locked, line)) << line << "\n" << locked;
  EXPECT_EQ(peer.RefusalText(), "");
}

// An AutoLabel printer gets the program in a render block; the printer runs what it holds.
TEST_F(FingerprintJobTest, AutoLabelRenderBlock) {
  Params(u"AutoL4TT ap");
  // Set before the job starts; it is expected as an orientation of 180 among the printer's
  // settings.
  Function(subcode::PrintUpsideDown, 1);
  const std::string job = Job([&] { EXPECT_EQ(Text(RECT{100, 200, 400, 300}, u"ABC", 139), 1); });
  EXPECT_EQ(peer.RefusalText(), "") << job;
  const auto model = peer.Model();
  EXPECT_EQ(model.autoLabelRenders, 1);
  EXPECT_EQ(model.autoLabelPrints, 1);
  EXPECT_EQ(model.autoLabelSettings.at("printer.orientation"), "180");
  ASSERT_EQ(model.printed.size(), 1u) << job;
  EXPECT_EQ(model.printed[0].fields[0].data, "ABC");
  EXPECT_EQ(model.printed[0].fields[0].font, "Swiss 721 BT");
}

TEST_F(FingerprintJobTest, QuantityZeroStillRunsTheLayout) {
  Params(u"PM43_8");
  // The 0 at the end is the number of copies. The layout still runs and "PF 0" follows, so the
  // program is complete but no label comes out.
  const std::string job = Job([&] { EXPECT_EQ(Text(RECT{10, 10, 200, 60}, u"A"), 1); }, 0);
  EXPECT_TRUE(HasLine(job, "LAYOUT RUN \"tmp:ORVANEFM.LAY\""));
  EXPECT_TRUE(HasLine(job, "PF 0"));
  EXPECT_EQ(peer.RefusalText(), "");
  EXPECT_EQ(peer.Model().printed.size(), 0u);
}

// A GS1-128 symbol keeps the FNC1 between its element strings without "fc128".
TEST_F(FingerprintJobTest, Gs1KeepsItsSeparators) {
  Params(u"PM43_8");
  const std::string job = Job([&] { EXPECT_EQ(Barcode(RECT{10, 10, 400, 100}, 113, 2, 2, 100, 0, u"10ABC\u00AA" u"21123"), 1); });
  // U+00AA in the field data stands for the separator and goes out as the byte 0x80. The literal
  // is split because a hex escape takes every hex digit after it and would swallow "21123".
  const std::string data = "10ABC\x80" "21123";
  EXPECT_TRUE(HasLine(job, "PRBAR \"" + data + "\"")) << job;
  EXPECT_EQ(peer.RefusalText(), "");
  const auto model = peer.Model();
  ASSERT_EQ(model.printed.size(), 1u);
  EXPECT_EQ(model.printed[0].fields[0].barType, "EAN128");
  EXPECT_EQ(model.printed[0].fields[0].data, data);
}

// An AutoLabel printer takes GS1 data as people read it, its identifiers in brackets; a
// Fingerprint printer takes a GS1 Data Matrix with "~1" for each separator.
TEST_F(FingerprintJobTest, Gs1DataAsEachFamilyReadsIt) {
  struct Case {
    const char* name;
    const char16_t* params;
    int type, ratio, height, readable;
    const char16_t* data;
    // What the printer model reads back. The same U+00AA has three outcomes here: a bracketed
    // identifier for AutoLabel, "~1" in a GS1 Data Matrix, and its plain byte 0xAA in a Data
    // Matrix that does not start with the mark. The doubled mark at the start yields a single
    // "~1".
    const char* printed;
  } cases[] = {
      {"AutoLabel GS1-128", u"AutoL4TT", 113, 2, 100, 0, u"10ABC\u00AA" u"21123", "(10)ABC(21)123"},
      {"AutoLabel GS1 Data Matrix", u"AutoL4TT", 11, 12, 26, 13, u"~11012345\u00AA" u"2199", "(10)12345(21)99"},
      {"Fingerprint GS1 Data Matrix", u"PM43_8", 11, 12, 26, 13, u"\u00AA\u00AA" u"1012345\u00AA" u"2199",
       "~11012345~12199"},
      {"Fingerprint plain Data Matrix", u"PM43_8", 11, 12, 26, 13, u"AB\u00AA" u"C", "AB\xAA" "C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Params(c.params);
    const std::string job = Job([&] { EXPECT_EQ(Barcode(RECT{10, 10, 400, 100}, c.type, c.ratio, 2, c.height, c.readable, c.data), 1); });
    // the printer's own reading of the program (unpacked from the AutoLabel blocks)
    EXPECT_EQ(peer.RefusalText(), "") << job;
    const auto model = peer.Model();
    // back() on an empty vector is undefined, so an empty result must stop the test.
    ASSERT_FALSE(model.printed.empty());
    EXPECT_EQ(model.printed.back().fields[0].data, c.printed);
  }
}

// The printer's weekday in a barcode field prints as a barcode of it, not as a text.
TEST_F(FingerprintJobTest, AWeekdayBarcodeIsABarcode) {
  Params(u"AutoL4TT");
  Job([&] { EXPECT_EQ(Barcode(RECT{10, 10, 400, 100}, bartype::Code39, 2, 2, 100, 0, u"<<dU>>"), 1); });
  EXPECT_EQ(peer.RefusalText(), "");
  const auto model = peer.Model();
  ASSERT_EQ(model.printed.size(), 1u);
  ASSERT_EQ(model.printed[0].fields.size(), 1u);
  EXPECT_EQ(model.printed[0].fields[0].kind, "bar");
  // The value the printer put in for the weekday, not the text of the placeholder.
  EXPECT_EQ(model.printed[0].fields[0].data, "1");
}

// A TrueType face goes to the printer once a session, as the file fontconfig lists.
TEST_F(FingerprintJobTest, TrueTypeFaceDownloadedOnce) {
  Params(u"PM43_8 ttf");
  std::u16string face = u"DejaVu Sans";
  // The record goes on after the name's terminator with three more zero units. They are appended
  // one by one because a literal given as a pointer would end at its first zero.
  face.push_back(0);
  face += std::u16string(3, 0);
  const auto fields = [&] {
    Function(subcode::TrueTypeFont, reinterpret_cast<PrnWord>(face.c_str()));
    RECT box{10, 10, 300, 100};
    // Calls the host directly, since Text fixes the size and this font needs its own. The size
    // code is expected as 28 in the FONT line.
    EXPECT_EQ(label.printer.IO_pText(&box, u"Ab", 1561, 0, 301, 16384 + 100, 0, 0, 410, 0), 1);
  };
  const std::string first = Job(fields);
  const std::size_t at = first.find("IMAGE LOAD \"");
  ASSERT_NE(at, std::string::npos) << first;
  // 12 is the length of the searched text with its opening quote, so the name runs from there to
  // the closing quote.
  const std::size_t nameEnd = first.find('"', at + 12);
  const std::string file = first.substr(at + 12, nameEnd - at - 12);
  EXPECT_TRUE(HasLine(first, "FONT \"DejaVu Sans\",28")) << first;
  EXPECT_EQ(peer.RefusalText(), "");
  // the bytes the printer got are the file's
  const std::string path = CommandOutput("fc-list : file | grep '/" + file + ":' | head -1 | cut -d: -f1");
  ASSERT_FALSE(path.empty()) << file;
  std::ifstream in(path.substr(0, path.find('\n')), std::ios::binary);
  // The extra parentheses keep this from being parsed as the declaration of a function.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(peer.Model().images.at(file), bytes);
  const std::string second = Job(fields);
  // The second job must rely on the face already in the printer, yet still select it.
  EXPECT_EQ(second.find("IMAGE LOAD"), std::string::npos);
  EXPECT_TRUE(HasLine(second, "FONT \"DejaVu Sans\",28"));
}

// Sub-code 147 sets the adjusts of this session's model only.
TEST_F(FingerprintJobTest, AdjustsBelongToTheSession) {
  Params(u"PM43_8");
  // Two values in one word: the low half 20 becomes STARTADJ 16 and the high half 30 becomes
  // STOPADJ 24, each times 0.8.
  Function(subcode::LabelSize, (30 << 16) | 20);
  const std::string job = Job([&] { EXPECT_EQ(Text(RECT{10, 10, 200, 60}, u"A"), 1); });
  EXPECT_TRUE(HasLine(job, "SETUP \"FEEDADJ,STARTADJ,16\"")) << job;
  EXPECT_TRUE(HasLine(job, "SETUP \"FEEDADJ,STOPADJ,24\"")) << job;
  // Unloading ends the session, and the reload needs its parameters again. TearDown then releases
  // this second load.
  label.printer.FreeLabelDriver(nullptr);
  ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvIntermec", nullptr), 1);
  Params(u"PM43_8");
  const std::string again = Job([&] { EXPECT_EQ(Text(RECT{10, 10, 200, 60}, u"A"), 1); });
  EXPECT_EQ(again.find("FEEDADJ"), std::string::npos) << again;
}

// The fonts of the driver ini file follow the resident ones.
TEST_F(FingerprintJobTest, IniFontsFollowTheResidentOnes) {
  // Must be written before Params names it.
  std::ofstream(modules.path() / "fonts.ini") << "[Fonts]\nFont1=\"Andale Mono\",AM,\"Courier New\",bold\n";
  Params(u"PM43_8 #ffonts.ini");
  // the engine lists what the driver enumerates, resident fonts first and then the ini file's
  std::map<int, std::u16string> fonts;
  char16_t name[200] = {};
  // Code 0 ends the list, and the limit of 100 keeps a driver that does not stop from hanging the
  // test.
  for (int code = label.printer.IO_PrinterEnumFonts(name, 200, 0), n = 0; code != 0 && n < 100;
       code = label.printer.IO_PrinterEnumFonts(name, 200, ++n))
    fonts[code] = name;
  // Fifteen resident fonts, 129 to 143, and one from the file. The map is keyed by code, so a
  // repeated code would make the count fall short.
  EXPECT_EQ(fonts.size(), 16u);
  EXPECT_EQ(fonts[129], u"Century Scoolbook BT");
  EXPECT_EQ(fonts[143], u"Zurich Extra Condensed BT");
  EXPECT_EQ(fonts[159], u"Andale Mono");
}

// RFID labels send their whole layout every label.
TEST_F(FingerprintJobTest, RfidTurnsTheShortcutOff) {
  Params(u"PM43_8 v rf");
  EXPECT_EQ(Start(), 1);
  for (const char16_t* value : {u"one", u"two"}) {
    FunctionText(subcode::FieldName, u"A");
    FunctionText(subcode::VariableField, u"A");
    EXPECT_EQ(Text(RECT{10, 10, 200, 60}, value), 1);
    // Compares the contents, as two pointers would compare addresses. The step to the next label
    // belongs between the two; IO_EndPrintLabel closes the last.
    if (std::u16string(value) == u"one") {
      EXPECT_EQ(label.printer.IO_NextLabel(), 1);
    }
  }
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string job = Ended();
  const std::vector<std::string> lines = Lines(job);
  // The same parameters without "rf" give a single layout for two labels in
  // VariableDataAfterTheFirstLabel.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "LAYOUT END"), 2) << job;
  EXPECT_EQ(peer.RefusalText(), "");
  const auto model = peer.Model();
  ASSERT_EQ(model.printed.size(), 2u);
  EXPECT_EQ(model.printed[1].fields[0].data, "two");
}

// Field data never breaks the program: the delimiters of the data block refused, a value
// that cannot travel in the block fails the label instead of reaching the printer raw.
TEST_F(FingerprintJobTest, DataThatWouldBreakTheProgram) {
  Params(u"PM43_8 v");
  EXPECT_EQ(Start(), 1);
  // 2 and 4 are the first two delimiters that FORMAT INPUT declares, so the field itself is
  // refused.
  EXPECT_EQ(Text(RECT{10, 10, 200, 60}, u"a\u0002b"), 0);
  EXPECT_EQ(Text(RECT{10, 10, 200, 60}, u"a\u0004b"), 0);
  label.printer.IO_EndPrintLabel(0);
  // Called for the count alone, so that the next Ended waits for the second job.
  Ended();
  EXPECT_EQ(Start(), 1);
  FunctionText(subcode::FieldName, u"A");
  FunctionText(subcode::VariableField, u"A");
  EXPECT_EQ(Text(RECT{10, 10, 200, 60}, u"line\rbreak"), 1);
  // The carriage return, the third delimiter, passes as a field; the failure comes when the label
  // is closed, so callers must check this result as well.
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 0);
  const std::string job = Ended();
  EXPECT_EQ(job.find("line\rbreak"), std::string::npos);
  // No start delimiter means that no data block was begun.
  EXPECT_EQ(job.find('\x02'), std::string::npos);
  EXPECT_TRUE(peer.Model().printed.empty());
}

}  // namespace
