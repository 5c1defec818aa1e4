// Pictures: downloaded as PCX under a name, padded white to the bitmap's row stride, read
// back by netpbm and Pillow and placed by the printer model.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PrinterDrivers/drvezpl/tests/EzplDriverFixture.h"
#include "engine/core/hostif/GuiIf.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/driver/SerialPortJob.h"
#include "testsupport/host/RecordingHost.h"

namespace ezplgraphicstest {

using Ink = std::vector<std::vector<bool>>;

// A picture with a diagonal, its right edge and a block of ink; bits set white, as a
// bitmap has them (rows of whole 16-bit words). `ink` gets its pixels widened to the stride.
HBITMAP StridePicture(int width, int rows, Ink* ink) {
  const int rowBytes = (width + 15) / 16 * 2;
  std::vector<std::uint8_t> bits(std::size_t(rowBytes) * std::size_t(rows), 0xFF);
  ink->assign(std::size_t(rows), std::vector<bool>(std::size_t(rowBytes * 8), false));
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < width; ++x)
      if (x == y || x == width - 1 || (x < width / 3 && y < rows / 2)) {
        bits[std::size_t(y * rowBytes + x / 8)] &= std::uint8_t(~(0x80 >> (x % 8)));
        (*ink)[std::size_t(y)][std::size_t(x)] = true;
      }
  // the bits beyond the width are ink in the bitmap: the driver must send them white
  for (int y = 0; y < rows; ++y)
    for (int x = width; x < rowBytes * 8; ++x) bits[std::size_t(y * rowBytes + x / 8)] &= std::uint8_t(~(0x80 >> (x % 8)));
  return CreateBitmap(width, rows, 1, 1, bits.data());
}

// The PCX file as pcxtoppm decodes it (plain PPM), black pixels as ink.
Ink NetpbmPixels(const std::filesystem::path& file) {
  int status = -1;
  const std::string ppm = testsupport::RunCommand("pcxtoppm " + testsupport::ShellQuote(file.string()) +
                                                      " | pnmtoplainpnm", &status);
  EXPECT_EQ(status, 0);
  std::istringstream in(ppm);
  std::string magic;
  int width = 0, rows = 0, top = 0;
  in >> magic >> width >> rows >> top;
  Ink ink(std::size_t(std::max(rows, 0)), std::vector<bool>(std::size_t(std::max(width, 0))));
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < width; ++x) {
      int r = 0, g = 0, b = 0;
      in >> r >> g >> b;
      ink[std::size_t(y)][std::size_t(x)] = r == 0;
    }
  return ink;
}

// The same read by Pillow.
Ink PillowPixels(const std::filesystem::path& file) {
  const std::string script =
      "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert('L')\n"
      "for y in range(im.height): print(''.join('1' if im.getpixel((x, y)) < 128 else '0' for x in range(im.width)))\n";
  // the system's Python holds Pillow where a user's own may not
  const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  const std::string said = testsupport::RunCommand(python + " -c " + testsupport::ShellQuote(script) + " " +
                                                   testsupport::ShellQuote(file.string()));
  Ink ink;
  std::istringstream in(said);
  for (std::string line; std::getline(in, line);) {
    ink.emplace_back();
    for (char c : line) ink.back().push_back(c == '1');
  }
  return ink;
}

class EzplGraphicsTest : public EzplDriverTest {};

TEST_F(EzplGraphicsTest, APictureGoesWhitePaddedToItsStride) {
  Params(u"GX4200i");
  ASSERT_EQ(Start(), 1);
  Ink ink;
  HBITMAP picture = StridePicture(20, 12, &ink);
  ASSERT_EQ(label.printer.IO_pBitBlt(40, 64, picture), 1);
  ASSERT_EQ(Text({80, 200, 400, 260}, u"Logo"), 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  DeleteObject(picture);

  const std::string stream = Stream();
  const std::string head = "~EP,PCX001,";
  const std::size_t at = stream.find(head);
  ASSERT_NE(at, std::string::npos);
  const std::size_t lineEnd = stream.find("\r\n", at);
  const std::size_t size = std::stoul(stream.substr(at + head.size(), lineEnd - at - head.size()));
  const std::string file = stream.substr(lineEnd + 2, size);
  EXPECT_EQ(stream.substr(lineEnd + 2 + size, 2), "\r\n");
  const std::filesystem::path pcx = folder.path() / "picture.pcx";
  std::ofstream(pcx, std::ios::binary) << file;
  EXPECT_EQ(NetpbmPixels(pcx), ink);
  EXPECT_EQ(PillowPixels(pcx), ink);

  const testsupport::EzplPrinterModel m = Printer();
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  ASSERT_EQ(m.printed[0].pictures.size(), 1u);
  const testsupport::EzplPlacedPicture& placed = m.printed[0].pictures[0];
  EXPECT_EQ(placed.name, "PCX001");
  EXPECT_EQ(placed.x, 40);
  EXPECT_EQ(placed.y, 64);
  EXPECT_EQ(placed.picture.width, 32);
  EXPECT_EQ(placed.picture.rows, 12);
  EXPECT_EQ(placed.picture.ink, ink);
}

TEST_F(EzplGraphicsTest, AStoredFormKeepsItsPictureAndAVariableOneGoesAgain) {
  Params(u"GX4200i");
  ASSERT_EQ(Start(1, 40), 1);  // a label 40 dots long cuts the picture
  Ink ink;
  HBITMAP fixed = StridePicture(20, 60, &ink);
  HBITMAP changing = StridePicture(16, 8, &ink);
  ASSERT_EQ(label.printer.IO_pBitBlt(0, 0, fixed), 1);
  Variable(u"PHOTO");
  ASSERT_EQ(label.printer.IO_pBitBlt(0, 20, changing), 1);
  ASSERT_EQ(label.printer.IO_NextLabel(), 1);
  ASSERT_EQ(label.printer.IO_pBitBlt(0, 0, fixed), 1);
  Variable(u"PHOTO");
  ASSERT_EQ(label.printer.IO_pBitBlt(0, 20, changing), 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  DeleteObject(fixed);
  DeleteObject(changing);
  const testsupport::EzplPrinterModel m = Printer();
  EXPECT_EQ(Refused(m), "");
  int downloads = 0, photoDeletes = 0;
  for (const std::string& line : m.commands) {
    downloads += line.rfind("~EP,", 0) == 0;
    photoDeletes += line == "~MDELG,PHOTO";
  }
  EXPECT_EQ(downloads, 3);  // both pictures, then the variable one again
  EXPECT_EQ(photoDeletes, 1);
  ASSERT_EQ(m.graphics.count("PCX001"), 1u);
  EXPECT_EQ(m.graphics.at("PCX001").rows, 40);
  ASSERT_EQ(m.printed.size(), 2u);
  EXPECT_EQ(m.printed[1].pictures.size(), 2u);
}

// A large picture on a slow local port (COM3, a serial line on a pseudo-terminal) shows its
// progress a tenth of the rows at a time, and the printer still gets the whole picture; a
// small one, or one to a file, shows none.
TEST_F(EzplGraphicsTest, ALargePictureOnALocalPortShowsItsProgress) {
  for (const testsupport::PictureProgressCase& c : testsupport::PictureProgressCases()) {
    SCOPED_TRACE(c.name);
    Params(u"GX4200i");
    testsupport::RecordingHost host;
    CGuiIf gui(testsupport::RecordingHost::Function(), host.UserValue());
    label.gui = &gui;
    Ink ink;
    HBITMAP picture = StridePicture(c.width, c.rows, &ink);
    auto job = [&](const std::u16string& port) {
      EXPECT_EQ(Start(1, 800, 640, 0, 0, 0, true, port), 1);
      EXPECT_EQ(label.printer.IO_pBitBlt(8, 9, picture), 1);
      EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    };
    std::string stream;
    if (c.serial) {
      stream = testsupport::SerialPortJob([&] { job(u"COM3"); });
    } else {
      job({});
      stream = Stream();
    }
    label.gui = nullptr;
    DeleteObject(picture);
    const testsupport::PictureProgress progress = testsupport::PictureProgressOf(host);
    EXPECT_EQ(progress.starts, c.starts);
    EXPECT_EQ(progress.steps, c.steps);
    EXPECT_EQ(progress.ends, c.starts.empty() ? 0 : 1);
    testsupport::EzplPrinterModel m;
    m.Feed(stream);
    m.Finish();
    EXPECT_EQ(Refused(m), "");
    ASSERT_EQ(m.graphics.count("PCX001"), 1u);
    EXPECT_EQ(m.graphics.at("PCX001").ink, ink);
    std::filesystem::remove(out);
  }
}

}  // namespace ezplgraphicstest
