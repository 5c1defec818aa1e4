// The composite field dialogs on the offscreen platform with the shipped English texts:
// a name taken by another composite in other letter case, the items the buttons append,
// the numbers the constant accepts, the decimal switches and the live sample.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "asciisrv/core/AsciiTexts.h"
#include "asciisrv/dialogs/CompositeFieldDialog.h"
#include "asciisrv/dialogs/tests/DialogTestSupport.h"
#include "ui/tests/UiTestApp.h"

using namespace asciisrv;
using asciitest::U8;

namespace {

struct Composite {
  asciitest::English english;
  std::unique_ptr<CompositeFieldDialog> dialog;
  CompositeFieldDialog& Open(FieldSetup field = {}) {
    uitest::EnsureApp();
    dialog = std::make_unique<CompositeFieldDialog>(std::vector<std::u16string>{u"Name", u"Qty"},
                                                    std::vector<std::u16string>{u"Bolt", u"4.5"},
                                                    std::vector<std::u16string>{u"Total"}, field, english.Source());
    return *dialog;
  }
};

// Runs `act` on the first modal window that opens while `run` goes on.
void WithModal(const std::function<void(QWidget*)>& act, const std::function<void()>& run) {
  bool acted = false;
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    act(modal);
    acted = true;
  });
  run();
  EXPECT_TRUE(acted);
}

TEST(AsciiCompositeFieldDialog, ANameOfAnotherCompositeInOtherCaseKeepsOkOff) {
  Composite c;
  CompositeFieldDialog& d = c.Open();
  EXPECT_FALSE(d.OkButton()->isEnabled());
  d.Command()->setText("%{Qty}");
  d.Name()->setText("TOTAL");
  EXPECT_FALSE(d.OkButton()->isEnabled());
  EXPECT_TRUE(d.Sample()->toPlainText().isEmpty());
  d.Name()->setText("Total 2");
  EXPECT_TRUE(d.OkButton()->isEnabled());
  EXPECT_EQ(d.Sample()->toPlainText().toStdString(), "4.5");
}

TEST(AsciiCompositeFieldDialog, TheButtonsAppendTheirItemsAndTheSampleFollows) {
  Composite c;
  CompositeFieldDialog& d = c.Open();
  d.Name()->setText("Line");
  WithModal(
      [](QWidget* modal) {
        auto* pick = dynamic_cast<SelectFieldDialog*>(modal);
        ASSERT_NE(pick, nullptr);
        EXPECT_FALSE(pick->OkButton()->isEnabled());
        pick->Names()->setCurrentIndex(0);
        pick->OkButton()->click();
      },
      [&] { d.AddField()->click(); });
  EXPECT_EQ(d.Command()->text().toStdString(), "%{Name::0..0}");
  d.Operator(u'*')->click();
  WithModal(
      [](QWidget* modal) {
        auto* number = dynamic_cast<NumericConstantDialog*>(modal);
        ASSERT_NE(number, nullptr);
        number->Number()->setText("2");
        number->OkButton()->click();
      },
      [&] { d.AddNumber()->click(); });
  d.AddLineBreak()->click();
  EXPECT_EQ(d.Command()->text().toStdString(), "%{Name::0..0}<*>%[2]<L>");
  d.Command()->setText("%{Qty}<*>%[2]");
  EXPECT_EQ(d.Sample()->toPlainText().toStdString(), "9.0");
  d.OkButton()->click();
  ASSERT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(U8(d.Field().command), "%{Qty}<*>%[2]");
  EXPECT_EQ(d.Field().kind, FieldKind::Composite);
}

TEST(AsciiCompositeFieldDialog, TheNumericConstantTakesDigitsAndAPointOnly) {
  uitest::EnsureApp();
  asciitest::English english;
  NumericConstantDialog d(english.Source(), nullptr);
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {{"1.5", true}, {"15", true}, {"-1", false}, {"1,5", false}, {"1e3", false}, {"", false}};
  for (const Case& c : cases) {
    d.Number()->setText(c.text);
    EXPECT_EQ(d.OkButton()->isEnabled(), c.ok) << c.text;
  }
}

TEST(AsciiCompositeFieldDialog, BothDecimalSwitchesOnLeaveTheLastOne) {
  Composite c;
  CompositeFieldDialog& d = c.Open(FieldSetup{u"Sum", FieldKind::Composite, 0, u"%{Qty}"});
  EXPECT_EQ(d.Sample()->toPlainText().toStdString(), "4.5");
  d.SkipDecimals()->setChecked(true);
  EXPECT_EQ(d.Sample()->toPlainText().toStdString(), "4");
  d.OnlyDecimals()->setChecked(true);
  EXPECT_FALSE(d.SkipDecimals()->isChecked());
  EXPECT_EQ(d.Sample()->toPlainText().toStdString(), "5");
  d.SkipDecimals()->setChecked(true);
  EXPECT_FALSE(d.OnlyDecimals()->isChecked());
}

}  // namespace
