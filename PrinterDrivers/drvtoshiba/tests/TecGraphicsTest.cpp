// Picture rows cut from the stream as bytes and read back by Pillow as one-bit images: the
// raw rows of family 3 (a picture off the byte keeping its right edge) and the nibble rows of
// family 1; the header file of a job copied before the label; and the progress a large
// picture shows on a slow local port.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "PrinterDrivers/drvtoshiba/tests/TecDriverFixture.h"
#include "engine/core/hostif/GuiIf.h"
#include "platform/gdi/Gdi.h"
#include "platform/event/MessagePump.h"
#include "testsupport/ChildProcess.h"
#include "engine/core/hostif/HostCodes.h"
#include "testsupport/driver/SerialPortJob.h"
#include "testsupport/host/RecordingHost.h"

namespace tecgraphicstest {

using Ink = std::vector<std::vector<bool>>;

// One-bit rows (1 = ink) as Pillow reads them from a PBM file.
Ink PillowInk(const std::filesystem::path& file, int width, int rows, const std::string& bytes) {
  {
    std::ofstream out(file, std::ios::binary);
    out << "P4\n" << width << " " << rows << "\n" << bytes;
  }
  const char* script =
      "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert('L')\n"
      "for y in range(im.height): print(''.join('1' if im.getpixel((x, y)) < 128 else '0' for x in range(im.width)))\n";
  const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  testsupport::ChildProcess child({python, "-c", script, file.string()});
  Ink ink;
  while (std::optional<std::string> line = child.ReadLine()) {
    ink.emplace_back();
    for (char c : *line) ink.back().push_back(c == '1');
  }
  child.Wait();
  return ink;
}

TEST_F(TecDriverTest, RawRowsOffTheByteReadBackWhole) {
  Params(u"B-EX4T1_203");
  Ink ink;
  HBITMAP picture = TecTestPicture(21, 9, &ink);
  ASSERT_EQ(Start(), 1);
  // 0.5 mm is 4 dots: the rows move right by 4 and grow by a byte
  Label([&] { label.printer.IO_pBitBlt(5, 10, picture); });
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  DeleteObject(picture);
  const std::string s = Stream();
  std::smatch m;
  ASSERT_TRUE(std::regex_search(s, m, std::regex(R"(\x1bSG;0005,0010,(\d{4}),(\d{4}),1,)"))) << s;
  const int width = std::stoi(m[1]), rows = std::stoi(m[2]);
  EXPECT_EQ(width, 25);
  const std::size_t start = std::size_t(m.position(0) + m.length(0));
  const std::string bytes = s.substr(start, std::size_t((width + 7) / 8 * rows));
  const Ink read = PillowInk(folder.path() / "raw.pbm", width, rows, bytes);
  ASSERT_EQ(read.size(), std::size_t(rows));
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_FALSE(read[std::size_t(y)][std::size_t(x)]);
    for (int x = 0; x < 21; ++x) EXPECT_EQ(read[std::size_t(y)][std::size_t(x + 4)], ink[std::size_t(y)][std::size_t(x)]);
  }
}

TEST_F(TecDriverTest, NibbleRowsReadBackToThePicture) {
  Params(u"B-602");
  Ink ink;
  HBITMAP picture = TecTestPicture(19, 7, &ink);
  ASSERT_EQ(Start(), 1);
  Label([&] { label.printer.IO_pBitBlt(0, 0, picture); });
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  DeleteObject(picture);
  const std::string s = Stream();
  // each row its own command: the first after the graphic's header, the others after "SG1;"
  std::string bytes;
  const std::regex row(R"(\x1bSG(?:0;\d{4},\d{4},\d{3},\d{3},A,[XY],|1;)([0-?]*)\n)");
  for (auto it = std::sregex_iterator(s.begin(), s.end(), row); it != std::sregex_iterator(); ++it) {
    const std::string nibbles = (*it)[1];
    for (std::size_t i = 0; i + 1 < nibbles.size(); i += 2)
      bytes += char(((nibbles[i] - 0x30) << 4) | (nibbles[i + 1] - 0x30));
  }
  ASSERT_EQ(bytes.size(), std::size_t(3 * 7));
  EXPECT_EQ(PillowInk(folder.path() / "nibble.pbm", 19, 7, bytes), ink);
}

TEST_F(TecDriverTest, HeaderFileGoesBeforeTheLabel) {
  Params(u"B-EX4T1_203");
  const std::filesystem::path header = folder.path() / "header.bin";
  std::string content;
  for (int i = 0; i < 1300; ++i) content += char('a' + i % 26);
  std::ofstream(header, std::ios::binary) << content;
  Function(subcode::PaperSize, PrnWord(1000 | (500 << 16)));
  const std::string name = header.string();
  const std::u16string path(name.begin(), name.end());
  FunctionText(subcode::JobDriverText, path.c_str());
  const std::u16string port(out.begin(), out.end());
  ASSERT_EQ(label.printer.IO_StartPrintLabel(port.c_str(), u"/labels/Sample.lbl", 1, 1000, 500, 0, 0, 0, 0), 1);
  Label([&] { Text({100, 100, 300, 150}, u"A"); });
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string s = Stream();
  const std::size_t at = s.find(content);
  ASSERT_NE(at, std::string::npos);
  EXPECT_LT(at, s.find("PC001"));
  EXPECT_GT(at, s.find("D1000,0500,1000"));
}

}  // namespace tecgraphicstest

namespace tecgraphicstest {

// The waits between jobs go through the host's wait, replaced here: no test waits.
TEST_F(TecDriverTest, WaitsBetweenJobs) {
  std::vector<unsigned> waits;
  plat::SetMessagePump([&](unsigned ms) { waits.push_back(ms); });
  struct Case {
    const char16_t* params;
    std::vector<unsigned> formatJob, nextJob;  // a job after sub-code 37, and one without it
  } cases[] = {
      {u"B-EX4T1_203", {}, {}},
      {u"B-30", {3000}, {3000, 3000}},  // the next label waits as the start does
      {u"B-65", {6000}, {6000, 6000}},
      {u"B-402 HR", {5000, 3000}, {3000, 3000}},  // the reset with the format, then its wait
  };
  const std::u16string port(out.begin(), out.end());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.params, c.params + std::char_traits<char16_t>::length(c.params)));
    Params(c.params);
    waits.clear();
    ASSERT_EQ(Start(), 1);
    Label([&] { Text({100, 100, 300, 150}, u"A"); });
    ASSERT_EQ(label.printer.IO_NextLabel(), 1);
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    EXPECT_EQ(waits, c.formatJob);
    waits.clear();
    ASSERT_EQ(label.printer.IO_StartPrintLabel(port.c_str(), u"/labels/Sample.lbl", 1, 1000, 500, 0, 0, 0, 0), 1);
    Label([&] { Text({100, 100, 300, 150}, u"A"); });
    ASSERT_EQ(label.printer.IO_NextLabel(), 1);
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    EXPECT_EQ(waits, c.nextJob);
  }
  plat::SetMessagePump({});
}

}  // namespace tecgraphicstest

namespace tecgraphicstest {

// A large picture on a slow local port (COM3, a serial line on a pseudo-terminal) shows its
// progress a tenth of the rows at a time; the same picture to a file shows none.
TEST_F(TecDriverTest, LargePictureOnALocalPortShowsItsProgress) {
  struct Case {
    const char16_t* params;
    int family;
  } cases[] = {{u"B-EX4T1_203", 3}, {u"B-602", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    Params(c.params);
    testsupport::RecordingHost host;
    CGuiIf gui(testsupport::RecordingHost::Function(), host.UserValue());
    label.gui = &gui;
    Ink ink;
    HBITMAP picture = TecTestPicture(16, 120, &ink);
    const std::string serial = testsupport::SerialPortJob([&] {
      Function(subcode::PaperSize, PrnWord(1000 | (500 << 16)));
      FunctionText(subcode::JobDriverText, u"");
      EXPECT_EQ(label.printer.IO_StartPrintLabel(u"COM3", u"/labels/Sample.lbl", 1, 1000, 500, 0, 0, 0, 0), 1);
      Label([&] { label.printer.IO_pBitBlt(0, 0, picture); });
      EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    });
    const testsupport::PictureProgress progress = testsupport::PictureProgressOf(host);
    EXPECT_EQ(progress.starts, std::vector<HostWord>{120});
    EXPECT_EQ(progress.ends, 1);
    std::vector<HostWord> tenths;
    for (int i = 1; i <= 10; ++i) tenths.push_back(HostWord(12 * i));
    EXPECT_EQ(progress.steps, tenths);
    testsupport::TecPrinterModel printer(c.family);
    printer.Feed(serial);
    printer.Finish();
    ASSERT_TRUE(printer.refusals.empty()) << Refused(printer);
    ASSERT_EQ(printer.printed.size(), 1u);
    ASSERT_EQ(printer.printed[0].pictures.size(), 1u);
    EXPECT_EQ(printer.printed[0].pictures[0].rows, 120);

    // to a file: no progress
    const std::size_t calls = host.Calls().size();
    ASSERT_EQ(Start(), 1);
    Label([&] { label.printer.IO_pBitBlt(0, 0, picture); });
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    for (std::size_t i = calls; i < host.Calls().size(); ++i) {
      EXPECT_NE(host.Calls()[i].code, guiif::kStartBitmapPrintStatus);
      EXPECT_NE(host.Calls()[i].code, guiif::kUpdateBitmapPrintStatus);
    }
    label.gui = nullptr;
    DeleteObject(picture);
  }
}

}  // namespace tecgraphicstest

namespace tecgraphicstest {

// Model type 2 has no line command: its lines and boxes go as black pictures in the first
// pass, a box as four of its line width, and nothing clears or sets an area.
TEST_F(TecDriverTest, TypeTwoDrawsLinesAndBoxesAsPictures) {
  Params(u"B-65");
  ASSERT_EQ(Start(), 1);
  int boxes = 0, lines = 0;  // the passes that sent them
  Label([&] {
    RECT box{100, 200, 300, 300};
    boxes += label.printer.IO_pRectangle(&box, 10, 0);
    RECT line{50, 400, 450, 420};
    lines += label.printer.IO_pLine(&line, 0, 0);
    Text({100, 500, 300, 550}, u"A");
  });
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(lines, 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const testsupport::TecPrinterModel m = Printer(2);
  ASSERT_TRUE(m.refusals.empty()) << Refused(m);
  ASSERT_EQ(m.printed.size(), 1u);
  const testsupport::TecPrintedLabel& l = m.printed[0];
  EXPECT_TRUE(l.areas.empty());
  struct Expected {
    int x, y, width, rows;  // 0.1 mm; dots at 8 a millimetre
  } expected[] = {{100, 200, 160, 8}, {100, 290, 160, 8}, {100, 200, 8, 80}, {290, 200, 8, 80}, {50, 400, 320, 16}};
  ASSERT_EQ(l.pictures.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const testsupport::TecPicture& p = l.pictures[i];
    EXPECT_EQ(p.x, expected[i].x);
    EXPECT_EQ(p.y, expected[i].y);
    EXPECT_EQ(p.rows, expected[i].rows);
    ASSERT_GE(p.width, expected[i].width);  // whole bytes
    for (const std::vector<bool>& row : p.ink)
      for (int x = 0; x < p.width; ++x) EXPECT_EQ(row[std::size_t(x)], x < expected[i].width) << x;
  }
  ASSERT_FALSE(l.fields.empty());
  EXPECT_EQ(l.fields.back().data, "A");
}

}  // namespace tecgraphicstest
