// The main window's commands of the data dialogs in a real main window: the formulas and the
// data formatting rules, each dialog answered on the screen, the settings read back with
// Python's configparser and the active label taking its data again after OK.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QListWidget>
#include <QTimer>

#include <cstring>
#include <functional>

#include "designer/datadialogs/DataDialogCommands.h"
#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/FormattingRuleDialogs.h"
#include "designer/datadialogs/FormulaDialogs.h"
#include "designer/datadialogs/tests/IniReadBack.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/DesignerStartup.h"
#include "designer/shell/LabelDocument.h"
#include "designer/shell/LabelDocuments.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/WindowProfile.h"
#include "designer/shell/tests/DesignerInstallation.h"
#include "engine/core/util/FixedText.h"
#include "engine/fields/FldText.h"
#include "engine/label/model/Label.h"
#include "testsupport/TextConvert.h"
#include "ui/tests/UiTestApp.h"

namespace {

using designer::COVNDoc;
using testsupport::text::N;

struct Window {
  Window() {
    setenv("XDG_STATE_HOME", (inst.tmp / "state").c_str(), 1);
    uitest::EnsureApp();
    state = inst.State();
    EXPECT_TRUE(designer::RunStartup(*state));
    frame = std::make_unique<designer::CMainFrame>(*state, profile);
    docs = new designer::LabelDocuments(*frame, *state, profile);
    host = std::make_unique<designer::DialogHost>(*state);
    designer::InstallDataDialogCommands(*frame, *docs, *host);
    frame->show();
    doc = docs->NewDocument();
    label = doc->Label();
    frame->MdiArea()->setActiveSubWindow(docs->WindowOf(doc));
    frame->StateChanged();
  }
  ~Window() {
    delete docs;
    frame.reset();
    designer::RunShutdown(*state);
  }
  CFldText* Text(const char16_t* name, const char16_t* content) {
    auto* f = static_cast<CFldText*>(label->GetNewFieldFromType(kFieldText));
    f->SetFieldName(name);
    f->SetFieldContent(content, u"");
    f->Record().box = RECT{10, 10, 200, 60};
    label->AddFieldEx(f, 0, 0);
    return f;
  }
  // Runs the command; `answer` works on the dialog it opens (the modal widget of type D).
  template <class D>
  bool Run(int command, const std::function<void(D&)>& answer) {
    bool answered = false;
    QTimer::singleShot(0, [&] {
      if (auto* dialog = dynamic_cast<D*>(QApplication::activeModalWidget())) {
        answer(*dialog);
        answered = true;
      }
    });
    EXPECT_TRUE(frame->Execute(command));
    return answered;
  }

  designertest::Installation inst;
  std::unique_ptr<designer::DesignerStartup> state;
  designer::WindowProfile profile{QString::fromStdString((inst.tmp / "Orvane7.ini").string()), "/opt/ovn/OVN"};
  std::unique_ptr<designer::CMainFrame> frame;
  designer::LabelDocuments* docs = nullptr;
  std::unique_ptr<designer::DialogHost> host;
  COVNDoc* doc = nullptr;
  CLabel* label = nullptr;
};

std::filesystem::path SettingsPath(const std::u16string& file) { return std::filesystem::path(N(file)); }

// A variable made through the command is in the formula file, and a field taking it shows
// its value on the active label at once.
TEST(DataDialogCommands, AFormulaMadeThroughTheCommandIsDataOfTheActiveLabel) {
  Window w;
  w.Text(u"A", u"3");
  w.Text(u"B", u"4");
  CFldText* total = w.Text(u"C", u"x");
  total->Text().dataSource = kDataOtherFields;
  fixedtext::Store(total->Text().dataName, u"$TOTAL:2");
  const bool answered = w.Run<designer::CDlgFormulaSetup>(designer::cmd::kFormulas, [](designer::CDlgFormulaSetup& d) {
    // the new-variable dialog is answered in its own turn
    QTimer::singleShot(0, [] {
      if (auto* v = dynamic_cast<designer::CDlgFormulaNewVar*>(QApplication::activeModalWidget())) {
        v->Name()->setText("TOTAL");
        v->Formula()->setText("A*B");
        v->accept();
      }
    });
    d.NewVariable();
    EXPECT_GE(d.List()->count(), 1);
    d.accept();
  });
  ASSERT_TRUE(answered);
  const auto folder = CFormula::WorkspaceFormulaFolder(w.state->workspace);
  const auto ini = dialogtest::ReadIni(SettingsPath(folder) / "constant.ini");
  ASSERT_TRUE(ini.count("Formula"));
  EXPECT_EQ(ini.at("Formula").at("TOTAL"), "A*B");
  EXPECT_EQ(fixedtext::View(total->Text().content), u"12.00");
}

// The rules dialog of the command: Cancel leaves the settings file byte for byte, OK after
// deleting every rule removes the rules' sections.
TEST(DataDialogCommands, TheRulesCommandWritesOnlyOnOk) {
  Window w;
  ADVANCED_FORMATTING_RULE rule;
  std::memset(&rule, 0, sizeof rule);
  fixedtext::Store(rule.name, u"Price2");
  rule.isNumber = 1;
  rule.decimals = 2;
  w.state->setup.GetRuleVector() = {rule};
  const std::filesystem::path settings = SettingsPath(w.state->settingsFile);
  const std::filesystem::path before = w.inst.tmp / "before.ini";
  std::filesystem::copy_file(settings, before);
  ASSERT_TRUE(w.Run<designer::CDlgMainDataFormatting>(designer::cmd::kFormattingRules,
                                                     [](designer::CDlgMainDataFormatting& d) {
                                                       EXPECT_EQ(d.List()->count(), 1);
                                                       d.List()->setCurrentRow(0);
                                                       d.Delete();
                                                       d.reject();
                                                     }));
  int status = -1;
  testsupport::RunCommand("cmp " + testsupport::ShellQuote(before.string()) + " " +
                              testsupport::ShellQuote(settings.string()),
                          &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(w.state->setup.GetRuleVector().size(), 1u);
  ASSERT_TRUE(w.Run<designer::CDlgMainDataFormatting>(designer::cmd::kFormattingRules,
                                                     [](designer::CDlgMainDataFormatting& d) {
                                                       d.List()->setCurrentRow(0);
                                                       d.Delete();
                                                       d.accept();
                                                     }));
  const auto ini = dialogtest::ReadIni(settings);
  EXPECT_EQ(ini.count("Main_Formatting_Rules"), 0u);
  EXPECT_EQ(ini.count("Price2"), 0u);
  EXPECT_TRUE(w.state->setup.GetRuleVector().empty());
}

}  // namespace
