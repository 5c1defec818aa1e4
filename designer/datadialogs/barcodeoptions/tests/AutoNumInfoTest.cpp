// The auto-number information over a started designer whose label prints through DrvZpl:
// the main window's command, the counter check of field editing, and the boxes the print
// job's own check gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QApplication>
#include <QPushButton>
#include <QCheckBox>
#include <QTest>
#include <QAction>
#include <QTimer>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/barcodeoptions/AutoNumInfo.h"
#include "designer/datadialogs/barcodeoptions/OptionRules.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/LabelDocument.h"
#include "designer/shell/LabelView.h"
#include "designer/shell/LabelViewMouse.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/tests/DesignerWindows.h"
#include "engine/fields/FldAutonumText.h"
#include "engine/fields/FldText.h"
#include "engine/label/model/Label.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnSheet.h"

namespace {

using namespace designer::barcodeoptions;
namespace cmd = designer::cmd;

struct AutoNumInfo : designertest::DesignerWindows {
  AutoNumInfo() {
    Start();
    host = std::make_unique<designer::DialogHost>(*state);
    designer::InstallAutoNumInfoCommand(*frame, *docs, *host);
    RegisterTextFieldTypes();
    frame->show();
    doc = docs->NewDocument();
    frame->StateChanged();
  }
  CLabel& Label() { return *doc->Label(); }
  void Counter() {
    auto* f = new CFldAutonumText(&Label());
    f->SetFieldName(u"Serial");
    f->SetFieldContent(u"0001", u"^^^^");
    f->Record().box = RECT{100, 100, 400, 160};
    Label().AddFieldEx(f, 0, 0);
    frame->StateChanged();
  }
  // The boxes checked in the dialog the command opens, closed with OK; `clicked` first.
  std::vector<int> Shown(const std::function<void()>& run, int clicked = 0) {
    std::vector<int> checked;
    int opened = 0;
    QTimer::singleShot(0, [&] {
      auto* dialog = dynamic_cast<designer::CDlgInfoAutoNum*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      ++opened;
      EXPECT_EQ(dialog->parentWidget(), frame.get());
      if (clicked) QTest::mouseClick(dialog->Box(clicked), Qt::LeftButton);
      for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
        if (box->isChecked()) checked.push_back(box->objectName().mid(1).toInt());
      std::sort(checked.begin(), checked.end());
      ui::Control<QPushButton>(dialog, ui::kIdOk)->click();
    });
    run();
    EXPECT_EQ(opened, 1);
    return checked;
  }

  std::unique_ptr<designer::DialogHost> host;
  designer::COVNDoc* doc = nullptr;
};

// The command is there for labels with counters; the dialog itself tells a label without.
TEST_F(AutoNumInfo, LabelWithoutCountingFields) {
  auto* text = new CFldText(&Label());
  text->SetFieldContent(u"Fixed", u"");
  Label().AddFieldEx(text, 0, 0);
  frame->StateChanged();
  EXPECT_FALSE(frame->Action(cmd::kCounterInfo)->isEnabled());
  designer::CDlgInfoAutoNum dialog(Label(), *host, frame.get());
  for (int id : {kBoxNoAutoField, kBoxPrinterCounts, kBoxSoftwareCounts, 3105, 3112, 3117})
    EXPECT_EQ(dialog.Box(id)->isChecked(), id == kBoxNoAutoField) << id;
}

// DrvZpl counts no counter text of its own: the software counts, for the reasons of the
// print job's check, each shown once; a click on a box does not change it.
TEST_F(AutoNumInfo, PrinterThatCannotCountShowsTheReasons) {
  Counter();
  const std::vector<int> shown = Shown([&] { frame->Execute(cmd::kCounterInfo); });
  const std::uint32_t mask = std::uint32_t(Label().Data().job.serialFlags);
  ASSERT_NE(ReasonBoxes(mask), std::vector<int>{}) << mask;
  std::vector<int> want{kBoxSoftwareCounts};
  for (int box : ReasonBoxes(mask)) want.push_back(box);
  std::sort(want.begin(), want.end());
  EXPECT_EQ(shown, want);
  EXPECT_EQ(Shown([&] { frame->Execute(cmd::kCounterInfo); }, want.back()), want);
  int unchecked = 0;
  for (const CountingReason& r : CountingReasons())
    if (std::find(want.begin(), want.end(), r.box) == want.end()) unchecked = r.box;
  ASSERT_NE(unchecked, 0);
  EXPECT_EQ(Shown([&] { frame->Execute(cmd::kCounterInfo); }, unchecked), want);
}

// Editing a counter field runs the counter check; its failure opens the information.
TEST_F(AutoNumInfo, FailedCounterCheckOfFieldEditingOpensIt) {
  Counter();
  bool passed = true;
  const std::vector<int> shown = Shown([&] { passed = doc->View()->Editing().CheckCounters(); });
  EXPECT_FALSE(passed);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), kBoxSoftwareCounts);
}

// Without a printer there is nothing the printer could count.
TEST_F(AutoNumInfo, LabelWithoutPrinter) {
  CLabel bare(nullptr, nullptr, nullptr, nullptr);
  auto* f = new CFldAutonumText(&bare);
  f->SetFieldContent(u"0001", u"^^^^");
  bare.AddFieldEx(f, 0, 0);
  EXPECT_EQ(designer::AutoNumberingBoxes(bare), std::vector<int>{kBoxNoAutoField});
}

}  // namespace
