// The formatting rule dialogs over the set-up data and its settings file, and the formula
// dialogs over the formula engine and its file; both read back with Python's configparser,
// the untouched formula file compared byte for byte with cmp.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cstring>
#include <filesystem>

#include "designer/datadialogs/DataSourceModel.h"
#include "designer/datadialogs/FormattingRuleDialogs.h"
#include "designer/datadialogs/FormulaDialogs.h"
#include "designer/datadialogs/tests/DialogFixture.h"
#include "designer/datadialogs/tests/IniReadBack.h"
#include "engine/core/formatting/DataFormatting.h"
#include "engine/core/util/FixedText.h"
#include "engine/fields/FldText.h"
#include "engine/label/content/Formula.h"
#include "engine/label/tests/LabelTestBase.h"
#include "testsupport/TempFolder.h"
#include "ui/widgets/EditFieldName.h"

namespace {

using designer::CDlgDataFormatting;
using designer::CDlgMainDataFormatting;
using dialogtest::IniValue;
using dialogtest::ReadIni;
namespace fs = std::filesystem;

ADVANCED_FORMATTING_RULE Rule(const std::u16string& name) {
  ADVANCED_FORMATTING_RULE r;
  std::memset(&r, 0, sizeof r);
  fixedtext::Store(r.name, name);
  r.isNumber = 1;
  return r;
}

fs::path PathOf(const std::u16string& file) { return fs::path(std::string(file.begin(), file.end())); }

template <class W = QWidget>
W* Part(CDlgDataFormatting& d, const char* name) {
  return qobject_cast<W*>(d.Part(name));
}

TEST(FormattingRules, AddIsDisabledAtFiftyRules) {
  dialogtest::Designer d;
  for (int count : {49, 50}) {
    SCOPED_TRACE(count);
    auto& rules = d.state->setup.GetRuleVector();
    rules.clear();
    for (int i = 0; i < count; ++i) rules.push_back(Rule(u"R" + QString::number(i).toStdU16String()));
    CDlgMainDataFormatting dialog(d.state->setup, d.state->settingsFile, *d.host);
    EXPECT_EQ(dialog.AddButton()->isEnabled(), count < 50);
    EXPECT_EQ(dialog.List()->count(), count);
  }
}

TEST(FormattingRules, ANameTakenInOtherLettersIsRefusedAndEditedAgain) {
  dialogtest::Designer d;
  d.state->setup.GetRuleVector() = {Rule(u"Price")};
  int runs = 0;
  CDlgMainDataFormatting dialog(d.state->setup, d.state->settingsFile, *d.host, nullptr, [&](CDlgDataFormatting& e) {
    ++runs;
    auto* name = Part<QLineEdit>(e, "name");
    if (runs == 1) {
      name->setText("PRICE");
    } else {
      EXPECT_EQ(name->text(), "PRICE");  // the values entered come back
      name->setText("Price2");
    }
    e.accept();
    return e.result();
  });
  dialog.Add();
  EXPECT_EQ(runs, 2);
  const auto messages = d.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(d.host->QText(931).toStdString()), std::string::npos) << messages[0];
  ASSERT_EQ(dialog.List()->count(), 2);
  EXPECT_EQ(dialog.List()->item(1)->text(), "Price2");
  EXPECT_EQ(dialog.List()->currentRow(), 1);
}

TEST(FormattingRules, TheEditorsStatesFollowItsControls) {
  dialogtest::Designer d;
  ADVANCED_FORMATTING_RULE rule = Rule(u"N");
  CDlgDataFormatting e(rule, true, *d.host);
  e.show();
  auto* decimal = Part<QComboBox>(e, "decimal");
  auto* thousands = Part<QComboBox>(e, "thousands");
  auto* decimals = Part<QComboBox>(e, "decimals");
  // both separators "," disable OK, and the reason is shown
  decimal->setCurrentIndex(2);
  thousands->setCurrentIndex(2);
  EXPECT_FALSE(e.Ok()->isEnabled());
  EXPECT_EQ(e.Reason(), "The decimal and the thousands separator must differ");
  thousands->setCurrentIndex(1);
  EXPECT_TRUE(e.Ok()->isEnabled());
  // a number with decimals offers no fixed length
  decimals->setCurrentIndex(2);
  EXPECT_FALSE(Part(e, "fixed")->isVisible());
  decimals->setCurrentIndex(0);
  decimal->setCurrentIndex(0);
  thousands->setCurrentIndex(0);
  EXPECT_TRUE(Part(e, "fixed")->isVisible());
  // the name holds what the rule stores
  EXPECT_EQ(Part<QLineEdit>(e, "name")->maxLength(), 49);
  EXPECT_EQ(Part<QLineEdit>(e, "prefix")->maxLength(), 29);
  EXPECT_EQ(Part<QLineEdit>(e, "suffix")->maxLength(), 29);
}

TEST(FormattingRules, TheTestLineFormatsTheRawData) {
  dialogtest::Designer d;
  struct Case {
    const char* what;
    std::function<void(CDlgDataFormatting&)> set;
    const char* raw;
    const char* formatted;
  } cases[] = {
      {"a text of fixed length 5, right adjusted",
       [](CDlgDataFormatting& e) {
         Part<QCheckBox>(e, "number")->setChecked(false);
         Part<QCheckBox>(e, "fixed")->setChecked(true);
         Part<QLineEdit>(e, "count")->setText("5");
         Part<QCheckBox>(e, "right")->setChecked(true);
       },
       "ab", "   ab"},
      {"Price2",
       [](CDlgDataFormatting& e) {
         Part<QComboBox>(e, "decimals")->setCurrentIndex(2);
         Part<QComboBox>(e, "decimal")->setCurrentIndex(2);
         Part<QComboBox>(e, "thousands")->setCurrentIndex(1);
       },
       "1234,5", "1.234,50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ADVANCED_FORMATTING_RULE rule = Rule(u"R");
    CDlgDataFormatting e(rule, true, *d.host);
    e.show();
    c.set(e);
    Part<QLineEdit>(e, "raw")->setText(c.raw);
    EXPECT_EQ(Part<QLineEdit>(e, "formatted")->text(), c.formatted);
    EXPECT_EQ(Part<QLabel>(e, "error")->text(), "");
    e.accept();
    std::u16string out;
    CDataFormatting::FormatData(rule, QString(c.raw).toStdU16String(), out);
    EXPECT_EQ(QString::fromStdU16String(out), c.formatted);  // the rule as stored
  }
}

TEST(FormattingRules, ANewRuleStartsFromTheLocale) {
  dialogtest::Designer d;
  struct Case {
    QLocale locale;
    int decimal, thousands;  // combo entries: 1 ".", 2 ","
  } cases[] = {{QLocale(QLocale::German, QLocale::Germany), 2, 1}, {QLocale(QLocale::English, QLocale::UnitedStates), 1, 2}};
  const QLocale saved;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString());
    QLocale::setDefault(c.locale);
    const ADVANCED_FORMATTING_RULE defaults = designer::LocaleDefaultRule();
    EXPECT_EQ(defaults.decimals, 2);
    ADVANCED_FORMATTING_RULE rule = Rule(u"");
    CDlgDataFormatting e(rule, false, *d.host);
    EXPECT_EQ(Part<QComboBox>(e, "decimal")->currentIndex(), c.decimal);
    EXPECT_EQ(Part<QComboBox>(e, "thousands")->currentIndex(), c.thousands);
    EXPECT_TRUE(Part<QCheckBox>(e, "number")->isChecked());
    EXPECT_FALSE(e.Ok()->isEnabled());  // no name yet
  }
  QLocale::setDefault(saved);
}

TEST(FormattingRules, DeletingEveryRuleRemovesTheirSections) {
  dialogtest::Designer d;
  d.state->setup.GetRuleVector() = {Rule(u"A"), Rule(u"B")};
  ASSERT_TRUE(d.state->setup.WriteDataFormattingRules(d.state->settingsFile.c_str()));
  auto ini = ReadIni(PathOf(d.state->settingsFile));
  EXPECT_EQ(IniValue(ini, "Main_Formatting_Rules", "Rule_2"), "B");
  CDlgMainDataFormatting dialog(d.state->setup, d.state->settingsFile, *d.host);
  for (int i = 0; i < 2; ++i) {
    dialog.List()->setCurrentRow(0);
    dialog.Delete();
  }
  dialog.accept();
  ini = ReadIni(PathOf(d.state->settingsFile));
  EXPECT_EQ(ini.count("Main_Formatting_Rules"), 0u);
  for (const auto& [section, keys] : ini) EXPECT_NE(section.rfind("Rule_", 0), 0u) << section;
  EXPECT_TRUE(d.state->setup.GetRuleVector().empty());
}

TEST(FormattingRules, OkStaysOpenWhenTheRulesCannotBeWritten) {
  dialogtest::Designer d;
  d.state->setup.GetRuleVector() = {Rule(u"A"), Rule(u"B")};
  CDlgMainDataFormatting dialog(d.state->setup, d.state->settingsFile, *d.host);
  dialog.List()->setCurrentRow(0);
  dialog.Delete();
  {
    testsupport::FileInTheWay blocked(PathOf(d.state->settingsFile));
    dialog.accept();
  }
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  const std::vector<std::string> messages = d.Messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages.back().find("could not be written"), std::string::npos) << messages.back();
}

// --- Formulas -----------------------------------------------------------------------------

struct Formulas {
  Formulas() {
    tmp.Write("constant.ini", "[Formula]\r\nPRICE=3\r\nTAX=PRICE*2\r\n");
    file = (tmp.path() / "constant.ini").string();
    formula.Formula_Init(W(file).c_str(), W(tmp.path().string()).c_str());
  }
  static std::u16string W(const std::string& s) { return std::u16string(s.begin(), s.end()); }
  designer::CDlgFormulaSetup Dialog(std::function<int(designer::CDlgFormulaNewVar&)> newVariable = {}) {
    return designer::CDlgFormulaSetup(formula, W(tmp.path().string()), *d.host, nullptr, std::move(newVariable));
  }
  dialogtest::Designer d;
  testsupport::TempFolder tmp;
  std::string file;
  CFormula formula;
};

std::function<int(designer::CDlgFormulaNewVar&)> NewVariable(const char* name, const char* text, bool* okEnabled = nullptr) {
  return [=](designer::CDlgFormulaNewVar& v) {
    v.Name()->setText(name);
    v.Formula()->setText(text);
    if (okEnabled) *okEnabled = v.Ok()->isEnabled();
    v.accept();
    return v.result();
  };
}

TEST(FormulaDialogs, ANameTakenInOtherLettersKeepsOkDisabled) {
  Formulas f;
  bool ok = true;
  auto dialog = f.Dialog(NewVariable("price", "4", &ok));
  EXPECT_EQ(dialog.List()->count(), 2);
  dialog.NewVariable();
  EXPECT_FALSE(ok);
  EXPECT_EQ(dialog.List()->count(), 2);
  auto other = f.Dialog(NewVariable("NET", "4", &ok));
  other.NewVariable();
  EXPECT_TRUE(ok);
  EXPECT_EQ(other.List()->count(), 3);
  EXPECT_EQ(other.FormulaEdit()->text(), "4");  // the new entry selected
}

TEST(FormulaDialogs, TypingWithoutASelectedVariableChangesNothing) {
  Formulas f;
  auto dialog = f.Dialog();
  std::vector<QString> before;
  for (int i = 0; i < dialog.List()->count(); ++i) before.push_back(dialog.List()->item(i)->text());
  dialog.List()->setCurrentRow(-1);
  dialog.FormulaEdit()->setText("9");
  EXPECT_FALSE(dialog.Note()->text().isEmpty());
  for (int i = 0; i < dialog.List()->count(); ++i) EXPECT_EQ(dialog.List()->item(i)->text(), before[std::size_t(i)]);
  // with a selection the entry takes the formula
  dialog.List()->setCurrentRow(0);
  dialog.FormulaEdit()->setText("5");
  EXPECT_TRUE(dialog.Note()->text().isEmpty());
}

TEST(FormulaDialogs, OkStaysOpenWhenTheFormulasCannotBeWritten) {
  Formulas f;
  auto dialog = f.Dialog();
  dialog.List()->setCurrentRow(0);
  dialog.FormulaEdit()->setText("5");
  {
    testsupport::FileInTheWay blocked(f.file);
    dialog.accept();
  }
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  const std::vector<std::string> messages = f.d.Messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages.back().find("The formulas could not be written."), std::string::npos) << messages.back();
}

TEST(FormulaDialogs, CancelLeavesTheFileAsItWas) {
  Formulas f;
  const std::string copy = f.file + ".before";
  fs::copy_file(f.file, copy);
  {
    auto dialog = f.Dialog(NewVariable("NET", "PRICE-1"));
    dialog.NewVariable();
    dialog.List()->setCurrentRow(0);
    dialog.FormulaEdit()->setText("7");
    dialog.reject();
  }
  int status = -1;
  testsupport::RunCommand("cmp " + testsupport::ShellQuote(copy) + " " + testsupport::ShellQuote(f.file), &status);
  EXPECT_EQ(status, 0);
}

TEST(FormulaDialogs, DeletingEveryVariableLeavesNoFormulaSection) {
  Formulas f;
  auto dialog = f.Dialog();
  while (dialog.List()->count() > 0) {
    dialog.List()->setCurrentRow(0);
    EXPECT_TRUE(dialog.DeleteButton()->isEnabled());
    dialog.DeleteSelected();
    EXPECT_FALSE(dialog.DeleteButton()->isEnabled());
  }
  dialog.accept();
  EXPECT_EQ(ReadIni(f.file).count("Formula"), 0u);
  std::u16string text;
  EXPECT_FALSE(f.formula.GetFormulaFromVar(u"PRICE", &text));
}

// A text field taking the new variable shows the product once the formulas are read again.
TEST(FormulaDialogs, ANewVariableIsDataForFields) {
  Formulas f;
  labeltest::LabelFixture labels;
  RegisterTextFieldTypes();
  labels.label->SetFormula(&f.formula);
  for (auto [name, content] : {std::pair{u"A", u"3"}, std::pair{u"B", u"4"}}) {
    auto* field = new CFldText(labels.label.get());
    field->SetFieldName(name);
    field->SetFieldContent(content, nullptr);
    labels.label->AddFieldEx(field, 0, 0);
  }
  auto* total = new CFldText(labels.label.get());
  total->SetFieldName(u"C");
  labels.label->AddFieldEx(total, 0, 0);
  // a variable is named with "$" in a field's source
  EXPECT_EQ(designer::datasource::ClassifyExpression(*labels.label, u"$TOTAL"), designer::datasource::Expression::None);
  auto dialog = f.Dialog(NewVariable("TOTAL", "A*B"));
  dialog.NewVariable();
  dialog.accept();
  EXPECT_EQ(IniValue(ReadIni(f.file), "Formula", "TOTAL"), "A*B");
  EXPECT_EQ(IniValue(ReadIni(f.file), "Formula", "TAX"), "PRICE*2");
  EXPECT_EQ(designer::datasource::ClassifyExpression(*labels.label, u"$TOTAL:2"),
            designer::datasource::Expression::Formula);
  EXPECT_EQ(designer::datasource::ExpressionSample(*total, u"$TOTAL:2"), u"12.00");
}

}  // namespace
