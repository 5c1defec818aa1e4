// The designer as a user meets it: the optimized program started on a desktop of the test's
// own (an X server with a window manager) over a fresh home folder, driven only by X input
// events, every screen it passes read back by OCR and kept as a picture beside the tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <numeric>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "designer/shell/tests/DesignerInstallation.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/Eventually.h"
#include "testsupport/TestPaths.h"
#include "testsupport/barcode/Decoders.h"
#include "testsupport/barcode/Ocr.h"
#include "testsupport/desktop/Desktop.h"
#include "testsupport/desktop/ScreenPicture.h"
#include "testsupport/zpl/ZplPrinterModel.h"
#include "testsupport/zpl/ZplRender.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ScreenLine;
using namespace std::chrono_literals;

// How far right of a ribbon button's caption the arrow of its menu stands (pixels).
constexpr int kMenuArrow = 14;

// Letters and digits of a text in lower case: how an identifier and a text spelling it out
// compare, whatever their blanks and underscores.
std::string Letters(const std::string& text) {
  std::string out;
  for (char c : text)
    if (std::isalnum(static_cast<unsigned char>(c)))
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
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
  // captions the designer's pages still give in their code are texts too
  const std::regex caption(R"re(new Q(?:Label|PushButton|CheckBox|RadioButton|GroupBox)\("([^"]+)")re");
  for (const auto& entry : fs::recursive_directory_iterator(testsupport::SourceDir() + "/designer")) {
    if (entry.path().extension() != ".cpp") continue;
    const std::string source = designertest::ReadFile(entry.path());
    for (std::sregex_iterator m(source.begin(), source.end(), caption), end; m != end; ++m)
      texts.insert(Letters((*m)[1]));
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
        "ODBCINI=" + (home / ".odbc.ini").string(), "LSAN_OPTIONS=suppressions=" + (inst.tmp / "lsan.supp").string(),
        "DISPLAY=" + desk.Name(), "QT_QPA_PLATFORM=xcb", testsupport::BinDir() + "/OVN", "-W" + inst.setup().string()});
  }
  // The screen now, kept under the name, read back; a failure for every placeholder on it.
  std::vector<ScreenLine> Look(const std::string& name) {
    seen_ = desk.Read(Scratch());
    return Keep(name);
  }
  // The same for the screen the last look or search read, when no input came since.
  std::vector<ScreenLine> Keep(const std::string& name) {
    const fs::path png = Shot(name);
    std::error_code failed;
    fs::copy_file(Scratch(), png, fs::copy_options::overwrite_existing, failed);
    EXPECT_FALSE(failed) << png;
    EXPECT_FALSE(seen_.empty()) << png;
    for (const std::string& p : Placeholders(seen_)) ADD_FAILURE() << name << " shows a placeholder: \"" << p << "\"";
    return seen_;
  }
  fs::path Shot(const std::string& name) const { return shots / (name + ".png"); }
  // The screen as last taken, one file a test: the walks run at once under ctest.
  fs::path Scratch() const {
    return Shot(std::string("walk-") + testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  // The topmost line holding the phrase once the screen shows it (a caption shown twice,
  // as a button and as its group's name, is taken at its first place from the top; one read
  // exactly before one read with a letter more), within the window's box when one is given.
  std::optional<ScreenLine> Find(const std::string& phrase, std::chrono::milliseconds wait = 60s,
                                 const testsupport::WindowBox* within = nullptr) {
    auto inside = [&](const ScreenLine& l) {
      return !within || (l.left >= within->x && l.right <= within->x + within->width && l.top >= within->y &&
                         l.bottom <= within->y + within->height);
    };
    std::optional<ScreenLine> best;
    testsupport::Eventually(
        [&] {
          best.reset();
          seen_ = desk.Read(Scratch());
          // a line reading the phrase exactly wins over one read with a letter more
          // ("ZPL label printers" beside "EZPL label printers")
          bool exact = false;
          for (const ScreenLine& line : seen_)
            if (auto found = testsupport::FindPhrase(line, phrase); found && inside(*found)) {
              const bool same = found->text == phrase;
              if (!best || (same && !exact) || (same == exact && found->top < best->top)) {
                best = found;
                exact = same;
              }
            }
          return best.has_value();
        },
        wait, 300ms);
    if (!best)
      ADD_FAILURE() << "the screen never showed \"" << phrase << "\":\n"
                    << testsupport::ScreenTextDump(desk.Read(Scratch()));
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
  // The topmost line holding the phrase inside the visible window whose name matches.
  std::optional<ScreenLine> FindIn(const std::string& window, const std::string& phrase) {
    const std::string id = desk.WaitForWindow(window, 60s);
    const auto box = id.empty() ? std::nullopt : desk.Box(id);
    if (!box) {
      ADD_FAILURE() << "no window \"" << window << "\"";
      return std::nullopt;
    }
    return Find(phrase, 60s, &*box);
  }
  // The dialog kept under the name, then the text typed into the box at the point right of
  // and below the caption's top-left corner; false when the dialog never showed the caption.
  bool TypeBelow(const std::string& window, const std::string& caption, int dx, int dy, const std::string& text,
                 const std::string& shot) {
    const auto at = FindIn(window, caption);
    if (!at) return false;
    Keep(shot);
    desk.Click(at->left + dx, at->CentreY() + dy);
    desk.Type(text);
    return true;
  }
  // Whether some line of the screen holds the text (OCR reads a file name's "l" as "|",
  // so this one compares a part of a word too).
  bool ShowsSomewhere(const std::string& part) {
    for (const ScreenLine& line : desk.Read(Scratch()))
      if (line.text.find(part) != std::string::npos) return true;
    return false;
  }
  // The blank label on its view: the white around a point below the view's caption.
  std::optional<testsupport::ScreenRect> BlankLabel(const ScreenLine& caption) {
    if (!desk.Shot(Scratch())) return std::nullopt;
    return testsupport::ScreenPicture::Load(Scratch()).PlainAround(caption.CentreX(), caption.bottom + 40);
  }
  // The handles of the selected field, once they stand on the label: green for a field the
  // printer draws itself, blue for one it gets as a picture.
  std::optional<testsupport::ScreenRect> Selection(const testsupport::ScreenRect& label) {
    const testsupport::ScreenRect area{label.left - 12, label.top - 12, label.right + 12, label.bottom + 12};
    std::optional<testsupport::ScreenRect> handles;
    testsupport::Eventually(
        [&] {
          handles.reset();
          if (desk.Shot(Scratch()))
            handles = testsupport::ScreenPicture::Load(Scratch()).Bounds({{79, 189, 129}, {79, 129, 189}}, area);
          return handles.has_value();
        },
        30s, 300ms);
    return handles;
  }
  // The new, selected field dragged with the mouse until its top-left corner stands at the
  // point of the label given in millimetres; false when it did not go there.
  bool Place(const testsupport::ScreenRect& label, double xMm, double yMm) {
    const auto from = Selection(label);
    if (!from) {
      ADD_FAILURE() << "no field is selected";
      return false;
    }
    const double pixelsPerMm = label.Width() / 100.0;
    const int toX = label.left + int(xMm * pixelsPerMm + 0.5), toY = label.top + int(yMm * pixelsPerMm + 0.5);
    // a quarter in: clear of the handles in the middle of the edges and of a line
    const int grabX = from->left + std::max(from->Width() / 4, 12), grabY = from->CentreY();
    // the handles stand half their side outside the field
    desk.Drag(grabX, grabY, grabX + toX - (from->left + 3), grabY + toY - (from->top + 3));
    std::optional<testsupport::ScreenRect> to;
    const bool moved = testsupport::Eventually(
        [&] {
          to = Selection(label);
          return to && std::abs(to->left + 3 - toX) <= 4 && std::abs(to->top + 3 - toY) <= 4;
        },
        20s, 300ms);
    if (!moved)
      ADD_FAILURE() << "the field at " << from->left << "," << from->top << " went to "
                    << (to ? std::to_string(to->left) + "," + std::to_string(to->top) : "nowhere") << ", not " << toX
                    << "," << toY;
    return moved;
  }
  // The printer's reading of its file once the file holds `labels` printed labels.
  testsupport::ZplPrinterModel Printed(std::size_t labels) {
    const fs::path file = Home() / "OrvanePrintFile.prn";
    testsupport::ZplPrinterModel printer;
    testsupport::Eventually(
        [&] {
          printer = {};
          printer.Parse(designertest::ReadFile(file));
          return printer.printed.size() >= labels;
        },
        120s, 500ms);
    return printer;
  }
  // The label count the progress box shows ("72 / 2000"), -1 when it shows none.
  static int ShownCount(const std::vector<ScreenLine>& lines, int of) {
    const std::regex count("([0-9]+) ?/ ?" + std::to_string(of));
    for (const ScreenLine& line : lines)
      if (std::smatch m; std::regex_search(line.text, m, count)) return std::stoi(m[1]);
    return -1;
  }

  testsupport::Desktop desk;
  designertest::Installation inst;
  std::unique_ptr<testsupport::ChildProcess> ovn;
  std::vector<ScreenLine> seen_;  // what the last look or search read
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

// A newcomer's label with every kind of field: a printer chosen in the wizard the new label
// opens, the size typed with its unit, each field made in its dialog and placed with the
// mouse, saved, closed and opened again, printed 3 times to the printer's file, and a long
// job cancelled from its progress box; the file is read as a ZPL printer reads it.
TEST_F(DesignerWalk, ALabelWithEveryFieldSavedReopenedPrintedAndCancelled) {
  ASSERT_TRUE(desk.Ready());
  // the picture a user has at hand
  ASSERT_EQ(desk.Run("convert -size 80x40 xc:white -fill black -draw 'rectangle 10,10 69,29' BMP3:" +
                     testsupport::ShellQuote((Home() / "walk-picture.bmp").string()) + " && echo made"),
            "made\n");
  Start();
  ASSERT_FALSE(desk.WaitForWindow("^Orvane Designer", 120s).empty());
  ASSERT_TRUE(Click("File"));
  ASSERT_TRUE(Click("New"));
  ASSERT_TRUE(Click("Empty Label"));
  // no printer yet: the program offers to set one up
  ASSERT_TRUE(Find("No printer has been set up"));
  Keep("no-printer");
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
  const auto caption = Find("Untitled 1");
  ASSERT_TRUE(caption);
  const auto label = BlankLabel(*caption);
  ASSERT_TRUE(label);
  // 100 x 50 mm on the screen
  EXPECT_NEAR(label->Width(), 2 * label->Height(), 4) << label->Width() << "x" << label->Height();

  // a text: the Insert group's Text, its data typed
  ASSERT_TRUE(Click("Text"));
  {
    const auto data = Find("Data");
    ASSERT_TRUE(data);
    Keep("text-field");
    TypeInto(data->right + 200, data->CentreY(), "HELLO WALK", false);
  }
  ASSERT_TRUE(Click("OK"));
  ASSERT_TRUE(Place(*label, 2, 2));
  const auto text = Find("Text");
  ASSERT_TRUE(text);

  // a Code 128: the button right of Text, the symbology chosen from its list, the data typed
  desk.Click(text->CentreX() + 62, text->CentreY() - 12);
  ASSERT_TRUE(Click("Code 39"));
  ASSERT_TRUE(Click("Code 128"));
  {
    const auto content = Find("Content");
    ASSERT_TRUE(content);
    Keep("barcode-field");
    TypeInto(content->left + 250, content->CentreY() + 33, "ORVANE128", false);
  }
  ASSERT_TRUE(Click("OK"));
  ASSERT_TRUE(Place(*label, 2, 12));

  // an EAN-13, typed digit by digit over the zeros its box shows; the check digit completes it
  desk.Click(text->CentreX() + 62, text->CentreY() - 12);
  ASSERT_TRUE(Click("Code 39"));
  ASSERT_TRUE(Click("EAN 13"));
  {
    const auto zeros = Find("0000000000000");
    ASSERT_TRUE(zeros);
    desk.Click(zeros->CentreX(), zeros->CentreY());
    desk.Key("Home");
    desk.Type("590123412345");
    ASSERT_TRUE(Find("5901234123457", 20s));
    Keep("ean13-field");
  }
  ASSERT_TRUE(Click("OK"));
  ASSERT_TRUE(Place(*label, 58, 2));

  // a QR Code from the Barcode button's menu of two-dimensional symbols (its arrow stands
  // right of the caption)
  const auto barcode = Find("Barcode");
  ASSERT_TRUE(barcode);
  desk.Click(barcode->right + kMenuArrow, barcode->CentreY() - 9);
  ASSERT_TRUE(Click("2D Barcodes"));
  ASSERT_TRUE(Click("QR Code"));
  ASSERT_TRUE(TypeBelow("^QR Code", "Content", 150, 80, "ORVANE QR", "qr-field"));
  ASSERT_TRUE(Click("OK"));
  ASSERT_TRUE(Place(*label, 60, 26));

  // a picture, chosen in the file dialog by its path typed
  ASSERT_TRUE(Click("Picture"));
  ASSERT_TRUE(Find("File name:"));
  Keep("picture-dialog");
  desk.Type((Home() / "walk-picture.bmp").string());
  desk.Key("Return");
  ASSERT_TRUE(Place(*label, 76, 38));

  // a box, made smaller in its dialog, and a line, both from the Shapes button's menu
  const auto shapes = Find("Shapes");
  ASSERT_TRUE(shapes);
  desk.Click(shapes->right + kMenuArrow, shapes->CentreY() - 9);
  ASSERT_TRUE(Click("Box"));
  {
    const auto width = FindIn("^Box$", "Width");
    const auto height = FindIn("^Box$", "Height");
    ASSERT_TRUE(width && height);
    Keep("box-field");
    TypeInto(width->right + 60, width->CentreY(), "0.4");
    desk.Key("Tab");
    TypeInto(height->right + 60, height->CentreY(), "0.4");
    desk.Key("Tab");
  }
  ASSERT_TRUE(Click("OK"));
  ASSERT_TRUE(Place(*label, 30, 34));
  desk.Click(shapes->right + kMenuArrow, shapes->CentreY() - 9);
  ASSERT_TRUE(Click("Line"));
  ASSERT_TRUE(FindIn("^Line$", "Length"));
  Keep("line-field");
  ASSERT_TRUE(Click("OK"));
  ASSERT_TRUE(Place(*label, 2, 42));

  // a counter from the Text button's menu, its first number typed
  desk.Click(text->right + kMenuArrow, text->CentreY() - 9);
  ASSERT_TRUE(Click("Counter Text"));
  ASSERT_TRUE(TypeBelow("^Counter Text", "Data source", 180, 23, "1001", "counter-field"));
  ASSERT_TRUE(Click("OK"));
  // what the numbering will be done by
  ASSERT_TRUE(Find("The software will do the autonumbering"));
  Keep("counter-info");
  ASSERT_TRUE(Click("OK"));
  ASSERT_TRUE(Place(*label, 78, 28));
  Look("finished-label");

  // saved under a typed name, closed, opened again from the File menu
  const fs::path saved = Home() / "walk-label.lbld";
  ASSERT_TRUE(Click("File"));
  ASSERT_TRUE(Click("Save"));
  ASSERT_TRUE(Find("File name:"));
  Keep("save-dialog");
  desk.Type((Home() / "walk-label").string());
  desk.Key("Return");
  ASSERT_TRUE(testsupport::Eventually([&] { return ShowsSomewhere("walk-label"); }, 60s, 300ms));
  EXPECT_TRUE(fs::exists(saved));
  ASSERT_TRUE(Click("File"));
  ASSERT_TRUE(Click("Close"));
  ASSERT_TRUE(testsupport::Eventually([&] { return !ShowsSomewhere("walk-label"); }, 60s, 300ms));
  ASSERT_TRUE(Click("File"));
  ASSERT_TRUE(Click("Open"));
  ASSERT_TRUE(Click("Label"));
  ASSERT_TRUE(Find("File name:"));
  Keep("open-dialog");
  desk.Type(saved.string());
  desk.Key("Return");
  ASSERT_TRUE(testsupport::Eventually([&] { return ShowsSomewhere("walk-label"); }, 60s, 300ms));
  // the text and the counter's first number as the view draws them again
  EXPECT_TRUE(Find("WALK"));
  EXPECT_TRUE(Find("1001"));
  Keep("reopened-label");

  // printed 3 times to the file port the wizard gave
  const fs::path printFile = Home() / "OrvanePrintFile.prn";
  const auto print = Find("Print");
  ASSERT_TRUE(print);
  auto printLabels = [&](const std::string& count, const std::string& shot) {
    fs::remove(printFile);
    desk.Click(print->CentreX(), print->CentreY() - 12);
    const auto labels = Find("No. Labels:");
    if (!labels) return false;
    Keep(shot);
    TypeInto(labels->right + 200, labels->CentreY(), count);
    return Click("OK");
  };
  ASSERT_TRUE(printLabels("3", "print-dialog"));
  {
    const testsupport::ZplPrinterModel printer = Printed(3);
    EXPECT_TRUE(printer.refusals.empty()) << printer.refusals.front();
    // the software counts: a format a label
    ASSERT_EQ(printer.printed.size(), 3u);
    std::ofstream(shots / "printed-label.zpl", std::ios::binary) << designertest::ReadFile(printFile);
    for (std::size_t i = 0; i < printer.printed.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "label " << i + 1);
      const testsupport::ZplPrintedFormat& format = printer.printed[i];
      EXPECT_EQ(format.quantity, 1);
      // 100 x 50 mm at 8 dots a millimetre
      EXPECT_EQ(format.printWidth, 800);
      EXPECT_EQ(format.labelLength, 400);
      // the box and the line the printer draws itself
      std::size_t boxes = 0;
      for (std::size_t at = 0; (at = format.received.find("^GB", at)) != std::string::npos; ++at) ++boxes;
      EXPECT_EQ(boxes, 2u);
      std::string renderable = format.renderable;
      // the renderer draws Code 128 wrong after a subset switch inside the data: start code A
      // and a switch to B (">9>6") hold the same symbol as start code B (">:")
      for (std::size_t at; (at = renderable.find(">9>6")) != std::string::npos;) renderable.replace(at, 4, ">:");
      // drawn on a longer page: the renderer puts a QR Code lower than its field origin by the
      // bar code height in force (^BY), which a printer does not
      const testsupport::ZplRendering page = testsupport::RenderZpl(renderable, 100, 70, 8);
      ASSERT_TRUE(page.ok) << page.error;
      if (i == 0) {
        std::ofstream pgm(shots / "printed-label.pgm", std::ios::binary);
        pgm << "P5\n" << page.image.width << " " << page.image.height << "\n255\n";
        pgm.write(reinterpret_cast<const char*>(page.image.pixels.data()), std::streamsize(page.image.pixels.size()));
      }
      for (const auto& [formats, want] : std::vector<std::pair<std::string, std::string>>{
               {"Code128", "ORVANE128"}, {"EAN13", "5901234123457"}, {"QRCode", "ORVANE QR"}}) {
        const testsupport::Decoded code = testsupport::ReadWithZxing(page.image, {.formats = formats});
        EXPECT_TRUE(code.ok) << formats << ": " << code.error;
        EXPECT_EQ(code.text, want) << formats;
      }
      // the text in the top-left corner, the counter at its place counting on
      int left = 0, top = 0, right = 0, bottom = 0;
      ASSERT_TRUE(page.image.Cut(0, 0, 440, 90, 0).DarkBounds(left, top, right, bottom));
      EXPECT_EQ(testsupport::ReadTextWithTesseract(page.image.Cut(left, top, right + 1, bottom + 1, 10)), "HELLO WALK");
      const testsupport::GreyImage counter = page.image.Cut(78 * 8 - 8, 28 * 8 - 8, 98 * 8, 36 * 8, 0);
      ASSERT_TRUE(counter.DarkBounds(left, top, right, bottom));
      EXPECT_EQ(testsupport::ReadTextWithTesseract(counter.Cut(left, top, right + 1, bottom + 1, 10)),
                std::to_string(1001 + i));
      // the picture's black bar, 60 x 20 of its 80 x 40 pixels, printed dot for pixel
      const testsupport::GreyImage picture = page.image.Cut(76 * 8 - 8, 38 * 8 - 8, 76 * 8 + 90, 38 * 8 + 50, 0);
      ASSERT_TRUE(picture.DarkBounds(left, top, right, bottom));
      EXPECT_NEAR(right - left + 1, 60, 3);
      EXPECT_NEAR(bottom - top + 1, 20, 3);
    }
  }

  // 8,000 labels, cancelled from the progress box while they print: the job stops about
  // where the box stood at the click. Reading the box for its Cancel can take as long as
  // 2,000 labels take to print in the optimized tree; the counter stays within four digits.
  constexpr int kMany = 8000;
  ASSERT_TRUE(printLabels(std::to_string(kMany), "print-dialog-many"));
  // the box has no title of its own: xdotool's name search misses it, its class finds it
  const std::string untitled = "sh -c " + testsupport::ShellQuote(
                                              "for w in $(xdotool search --onlyvisible --class . 2>/dev/null); do "
                                              "[ \"$(xdotool getwindowname $w 2>/dev/null)\" = OVN ] && echo $w; done");
  std::string progressId;
  testsupport::Eventually(
      [&] {
        progressId = desk.Run(untitled);
        progressId = progressId.substr(0, progressId.find('\n'));
        return !progressId.empty();
      },
      60s, 100ms);
  ASSERT_FALSE(progressId.empty()) << "no progress box; the windows: "
                                   << desk.Run("xdotool search --onlyvisible --class . getwindowname %@ 2>&1")
                                   << testsupport::ScreenTextDump(desk.Read(Shot("no-progress")));
  const auto progress = desk.Box(progressId);
  ASSERT_TRUE(progress);
  const testsupport::ScreenRect area{progress->x, progress->y, progress->x + progress->width,
                                     progress->y + progress->height};
  std::optional<ScreenLine> cancel;
  ASSERT_TRUE(testsupport::Eventually(
      [&] { return (cancel = testsupport::FindPhrase(desk.ReadArea(Shot("progress"), area), "Cancel")).has_value(); },
      30s, 0ms))
      << "the progress box showed no Cancel";
  // the box as it stood twice just before the click: the labels printed between the two
  // pictures are about as many as print between the second and the click
  const std::string crop = std::to_string(area.Width()) + "x" + std::to_string(area.Height()) + "+" +
                           std::to_string(area.left) + "+" + std::to_string(area.top);
  auto grab = [&](const std::string& name) {
    return "import -window root -crop " + crop + " +repage " + testsupport::ShellQuote(Shot(name).string());
  };
  desk.Run("sh -c " + testsupport::ShellQuote("xdotool mousemove --sync " + std::to_string(cancel->CentreX()) + " " +
                                              std::to_string(cancel->CentreY()) + " && " + grab("before-click") +
                                              " && " + grab("at-click") + " && xdotool click 1"));
  const std::vector<ScreenLine> atClick = testsupport::ReadScreenText(Shot("at-click"));
  for (const std::string& p : Placeholders(atClick))
    ADD_FAILURE() << "the progress box shows a placeholder: \"" << p << "\"";
  const int earlier = ShownCount(testsupport::ReadScreenText(Shot("before-click")), kMany);
  const int shown = ShownCount(atClick, kMany);
  ASSERT_GT(earlier, 0) << "the job ended before the click";
  ASSERT_GE(shown, earlier) << testsupport::ScreenTextDump(atClick);
  EXPECT_TRUE(testsupport::Eventually([&] { return desk.Run(untitled).empty(); }, 60s, 250ms))
      << "the progress box stayed";
  // the printer's file once it stops growing
  std::uintmax_t size = 0;
  testsupport::Eventually(
      [&] {
        const std::uintmax_t now = fs::exists(printFile) ? fs::file_size(printFile) : 0;
        const bool still = now == size && now > 0;
        size = now;
        return still;
      },
      60s, 1s);
  testsupport::ZplPrinterModel printer;
  printer.Parse(designertest::ReadFile(printFile));
  EXPECT_TRUE(printer.refusals.empty()) << printer.refusals.front();
  const int labels = std::accumulate(printer.printed.begin(), printer.printed.end(), 0,
                                     [](int sum, const testsupport::ZplPrintedFormat& f) { return sum + f.quantity; });
  SCOPED_TRACE(testing::Message() << "the box showed " << earlier << ", then " << shown
                                  << " at the click; the printer read " << labels);
  EXPECT_LT(labels, kMany);
  EXPECT_GE(labels, shown - 1);
  // the click is heard a screenshot and a process start after the second picture: on a
  // loaded machine that takes up to about twice the time between the two pictures
  EXPECT_LE(labels, shown + 2 * (shown - earlier) + 3);
}
