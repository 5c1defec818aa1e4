// The field property sheet over real fields of the engine on a label whose printer is the
// recording test driver: positions in both units, names, the flags, the edit session's
// copy, compare, undo and replace, and what Cancel puts back on the label and the driver.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "designer/fieldpages/tests/ShownSheet.h"
#include "designer/datadialogs/tests/DialogFixture.h"
#include "designer/fieldpages/FieldEditSession.h"
#include "designer/fieldpages/FieldSheet.h"
#include "designer/fieldpages/GeneralPage.h"
#include "engine/core/undo/UndoRedo.h"
#include "engine/fields/FldMagStripe.h"
#include "engine/fields/FldRfid.h"
#include "engine/fields/FldSingleLineText.h"
#include "engine/fields/FldText.h"
#include "engine/fields/ShapeFields.h"
#include "engine/label/tests/LabelTestBase.h"
#include "testsupport/RecordingLauncher.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/Refusal.h"
#include "ui/widgets/EditFieldName.h"
#include "ui/widgets/LengthStepper.h"

namespace {

using designer::CPrpFldGeneralSheet;
using ui::Named;

// A type page as the kinds' pages will have it: the name edit and caption, and the colour
// controls.
class NamePage : public ui::OvnPage {
 public:
  NamePage() : OvnPage(360, ui::ApplyWhen::Always) {
    Named(new ui::CEditFieldName(this), 1451);
    Named(new QLabel("Name", this), 1480);
    for (int id : {3800, 3801, 1792}) Named(new QLabel(this), id)->hide();
  }
};

struct Fixture {
  Fixture() {
    RegisterTextFieldTypes();
    RegisterShapeFieldTypes();
    labels.driver.SetColors({0, 0, 0, 255, 255, 255});
  }
  CField* Text(const char16_t* name, RECT box) {
    auto* f = new CFldText(labels.label.get());
    f->SetFieldName(name);
    f->Record().box = box;
    labels.label->AddFieldEx(f, 0, 0);
    return f;
  }
  CLabel& Label() { return *labels.label; }
  void Metric(bool on) { d.state->setup.Data().Metric = on ? 1 : 0; }
  // Runs the sheet on the field with one name page; `act` works on the shown sheet and
  // ends with a press of OK or Cancel (or leaves it open: counted as Cancel).
  int Edit(CField& field, const std::function<void(CPrpFldGeneralSheet&)>& act, bool newField = false) {
    return designer::EditFieldProperties(
        field, newField, *d.host,
        [](CPrpFldGeneralSheet& sheet, designer::FieldEditSession&) { sheet.AddTypePage(new NamePage, "Text"); },
        nullptr, [&](CPrpFldGeneralSheet& sheet) { return fieldtest::RunShownSheet(sheet, act); });
  }
  dialogtest::Designer d;
  labeltest::LabelFixture labels;
};

ui::LengthStepper* X(QWidget& s) { return ui::Control<ui::LengthStepper>(&s, 1001); }
QLineEdit* Name(QWidget& s) { return ui::Control<QLineEdit>(&s, 1451); }
QCheckBox* Box(QWidget& s, int id) { return ui::Control<QCheckBox>(&s, id); }

TEST(GeneralPage, PositionsInBothUnits) {
  struct Case {
    bool metric;
    int left;
    std::vector<int> steps;
    const char* shown;       // after the steps
    std::optional<int> stored;  // after OK; nothing: refused
    const char* typed = nullptr;
  } cases[] = {
      {false, 254, {}, "1.00", 254},
      {false, 50, {}, "0.20", 50},  // untouched: kept exactly, though 0.20 inch reads back as 51
      {false, 254, {1}, "1.01", 257},  // (101 * 254 + 50) / 100
      {false, 0, {-1}, "0.00", 0},
      {true, 0, {-1}, "0.0", 0},
      {true, -15, {}, "-1.5", -15},
      {true, -15, {-1}, "-1.5", -15},  // the arrow does not go further below 0
      {true, 100, {1, 1}, "10.2", 102},
      {true, 100, {}, "12.34", std::nullopt, "12.34"},
      {false, 100, {}, "x", std::nullopt, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shown) + (c.metric ? " mm" : " inch"));
    Fixture f;
    f.Metric(c.metric);
    CField* field = f.Text(u"Text1", RECT{c.left, 50, c.left + 200, 100});
    std::optional<int> stored;
    QString refusal;
    const int changed = f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
      for (int step : c.steps) X(s)->stepBy(step);
      if (c.typed) X(s)->lineEdit()->setText(c.typed);
      EXPECT_EQ(X(s)->text().toStdString(), c.shown);
      s.OkButton()->click();
      refusal = ui::RefusalOf(X(s));
      if (s.isVisible()) {
        EXPECT_EQ(s.Tabs()->currentIndex(), 1);  // the general page shows the note
      }
    });
    if (c.stored) {
      EXPECT_TRUE(refusal.isEmpty());
      EXPECT_EQ(field->Record().box.left, *c.stored);
      EXPECT_EQ(field->Record().box.right - field->Record().box.left, 200);  // moved, not resized
      EXPECT_EQ(changed, *c.stored != c.left ? 1 : 0) << c.left << " " << *c.stored;
    } else {
      EXPECT_EQ(refusal, QString("This value is not valid: X Position \"%1\"").arg(c.typed));
      EXPECT_EQ(field->Record().box.left, c.left);
      EXPECT_EQ(changed, 0);
    }
  }
}

// A position typed key by key with its unit is taken in that unit, in either display unit.
TEST(GeneralPage, APositionTypedWithItsUnitIsTakenInIt) {
  struct Case {
    bool metric;
    const char* typed;
    int stored;
  } cases[] = {{false, "25.4 mm", 254}, {true, "1 in", 254}, {false, "2 cm", 200}, {true, "0.5\"", 127}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.metric ? " mm" : " inch"));
    Fixture f;
    f.Metric(c.metric);
    CField* field = f.Text(u"Text1", RECT{0, 50, 200, 100});
    QString refusal;
    f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
      QLineEdit* edit = X(s)->lineEdit();
      QTest::mouseClick(edit, Qt::LeftButton);
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(edit, c.typed);
      EXPECT_EQ(edit->text().toStdString(), c.typed);
      QTest::mouseClick(s.OkButton(), Qt::LeftButton);
      refusal = ui::RefusalOf(X(s));
    });
    EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
    EXPECT_EQ(field->Record().box.left, c.stored);
  }
}

TEST(GeneralPage, CaptionsUnitsAndTexts) {
  Fixture f;
  f.Metric(false);
  CField* field = f.Text(u"Text1", RECT{0, 0, 10, 10});
  f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
    EXPECT_EQ(ui::Control<QLabel>(&s, 1000)->text(), "X Position");
    EXPECT_EQ(ui::Control<QLabel>(&s, 1003)->text(), "Y Position");
    EXPECT_EQ(ui::Control<QLabel>(&s, 5000)->text(), "inch");
    EXPECT_EQ(ui::Control<QLabel>(&s, 1480)->text(), "Name");
    EXPECT_EQ(s.OkButton()->text(), "OK");
    EXPECT_EQ(s.Tabs()->tabText(1), "General");
    EXPECT_EQ(Name(s)->text(), "Text1");
  });
  // a position text ending in a blank goes before the letter
  ASSERT_TRUE(f.d.LoadTestLanguage({{"IDS_POSITION", "Pos "}, {"IDS_INCH", "Zoll"}}));
  f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
    EXPECT_EQ(ui::Control<QLabel>(&s, 1000)->text(), "Pos X");
    EXPECT_EQ(ui::Control<QLabel>(&s, 1003)->text(), "Pos Y");
    EXPECT_EQ(ui::Control<QLabel>(&s, 5001)->text(), "Zoll");
  });
}

TEST(GeneralPage, ANameOfAnotherFieldInOtherCaseIsRefused) {
  Fixture f;
  f.Text(u"Price", RECT{0, 0, 10, 10});
  CField* field = f.Text(u"Text1", RECT{0, 0, 10, 10});
  const int changed = f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
    s.SetCurrentPage(1);
    Name(s)->setText("PRICE");
    ui::Control<QCheckBox>(&s, 1459)->setChecked(true);
    s.OkButton()->click();
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(s.Tabs()->currentIndex(), 0);
    EXPECT_EQ(ui::RefusalOf(Name(s)), "Another field of this label already uses this:\n\"PRICE\"");
    EXPECT_EQ(s.Session().Copy().GetLocked(), 0);  // nothing written
    Name(s)->setText("Price2");
    s.OkButton()->click();
    EXPECT_FALSE(s.isVisible());
  });
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(std::u16string(field->FieldName()), u"Price2");
  EXPECT_EQ(field->GetLocked(), 1);
  EXPECT_EQ(f.d.Messages(), std::vector<std::string>{"message\tError\tAnother field of this label already uses this:\\n\"PRICE\""});
}

TEST(GeneralPage, OnlyTheCaseOfItsOwnNameChanges) {
  Fixture f;
  CField* field = f.Text(u"Text1", RECT{0, 0, 10, 10});
  EXPECT_EQ(f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
    Name(s)->setText("TEXT1");
    s.OkButton()->click();
  }), 1);
  EXPECT_EQ(std::u16string(field->FieldName()), u"TEXT1");
  EXPECT_TRUE(f.d.Messages().empty());
  // the name edit lets only a field name's characters through
  f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
    QTest::keyClicks(Name(s), " a-b");
    EXPECT_EQ(Name(s)->text(), "TEXT1ab");
  });
}

TEST(GeneralPage, PreprintedRulesDisablePrinting) {
  Fixture f;
  CField* field = f.Text(u"Text1", RECT{0, 0, 10, 10});
  f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
    QCheckBox* disable = Box(s, 1455);
    EXPECT_TRUE(disable->isEnabled());
    Box(s, 1458)->click();
    EXPECT_TRUE(disable->isChecked());
    EXPECT_FALSE(disable->isEnabled());
    EXPECT_TRUE(ui::Control(&s, 3801)->isVisibleTo(s.Page(0)));
    EXPECT_EQ(f.Label().GetGlobalPrePrinted(), 1);
    Box(s, 1458)->click();
    EXPECT_TRUE(disable->isChecked());
    EXPECT_TRUE(disable->isEnabled());
    EXPECT_FALSE(ui::Control(&s, 3801)->isVisibleTo(s.Page(0)));  // two colours: no colour choice
    s.OkButton()->click();
  });
  EXPECT_EQ(field->IsFieldDisabled(), 1);
  EXPECT_EQ(field->GetPrePrinted(), 0);
  // a printer of more than two colours keeps the colour choice when Preprinted goes
  f.labels.driver.SetColors({0, 0, 0, 255, 0, 0, 255, 255, 255});
  f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
    Box(s, 1458)->click();
    Box(s, 1458)->click();
    EXPECT_TRUE(ui::Control(&s, 3801)->isVisibleTo(s.Page(0)));
  });
}

TEST(GeneralPage, CancelPutsBackTheLabelsPaletteFlagAndTheDriversColourContext) {
  Fixture f;
  CField* field = f.Text(u"Text1", RECT{0, 0, 10, 10});
  ASSERT_EQ(field->IsBitmapColors(), 1);
  f.labels.driver.calls.clear();
  f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
    Box(s, 1458)->click();
    Box(s, 1458)->click();
    Box(s, 1458)->click();
    EXPECT_EQ(f.Label().GetGlobalPrePrinted(), 1);
    s.CancelButton()->click();
  });
  EXPECT_EQ(f.Label().GetGlobalPrePrinted(), 0);
  EXPECT_EQ(field->GetPrePrinted(), 0);
  std::vector<std::pair<int, std::intptr_t>> contexts;
  for (const auto& call : f.labels.driver.calls)
    if (call.first == subcode::ColourBitmaps) contexts.push_back(call);
  // the unchecking told the driver "no field context"; the end of the edit gives it the
  // field's own context back
  ASSERT_GE(contexts.size(), 2u);
  EXPECT_EQ(contexts[contexts.size() - 2], (std::pair<int, std::intptr_t>{117, 0}));
  EXPECT_EQ(contexts.back(), (std::pair<int, std::intptr_t>{117, 1}));
}

TEST(GeneralPage, FieldsThatCannotPrintAndOneSidedLabels) {
  Fixture f;
  auto* stripe = new CFldMagStripe(f.labels.label.get());
  f.Label().AddFieldEx(stripe, 0, 0);
  auto* tag = new CFldRfID(f.labels.label.get());
  f.Label().AddFieldEx(tag, 0, 0);
  for (CField* field : {static_cast<CField*>(stripe), static_cast<CField*>(tag)}) {
    f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
      EXPECT_TRUE(Box(s, 1458)->isHidden());
      EXPECT_TRUE(Box(s, 1455)->isHidden());
      EXPECT_FALSE(Box(s, 1459)->isHidden());
    });
  }
  CField* text = f.Text(u"T", RECT{0, 0, 10, 10});
  text->MoveFieldToSide(1);
  f.Edit(*text, [&](CPrpFldGeneralSheet& s) {
    EXPECT_TRUE(Box(s, 1460)->isHidden());
    s.OkButton()->click();
  });
  EXPECT_EQ(text->IsFieldOnBackSide(), 1);  // kept as it was
  f.Label().Record().flags |= kLabelDoubleSided;
  f.Edit(*text, [&](CPrpFldGeneralSheet& s) {
    EXPECT_FALSE(Box(s, 1460)->isHidden());
    EXPECT_TRUE(Box(s, 1460)->isChecked());
    Box(s, 1460)->click();
    s.OkButton()->click();
  });
  EXPECT_EQ(text->IsFieldOnBackSide(), 0);
}

TEST(EditSession, UndoPointOnlyForARealChangeOfAnExistingField) {
  Fixture f;
  CField* field = f.Text(u"Text1", RECT{100, 0, 110, 10});
  f.Metric(true);
  EXPECT_EQ(f.Edit(*field, [](CPrpFldGeneralSheet& s) { s.OkButton()->click(); }), 0);
  EXPECT_FALSE(f.Label().UndoRedo().HaveUndo());
  EXPECT_EQ(f.Edit(*field, [](CPrpFldGeneralSheet& s) {
    X(s)->stepBy(1);
    s.OkButton()->click();
  }), 1);
  EXPECT_EQ(field->Record().box.left, 101);
  ASSERT_TRUE(f.Label().UndoRedo().HaveUndo());
  f.Label().UndoRedo().Undo();
  EXPECT_EQ(field->Record().box.left, 100);
  // a new field gets no undo point of its state before
  CField* fresh = f.Text(u"New", RECT{0, 0, 10, 10});
  f.Label().UndoRedo().ClearAll();
  EXPECT_EQ(f.Edit(*fresh, [](CPrpFldGeneralSheet& s) {
    X(s)->stepBy(1);
    s.OkButton()->click();
  }, true), 1);
  EXPECT_FALSE(f.Label().UndoRedo().HaveUndo());
  // Cancel leaves the field as it was
  EXPECT_EQ(f.Edit(*field, [](CPrpFldGeneralSheet& s) {
    X(s)->stepBy(5);
    Box(s, 1459)->click();
    s.CancelButton()->click();
  }), 0);
  EXPECT_EQ(field->Record().box.left, 100);
  EXPECT_EQ(field->GetLocked(), 0);
}

TEST(FieldSheet, F1OpensTheHelpOfThePageInFront) {
  Fixture f;
  testsupport::RecordingLauncher launcher;
  CField* field = f.Text(u"Text1", RECT{0, 0, 10, 10});
  f.Edit(*field, [&](CPrpFldGeneralSheet& s) {
    QApplication::setActiveWindow(&s);
    s.SetCurrentPage(1);
    QTest::keyClick(X(s), Qt::Key_F1);
    s.SetCurrentPage(0);
    QTest::keyClick(Name(s), Qt::Key_F1);
  });
  const auto calls = launcher.WaitForCalls(2);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(std::filesystem::path(calls[0][0]).filename(), "10708.html");
  EXPECT_EQ(std::filesystem::path(calls[1][0]).filename(), "10706.html");
}

}  // namespace
