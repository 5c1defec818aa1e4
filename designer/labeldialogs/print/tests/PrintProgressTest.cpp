// The progress window: the counter, the percent bar's repaints, its look past the total,
// the print status property's two modes, and its texts in the current language.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <string>
#include <utility>

#include "designer/labeldialogs/print/PrintHost.h"
#include "designer/labeldialogs/print/PrintProgress.h"
#include "designer/labeldialogs/print/tests/PrintFixture.h"
#include "engine/core/hostif/HostBlock.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/workspace/Workspace.h"
#include "ui/sheet/ControlIds.h"
#include "ui/tests/UiTestApp.h"

namespace {

using designer::print::BarLookOf;
using designer::print::CDlgPrintCancel;
using designer::print::PrintProgressRecord;

TEST(PrintProgress, PercentModeRepaintsInFivePercentSteps) {
  PrintProgressRecord r;
  r.barActive = true;
  r.percentMode = true;
  r.runTotal = 100;
  int repaints = 0;
  for (int i = 1; i <= 100; ++i) {
    r.runCurrent = i;
    repaints += r.SetPosition(0);
  }
  EXPECT_EQ(repaints, 20);
}

TEST(PrintProgress, CountModeRepaintsOnlyANewCount) {
  PrintProgressRecord r;
  r.barActive = true;
  r.labelTotal = 5;
  EXPECT_TRUE(r.SetPosition(3));
  EXPECT_FALSE(r.SetPosition(3));
  r.counterMode = true;
  EXPECT_FALSE(r.SetPosition(4));  // the counter, not the bar, shows a run
}

TEST(PrintProgress, APositionAboveTheTotalPaintsAFullBar) {
  const auto look = BarLookOf(150, 100, 240);
  EXPECT_EQ(look.text, "100 %");
  EXPECT_EQ(look.filled, 240);
  EXPECT_EQ(BarLookOf(1, 3, 300).text, "33 %");

  uitest::EnsureApp();
  printtest::PrintFixture f;
  CDlgPrintCancel window(true, *f.d.host, nullptr);
  window.show();
  window.StartCount(100);
  window.SetPosition(150);
  const QImage picture = window.PercentBar()->grab().toImage();
  // filled to the right edge, inside the frame
  EXPECT_EQ(QColor(picture.pixel(picture.width() - 3, 3)), QColor(0, 0, 128));
}

TEST(PrintProgress, TheWindowRepaintsItsBarOncePerNewCountAndCountsLabels) {
  uitest::EnsureApp();
  printtest::PrintFixture f;
  CDlgPrintCancel window(true, *f.d.host, nullptr);
  window.show();
  QApplication::processEvents();
  window.StartCount(5);
  const int before = window.PercentBar()->Paints();
  window.SetPosition(2);
  window.SetPosition(2);
  EXPECT_EQ(window.PercentBar()->Paints(), before + 1);

  CDlgPrintCancel run(true, *f.d.host, nullptr);
  run.show();
  run.StartRun(5);
  std::vector<std::string> shown{run.Counter()->text().toStdString()};
  for (int done = 1; done <= 5; ++done) {
    run.SetRunDone(done);
    run.ShowLabelCount(done);
    shown.push_back(run.Counter()->text().toStdString());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"1 / 5", "2 / 5", "3 / 5", "4 / 5", "5 / 5", "5 / 5"}));
  EXPECT_EQ(run.Record().recordPercent, 100);
}

// The window's title line and Cancel come from the language the designer runs in.
TEST(PrintProgress, TheWindowSpeaksTheCurrentLanguage) {
  uitest::EnsureApp();
  printtest::PrintFixture f;
  auto texts = [&f] {
    CDlgPrintCancel window(true, *f.d.host, nullptr);
    const QLabel* title = window.findChild<QLabel*>(ui::ControlName(8120));
    return std::pair{title ? title->text().toStdString() : std::string(), window.CancelButton()->text().toStdString()};
  };
  EXPECT_EQ(texts(), (std::pair<std::string, std::string>{"Printing Label...", "Cancel"}));
  ASSERT_TRUE(
      f.d.LoadTestLanguage({{"IDS_DLG_PRINTINGLABEL", "Etiketten werden gedruckt"}, {"IDS_CANCEL", "Abbrechen"}}));
  EXPECT_EQ(texts(), (std::pair<std::string, std::string>{"Etiketten werden gedruckt", "Abbrechen"}));
}

TEST(PrintProgress, ThePrintStatusPropertyDecidesCancelAndWindow) {
  struct Case {
    int mode;
    bool window, cancel;
  } cases[] = {{0, true, true}, {1, true, false}, {2, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    printtest::PrintFixture f;
    f.d.state->workspace.printerStatusMode = c.mode;
    QWidget view;
    designer::print::PrintHost host(*f.d.host);
    tagHOSTBLOCK block;
    block.w[1] = reinterpret_cast<HostWord>(&f.label->Data().job);
    host.Answer(*f.label, &view, guiif::kOpenPrintStatusWindow, &block);
    ASSERT_EQ(host.StatusWindow() != nullptr, c.window);
    if (c.window) {
      EXPECT_EQ(host.StatusWindow()->CancelButton()->isVisibleTo(host.StatusWindow()), c.cancel);
    }
    EXPECT_EQ(*host.Answer(*f.label, &view, guiif::kStatusWindowOpen, nullptr), c.window ? 1 : 0);
    host.Answer(*f.label, &view, guiif::kPrintStateReset, nullptr);
    EXPECT_EQ(host.StatusWindow(), nullptr);
  }
}

}  // namespace
