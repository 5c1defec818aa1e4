// The import sizing dialog driven by typed keys.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "logoeditor/ImportSizeDialog.h"
#include "ui/tests/UiTestApp.h"

namespace {

using logo::ImportSizeDialog;

void Retype(QLineEdit* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Backspace);
  if (!text.isEmpty()) QTest::keyClicks(field, text);
}

TEST(LogoImportSize, RangesAndSuggestedSize) {
  uitest::EnsureApp();
  struct Case {
    int importW, importH;
    const char *widthRange, *heightRange;
    bool okAtStart;
  } cases[] = {
      {400, 400, "20 - 200", "20 - 100", false},
      {10, 10, "1 - 200", "1 - 100", true},
      {200, 100, "10 - 200", "5 - 100", true},
      {5000, 40, "200 - 200", "2 - 100", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.importW);
    ImportSizeDialog d(nullptr, 200, 100, c.importW, c.importH);
    EXPECT_EQ(d.widthRange()->text(), c.widthRange);
    EXPECT_EQ(d.heightRange()->text(), c.heightRange);
    EXPECT_EQ(d.okButton()->isEnabled(), c.okAtStart);
    EXPECT_EQ(d.TargetWidth(), c.importW);
    EXPECT_EQ(d.TargetHeight(), c.importH);
  }
}

TEST(LogoImportSize, TheRatioIsKeptUntilItsBoxIsCleared) {
  uitest::EnsureApp();
  ImportSizeDialog d(nullptr, 200, 100, 400, 400);
  d.show();
  Retype(d.widthField(), "100");
  EXPECT_EQ(d.heightField()->text(), "100");
  EXPECT_TRUE(d.okButton()->isEnabled());
  Retype(d.heightField(), "50");
  EXPECT_EQ(d.widthField()->text(), "50");
  // an empty field stops OK
  Retype(d.widthField(), "");
  EXPECT_FALSE(d.okButton()->isEnabled());
  QTest::mouseClick(d.ratioBox(), Qt::LeftButton, {}, QPoint(4, d.ratioBox()->height() / 2));
  ASSERT_FALSE(d.ratioBox()->isChecked());
  Retype(d.widthField(), "150");
  Retype(d.heightField(), "30");
  EXPECT_EQ(d.TargetWidth(), 150);
  EXPECT_EQ(d.TargetHeight(), 30);
  EXPECT_TRUE(d.okButton()->isEnabled());
  // letters are not taken, a number past the logo stops OK
  Retype(d.heightField(), "1x0");
  EXPECT_EQ(d.heightField()->text(), "10");
  Retype(d.heightField(), "101");
  EXPECT_FALSE(d.okButton()->isEnabled());
}

}  // namespace
