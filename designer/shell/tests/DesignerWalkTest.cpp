// The designer as a user meets it: the optimized program started on a desktop of the test's
// own (an X server with a window manager) over a fresh home folder, driven only by X input
// events, every screen it passes read back by OCR and kept as a picture beside the tests.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "designer/shell/tests/DesignerInstallation.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/Eventually.h"
#include "testsupport/TestPaths.h"
#include "testsupport/barcode/Decoders.h"
#include "testsupport/barcode/Ocr.h"
#include "testsupport/desktop/Desktop.h"
#include "testsupport/zpl/ZplPrinterModel.h"
#include "testsupport/zpl/ZplRender.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ScreenLine;
using namespace std::chrono_literals;

// Letters and digits of a text in lower case: how an identifier and a text spelling it out
// compare, whatever their blanks and underscores.
std::string Letters(const std::string& text) {
  std::string out;
  for (char c : text)
    if (std::isalnum(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The language file's identifiers as a text spelling one out would read. Long ones only: a
// short caption the program must show as it stands ("No. Labels:") may share its letters
// with a short identifier; the language file's own check covers the short ones.
std::set<std::string> IdentifierLetters() {
  std::ifstream in(testsupport::SourceDir() + "/data/lang/OvnEng.lng");
  std::set<std::string> ids, texts;
  for (std::string line; std::getline(in, line);) {
    const std::size_t eq = line.find(" = ");
    if (line.empty() || line[0] == ';' || line[0] == '[' || eq == std::string::npos) continue;
    std::string key = line.substr(0, eq);
    // the kind of identifier (IDS_, IDSR_, ...) is no word of it
    if (const std::size_t bar = key.find('_'); key.rfind("ID", 0) == 0 && bar != std::string::npos)
      key = key.substr(bar + 1);
    const std::string text = line.substr(eq + 3);
    if (const std::string l = Letters(key); l.size() >= 12) ids.insert(l);
    texts.insert(Letters(text));
  }
  // words that some text says are no placeholder, whatever identifier they also spell
  for (const std::string& t : texts) ids.erase(t);
  return ids;
}

// The runs of words on the screen that spell out an identifier instead of saying something.
std::vector<std::string> Placeholders(const std::vector<ScreenLine>& lines) {
  static const std::set<std::string> ids = IdentifierLetters();
  std::vector<std::string> found;
  for (const ScreenLine& line : lines)
    for (std::size_t first = 0; first < line.words.size(); ++first) {
      std::string run, letters;
      for (std::size_t n = 0; n < 6 && first + n < line.words.size(); ++n) {
        run += (n ? " " : "") + line.words[first + n].text;
        letters += Letters(line.words[first + n].text);
        if (n >= 1 && ids.count(letters)) found.push_back(run);
      }
    }
  return found;
}

struct DesignerWalk : ::testing::Test {
  DesignerWalk() {
    fs::create_directories(inst.tmp / "home");
    fs::create_directories(inst.tmp / "run");
    fs::permissions(inst.tmp / "run", fs::perms::owner_all);
    inst.tmp.Write("lsan.supp", "leak:libfontconfig\nleak:libQt6\nleak:libdbus\n");
    // the printer catalogue the program ships
    fs::copy_file(fs::path(testsupport::SourceDir()) / "data/setup/OvnPrinters.dta", inst.setup() / "OvnPrinters.dta",
                  fs::copy_options::overwrite_existing);
  }
  ~DesignerWalk() override {
    if (ovn) ovn->Wait(1s);
  }
  // The program as a user starts it, over the installation's setup folder and a home of
  // its own.
  void Start() {
    const fs::path home = Home();
    ovn = std::make_unique<testsupport::ChildProcess>(std::vector<std::string>{
        "/usr/bin/env", "HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / ".config").string(),
        "XDG_DATA_HOME=" + (home / ".local/share").string(), "XDG_STATE_HOME=" + (home / ".local/state").string(),
        "XDG_CACHE_HOME=" + (home / ".cache").string(), "XDG_RUNTIME_DIR=" + (inst.tmp / "run").string(),
        "ODBCINI=" + (home / ".odbc.ini").string(),
        "LSAN_OPTIONS=suppressions=" + (inst.tmp / "lsan.supp").string(), "DISPLAY=" + desk.Name(),
        "QT_QPA_PLATFORM=xcb", testsupport::BinDir() + "/OVN", "-W" + inst.setup().string()});
  }
  // The screen now, kept under the name, read back; a failure for every placeholder on it.
  std::vector<ScreenLine> Look(const std::string& name) {
    const fs::path png = shots / (name + ".png");
    std::vector<ScreenLine> lines = desk.Read(png);
    EXPECT_FALSE(lines.empty()) << png;
    for (const std::string& p : Placeholders(lines)) ADD_FAILURE() << name << " shows a placeholder: \"" << p << "\"";
    return lines;
  }
  fs::path Shot(const std::string& name) const { return shots / (name + ".png"); }
  // The topmost line holding the phrase once the screen shows it (a caption shown twice,
  // as a button and as its group's name, is taken at its first place from the top).
  std::optional<ScreenLine> Find(const std::string& phrase, std::chrono::milliseconds wait = 60s) {
    std::optional<ScreenLine> best;
    testsupport::Eventually(
        [&] {
          best.reset();
          for (const ScreenLine& line : desk.Read(Shot("walk")))
            if (auto found = testsupport::FindPhrase(line, phrase); found && (!best || found->top < best->top))
              best = found;
          return best.has_value();
        },
        wait, 300ms);
    if (!best) ADD_FAILURE() << "the screen never showed \"" << phrase << "\":\n"
                             << testsupport::ScreenTextDump(desk.Read(Shot("walk")));
    return best;
  }
  // Clicks the phrase, or a point beside it (a box to the right of its caption).
  bool Click(const std::string& phrase, int dx = 0, int dy = 0) {
    const auto at = Find(phrase);
    if (at) desk.Click((dx ? at->right + dx : at->CentreX()), at->CentreY() + dy);
    return at.has_value();
  }
  // Types the text into the box at the point; with `replace` over what it holds (a field's
  // data box takes Ctrl+A as a control character, so an empty one is only clicked).
  void TypeInto(int x, int y, const std::string& text, bool replace = true) {
    desk.Click(x, y);
    if (replace) desk.Key("ctrl+a");
    desk.Type(text);
  }
  fs::path Home() const { return inst.tmp / "home"; }

  testsupport::Desktop desk;
  designertest::Installation inst;
  std::unique_ptr<testsupport::ChildProcess> ovn;
  const fs::path shots = fs::path(testsupport::BinDir()).parent_path() / "tests" / "screenshots";
};

}  // namespace

// A first start looks like a desktop program: the whole window on the screen near its middle
// with its title bar, and real words on it.
TEST_F(DesignerWalk, TheFirstStartShowsTheWholeWindowWithRealWords) {
  ASSERT_TRUE(desk.Ready());
  Start();
  const std::string id = desk.WaitForWindow("^Orvane Designer", 120s);
  ASSERT_FALSE(id.empty());
  ASSERT_TRUE(desk.WaitForText("Home", 60s, Shot("first-start")).has_value())
      << testsupport::ScreenTextDump(desk.Read(Shot("first-start")));
  const auto box = desk.Box(id);
  ASSERT_TRUE(box.has_value());
  SCOPED_TRACE(testing::Message() << "window " << box->x << "," << box->y << " " << box->width << "x" << box->height);
  EXPECT_GE(box->y - box->frameTop, 0) << "the title bar is above the screen";
  EXPECT_GE(box->x - box->frameLeft, 0);
  EXPECT_LE(box->x + box->width + box->frameRight, desk.Width());
  EXPECT_LE(box->y + box->height + box->frameBottom, desk.Height());
  EXPECT_NEAR(box->x + box->width / 2, desk.Width() / 2, desk.Width() / 10);
  EXPECT_NEAR(box->y + box->height / 2, desk.Height() / 2, desk.Height() / 10);
  EXPECT_GE(box->width, desk.Width() / 2);
  Look("first-start");
}

// A newcomer's first label: a printer chosen in the wizard the new label opens, the size
// typed with its unit, a text and a Code 128 placed and moved with the mouse, saved, and
// printed 3 times to the printer's file; the file is the label as a ZPL printer reads it.
TEST_F(DesignerWalk, AFirstLabelMadeWithTheMouseAndKeysPrintsAsShown) {
  ASSERT_TRUE(desk.Ready());
  Start();
  ASSERT_FALSE(desk.WaitForWindow("^Orvane Designer", 120s).empty());
  ASSERT_TRUE(Click("File"));
  ASSERT_TRUE(Click("New"));
  ASSERT_TRUE(Click("Empty Label"));
  // no printer yet: the program offers to set one up
  ASSERT_TRUE(Find("No printer has been set up"));
  Look("no-printer");
  ASSERT_TRUE(Click("OK"));
  ASSERT_TRUE(Click("ZPL label printers"));
  ASSERT_TRUE(Click("ZPL printer 203 dpi"));
  Look("printer-wizard");
  ASSERT_TRUE(Click("Next"));
  ASSERT_TRUE(Click("Finish"));
  ASSERT_TRUE(Click("Label size"));
  Look("label-size");
  {
    // the two lengths in inches at first; each replaced by a length with its unit
    const auto width = Find("Label Width:");
    const auto height = Find("Label Height:");
    ASSERT_TRUE(width && height);
    TypeInto(width->right + 130, width->CentreY(), "100 mm");
    desk.Key("Tab");
    TypeInto(height->right + 130, height->CentreY(), "50 mm");
    desk.Key("Tab");
  }
  ASSERT_TRUE(Click("OK"));
  ASSERT_TRUE(Find("Untitled 1"));

  // a text: the Insert group's Text, its data typed
  ASSERT_TRUE(Click("Text"));
  {
    const auto data = Find("Data");
    ASSERT_TRUE(data);
    Look("text-field");
    TypeInto(data->right + 200, data->CentreY(), "HELLO WALK", false);
  }
  ASSERT_TRUE(Click("OK"));
  // (the selection's handles stand over the first letters)
  const auto textAt = Find("WALK");
  ASSERT_TRUE(textAt);

  // a Code 128: the button right of Text, the symbology chosen from its list, the data typed
  {
    const auto text = Find("Text");
    ASSERT_TRUE(text);
    desk.Click(text->CentreX() + 62, text->CentreY() - 12);
  }
  ASSERT_TRUE(Click("Code 39"));
  ASSERT_TRUE(Click("Code 128"));
  {
    const auto content = Find("Content");
    ASSERT_TRUE(content);
    Look("barcode-field");
    TypeInto(content->left + 250, content->CentreY() + 33, "ORVANE128", false);
  }
  ASSERT_TRUE(Click("OK"));
  // new fields start in the label's corner: the symbol is dragged below the text
  {
    const int x = textAt->left + 40, y = textAt->bottom + 20;
    desk.Run("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) +
             " mousedown 1 mousemove --sync " + std::to_string(x + 10) + " " + std::to_string(y + 40) +
             " mousemove --sync " + std::to_string(x + 20) + " " + std::to_string(y + 110) + " mouseup 1");
  }
  Look("finished-label");

  // printed 3 times to the file port the wizard gave
  {
    const auto print = Find("Print");
    ASSERT_TRUE(print);
    desk.Click(print->CentreX(), print->CentreY() - 12);
  }
  {
    const auto count = Find("No. Labels:");
    ASSERT_TRUE(count);
    Look("print-dialog");
    TypeInto(count->right + 200, count->CentreY(), "3");
  }
  ASSERT_TRUE(Click("OK"));
  const fs::path printed = Home() / "OrvanePrintFile.prn";
  std::string zpl;
  ASSERT_TRUE(testsupport::Eventually(
      [&] {
        zpl = designertest::ReadFile(printed);
        return zpl.find("^PQ") != std::string::npos && zpl.rfind("^XZ") > zpl.find("^PQ");
      },
      60s, 250ms))
      << printed;
  EXPECT_NE(zpl.find("^PQ3"), std::string::npos) << zpl.substr(0, 400);
  // 100 x 50 mm at 8 dots a millimetre
  EXPECT_NE(zpl.find("^PW800"), std::string::npos);
  EXPECT_NE(zpl.find("^LL400"), std::string::npos);
  // the printer's reading: the text went as a stored graphic, recalled in the label
  testsupport::ZplPrinterModel printer;
  printer.Parse(zpl);
  EXPECT_TRUE(printer.refusals.empty()) << printer.refusals.front();
  ASSERT_EQ(printer.printed.size(), 1u);
  EXPECT_EQ(printer.printed[0].quantity, 3);
  std::string label = printer.printed[0].renderable;
  // the renderer draws Code 128 wrong after a subset switch inside the data: start code A
  // and a switch to B (">9>6") hold the same symbol as start code B (">:")
  for (std::size_t at; (at = label.find(">9>6")) != std::string::npos;) label.replace(at, 4, ">:");
  const testsupport::ZplRendering page = testsupport::RenderZpl(label, 100, 50, 8);
  ASSERT_TRUE(page.ok) << page.error;
  // the stream and the label as the renderer printed it, beside the screens
  std::ofstream(shots / "printed-label.zpl", std::ios::binary) << zpl;
  {
    std::ofstream pgm(shots / "printed-label.pgm", std::ios::binary);
    pgm << "P5\n" << page.image.width << " " << page.image.height << "\n255\n";
    pgm.write(reinterpret_cast<const char*>(page.image.pixels.data()), std::streamsize(page.image.pixels.size()));
  }
  const testsupport::Decoded code = testsupport::ReadWithZxing(page.image, {.formats = "Code128"});
  EXPECT_TRUE(code.ok) << code.error;
  EXPECT_EQ(code.text, "ORVANE128");
  // the text's line, above the symbol
  int left = 0, top = 0, right = 0, bottom = 0;
  ASSERT_TRUE(page.image.Cut(0, 0, page.image.width, 100, 0).DarkBounds(left, top, right, bottom));
  EXPECT_EQ(testsupport::ReadTextWithTesseract(page.image.Cut(left, top, right + 1, bottom + 1, 10)), "HELLO WALK");
}
