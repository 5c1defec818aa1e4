// The XL models' TrueType fonts: the computer's fonts as the shared font-file list reads
// them from a fixture whose name tables fontTools rewrote (fontTools reads them again as the
// judge), the names a font takes in the printer, and downloads and deletions against the
// printer model, whose font list tells whether they happened.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <fstream>
#include <iterator>
#include <map>

#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "PrinterDrivers/shared/FontFiles.h"
#include "PrinterDrivers/shared/tests/FontToolsNames.h"
#include "PrinterDrivers/svcconsole/PanelFontDialog.h"
#include "PrinterDrivers/svcconsole/PanelFonts.h"
#include "PrinterDrivers/svcconsole/PanelSession.h"
#include "PrinterDrivers/svcconsole/tests/SvcConsoleLink.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "ui/list/MyListCtrl.h"

namespace {

constexpr char kSourceFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The fixture folder, made once for the suite.
class FontFixture {
 public:
  FontFixture() {
    int status = -1;
    testsupport::RunCommand("/usr/bin/python3 " + testsupport::ShellQuote(OVN_TEST_SOURCE_DIR + "/panel_fonts.py") + " " +
                                testsupport::ShellQuote(kSourceFont) + " " + testsupport::ShellQuote(folder.path().string()),
                            &status);
    made = status == 0;
  }
  std::string File(const char* name) const { return (folder.path() / name).string(); }
  std::vector<FontFileEntry> List(const std::vector<std::string>& names) const {
    std::vector<std::string> paths;
    for (const auto& n : names) paths.push_back(File(n.c_str()));
    FontFileList* list = CreateFontFileListFrom(paths);
    std::vector<FontFileEntry> entries;
    FontFileEntry e;
    for (int i = 0; GetFontFileEntry(list, i, &e); ++i) entries.push_back(e);
    FreeFontFileList(list);
    return entries;
  }
  testsupport::TempFolder folder;
  bool made = false;
};

const FontFixture& Fixture() {
  static FontFixture f;
  return f;
}

class SvcConsoleFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureDialogTestApp();
    ASSERT_TRUE(Fixture().made) << "python3-fonttools wrote no fixture";
    session.printer.angle = true;
    session.printer.model = 14;
  }
  // the pauses between the pieces of a font file pass at a look each
  svctest::SteppingTicks ticks{100};
  svctest::ModelLink link;
  svc::PanelSession session{link.Channel(), {}, {}, {}};
};

const std::vector<std::string> kAllFiles = {"univers.ttf", "long.ttf", "oblique.ttf", "italic.ttf", "nonames.ttf", "version2.ttf"};

// The list holds the rewritten faces and leaves out a second version and a file without
// names; its families and styles agree with fontTools; the names in the printer follow.
TEST_F(SvcConsoleFonts, ListAndNamesOfTheFixture) {
  const auto entries = Fixture().List(kAllFiles);
  std::map<std::string, FontFileEntry> byFile;
  for (const auto& e : entries) byFile[e.fileName] = e;
  ASSERT_EQ(byFile.size(), 4u);
  EXPECT_FALSE(byFile.count("nonames.ttf"));
  EXPECT_FALSE(byFile.count("version2.ttf"));
  std::vector<std::string> paths;
  for (const auto& [file, e] : byFile) paths.push_back(e.path);
  const auto judged = ReadFontToolsNames(paths);
  ASSERT_EQ(judged.size(), 4u);
  for (const auto& [path, j] : judged) {
    const auto& e = byFile[path.substr(path.rfind('/') + 1)];
    EXPECT_EQ(e.family, j.family) << path;
    EXPECT_EQ(e.bold, j.bold) << path;
    EXPECT_EQ(e.italic, j.italic) << path;
  }
  struct Case {
    const char* file;
    bool bold, italic;
    const char* shortName;
    const char* printerName;
  } cases[] = {
      {"univers.ttf", true, true, "BI_Univers_Condensed", "Univers_Condensed"},
      {"oblique.ttf", true, false, "B_Oblique_Sans", "Oblique_Sans"},
      {"italic.ttf", false, true, "I_Italic_Sans", "Italic_Sans"},
      {"long.ttf", false, false, "Forty_Character_Family", "Forty_Character_Family_Name_For_The_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const FontFileEntry& e = byFile[c.file];
    EXPECT_EQ(e.bold, c.bold);
    EXPECT_EQ(e.italic, c.italic);
    EXPECT_EQ(svc::FontShortName(e.family, e.bold, e.italic), c.shortName);
    EXPECT_EQ(svc::FontPrinterName(e.family), c.printerName);
  }
  EXPECT_EQ(svc::FontPrinterName(byFile["long.ttf"].family).size(), svc::kFontPrinterName);
  EXPECT_EQ(svc::FontShortName(byFile["long.ttf"].family, false, false).size(), svc::kFontShortName);
}

TEST_F(SvcConsoleFonts, PrinterRepliesRead) {
  const auto fonts = svc::ParsePrinterFonts("<2,Arial,AR1,Courier,CO1>");
  ASSERT_EQ(fonts.size(), 2u);
  EXPECT_EQ(fonts[1].name, "Courier");
  EXPECT_EQ(fonts[1].shortName, "CO1");
  EXPECT_TRUE(svc::ParsePrinterFonts("<0>").empty());
  EXPECT_TRUE(svc::ParsePrinterFonts("").empty());
  EXPECT_EQ(svc::ParseFreeFontMemory("<123456>"), 123456);
  EXPECT_EQ(svc::ParseFreeFontMemory("none"), 0);
}

// The dialog opens with the printer's fonts and free memory; a font whose short name the
// printer already holds (in any case) is refused; a download sends its header, the file in
// pieces of 128 bytes and ">", and is done when the printer's list then holds it.
TEST_F(SvcConsoleFonts, DownloadIsDoneWhenThePrinterListsTheFont) {
  session.fonts = Fixture().List({"univers.ttf", "italic.ttf"});
  ASSERT_EQ(session.fonts.size(), 2u);
  link.model.fonts = {{"Arial", "I_ITALIC_SANS", "abc"}};
  svc::PanelFontDialog d(nullptr, session);
  ASSERT_TRUE(d.Start());
  EXPECT_EQ(d.InPrinter()->GetItemCount(), 1);
  EXPECT_EQ(d.Available()->GetItemText(0, 0), QStringLiteral("Univers Condensed"));
  EXPECT_EQ(d.Available()->GetItemText(0, 2), QStringLiteral("1"));
  EXPECT_EQ(d.Available()->GetItemText(0, 3), QStringLiteral("1"));
  const QString memory = d.findChild<QLabel*>(QStringLiteral("3120"))->text();
  EXPECT_EQ(memory, QStringLiteral("T2533: %1").arg(link.model.FreeMemory()));
  auto* send = d.findChild<QPushButton*>(QStringLiteral("3114"));
  EXPECT_FALSE(send->isEnabled()) << "no font chosen";
  {
    d.Available()->SelectRow(1);
    HostAnswerTable boxes({{"SVCPANELFONTLONG", 1}, {"SVCPANELFONTEXISTS", 1}});
    link.sent.clear();
    send->click();
    ASSERT_EQ(boxes.AskedSoFar().size(), 2u);
    EXPECT_EQ(boxes.AskedSoFar()[1].text, "T2538");
    EXPECT_EQ(link.sent, "") << "a refused font sends nothing";
  }
  {
    d.Available()->SelectRow(0);
    HostAnswerTable boxes({{"SVCPANELFONTLONG", 0}});
    link.sent.clear();
    send->click();
    EXPECT_EQ(link.sent, "") << "No to the long-operation question";
  }
  d.Available()->SelectRow(0);
  HostAnswerTable boxes({{"SVCPANELFONTLONG", 1}, {"SVCPANELFONTSENT", 1}});
  link.sent.clear();
  send->click();
  std::ifstream in(session.fonts[0].path, std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string header = "<YI,Univers_Condensed,BI_Univers_Condensed," + std::to_string(file.size()) + ",";
  ASSERT_EQ(link.sent.substr(0, header.size() + file.size() + 1), header + file + ">");
  ASSERT_EQ(link.model.fonts.size(), 2u) << (link.model.refusals.empty() ? "" : link.model.refusals[0]);
  EXPECT_EQ(link.model.fonts[1].file, file);
  ASSERT_EQ(boxes.AskedSoFar().size(), 2u);
  EXPECT_EQ(boxes.AskedSoFar()[1].text, "T2537");
  EXPECT_EQ(d.InPrinter()->GetItemCount(), 2) << "the printer's list read again";
  EXPECT_FALSE(d.Busy());
}

// A printer that never lists the font: the download is reported as not done.
TEST_F(SvcConsoleFonts, ADownloadThePrinterDoesNotListFails) {
  session.fonts = Fixture().List({"italic.ttf"});
  link.model.memoryBytes = 1000;  // too small: the printer refuses the font
  svc::PanelFontDialog d(nullptr, session);
  ASSERT_TRUE(d.Start());
  d.Available()->SelectRow(0);
  HostAnswerTable boxes({{"SVCPANELFONTLONG", 1}, {"SVCPANELFONTNOTSENT", 1}});
  d.findChild<QPushButton*>(QStringLiteral("3114"))->click();
  ASSERT_EQ(boxes.AskedSoFar().size(), 2u);
  EXPECT_EQ(boxes.AskedSoFar()[1].text, "T2542");
  EXPECT_TRUE(link.model.fonts.empty());
}

// A long download shows its progress, and Cancel stops it between pieces: the font is
// reported as not downloaded and the printer has not stored it.
TEST_F(SvcConsoleFonts, CancelStopsADownloadBetweenPieces) {
  session.fonts = Fixture().List({"univers.ttf"});
  ASSERT_GT(session.fonts[0].size, 700000u);
  svc::PanelFontDialog d(nullptr, session);
  ASSERT_TRUE(d.Start());
  d.show();
  d.Available()->SelectRow(0);
  int seen = 0;
  bool quitWhileBusy = true;
  QTimer technician;
  QObject::connect(&technician, &QTimer::timeout, [&] {
    if (!d.Busy()) return;
    seen = std::max(seen, d.Progress()->value());
    quitWhileBusy = quitWhileBusy && d.findChild<QPushButton*>(QStringLiteral("1"))->isEnabled();
    if (seen >= 100) d.findChild<QPushButton*>(QStringLiteral("3123"))->click();
  });
  technician.start(0);
  HostAnswerTable boxes({{"SVCPANELFONTLONG", 1}, {"SVCPANELFONTNOTSENT", 1}});
  link.sent.clear();
  d.findChild<QPushButton*>(QStringLiteral("3114"))->click();
  technician.stop();
  EXPECT_GE(seen, 100) << "the bar moved with the pieces";
  EXPECT_FALSE(quitWhileBusy) << "Quit waits for the transfer";
  ASSERT_EQ(boxes.AskedSoFar().size(), 2u);
  EXPECT_EQ(boxes.AskedSoFar()[1].text, "T2543");
  const std::size_t header = link.sent.find(',', link.sent.find(',', link.sent.find(',', 4) + 1) + 1) + 1;
  ASSERT_GT(link.sent.size(), header);
  EXPECT_EQ((link.sent.size() - header) % 128, 0u) << "whole pieces only";
  EXPECT_LT(link.sent.size() - header, std::size_t(session.fonts[0].size));
  EXPECT_TRUE(link.model.fonts.empty());
  EXPECT_FALSE(d.Busy());
}

// Delete All asks three times and clears the printer's fonts, checked by its list.
TEST_F(SvcConsoleFonts, DeleteAllAsksAndClears) {
  link.model.fonts = {{"Arial", "AR1", "x"}, {"Courier", "CO1", "y"}};
  svc::PanelFontDialog d(nullptr, session);
  ASSERT_TRUE(d.Start());
  auto* remove = d.findChild<QPushButton*>(QStringLiteral("3117"));
  ASSERT_TRUE(remove->isEnabled());
  {
    HostAnswerTable boxes({{"SVCPANELFONTLONG", 1}, {"SVCPANELFONTDELETE", 1}, {"SVCPANELFONTDELETE", 0}});
    link.sent.clear();
    remove->click();
    EXPECT_EQ(link.sent, "");
    EXPECT_EQ(link.model.fonts.size(), 2u);
  }
  HostAnswerTable boxes({{"SVCPANELFONTLONG", 1}, {"SVCPANELFONTDELETE", 1}, {"SVCPANELFONTDELETE", 1}});
  link.sent.clear();
  remove->click();
  EXPECT_EQ(link.sent.rfind("<YD><YL>", 0), 0u) << link.sent;
  EXPECT_TRUE(link.model.fonts.empty());
  EXPECT_EQ(d.InPrinter()->GetItemCount(), 0);
  EXPECT_EQ(boxes.AskedSoFar().size(), 3u) << "no failure box";
}

}  // namespace
