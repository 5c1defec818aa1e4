// The Sato screen fonts the designer draws printer fonts with, and a text of a printer
// without a font for it, drawn with its screen font and sent as a graphic that Pillow reads.
#include <fstream>

#include "PrinterDrivers/drvesclabel/tests/SatoDriverFixture.h"
#include "platform/gdi/Gdi.h"

namespace {

class SatoFontsTest : public SatoDriverTest {};

std::string Face(const LOGFONTW& lf) {
  std::string face;
  for (int i = 0; i < LF_FACESIZE && lf.lfFaceName[i]; ++i) face += char(lf.lfFaceName[i]);
  return face;
}

TEST_F(SatoFontsTest, ScreenFontOfEachPrinterFont) {
  struct Case {
    const char16_t* model;
    int font, h, v, style, rotation;
    const char* face;
    bool bold, italic;
    int height;  // label units
  } cases[] = {
      {u"CL408", 102, 302, 353, 0, 0, "Courier New", false, false, 75},  // 3 x 20 dots at 8 dots/mm
      {u"CL408", 106, 16414, 16414, 0, 0, "Arial", true, false, 29},     // 30 dots, x 0.8 x 0.95
      {u"CL408", 107, 16414, 16414, 0x1002, 0, "Arial", false, false, 29},
      {u"CL408", 107, 16414, 16414, 4352, 0, "Courier New", false, false, 29},
      {u"CL408", 114, 16414, 16414, 0, 1, "Arial", true, true, 29},
      {u"CL408", 115, 16414, 16414, 0, 0, "Arial", false, true, 29},
      {u"CL408", 42, 0, 0, 0, 0, "Arial", true, false, 29},  // no printer font: font 106 at 30 dots
      {u"M5900", 100, 301, 351, 0, 0, "Times New Roman", false, false, 21},
      {u"M5900", 101, 301, 351, 0, 0, "Arial", true, false, 21},
      {u"CX200", 100, 301, 351, 0, 0, "Arial", false, false, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    Params(c.model);
    const PrnWord made = label.printer.IO_FieldFont(0, u"", c.font, c.h, c.v, c.style, c.rotation, 400);
    ASSERT_NE(made, 0);
    auto* font = reinterpret_cast<HFONT>(made);
    LOGFONTW lf{};
    ASSERT_NE(GetObjectW(font, sizeof lf, &lf), 0);
    EXPECT_EQ(Face(lf), c.face);
    EXPECT_EQ(lf.lfWeight == FW_BOLD, c.bold);
    EXPECT_EQ(lf.lfItalic != 0, c.italic);
    EXPECT_EQ(lf.lfEscapement, c.rotation ? 3600 - 900 * c.rotation : 0);
    EXPECT_EQ(-lf.lfHeight, c.height);
    DeleteObject(font);
  }
}

TEST_F(SatoFontsTest, OldPrinterTextAsAGraphicPillowReads) {
  Params(u"4600");
  const std::string job = PeerJob([&] { EXPECT_EQ(Text(RECT{100, 200, 400, 300}, u"HI", 105, 16424, 16424), 1); });
  EXPECT_EQ(Refusals(), "");
  const std::size_t at = job.find("\x1bGB");
  ASSERT_NE(at, std::string::npos) << testing::PrintToString(job);
  const int across = std::stoi(job.substr(at + 3, 3)), down = std::stoi(job.substr(at + 6, 3));
  const std::string rows = job.substr(at + 9, std::size_t(across) * std::size_t(down) * 8);
  const auto file = settings.path() / "graphic.raw";
  std::ofstream(file, std::ios::binary) << rows;
  // Pillow's one-bit raw rows: a set bit is a 1 pixel, which the printer prints black
  const char* script =
      "import sys\n"
      "from PIL import Image\n"
      "w, h = int(sys.argv[2]) * 8, int(sys.argv[3]) * 8\n"
      "im = Image.frombytes('1', (w, h), open(sys.argv[1], 'rb').read())\n"
      "print(sum(1 for y in range(h) for x in range(w) if im.getpixel((x, y))))\n";
  int status = 0;
  const std::string out = testsupport::RunCommand("/usr/bin/python3 -c " + testsupport::ShellQuote(script) + " " +
                                                      testsupport::ShellQuote(file.string()) + " " +
                                                      std::to_string(across) + " " + std::to_string(down),
                                                  &status);
  ASSERT_EQ(status, 0) << out;
  const testsupport::SbplJob printed = LastPrinted();
  ASSERT_EQ(printed.fields.size(), 1u);
  int ink = 0;
  for (const auto& row : printed.fields[0].ink)
    for (bool black : row) ink += black ? 1 : 0;
  EXPECT_GT(ink, 20);
  EXPECT_EQ(std::stoi(out), ink);
}

}  // namespace
