// TrueType text on the labeller as the engine asks for it: the character set (253), the face
// with its style word (108), the rotation (50), then the text's size, measured on this
// computer's copy of the face. The sizes were measured here with the DejaVu and Liberation
// files the cases pin (fontconfig must choose those files), and each is judged by the file's
// own advance widths and line height as fontTools reads them (text_extent.py). A label with
// such a text reaches the labeller on the pseudo-terminal as a TrueType record.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "PrinterDrivers/drvrs485/tests/Rs485DriverFixture.h"

namespace rs485truetypesizetest {

constexpr int kAbsolute = 0x4000, kNoSpacing = 400;
constexpr int kBold = 0x1002, kItalic = 0x1004;
constexpr double kDotsPerTenth = 0.8;  // model F, 8 dots a millimetre

struct Extent {
  double width = 0, height = 0;  // pixels
};

// What fontTools reads of each line in the file at that many pixels to the em.
std::vector<Extent> FontToolsExtents(const std::string& file, int pixels, int extra,
                                     const std::vector<std::string>& lines) {
  std::string command = "/usr/bin/python3 " + testsupport::ShellQuote(OVN_TEST_SOURCE_DIR + "/text_extent.py") + " " +
                        testsupport::ShellQuote(file) + " " + std::to_string(pixels) + " " + std::to_string(extra);
  for (const std::string& l : lines) command += " " + testsupport::ShellQuote(l);
  std::istringstream in(testsupport::RunCommand(command + " 2>/dev/null"));
  std::vector<Extent> out;
  for (Extent e; in >> e.width >> e.height;) out.push_back(e);
  return out;
}

// The file fontconfig gives for a family and style, as the toolkit asks it.
std::string FontconfigFile(const std::string& family, int style) {
  std::string pattern = family;
  if ((style & kBold) == kBold) pattern += ":bold";
  if ((style & kItalic) == kItalic) pattern += ":italic";
  std::string file = testsupport::RunCommand("fc-match -f '%{file}' " + testsupport::ShellQuote(pattern));
  while (!file.empty() && (file.back() == '\n' || file.back() == '\r')) file.pop_back();
  return file;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == '\r')
      out.emplace_back();
    else if (c != '\n')
      out.back() += c;
  }
  return out;
}

class Rs485TrueTypeSizeTest : public Rs485DriverTest {
 public:
  void SetUp() override {
    Rs485DriverTest::SetUp();
    peer.Change([](testsupport::LabellerModel& m) {
      m.fonts = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "LiberationSans-Regular.ttf",
                 "LiberationSans-Italic.ttf"};
    });
    Setup(u"nd F tt");
  }
  // The engine's question: the character set, then the face, its zero, a byte and the style word.
  PrnWord AskFace(const std::string& face, int style, int rotation = 0) {
    Function(subcode::Charset, 0);
    std::u16string request(face.begin(), face.end());
    request += std::u16string{u'\0', u'\0', char16_t(style & 0xFF), char16_t((style >> 8) & 0xFF), u'\0'};
    // the host takes as many characters as the engine says the request holds
    const PrnWord answer =
        label.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(request.c_str()), subcode::TrueTypeFont,
                                        int(request.size()));
    Function(subcode::Rotation, PrnWord(rotation));
    return answer;
  }
};

TEST_F(Rs485TrueTypeSizeTest, TheEngineGetsTheSizeOfATextInTheLabellersFace) {
  struct Case {
    const char* face;
    const char* file;  // the file the golden was measured with
    int style, width, height, spacing, rotation;
    const char* text;
    long x, y;  // the golden, 0.1 mm
  } cases[] = {
      {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, kAbsolute, kAbsolute + 50, kNoSpacing, 0,
       "Label 4711", 278, 58},
      {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", kBold, kAbsolute, kAbsolute + 50,
       kNoSpacing, 0, "Label 4711", 309, 58},
      {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf", kItalic, kAbsolute, kAbsolute + 50,
       kNoSpacing, 0, "Label 4711", 278, 58},
      // a height magnification code counts its number as 0.1 mm, as the absolute size does
      {"Liberation Sans", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", 0, kAbsolute, 350 + 100,
       kNoSpacing, 0, "Wij", 139, 111},
      {"Liberation Sans", "/usr/share/fonts/truetype/liberation/LiberationSans-Italic.ttf", kItalic, kAbsolute,
       kAbsolute + 100, kNoSpacing, 0, "Wij", 139, 111},
      // the widest line and the sum of the heights; a line feed takes no room
      {"Liberation Sans", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", 0, kAbsolute,
       kAbsolute + 40, kNoSpacing, 0, "AB\r\nWWWW\rx", 151, 135},
      // 5 x 0.1 mm more between the characters: 4 dots after each
      {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, kAbsolute, kAbsolute + 50, kNoSpacing + 5,
       0, "Label 4711", 328, 58},
      // turned a quarter, the text measures along its line as before
      {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, kAbsolute, kAbsolute + 50, kNoSpacing, 1,
       "Label 4711", 278, 58},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.face << " " << c.style << " " << c.text);
    ASSERT_EQ(FontconfigFile(c.face, c.style), c.file) << "the golden was measured with another file";
    ASSERT_EQ(AskFace(c.face, c.style, c.rotation), 2);
    POINT size{};
    const std::string text = c.text;
    const std::u16string wide(text.begin(), text.end());
    label.printer.IO_FieldCharStep(0, 0, c.width, c.height, c.style, &size, wide.c_str(), c.spacing);
    EXPECT_EQ(size.x, c.x);
    EXPECT_EQ(size.y, c.y);
    // the outside judge: the file's advances at the characters' height in dots
    const int pixels = int(std::lround(((c.height & kAbsolute) ? c.height - kAbsolute : c.height - 350) * kDotsPerTenth));
    const int extra = int((c.spacing - kNoSpacing) * kDotsPerTenth);
    const std::vector<std::string> lines = Lines(text);
    const std::vector<Extent> judged = FontToolsExtents(c.file, pixels, extra, lines);
    ASSERT_EQ(judged.size(), lines.size());
    double widest = 0, heights = 0;
    for (const Extent& e : judged) {
      widest = std::max(widest, e.width);
      heights += e.height;
    }
    // a dot is 1.25 x 0.1 mm: the size comes back in whole dots, each line's height rounded
    EXPECT_NEAR(size.x, widest / kDotsPerTenth, 2.0);
    EXPECT_NEAR(size.y, heights / kDotsPerTenth, 2.0 * double(lines.size()));
  }
  EXPECT_EQ(Refused(peer.Model()), "");
}

// A face the labeller does not hold is measured by the engine itself: the driver has no size.
TEST_F(Rs485TrueTypeSizeTest, AFaceTheLabellerLacksHasNoSizeFromTheDriver) {
  ASSERT_EQ(AskFace("DejaVu Serif", 0), 0);
  POINT size{-1, -1};
  label.printer.IO_FieldCharStep(0, 0, kAbsolute, kAbsolute + 50, 0, &size, u"Label", kNoSpacing);
  EXPECT_NE(size.x, 278);
  Setup(u"nd F");
  ASSERT_EQ(AskFace("DejaVu Sans", 0), 0);
}

// The text goes to the labeller in its face at the corner its rotation starts from, in dots
// (8 a millimetre, the head's 832 counted from the other edge), its box not cut down as a
// resident font's is; without "TT" font 0 is the first resident font.
TEST_F(Rs485TrueTypeSizeTest, ALabelCarriesTheTextInTheLabellersFace) {
  struct Case {
    const char16_t* settings;
    int style, rotation, spacing, width, height;
    int kind;
    std::vector<int> numbers;
  } cases[] = {
      {u"nd F tt", 0, 0, kNoSpacing, kAbsolute, kAbsolute + 50, 3, {90, 730, -40, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0}},
      {u"nd F tt", kBold, 1, kNoSpacing, kAbsolute, kAbsolute + 50, 3, {50, 730, -40, 0, 900, 0, 700, 0, 0, 0, 1, 0, 0}},
      {u"nd F tt", kItalic, 2, kNoSpacing + 5, kAbsolute + 30, 350 + 50, 3,
       {50, 530, -40, 24, 1800, 0, 400, 1, 0, 0, 1, 4, 0}},
      {u"nd F tt", 0x1008, 3, kNoSpacing, kAbsolute, kAbsolute + 50, 3, {90, 530, -40, 0, 2700, 0, 400, 0, 1, 0, 1, 0, 0}},
      {u"nd F", 0, 0, kNoSpacing, 301, 351, 0, {86, 730, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rotation << " " << c.style);
    Setup(c.settings);
    peer.Change([](testsupport::LabellerModel& m) { m.printed.clear(); });
    AskFace("DejaVu Sans", c.style, c.rotation);
    Function(subcode::PaperSize, 500);
    ASSERT_NE(label.printer.IO_StartPrintLabel(u"COM1", u"/labels/Face.lbl", 1, 500, 400, 0, 0, 0, 0), 0);
    RECT box{100, 50, 300, 90};
    ASSERT_EQ(label.printer.IO_pText(&box, u"Label 4711", 0, c.style, c.width, c.height, 0, c.rotation,
                                     c.spacing, 0),
              1);
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    ASSERT_TRUE(peer.WaitForPrinted(1));
    const testsupport::LabellerModel m = peer.Model();
    EXPECT_EQ(Refused(m), "");
    ASSERT_EQ(m.printed.at(0).fields.size(), 1u);
    const testsupport::LabellerField& f = m.printed[0].fields[0];
    EXPECT_EQ(f.kind, c.kind);
    EXPECT_EQ(f.numbers, c.numbers);
    EXPECT_EQ(f.face, c.kind == 3 ? "DejaVu Sans" : "");
    EXPECT_EQ(f.data, "Label 4711");
  }
}

// The engine names each text's face again while the job runs; the labeller's list read when
// the label was laid out answers then, nothing is asked inside the format. With "Optimize
// Variable Data" the format goes at the label's end: each text still in its own face.
TEST_F(Rs485TrueTypeSizeTest, AKeptFormatWritesEachTextInItsOwnFace) {
  Setup(u"nd F tt VV");
  ASSERT_EQ(AskFace("DejaVu Sans", 0), 2);  // the label laid out
  const std::size_t asked = peer.Model().lines.size();
  Function(subcode::PaperSize, 500);
  ASSERT_NE(label.printer.IO_StartPrintLabel(u"COM1", u"/labels/Faces.lbl", 1, 500, 400, 0, 0, 0, 0), 0);
  const std::pair<const char*, const char16_t*> texts[] = {{"DejaVu Sans", u"First"}, {"Liberation Sans", u"Second"}};
  int top = 50;
  for (const auto& [face, text] : texts) {
    ASSERT_EQ(AskFace(face, 0), 2);
    RECT box{100, top, 300, top + 40};
    ASSERT_EQ(label.printer.IO_pText(&box, text, 0, 0, kAbsolute, kAbsolute + 50, 0, 0, kNoSpacing, 0), 1);
    top += 100;
  }
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_TRUE(peer.WaitForPrinted(1));
  const testsupport::LabellerModel m = peer.Model();
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.at(0).fields.size(), 2u);
  EXPECT_EQ(m.printed[0].fields[0].face, "DejaVu Sans");
  EXPECT_EQ(m.printed[0].fields[0].data, "First");
  EXPECT_EQ(m.printed[0].fields[1].face, "Liberation Sans");
  EXPECT_EQ(m.printed[0].fields[1].data, "Second");
  for (std::size_t i = asked; i < m.lines.size(); ++i) EXPECT_FALSE(m.lines[i].starts_with("?")) << m.lines[i];
  // a face the labeller lacks is refused inside the job as well
  ASSERT_NE(label.printer.IO_StartPrintLabel(u"COM1", u"/labels/Faces.lbl", 1, 500, 400, 0, 0, 0, 0), 0);
  EXPECT_EQ(AskFace("DejaVu Serif", 0), 0);
  EXPECT_EQ(AskFace("Liberation Sans", 0), 2);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
}

}  // namespace rs485truetypesizetest
