// Pictures: a stored graphic's PCX file as netpbm and Pillow decode it, the rows of a direct
// graphic, and what the printer model prints of both; variable pictures of a stored form,
// the mobile printers' pictures and the progress of a large one on a slow local port.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PrinterDrivers/drvepl/tests/EplDriverFixture.h"
#include "engine/core/hostif/GuiIf.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/driver/SerialPortJob.h"
#include "testsupport/host/RecordingHost.h"

namespace eplgraphicstest {

using Ink = std::vector<std::vector<bool>>;

// A picture with a diagonal and a block of ink; bits set white, as a bitmap has them.
HBITMAP Picture(int width, int rows, Ink* ink) {
  const int rowBytes = (width + 15) / 16 * 2;
  std::vector<std::uint8_t> bits(std::size_t(rowBytes) * std::size_t(rows), 0xFF);
  ink->assign(std::size_t(rows), std::vector<bool>(std::size_t(width), false));
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < width; ++x)
      if (x == y || (x < width / 3 && y < rows / 2)) {
        bits[std::size_t(y * rowBytes + x / 8)] &= std::uint8_t(~(0x80 >> (x % 8)));
        (*ink)[std::size_t(y)][std::size_t(x)] = true;
      }
  return CreateBitmap(width, rows, 1, 1, bits.data());
}

// The lines a program writes, to its end.
std::vector<std::string> Output(const std::vector<std::string>& argv) {
  testsupport::ChildProcess child(argv);
  std::vector<std::string> lines;
  while (std::optional<std::string> line = child.ReadLine()) lines.push_back(*line);
  child.Wait();
  return lines;
}

// The picture as pcxtoppm decodes it (plain PPM), black pixels as ink.
Ink NetpbmInk(const std::filesystem::path& file) {
  const std::vector<std::string> lines =
      Output({"sh", "-c", "pcxtoppm '" + file.string() + "' | pnmtoplainpnm"});
  std::vector<int> values;
  for (std::size_t i = 1; i < lines.size(); ++i) {  // after "P3"
    std::istringstream in(lines[i]);
    for (int v; in >> v;) values.push_back(v);
  }
  Ink ink;
  if (values.size() < 3) return ink;
  const int width = values[0], rows = values[1];
  if (values.size() != std::size_t(3 + width * rows * 3)) return ink;
  ink.assign(std::size_t(rows), std::vector<bool>(std::size_t(width)));
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < width; ++x) ink[std::size_t(y)][std::size_t(x)] = values[std::size_t(3 + (y * width + x) * 3)] == 0;
  return ink;
}

// The same read by Pillow: one line of 0 and 1 a row.
Ink PillowInk(const std::filesystem::path& file) {
  const char* script =
      "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert('L')\n"
      "for y in range(im.height): print(''.join('1' if im.getpixel((x, y)) < 128 else '0' for x in range(im.width)))\n";
  // the system's Python holds Pillow where a user's own may not
  const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  Ink ink;
  for (const std::string& line : Output({python, "-c", script, file.string()})) {
    ink.emplace_back();
    for (char c : line) ink.back().push_back(c == '1');
  }
  return ink;
}

TEST_F(EplDriverTest, StoredGraphicDecodesToItsBitmap) {
  Params(u"TLP-2642");
  Ink ink;
  HBITMAP picture = Picture(37, 21, &ink);
  ASSERT_EQ(Start(), 1);
  Label([&] { EXPECT_EQ(label.printer.IO_pBitBlt(16, 24, picture), 1); });
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  DeleteObject(picture);
  const std::string s = Stream();
  const std::size_t gm = s.find("\r\nGM\"BM001\"");
  ASSERT_NE(gm, std::string::npos) << s;
  const std::size_t data = s.find("\r\n", gm + 2) + 2;
  const int size = std::stoi(s.substr(gm + 11, data - 2 - gm - 11));
  const std::string file = s.substr(data, std::size_t(size));
  ASSERT_EQ(file.size(), std::size_t(size));
  ASSERT_GT(size, 128);
  const std::filesystem::path pcx = folder.path() / "stored.pcx";
  std::ofstream(pcx, std::ios::binary) << file;
  EXPECT_EQ(NetpbmInk(pcx), ink);
  EXPECT_EQ(PillowInk(pcx), ink);
  EXPECT_NE(s.find("\r\nGG16,24,\"BM001\"\r\n"), std::string::npos) << s;
  const testsupport::EplPrinterModel printer = Printer();
  EXPECT_EQ(Refused(printer), "");
  ASSERT_EQ(printer.graphics.count("BM001"), 1u);
  EXPECT_EQ(printer.graphics.at("BM001").ink, ink);
  ASSERT_EQ(printer.printed.size(), 1u);
  EXPECT_EQ(printer.printed[0].fields[0].picture, "BM001");
}

TEST_F(EplDriverTest, DirectGraphicRowsAreWholeBytes) {
  Params(u"TLP-2642 nf");
  Ink ink;
  HBITMAP picture = Picture(10, 3, &ink);
  ASSERT_EQ(Start(), 1);
  Label([&] { EXPECT_EQ(label.printer.IO_pBitBlt(8, 9, picture), 1); });
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  DeleteObject(picture);
  const std::string s = Stream();
  const std::size_t gw = s.find("\r\nGW8,9,2,3,");
  ASSERT_NE(gw, std::string::npos) << s;
  const std::string rows = s.substr(gw + 12, 6);
  for (int y = 0; y < 3; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(static_cast<unsigned char>(rows[std::size_t(2 * y + 1)]) & 0x3F, 0x3F);  // the six unused bits white
  }
  EXPECT_EQ(s.compare(gw + 18, 2, "\r\n"), 0);
  const testsupport::EplPrinterModel printer = Printer();
  EXPECT_EQ(Refused(printer), "");
  ASSERT_EQ(printer.printed.size(), 1u);
  ASSERT_EQ(printer.printed[0].directPictures.size(), 1u);
  const testsupport::EplPicture& p = printer.printed[0].directPictures[0];
  ASSERT_EQ(p.rows, 3);
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(std::vector<bool>(p.ink[std::size_t(y)].begin(), p.ink[std::size_t(y)].begin() + 10), ink[std::size_t(y)]);
    EXPECT_EQ(std::vector<bool>(p.ink[std::size_t(y)].begin() + 10, p.ink[std::size_t(y)].end()), std::vector<bool>(6, false));
  }
}

}  // namespace eplgraphicstest

namespace eplgraphicstest {

// The bytes of a graphic file that follow `head` in the stream, written out as a PCX file.
std::filesystem::path FileAfter(const std::string& s, std::size_t head, std::size_t size,
                                const std::filesystem::path& file) {
  std::ofstream(file, std::ios::binary) << s.substr(head, size);
  return file;
}

// On a printer that writes variable pictures straight into its image buffer, a stored form
// keeps the fixed fields and each label sends its own picture with its data.
TEST_F(EplDriverTest, VariablePictureOfADirectGraphicsPrinterGoesWithEachLabel) {
  Params(u"TLP-3842 uf");
  Ink first, second;
  HBITMAP pictures[] = {Picture(24, 12, &first), Picture(24, 12, &second)};
  // the second picture differs: its diagonal mirrored
  {
    Ink mirrored(12, std::vector<bool>(24, false));
    std::vector<std::uint8_t> bits(std::size_t(4 * 12), 0xFF);
    for (int y = 0; y < 12; ++y) {
      const int x = 23 - y;
      bits[std::size_t(y * 4 + x / 8)] &= std::uint8_t(~(0x80 >> (x % 8)));
      mirrored[std::size_t(y)][std::size_t(x)] = true;
    }
    DeleteObject(pictures[1]);
    pictures[1] = CreateBitmap(24, 12, 1, 1, bits.data());
    second = mirrored;
  }
  ASSERT_EQ(Start(), 1);
  for (int i = 0; i < 2; ++i) {
    Label([&] {
      EXPECT_EQ(Text(RECT{40, 160, 300, 200}, u"Fixed"), 1);
      FunctionText(subcode::VariableField, u"");
      EXPECT_EQ(label.printer.IO_pBitBlt(16, 24, pictures[i]), 1);
    });
    if (i == 0) ASSERT_EQ(label.printer.IO_NextLabel(), 1);
  }
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  for (HBITMAP p : pictures) DeleteObject(p);
  const std::string s = Stream();
  EXPECT_EQ(s.find("GM\""), std::string::npos) << s;
  std::size_t forms = 0;
  for (std::size_t at = s.find("\nFS\""); at != std::string::npos; at = s.find("\nFS\"", at + 1)) ++forms;
  EXPECT_EQ(forms, 1u) << s;
  const testsupport::EplPrinterModel printer = Printer();
  EXPECT_EQ(Refused(printer), "");
  ASSERT_EQ(printer.printed.size(), 2u);
  const Ink* expected[] = {&first, &second};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const testsupport::EplPrintedLabel& l = printer.printed[i];
    ASSERT_EQ(l.directPictures.size(), 1u);
    const testsupport::EplPicture& p = l.directPictures[0];
    ASSERT_EQ(p.rows, 12);
    EXPECT_EQ(p.ink, *expected[i]);
    bool fixed = false;
    for (const testsupport::EplPrintedField& f : l.fields) fixed |= f.command == "A" && f.data == "Fixed";
    EXPECT_TRUE(fixed);
  }
}

// The mobile printers store a picture in flash after "GS", or, without flash, take it for
// the label alone with "GX" and its position; either way the file is the picture's PCX.
TEST_F(EplDriverTest, MobilePrintersTakeTheirPicturesWithGsOrGx) {
  struct Case {
    const char16_t* params;
    std::string head;
  } cases[] = {
      {u"QB-440 fm", "\r\nGK\"BM001\"\r\nGS\r\nGM\"BM001\""},
      {u"QB-440", "\r\nGX16,24,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    Params(c.params);
    Ink ink;
    HBITMAP picture = Picture(37, 21, &ink);
    ASSERT_EQ(Start(), 1);
    Label([&] { EXPECT_EQ(label.printer.IO_pBitBlt(16, 24, picture), 1); });
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    DeleteObject(picture);
    const std::string s = Stream();
    const std::size_t head = s.find(c.head);
    ASSERT_NE(head, std::string::npos) << s;
    const std::size_t number = head + c.head.size();
    std::size_t digits = number;
    while (digits < s.size() && std::isdigit(static_cast<unsigned char>(s[digits]))) ++digits;
    const std::size_t size = std::size_t(std::stoi(s.substr(number, digits - number)));
    // GM's file follows its line; GX's follows the size at once
    const std::size_t data = c.head.find("GM") != std::string::npos ? digits + 2 : digits;
    const std::filesystem::path pcx = FileAfter(s, data, size, folder.path() / "mobile.pcx");
    EXPECT_EQ(NetpbmInk(pcx), ink);
    EXPECT_EQ(PillowInk(pcx), ink);
    if (c.head.find("GM") != std::string::npos)
      EXPECT_NE(s.find("\r\nGG16,24,\"BM001\"\r\n"), std::string::npos) << s;
  }
}

}  // namespace eplgraphicstest

namespace eplgraphicstest {

// A large picture on a slow local port (COM3, a serial line on a pseudo-terminal) shows its
// progress a tenth of the rows at a time, written into the label or stored first, and the
// printer still gets the whole picture.
TEST_F(EplDriverTest, LargePictureOnALocalPortShowsItsProgress) {
  for (const bool stored : {false, true}) {
    SCOPED_TRACE(stored ? "stored" : "direct");
    Params(stored ? u"TLP-2642" : u"TLP-2642 nf");
    testsupport::RecordingHost host;
    CGuiIf gui(testsupport::RecordingHost::Function(), host.UserValue());
    label.gui = &gui;
    Ink ink;
    HBITMAP picture = Picture(16, 120, &ink);
    const std::string serial = testsupport::SerialPortJob([&] {
      FunctionText(subcode::JobDriverText, u"");
      EXPECT_EQ(label.printer.IO_StartPrintLabel(u"COM3", u"/labels/Sample.lbl", 1, 1016, 1000, 0, 0, 0, 0), 1);
      Label([&] { EXPECT_EQ(label.printer.IO_pBitBlt(8, 9, picture), 1); });
      EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    });
    label.gui = nullptr;
    DeleteObject(picture);
    const testsupport::PictureProgress progress = testsupport::PictureProgressOf(host);
    EXPECT_EQ(progress.starts, std::vector<HostWord>{120});
    EXPECT_EQ(progress.ends, 1);
    std::vector<HostWord> tenths;
    for (int i = 1; i <= 10; ++i) tenths.push_back(HostWord(12 * i));
    EXPECT_EQ(progress.steps, tenths);
    testsupport::EplPrinterModel printer;
    printer.Feed(serial);
    printer.Finish();
    EXPECT_EQ(Refused(printer), "");
    ASSERT_EQ(printer.printed.size(), 1u);
    if (stored) {
      ASSERT_EQ(printer.graphics.count("BM001"), 1u);
      EXPECT_EQ(printer.graphics.at("BM001").ink, ink);
    } else {
      ASSERT_EQ(printer.printed[0].directPictures.size(), 1u);
      EXPECT_EQ(printer.printed[0].directPictures[0].ink, ink);
    }
  }
}

}  // namespace eplgraphicstest
