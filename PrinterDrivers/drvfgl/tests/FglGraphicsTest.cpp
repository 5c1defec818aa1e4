// Pictures in the three graphics modes: the bands the printer model reads back, the
// hexadecimal lines, and the PCX image cut out of the stream as netpbm decodes it and
// ImageMagick measures it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "PrinterDrivers/drvfgl/tests/FglDriverFixture.h"
#include "testsupport/ChildProcess.h"

namespace fglgraphicstest {

using Ink = std::vector<std::vector<bool>>;

std::vector<std::string> Output(const std::vector<std::string>& argv) {
  testsupport::ChildProcess child(argv);
  std::vector<std::string> lines;
  while (std::optional<std::string> line = child.ReadLine()) lines.push_back(*line);
  child.Wait();
  return lines;
}

// A plain PBM or PPM as the program writes it: black pixels as ink.
Ink PlainInk(const std::vector<std::string>& lines) {
  if (lines.empty()) return {};
  const bool colour = lines[0] == "P3";
  std::vector<int> values;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (!lines[i].empty() && lines[i][0] == '#') continue;
    std::istringstream in(lines[i]);
    for (int v; in >> v;) values.push_back(v);
  }
  if (values.size() < 2) return {};
  const int width = values[0], rows = values[1];
  const std::size_t first = colour ? 3 : 2, step = colour ? 3 : 1;
  if (values.size() != first + std::size_t(width * rows) * step) return {};
  Ink ink;
  ink.assign(std::size_t(rows), std::vector<bool>(std::size_t(width)));
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < width; ++x) {
      const int v = values[first + std::size_t(y * width + x) * step];
      ink[std::size_t(y)][std::size_t(x)] = colour ? v == 0 : v == 1;
    }
  return ink;
}

Ink NetpbmInk(const std::filesystem::path& file) {
  return PlainInk(Output({"sh", "-c", "pcxtoppm '" + file.string() + "' | pnmtoplainpnm"}));
}

class FglGraphicsTest : public FglDriverTest {
 public:
  std::string PrintPicture(const char16_t* params, HBITMAP picture, int x, int y) {
    Params(params);
    EXPECT_EQ(Start(), 1);
    EXPECT_EQ(label.printer.IO_pBitBlt(x, y, picture), 1);
    EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    return Stream();
  }
  static std::set<std::pair<int, int>> Placed(const Ink& ink, int x, int y) {
    std::set<std::pair<int, int>> out;
    for (std::size_t r = 0; r < ink.size(); ++r)
      for (std::size_t c = 0; c < ink[r].size(); ++c)
        if (ink[r][c]) out.insert({y + int(r), x + int(c)});
    return out;
  }
};

TEST_F(FglGraphicsTest, EveryModeGivesThePicture) {
  struct Case {
    const char16_t* params;
    int width, rows;
  } cases[] = {{u"g-bin", 13, 20}, {u"g-hex", 13, 20}, {u"g-pcx", 13, 20},
               {u"g-bin", 8, 8},   {u"g-hex", 640, 17}, {u"g-pcx", 640, 17}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " " + std::string(c.params, c.params + 5));
    Ink ink;
    HBITMAP picture = FglTestPicture(c.width, c.rows, &ink);
    PrintPicture(c.params, picture, 30, 40);
    DeleteObject(picture);
    const testsupport::FglPrinterModel printer = Printer();
    EXPECT_EQ(Refused(printer), "");
    ASSERT_EQ(printer.tickets.size(), 1u);
    EXPECT_EQ(printer.tickets[0].ink, Placed(ink, 30, 40));
  }
}

TEST_F(FglGraphicsTest, HexadecimalLines) {
  Ink ink;
  HBITMAP picture = FglTestPicture(3, 9, &ink);
  const std::string s = PrintPicture(u"g-hex", picture, 0, 0);
  DeleteObject(picture);
  // column 0: the block in rows 0-3; column 1: the diagonal; column 2: the right edge
  EXPECT_EQ(s, "<RC0,0><g6>F040FF\r\n<RC8,0><g6>000080\r\n<p>");
}

TEST_F(FglGraphicsTest, ThePcxImageDecodesToItsBitmap) {
  for (int width : {8, 13, 640}) {
    SCOPED_TRACE(width);
    Ink ink;
    HBITMAP picture = FglTestPicture(width, 11, &ink);
    const std::string s = PrintPicture(u"g-pcx", picture, 16, 24);
    DeleteObject(picture);
    const std::string head = "<RC24,16>";
    ASSERT_EQ(s.compare(0, head.size(), head), 0) << s.substr(0, 40);
    ASSERT_GE(s.size(), head.size() + 128 + 3);
    const std::string file = s.substr(head.size(), s.size() - head.size() - 3);
    EXPECT_EQ(s.substr(s.size() - 3), "<p>");
    // Xmax is the last column
    EXPECT_EQ((static_cast<unsigned char>(file[8]) | (static_cast<unsigned char>(file[9]) << 8)), width - 1);
    const std::filesystem::path pcx = folder.path() / "picture.pcx";
    std::ofstream(pcx, std::ios::binary) << file;
    EXPECT_EQ(NetpbmInk(pcx), ink);
    // ImageMagick reads the size; its pixels of a one-bit image do not follow the header's
    // colour map, so the pixels are netpbm's
    const std::vector<std::string> size = Output({"identify", "-format", "%w %h", pcx.string()});
    ASSERT_EQ(size.size(), 1u);
    EXPECT_EQ(size[0], std::to_string(width) + " 11");
  }
}

}  // namespace fglgraphicstest
