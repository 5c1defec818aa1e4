// Pictures through the driver host: uploaded as PCX with the ESC framing, decoded again by
// netpbm's pcxtoppm and by Pillow, and merged into one label image in the single-image mode.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "PrinterDrivers/drvcmdscript/tests/CabDriverFixture.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "testsupport/TempFolder.h"
#include "testsupport/driver/SerialPortJob.h"
#include "testsupport/host/RecordingHost.h"

namespace cabgraphicstest {

using Ink = std::vector<std::vector<bool>>;

// The PCX payload of the first download of `name`: the framing removed, the ESC bytes halved.
std::string Payload(const std::string& stream, const std::string& name) {
  const std::string start = "d PCX;" + name + "\r\n\x1B.";
  std::size_t i = stream.find(start);
  if (i == std::string::npos) return "";
  std::string out;
  for (i += start.size(); i + 1 < stream.size(); ++i) {
    if (stream[i] != 0x1B) {
      out += stream[i];
      continue;
    }
    if (stream[i + 1] == '.') return out;
    out += stream[++i];
  }
  return "";
}

// The rows of a one-bit PCX before their pixels: each row's bytes as stored.
std::vector<std::string> PcxRows(const std::string& pcx) {
  const auto* b = reinterpret_cast<const unsigned char*>(pcx.data());
  const int bytesPerLine = b[66] | (b[67] << 8), rows = (b[10] | (b[11] << 8)) - (b[6] | (b[7] << 8)) + 1;
  std::vector<std::string> out;
  std::size_t i = 128;
  for (int y = 0; y < rows && i < pcx.size(); ++y) {
    std::string row;
    while (int(row.size()) < bytesPerLine && i < pcx.size()) {
      unsigned char c = b[i++];
      int n = 1;
      if ((c & 0xC0) == 0xC0) n = c & 0x3F, c = b[i++];
      row.append(std::size_t(n), char(c));
    }
    out.push_back(row);
  }
  return out;
}

// The picture as netpbm decodes it (true = black); empty when pcxtoppm fails.
Ink DecodedByNetpbm(const std::filesystem::path& folder, const std::string& pcx) {
  const std::filesystem::path file = folder / "picture.pcx", ppm = folder / "picture.ppm";
  std::ofstream(file, std::ios::binary) << pcx;
  int status = -1;
  testsupport::RunCommand("/usr/bin/pcxtoppm " + testsupport::ShellQuote(file.string()) + " > " +
                              testsupport::ShellQuote(ppm.string()) + " 2>/dev/null",
                          &status);
  if (status != 0) return {};
  std::ifstream in(ppm, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maxValue = 0;
  in >> magic >> width >> height >> maxValue;
  in.get();
  if (magic != "P6" || maxValue != 255) return {};
  Ink ink(std::size_t(height), std::vector<bool>(std::size_t(width), false));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      char rgb[3];
      in.read(rgb, 3);
      ink[std::size_t(y)][std::size_t(x)] = rgb[0] == 0;
    }
  return ink;
}

void WritePbm(const std::filesystem::path& file, const Ink& ink) {
  std::ofstream out(file, std::ios::binary);
  out << "P1\n" << ink[0].size() << " " << ink.size() << "\n";
  for (const auto& row : ink) {
    for (bool b : row) out << (b ? "1 " : "0 ");
    out << "\n";
  }
}

class CabGraphicsTest : public CabDriverTest {
 public:
  int Picture(int x, int y, const Ink& ink) {
    HBITMAP b = CabPicture(ink);
    const int r = label.printer.IO_pBitBlt(x, y, b);
    DeleteObject(b);
    return r;
  }
};

TEST_F(CabGraphicsTest, PictureRowsAndFraming) {
  Params(u"A3/300");
  ASSERT_EQ(Start(true, 1, 600, 800), 1);
  Ink ink = CabPattern(20, 13);
  ink[5] = std::vector<bool>(20, true);
  ASSERT_EQ(Picture(100, 100, ink), 1);
  // a row whose first byte is 0x1B: ink where its bits are 0
  Ink escape(2, std::vector<bool>(8, false));
  for (int x = 0; x < 8; ++x) escape[0][std::size_t(x)] = !((0x1B >> (7 - x)) & 1);
  ASSERT_EQ(Picture(300, 100, escape), 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string s = Stream();
  const testsupport::JScriptPrinterModel m = Printer(s);
  EXPECT_EQ(Refused(m), "");
  // 20 pixels: three bytes a row, the last four bits of the third cleared
  const std::string pcx = Payload(s, "0");
  ASSERT_GE(pcx.size(), 128u);
  EXPECT_EQ(pcx[66], 3);
  for (const std::string& row : PcxRows(pcx)) EXPECT_EQ(row[2] & 0x0F, 0);
  EXPECT_EQ(DecodedByNetpbm(folder.path(), pcx), ink);
  // the data byte 0x1B goes out twice, the framing once
  const std::string second = Payload(s, "1");
  EXPECT_EQ(PcxRows(second)[0][0], '\x1B');
  EXPECT_NE(s.find("\x1B\x1B"), std::string::npos);
  EXPECT_EQ(DecodedByNetpbm(folder.path(), second), escape);
  ASSERT_EQ(m.printed.size(), 1u);
  ASSERT_EQ(m.printed[0].fields.size(), 2u);
  EXPECT_EQ(m.printed[0].fields[0].command, 'I');
  EXPECT_EQ(m.printed[0].fields[0].x, 100);
  EXPECT_EQ(m.printed[0].fields[0].y, 100);
  EXPECT_EQ(m.images.at("0").ink, ink);
}

TEST_F(CabGraphicsTest, APictureBelowTheLabelEndLosesWholeRowsOfEight) {
  Params(u"A3/300");
  ASSERT_EQ(Start(true, 1, 600, 800), 1);
  // 13 rows take 16; from row 589 they reach 5 rows below the label's end
  ASSERT_EQ(Picture(100, 589, CabPattern(16, 13)), 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const testsupport::JScriptPrinterModel m = Printer(Stream());
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.images.count("0"), 1u);
  EXPECT_EQ(m.images.at("0").rows, 8);
}

TEST_F(CabGraphicsTest, APictureThatCannotBeReadPlacesNoImage) {
  Params(u"A3/300");
  ASSERT_EQ(Start(), 1);
  EXPECT_EQ(label.printer.IO_pBitBlt(100, 100, nullptr), 0);
  ASSERT_EQ(Picture(100, 200, CabPattern(16, 8)), 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const testsupport::JScriptPrinterModel m = Printer(Stream());
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  ASSERT_EQ(m.printed[0].fields.size(), 1u);
  EXPECT_NEAR(m.printed[0].fields[0].y, 200, 1);  // tenths of a millimetre
}

TEST_F(CabGraphicsTest, AFixedPictureOfTheLayoutIsSentOnce) {
  Params(u"A3/300 v");
  const Ink ink = CabPattern(24, 10);
  ASSERT_EQ(Start(true), 1);
  ASSERT_EQ(Picture(100, 100, ink), 1);
  ASSERT_EQ(Text({100, 300, 400, 360}, u"Fixed"), 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string first = Stream();
  ASSERT_EQ(Start(false), 1);
  Picture(100, 100, ink);
  Text({100, 300, 400, 360}, u"Fixed");
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string second = Stream();
  EXPECT_EQ(second, "A 1\r\n");
  testsupport::JScriptPrinterModel m;
  m.Feed(first);
  m.Finish();
  m.Feed(second);
  m.Finish();
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.size(), 2u);
  EXPECT_EQ(m.printed[1].fields.size(), 2u);
}

TEST_F(CabGraphicsTest, SingleImageMergesBlackWins) {
  Params(u"A3/300 gm");
  ASSERT_EQ(Start(true, 1, 200, 240), 1);
  const Ink a = CabPattern(40, 30), b = CabPattern(30, 40);
  ASSERT_EQ(Picture(10, 20, a), 1);
  ASSERT_EQ(Picture(30, 35, b), 1);
  ASSERT_EQ(Picture(216, 150, a), 1);  // past the label's right edge
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string s = Stream();
  EXPECT_NE(s.find("e PCX;*\r\n"), std::string::npos);
  EXPECT_NE(s.find("d PCX;BM001\r\n"), std::string::npos);
  EXPECT_NE(s.find("I:BmBig;0.0,0.0,0;BM001\r\n"), std::string::npos);
  const testsupport::JScriptPrinterModel m = Printer(s);
  EXPECT_EQ(Refused(m), "");
  // Pillow's merge of the sources: a logical AND of the white pixels, black where either is black
  const std::filesystem::path dir = folder.path();
  WritePbm(dir / "a.pbm", a);
  WritePbm(dir / "b.pbm", b);
  std::ofstream(dir / "big.pcx", std::ios::binary) << Payload(s, "BM001");
  const std::string script =
      "import sys\nfrom PIL import Image, ImageChops\n"
      "d=sys.argv[1]\nbig=Image.open(d+'/big.pcx').convert('1')\n"
      "want=Image.new('1',big.size,1)\n"
      "for name,x,y in (('a',10,20),('b',30,35),('a',216,150)):\n"
      "  src=Image.open(d+'/'+name+'.pbm').convert('1')\n"
      "  area=Image.new('1',big.size,1)\n  area.paste(src,(x,y))\n  want=ImageChops.logical_and(want,area)\n"
      "diff=ImageChops.difference(want,big.convert('1'))\n"
      "print(big.size[0],big.size[1],'same' if diff.getbbox() is None else 'differs')\n";
  int status = -1;
  const std::string said = testsupport::RunCommand(
      "/usr/bin/python3 -c " + testsupport::ShellQuote(script) + " " + testsupport::ShellQuote(dir.string()), &status);
  EXPECT_EQ(status, 0) << said;
  EXPECT_EQ(said, "240 200 same\n");
  ASSERT_EQ(m.printed.size(), 1u);
  ASSERT_EQ(m.printed[0].fields.size(), 1u);
  EXPECT_EQ(m.printed[0].fields[0].name, "BmBig");
}

// A two-sided model: the label image holds both heads side by side, the first side centred
// within the print width and the second side after it.
TEST_F(CabGraphicsTest, TwoSidedLabelImage) {
  Params(u"XD4");
  ASSERT_EQ(Start(true, 1, 600, 800), 1);
  const Ink front = CabPattern(40, 30), back = CabPattern(24, 16);
  Function(subcode::PageSide, 0);
  ASSERT_EQ(Picture(10, 20, front), 1);
  Function(subcode::PageSide, 1);
  ASSERT_EQ(Picture(10, 20, back), 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const testsupport::JScriptPrinterModel m = Printer(Stream());
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.images.count("BM001"), 1u);
  const testsupport::JScriptImage& image = m.images.at("BM001");
  const int print = 1056 * 118 / 100, centring = (print - 800) / 2;
  EXPECT_EQ(image.width, 2 * print);
  EXPECT_EQ(image.rows, 600);
  auto placed = [&](const Ink& ink, int x0, int y0) {
    for (std::size_t y = 0; y < ink.size(); ++y)
      for (std::size_t x = 0; x < ink[0].size(); ++x)
        if (image.ink[y0 + y][x0 + x] != ink[y][x]) return false;
    return true;
  };
  EXPECT_TRUE(placed(front, 10 + centring, 20));
  EXPECT_TRUE(placed(back, 10 + centring + print, 20));
}

// A large picture on a slow local port (COM3, a serial line on a pseudo-terminal) shows its
// progress a tenth of the rows at a time; a smaller picture, or the same one to a file,
// shows none.
TEST_F(CabGraphicsTest, ALargePictureOnALocalPortShowsItsProgress) {
  Params(u"A3/300");
  testsupport::RecordingHost host;
  CGuiIf gui(testsupport::RecordingHost::Function(), host.UserValue());
  label.gui = &gui;
  const Ink ink = CabPattern(40, 120);
  const std::string serial = testsupport::SerialPortJob([&] {
    EXPECT_EQ(StartOn("COM3"), 1);
    EXPECT_EQ(Picture(100, 100, ink), 1);
    EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  });
  const testsupport::PictureProgress progress = testsupport::PictureProgressOf(host);
  EXPECT_EQ(progress.starts, std::vector<HostWord>{120});
  // the index of the last row of each tenth
  std::vector<HostWord> tenths;
  for (int i = 1; i <= 10; ++i) tenths.push_back(HostWord(12 * i - 1));
  EXPECT_EQ(progress.steps, tenths);
  const testsupport::JScriptPrinterModel m = Printer(serial);
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  ASSERT_EQ(m.images.count("0"), 1u);
  EXPECT_EQ(m.images.at("0").ink, ink);

  // small pictures, and any picture to a file, show none
  struct Case {
    int width, rows;
  } quiet[] = {{40, 100}, {40, 120}};
  const bool toFile[] = {false, true};
  for (std::size_t i = 0; i < std::size(quiet); ++i) {
    const std::size_t calls = host.Calls().size();
    const Ink picture = CabPattern(quiet[i].width, quiet[i].rows);
    if (toFile[i]) {
      ASSERT_EQ(Start(), 1);
      ASSERT_EQ(Picture(100, 100, picture), 1);
      ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    } else {
      testsupport::SerialPortJob([&] {
        EXPECT_EQ(StartOn("COM3"), 1);
        EXPECT_EQ(Picture(100, 100, picture), 1);
        EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
      });
    }
    for (std::size_t k = calls; k < host.Calls().size(); ++k) {
      EXPECT_NE(host.Calls()[k].code, guiif::kStartBitmapPrintStatus);
      EXPECT_NE(host.Calls()[k].code, guiif::kUpdateBitmapPrintStatus);
    }
  }
  label.gui = nullptr;
}

}  // namespace cabgraphicstest
