// The command editor, fonts and serial number windows against the ticket printer model.
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>

#include "testsupport/Eventually.h"
#include "tools/mzr/program/CommandEditor.h"
#include "tools/mzr/program/FontsWindow.h"
#include "tools/mzr/program/SerialNoWindow.h"
#include "tools/mzr/program/tests/WindowHost.h"

namespace {

using mzrtest::Until;
using mzrtest::WindowHost;

TEST(MzrCommandEditor, LinesRunForTheCyclesAndTheCountShowsThem) {
  WindowHost h;
  h.Connect();
  h.Click("Button_Command");
  const auto editors = h.window->CommandEditors();
  ASSERT_EQ(editors.size(), 1u);
  mzr::CommandEditor& e = *editors[0];
  EXPECT_TRUE(e.isVisible());
  EXPECT_EQ(e.windowTitle(), "Command Editor 1");
  EXPECT_EQ(e.Delay()->currentText(), "0");
  EXPECT_EQ(e.Cycles()->currentText(), "1");
  e.Editor()->setPlainText("!C\n!P");
  e.Cycles()->setCurrentText("3");
  const std::size_t before = h.printer.Commands().size();
  e.RunButton()->click();
  EXPECT_EQ(h.CommandsSince(before, 6), (std::vector<std::string>{"!C", "!P", "!C", "!P", "!C", "!P"}));
  EXPECT_EQ(e.Count()->text(), "3");
  EXPECT_EQ(e.RunButton()->text(), "Run");
  EXPECT_EQ(h.waits, (std::vector<int>{10, 10, 10}));
  // A second editor stands apart from the first.
  h.Click("Button_Command");
  ASSERT_EQ(h.window->CommandEditors().size(), 2u);
  EXPECT_EQ(h.window->CommandEditors()[1]->windowTitle(), "Command Editor 2");
}

TEST(MzrCommandEditor, RunCancelledEndsAfterTheCycleInProgress) {
  WindowHost h;
  h.Connect();
  mzr::CommandEditor* e = h.window->NewCommandEditor();
  e->show();
  e->Editor()->setPlainText("!C");
  e->Cycles()->setCurrentText("1000");
  h.onWait = [&](int) {
    if (e->Running() && e->RunButton()->text() == "Cancel") e->RunButton()->click();
  };
  e->RunButton()->click();
  EXPECT_EQ(e->Count()->text(), "2");  // cancelled in the wait after the first
  EXPECT_FALSE(e->Running());
  EXPECT_TRUE(e->Cycles()->isEnabled());
}

TEST(MzrCommandEditor, TheControlCharacterListInsertsItsByte) {
  WindowHost h;
  mzr::CommandEditor* e = h.window->NewCommandEditor();
  e->show();
  QComboBox* list = e->ControlCharacters();
  EXPECT_EQ(list->currentText(), "S-Character");
  const int esc = list->findText("ESC");
  list->setCurrentIndex(esc);
  emit list->activated(esc);
  EXPECT_EQ(e->Editor()->toPlainText(), QString(QChar(0x1B)));
  EXPECT_EQ(list->currentText(), "S-Character");
  const int nul = list->findText("NUL   ");
  emit list->activated(nul);
  EXPECT_EQ(e->Editor()->toPlainText().size(), 1);
}

TEST(MzrCommandEditor, CommandFilesOpenAndSaveUnderTheirExtension) {
  WindowHost h;
  mzr::CommandEditor* e = h.window->NewCommandEditor();
  e->show();
  std::ofstream(h.tmp / "run.txt") << "!C\n!P\n";
  h.answers.files.push_back(QString::fromStdString((h.tmp / "run.txt").string()));
  e->Open();
  EXPECT_EQ(e->Editor()->toPlainText(), "!C\n!P\n");
  EXPECT_EQ(e->File()->text().toStdString(), (h.tmp / "run.txt").string());
  EXPECT_EQ(h.window->Tool().Settings().Read("Path", "CMD"), (h.tmp / "run.txt").string());
  struct Case {
    const char* chosen;
    const char* written;
  } cases[] = {{"abc", "abc.txt"}, {"def.txt", "def.txt"}, {"ghi.TXT", "ghi.TXT.txt"}};
  for (const Case& c : cases) {
    h.answers.files.push_back(QString::fromStdString((h.tmp / c.chosen).string()));
    e->Save();
    EXPECT_EQ(testsupport::ReadAll(h.tmp / c.written), "!C\n!P\n") << c.chosen;
    EXPECT_EQ(e->File()->text().toStdString(), (h.tmp / c.chosen).string());
  }
}

TEST(MzrFontsWindow, AFontFileGoesAfterItsLoadCommandAndAMissingOneIsSaid) {
  WindowHost h;
  h.Connect();
  mzr::FontsWindow& f = h.window->Fonts();
  f.show();
  EXPECT_FALSE(f.LoadButton()->isEnabled());
  const std::string records = ":10000000000102030405060708090A0B0C0D0E0F78\r\n:00000001FF\r\n";
  std::ofstream(h.tmp / "font9.tpf", std::ios::binary) << records;
  h.answers.files.push_back(QString::fromStdString((h.tmp / "font9.tpf").string()));
  for (QPushButton* b : f.findChildren<QPushButton*>())
    if (b->text() == "Font") b->click();
  ASSERT_TRUE(f.LoadButton()->isEnabled());
  EXPECT_EQ(h.window->Tool().Settings().Read("Path", "Fonts"), (h.tmp / "font9.tpf").string());
  const std::size_t before = h.printer.Received().size();
  f.LoadButton()->click();
  EXPECT_TRUE(h.answers.boxes.empty());
  EXPECT_TRUE(Until([&] { return h.printer.Received().find(records, before) != std::string::npos; }));
  EXPECT_EQ(h.printer.Received().find("!H E\r\n", before) < h.printer.Received().find(records, before), true);
  std::filesystem::remove(h.tmp / "font9.tpf");
  f.LoadButton()->click();
  EXPECT_EQ(h.answers.boxes,
            std::vector<QString>{"File not found: " + QString::fromStdString((h.tmp / "font9.tpf").string())});
  EXPECT_TRUE(f.LoadButton()->isEnabled());
}

TEST(MzrFontsWindow, TheListHasTheFourFixedPlacesThenThePrintersSixteen) {
  WindowHost h;
  h.Connect();
  std::string lines;
  for (char c = 'A'; c <= 'P'; ++c) lines += std::string(1, c) + "\r\n";
  // The printer answers its font list while the window waits for it.
  h.onWait = [&](int) {
    if (lines.empty()) return;
    ASSERT_TRUE(testsupport::Eventually([&] {
      const auto c = h.printer.Commands();
      return !c.empty() && c.back() == "!S F";
    }));
    h.printer.Say(std::exchange(lines, std::string()));
  };
  h.Click("Button_Fonts");
  mzr::FontsWindow& f = h.window->Fonts();
  ASSERT_TRUE(f.isVisible());
  f.ReadButton()->click();
  QListWidget* list = f.List();
  ASSERT_EQ(list->count(), 20);
  EXPECT_EQ(list->item(0)->text(), " 1:    Standard fixed font");
  EXPECT_EQ(list->item(3)->text(), " 4:    Standard prop. font");
  EXPECT_EQ(list->item(4)->text(), " 5:    A");
  EXPECT_EQ(list->item(9)->text(), "10:   F");
  EXPECT_EQ(list->item(12)->text(), "13:    I");
  EXPECT_EQ(list->item(19)->text(), "20:   P");
  EXPECT_TRUE(f.ReadButton()->isEnabled());
}

TEST(MzrFontsWindow, EraseKeepsItsButtonOffForTheTenSeconds) {
  WindowHost h;
  h.Connect();
  mzr::FontsWindow& f = h.window->Fonts();
  f.show();
  std::vector<std::pair<int, bool>> seen;
  h.onWait = [&](int ms) { seen.push_back({ms, f.EraseButton()->isEnabled()}); };
  const std::size_t before = h.printer.Commands().size();
  f.EraseButton()->click();
  EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{10000, false}}));
  EXPECT_TRUE(f.EraseButton()->isEnabled());
  EXPECT_EQ(f.List()->count(), 4);
  EXPECT_EQ(h.CommandsSince(before, 1), std::vector<std::string>{"!H G"});
}

TEST(MzrSerialNoWindow, TheNumberGoesOutInFourSends) {
  WindowHost h;
  h.Connect();
  mzr::SerialNoWindow& s = h.window->SerialNo();
  EXPECT_EQ(s.Number()->maxLength(), 16);
  const std::size_t before = h.printer.Commands().size();
  h.answers.onDialog = [&](QDialog* d) {
    if (d != &s) return;
    s.Number()->setText("0123456789ABCDEF");
    s.OkButton()->click();
  };
  s.exec();
  EXPECT_EQ(h.CommandsSince(before, 2), (std::vector<std::string>{"!Q0123456789ABCDEF", "!H A"}));
}

}  // namespace
