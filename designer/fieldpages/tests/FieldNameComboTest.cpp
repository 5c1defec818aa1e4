// The name combo of the field pages: the label's source fields and variables, or the columns
// of the database asked for; and the controls of the characters per line.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "designer/fieldpages/FieldNameCombo.h"
#include "engine/fields/FldText.h"
#include "engine/fields/ShapeFields.h"
#include "engine/label/tests/LabelTestBase.h"
#include "ui/sheet/ControlIds.h"
#include "ui/tests/UiTestApp.h"

namespace {

struct ComboFixture : testing::Test {
  ComboFixture() {
    RegisterTextFieldTypes();
    RegisterShapeFieldTypes();
    combo = ui::Named(new QComboBox(&page), designer::kFieldNameComboId);
    combo->setEditable(true);
    sources.variables = {u"Lot"};
    sources.databaseNames = [this](int database, bool first, std::u16string& name) {
      asked.push_back(database);
      static const char16_t* const kColumns[] = {u"Item", u"Price", u""};
      if (first) next = 0;
      name = kColumns[next < 2 ? next++ : 2];
      return !name.empty();
    };
  }
  CField* Add(CField* f, const char16_t* name) {
    f->SetFieldName(name);
    labels.label->AddFieldEx(f, 0, 0);
    return f;
  }
  QStringList Items() const {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
  }

  // the application before the first widget
  bool app = (uitest::EnsureApp(), true);
  labeltest::LabelFixture labels;
  QWidget page;
  QComboBox* combo;
  designer::FieldNameSources sources;
  std::vector<int> asked;
  int next = 0;
};

TEST_F(ComboFixture, FieldsAndVariablesForQuotedSources) {
  Add(new CFldText(labels.label.get()), u"Title");
  Add(new CFldText(labels.label.get()), u"");           // unnamed: left out
  Add(new CFldRectangle(labels.label.get()), u"Box");   // not a data source
  CField* off = Add(new CFldText(labels.label.get()), u"Gone");
  off->Record().valid = 0;
  designer::FillFieldNameCombo(*labels.label, &page, designer::kFieldNameComboId, u'"', u"title", 0, sources);
  EXPECT_EQ(Items(), (QStringList{"Title", "$Lot"}));
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_EQ(combo->lineEdit()->maxLength(), 300);
}

TEST_F(ComboFixture, DatabaseNumberZeroMeansTheKindsOwnDatabase) {
  designer::FillFieldNameCombo(*labels.label, &page, designer::kFieldNameComboId, u'#', u"Price", 0, sources);
  EXPECT_EQ(Items(), (QStringList{"Item", "Price"}));
  EXPECT_EQ(combo->currentText(), "Price");
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front(), 1);
  asked.clear();
  designer::FillFieldNameCombo(*labels.label, &page, designer::kFieldNameComboId, u'$', u"", 0, sources);
  EXPECT_EQ(asked.front(), 2);
  asked.clear();
  designer::FillFieldNameCombo(*labels.label, &page, designer::kFieldNameComboId, u'#', u"", 3, sources);
  EXPECT_EQ(asked.front(), 3);
  // another kind leaves the combo as it was
  designer::FillFieldNameCombo(*labels.label, &page, designer::kFieldNameComboId, u'x', u"", 0, sources);
  EXPECT_EQ(Items(), (QStringList{"Item", "Price"}));
}

TEST_F(ComboFixture, LineLimitControlsFollowTheSwitch) {
  auto* number = ui::Named(new QSpinBox(&page), 1593);
  number->setMaximum(9999);
  auto* caption = ui::Named(new QLabel(&page), 1592);
  auto* whole = ui::Named(new QCheckBox(&page), 1594);
  auto* limit = new QCheckBox(&page);
  page.show();
  designer::ShowLineLimitControls(&page, true, true, 42, limit);
  EXPECT_TRUE(number->isVisible());
  EXPECT_TRUE(caption->isVisible());
  EXPECT_TRUE(whole->isChecked());
  EXPECT_TRUE(limit->isChecked());
  EXPECT_EQ(number->value(), 42);
  designer::ShowLineLimitControls(&page, false, false, 0, limit);
  EXPECT_FALSE(number->isVisible());
  EXPECT_FALSE(whole->isVisible());
  EXPECT_FALSE(whole->isChecked());
}

}  // namespace
