// The parameters window against the ticket printer model: read, set, defaults and files.
#include <QComboBox>
#include <QTabWidget>

#include "tools/mzr/program/ParametersWindow.h"
#include "tools/mzr/program/tests/WindowHost.h"

namespace {

using mzrtest::WindowHost;

QString Shown(mzr::ParametersWindow& p, int n) { return p.Choice(n)->currentText(); }

TEST(MzrParametersWindow, TheAnswerSelectsByCodeAndOnlyFiftyLinesCount) {
  WindowHost h;
  std::vector<std::string> lines(60, "");
  lines[3] = "1";   // parameter 4 by its code alone
  lines[4] = "26";  // parameter 5
  lines[0] = "11 (115200)";
  lines[50] = "99";  // beyond the fiftieth line
  h.printer.SetParameterLines(lines);
  h.Connect();
  h.Click("Button_Parameters");
  mzr::ParametersWindow& p = h.window->Parameters();
  ASSERT_TRUE(p.isVisible());
  const std::size_t before = h.printer.Commands().size();
  p.ReadButton()->click();
  EXPECT_EQ(h.CommandsSince(before, 1).front(), "!S P 1 50");
  EXPECT_EQ(Shown(p, 4), "1 (Enabled)");
  EXPECT_EQ(Shown(p, 5), "26");
  EXPECT_EQ(Shown(p, 1), "11 (115200)");
  EXPECT_EQ(Shown(p, 6), "");
  EXPECT_TRUE(p.ReadButton()->isEnabled());
  EXPECT_EQ(p.Set().Lines().size(), 50u);
}

TEST(MzrParametersWindow, SetSendsOnlyWhatIsChosenThenTheTwoFixedLines) {
  WindowHost h;
  h.Connect();
  mzr::ParametersWindow& p = h.window->Parameters();
  p.show();
  QComboBox* burn = p.Choice(5);
  burn->setCurrentIndex(burn->findText("26"));
  emit burn->activated(burn->currentIndex());
  const std::size_t before = h.printer.Commands().size();
  for (QPushButton* b : p.findChildren<QPushButton*>())
    if (b->text() == "Set MZR") b->click();
  EXPECT_EQ(h.CommandsSince(before, 3), (std::vector<std::string>{"!H P 5 26", "!H P 63 11 ", "!H P 64 46 "}));
}

TEST(MzrParametersWindow, DefaultAllOnAnyPageAndDefaultOfOneRow) {
  WindowHost h;
  mzr::ParametersWindow& p = h.window->Parameters();
  p.show();
  for (int page = 1; page <= 4; ++page) {
    p.Choice(1)->setCurrentIndex(0);
    emit p.Choice(1)->activated(0);
    p.Pages()->setCurrentIndex(page - 1);
    p.findChild<QPushButton*>(QString("Button_DefaultAll%1").arg(page))->click();
    EXPECT_EQ(Shown(p, 1), "11 (115200)") << page;
    EXPECT_EQ(Shown(p, 45), "120") << page;
  }
  p.Choice(45)->setCurrentIndex(3);
  p.DefaultButton(45)->click();
  EXPECT_EQ(Shown(p, 45), "120");
}

TEST(MzrParametersWindow, SavedFilesTakeTheirExtensionAndReadBack) {
  WindowHost h;
  mzr::ParametersWindow& p = h.window->Parameters();
  p.show();
  p.DefaultAll();
  p.Choice(5)->setCurrentIndex(p.Choice(5)->findText("30"));
  emit p.Choice(5)->activated(p.Choice(5)->currentIndex());
  const std::vector<std::string> saved = p.Set().Lines();
  struct Case {
    const char* chosen;
    const char* written;
  } cases[] = {{"abc", "abc.MZR"}, {"abc.mzr", "abc.mzr.MZR"}, {"def.MZR", "def.MZR"}};
  for (const Case& c : cases) {
    h.answers.files.push_back(QString::fromStdString((h.tmp / c.chosen).string()));
    for (QPushButton* b : p.findChildren<QPushButton*>())
      if (b->text() == "Save") b->click();
    EXPECT_TRUE(std::filesystem::exists(h.tmp / c.written)) << c.chosen;
  }
  p.DefaultAll();
  h.answers.files.push_back(QString::fromStdString((h.tmp / "abc.MZR").string()));
  for (QPushButton* b : p.findChildren<QPushButton*>())
    if (b->text() == "Open") b->click();
  EXPECT_EQ(p.Set().Lines(), saved);
  EXPECT_EQ(Shown(p, 5), "30");
  EXPECT_EQ(h.window->Tool().Settings().Read("Path", "Parameters"), (h.tmp / "abc.MZR").string());
}

}  // namespace
