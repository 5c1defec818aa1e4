// The text page on real single-line and counter text fields of a label whose printer is the
// recording test driver, run through the registered editors and the property sheet.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTest>

#include <cstring>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "designer/fieldpages/tests/ShownSheet.h"
#include "designer/datadialogs/DataSourceCombo.h"
#include "designer/datadialogs/MaskedText.h"
#include "designer/datadialogs/RecordContentsDialog.h"
#include "designer/datadialogs/RecordSource.h"
#include "designer/datadialogs/dates/DatesDialog.h"
#include "designer/datadialogs/tests/DatabaseAnswers.h"
#include "designer/datadialogs/tests/DialogFixture.h"
#include "designer/datadialogs/tests/FieldControls.h"
#include "designer/fieldpages/FieldEditorRegistry.h"
#include "designer/fieldpages/FieldSheet.h"
#include "designer/fieldpages/text/TextFontLink.h"
#include "designer/fieldpages/text/TextPage.h"
#include "designer/fieldpages/text/TextPages.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/undo/UndoRedo.h"
#include "engine/core/util/FixedText.h"
#include "modules/designer/fieldctl/FieldCtl.h"
#include "engine/fields/FldAutonumText.h"
#include "engine/fields/FldText.h"
#include "engine/label/model/FieldEditors.h"
#include "engine/label/tests/LabelTestBase.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/Refusal.h"

namespace {

using designer::CPrpFldGeneralSheet;
using designer::CPrpFldTextPage;
using fixedtext::Store;
using fixedtext::View;

struct Fixture {
  Fixture() {
    RegisterTextFieldTypes();
    labels.driver.SetColors({0, 0, 0, 255, 255, 255});
    designer::RegisterTextPages(*d.host);
    designer::RegisterFieldEditors(*d.host, nullptr, [this](CPrpFldGeneralSheet& sheet) {
      return fieldtest::RunShownSheet(sheet, [this](CPrpFldGeneralSheet& s) {
        if (act) act(s);
      });
    });
    digit = d.host->FormatCharacters()[4];
  }
  ~Fixture() {
    designer::UnregisterFieldEditors();
    designer::SetTypePages(kFieldText, {});
    designer::SetTypePages(kFieldAutonumText, {});
    designer::TextSheetPages() = {};
  }
  template <class F = CFldText>
  F* Field(const char16_t* name, const char16_t* content, const char16_t* format = u"") {
    auto* f = new F(labels.label.get());
    f->SetFieldName(name);
    f->SetFieldContent(content, format);
    f->Record().box = RECT{50, 50, 400, 120};
    Store(f->Text().ttFontName, u"Liberation Sans");
    f->Text().sizeHeight = 0x4000 | 40;
    labels.label->AddFieldEx(f, 0, 0);
    return f;
  }
  // Runs the field's sheet; `a` works on the page and presses OK (or leaves it open).
  int Edit(CField& field, const std::function<void(CPrpFldGeneralSheet&, CPrpFldTextPage&)>& a, int newField = 0) {
    act = [&](CPrpFldGeneralSheet& sheet) {
      // the page class has no meta-object of its own: found by its C++ type
      CPrpFldTextPage* page = nullptr;
      for (QWidget* w : sheet.findChildren<QWidget*>())
        if (!page) page = dynamic_cast<CPrpFldTextPage*>(w);
      ASSERT_NE(page, nullptr);
      a(sheet, *page);
    };
    const int result = EditFieldProperties(field, newField);
    act = nullptr;
    return result;
  }
  dialogtest::FieldControls controls;  // the data edit is the field edit control
  dialogtest::Designer d;
  labeltest::LabelFixture labels;
  std::function<void(CPrpFldGeneralSheet&)> act;
  char16_t digit = u'^';
};

std::u16string ContentOf(CPrpFldTextPage& p) { return designer::MaskedEditText(p.Content()); }

void Ok(CPrpFldGeneralSheet& s) { s.OkButton()->click(); }

// A choice from the data source list: the entry becomes current and the list reports it.
void Choose(CPrpFldTextPage& p, int entry) {
  p.SourceCombo()->setCurrentIndex(entry);
  emit p.SourceCombo()->activated(entry);
}

// The font page as the text page sees it: what it answers is set by each test.
struct FakeFontPage : designer::ITextFontPage {
  std::optional<ui::Refusal> refusal;
  std::optional<int> points = 12;
  std::optional<ui::Refusal> WriteBackFont() override { return refusal; }
  std::optional<int> PointSize() const override { return points; }
  int VerticalAlignment() const override { return 1; }
  bool AutoAdjust() const override { return true; }
  bool FieldHeightForMax() const override { return false; }
  int LargestFont() const override { return 20; }
  void SetFit(int, int) override {}
  bool UsesPrinterFonts() const override { return false; }
  void Refresh() override {}
};

// The sheets of both kinds: the text page first, the general page last.
TEST(TextPage, BothKindsOpenOnTheTextPage) {
  Fixture f;
  ASSERT_TRUE(f.controls.module);
  for (CField* field : std::initializer_list<CField*>{f.Field(u"T", u"abc"), f.Field<CFldAutonumText>(u"N", u"0001")}) {
    f.Edit(*field, [field](CPrpFldGeneralSheet& s, CPrpFldTextPage&) {
      EXPECT_EQ(s.Tabs()->currentIndex(), 0);
      EXPECT_EQ(s.Tabs()->tabText(0), "Text");
      EXPECT_EQ(s.Tabs()->tabText(s.Tabs()->count() - 1), "General");
      // text, (counter,) font, general
      EXPECT_EQ(s.Tabs()->count(), field->GetFieldTypeID() == kFieldAutonumText ? 4 : 3);
      EXPECT_EQ(s.Tabs()->tabText(s.Tabs()->count() - 2), "Font");
      EXPECT_NE(ui::Control(&s, 1451), nullptr);
      EXPECT_NE(dynamic_cast<fieldctl::LabFieldControl*>(ui::Control(&s, 1461)), nullptr);
    });
  }
}

TEST(TextPage, ChoosingTheSameSourceTwiceDoesNothing) {
  Fixture f;
  f.Field(u"A", u"12");
  CFldText* field = f.Field(u"C", u"x");
  f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldTextPage& p) {
    Choose(p, 2);
    EXPECT_EQ(field->Text().dataSource, ' ');  // the copy changed, not the field
    p.NameCombo()->SetText(u"A");
    Choose(p, 2);  // again: the name typed stays
    EXPECT_EQ(p.NameCombo()->Text(), u"A");
    Ok(s);
  });
  EXPECT_EQ(field->Text().dataSource, '"');
  EXPECT_EQ(View(field->Text().dataName), u"A:2");
}

TEST(TextPage, DatabaseToFixedKeepsTheContentAndDropsItsMask) {
  Fixture f;
  CFldText* field = f.Field(u"C", u"1234", u"^^^^");
  field->Text().dataSource = '#';
  field->Text().databaseNumber = 2;
  Store(field->Text().dataName, u"PRICE");
  f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldTextPage& p) {
    EXPECT_EQ(p.SourceCombo()->currentIndex(), 4);
    Choose(p, 0);
    EXPECT_EQ(p.Mask()->text(), "");
    EXPECT_EQ(ContentOf(p), u"1234");
    Ok(s);
  });
  EXPECT_EQ(field->Text().dataSource, ' ');
  EXPECT_EQ(View(field->Text().content), u"1234");
  EXPECT_EQ(View(field->Text().format), u"");
}

TEST(TextPage, ACounterWithoutMaskGetsDigitFormatCharacters) {
  Fixture f;
  auto* field = f.Field<CFldAutonumText>(u"N", u"AB0001");
  f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldTextPage&) { Ok(s); });
  EXPECT_EQ(View(field->Text().format), u"AB" + std::u16string(4, f.digit));
  EXPECT_EQ(View(field->Text().content), u"AB0001");
}

// A field just made with the sheet keeps its TrueType-name flag as an OK sets it, so the next
// OK without a change reports none and leaves no undo point.
TEST(TextPage, TheFirstOkAfterTheNewFieldsSheetChangesNothing) {
  Fixture f;
  for (const bool counter : {false, true}) {
    SCOPED_TRACE(counter);
    CFldSingleLineText* field = counter ? static_cast<CFldSingleLineText*>(f.Field<CFldAutonumText>(u"N", u"0001"))
                                        : f.Field(u"T", u"abc");
    field->Record().fontNameFlags = 0;
    EXPECT_EQ(f.Edit(*field, [](CPrpFldGeneralSheet& s, CPrpFldTextPage&) { Ok(s); }, 1), 1);
    ASSERT_NE(View(field->Text().ttFontName), u"");
    EXPECT_EQ(field->Record().fontNameFlags & 1, 1);
    f.labels.label->UndoRedo().ClearAll();
    EXPECT_EQ(f.Edit(*field, [](CPrpFldGeneralSheet& s, CPrpFldTextPage&) { Ok(s); }), 0);
    EXPECT_FALSE(f.labels.label->UndoRedo().HaveUndo());
  }
}

TEST(TextPage, PlusAppendsOrFillsTheMask) {
  struct Case {
    const char16_t* mask;
    std::size_t length;
  } cases[] = {{u"", 6}, {u"^^^^^^", 7},
               // the field edit control holds what its mask has room for: "12", one more
               {u"^^", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    Fixture f;
    std::u16string mask = c.mask;
    for (char16_t& ch : mask) ch = f.digit;
    CFldText* field = f.Field(u"C", u"123456", mask.c_str());
    field->Text().dataSource = '!';
    f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldTextPage& p) {
      const int digitEntry = p.FormatList()->findData(5);
      ASSERT_GE(digitEntry, 0);
      p.FormatList()->setCurrentIndex(digitEntry);
      ui::Control<QPushButton>(&p, 1473)->click();
      EXPECT_EQ(p.Mask()->text().toStdU16String(), std::u16string(c.length, f.digit));
      Ok(s);
    });
    EXPECT_EQ(View(field->Text().format), std::u16string(c.length, f.digit));
  }
}

TEST(TextPage, SpinsStopAtTheirLimits) {
  Fixture f;
  f.Field(u"A", u"12");
  CFldText* field = f.Field(u"C", u"x");
  field->Text().dataSource = '"';
  Store(field->Text().dataName, u"A:2");
  f.Edit(*field, [&](CPrpFldGeneralSheet&, CPrpFldTextPage& p) {
    p.Decimals()->stepBy(20);
    EXPECT_EQ(p.Decimals()->value(), 15);
    p.Decimals()->stepBy(-30);
    EXPECT_EQ(p.Decimals()->value(), 0);
    p.StartPosition()->setValue(3);
    p.StartPosition()->stepBy(-5);
    EXPECT_EQ(p.StartPosition()->value(), 1);
  });
}

TEST(TextPage, ANameChosenAfterPlusIsJoinedAndPreviewed) {
  Fixture f;
  f.Field(u"A", u"12");
  f.Field(u"B", u"34");
  CFldText* field = f.Field(u"C", u"x");
  f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldTextPage& p) {
    Choose(p, 2);
    QTest::keyClicks(p.NameCombo()->lineEdit(), "A+");
    const int b = p.NameCombo()->findText("B");
    ASSERT_GE(b, 0);
    p.NameCombo()->setCurrentIndex(b);  // the combo puts the entry into its edit
    emit p.NameCombo()->activated(b);
    QCoreApplication::processEvents();  // the joined text comes in a queued call
    EXPECT_EQ(p.NameCombo()->Text(), u"A+B");
    EXPECT_EQ(ContentOf(p), u"1234") << p.Mask()->text().toStdString() << " " << designer::datasource::ExpressionSample(*field, u"A+B:2").size();
    Ok(s);
  });
  EXPECT_EQ(View(field->Text().dataName), u"A+B:2");
  EXPECT_EQ(View(field->Text().content), u"1234");
}

TEST(TextPage, ATransparentFieldOnWhiteGetsBackgroundZero) {
  Fixture f;
  f.labels.driver.answers[subcode::Capabilities2] = int(prncap::k2Backgrounds);
  CFldText* field = f.Field(u"C", u"x");
  field->Record().headNumber = 1;  // white
  field->Record().headNumberBK = 0;
  field->Text().optionFlags |= kOptTransparent;
  f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldTextPage& p) {
    EXPECT_TRUE(p.Transparent()->isChecked());
    Ok(s);
  });
  EXPECT_EQ(field->Record().headNumber, 1);
  EXPECT_EQ(field->Record().headNumberBK, 0);
}

TEST(TextPage, LowerCaseInACapitalsOnlyPrinterFontIsRefused) {
  struct Case {
    int fontId;
    bool refused;
  } cases[] = {{102, true}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fontId);
    Fixture f;
    f.labels.driver.answers[subcode::Capabilities] = int(prncap::kMultiLineText);
    f.labels.driver.handlers[subcode::OcrFont] = [](char16_t*, std::intptr_t font) { return font == 102 ? 1 : 0; };
    // the test driver lists no printer fonts: the font page would take another font
    FakeFontPage font;
    designer::TextSheetPages().addFontPage = [&font](CPrpFldGeneralSheet&, designer::FieldEditSession&) { return &font; };
    CFldText* field = f.Field(u"C", u"ABC");
    field->Text().fontId = std::uint16_t(c.fontId);
    if (c.fontId) field->Text().ttFontName[0] = 0;
    QString refusal;
    f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldTextPage& p) {
      designer::SetMaskedEditText(&p, 1461, u"", u"abc", f.d.host->FormatCharacters());
      Ok(s);
      refusal = ui::RefusalOf(p.Content());
      EXPECT_EQ(s.isVisible(), c.refused);
    });
    if (c.refused) {
      EXPECT_EQ(refusal, f.d.host->QText(605));
      EXPECT_FALSE(refusal.isEmpty());
      EXPECT_EQ(View(field->Text().content), u"ABC");
    } else {
      EXPECT_EQ(View(field->Text().content), u"abc");
    }
  }
}

TEST(TextPage, AnEmptyContentIsRefused) {
  Fixture f;
  CFldText* field = f.Field(u"C", u"x");
  f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldTextPage& p) {
    designer::SetMaskedEditText(&p, 1461, u"", u"", f.d.host->FormatCharacters());
    Ok(s);
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(ui::RefusalOf(p.Content()), f.d.host->QText(600));
  });
  EXPECT_EQ(View(field->Text().content), u"x");
}

TEST(TextPage, ABareDateBlockFromTheComposerEmptiesTheContent) {
  Fixture f;
  CFldText* field = f.Field(u"C", u"<<dDD>>");
  f.Edit(*field, [&](CPrpFldGeneralSheet&, CPrpFldTextPage& p) {
    p.RunDates([](designer::CDlgDates& dialog) {
      ui::Control<QListWidget>(&dialog, 6205)->setCurrentRow(0);
      dialog.DeleteSelected();
      EXPECT_EQ(dialog.Data(), u"<<d>>");  // five characters
      return int(QDialog::Accepted);
    });
    EXPECT_EQ(ContentOf(p), u"");
    // Cancel keeps what the page shows
    designer::SetMaskedEditText(&p, 1461, u"", u"Lot <<dDD>>", f.d.host->FormatCharacters());
    p.RunDates([](designer::CDlgDates&) { return int(QDialog::Rejected); });
    EXPECT_EQ(ContentOf(p), u"Lot <<dDD>>");
  });
}

// OK writes the database kind of the entry shown, also for a column name typed without a
// choice from the list (the field kept a stale kind before).
TEST(TextPage, OkStoresTheKindOfTheChosenDatabaseEntry) {
  struct Case {
    int storedKind;
    int entry;  // chosen; -1: none
    int kind;   // after OK
  } cases[] = {{0, -1, 1}, {2, -1, 2}, {1, 4, 2}, {2, 3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storedKind * 10 + c.entry);
    Fixture f;
    CFldText* field = f.Field(u"C", u"x");
    field->Text().dataSource = '#';
    field->Text().databaseNumber = BYTE(c.storedKind);
    f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldTextPage& p) {
      if (c.entry >= 0) Choose(p, c.entry);
      p.NameCombo()->SetText(u"PRICE");
      Ok(s);
    });
    EXPECT_EQ(field->Text().dataSource, '#');
    EXPECT_EQ(field->Text().databaseNumber, c.kind);
    EXPECT_EQ(View(field->Text().dataName), u"PRICE");
  }
}

// A formatting rule of the set-up data formats the content in the preview.
TEST(TextPage, TheRulePreviewFormatsTheContent) {
  Fixture f;
  ADVANCED_FORMATTING_RULE rule{};
  Store(rule.name, u"Price2");
  rule.isNumber = 1;
  rule.decimals = 2;
  rule.decimalSeparator = u',';
  rule.thousandsSeparator = u'.';
  f.d.state->setup.GetRuleVector() = {rule};
  CFldText* field = f.Field(u"C", u"1234,5");
  f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldTextPage& p) {
    EXPECT_TRUE(p.DataFormatting()->isVisible());
    EXPECT_FALSE(p.Rules()->isVisible());
    p.DataFormatting()->setChecked(true);
    EXPECT_EQ(p.Rules()->currentText(), "Price2");
    EXPECT_EQ(p.Preview()->text(), "1.234,50");  // the raw value in the rule's own separators
    Ok(s);
  });
  EXPECT_EQ(View(field->Text().formattingRule), u"Price2");
}

// The font page's write-back runs first; its refusal keeps the sheet open on the entry it
// names, with nothing of the text page written.
TEST(TextPage, TheFontPagesRefusalKeepsTheSheetOpen) {
  FakeFontPage font;
  QWidget* entry = nullptr;
  Fixture f;
  designer::TextSheetPages().addFontPage = [&](CPrpFldGeneralSheet& sheet, designer::FieldEditSession&) {
    auto* page = new ui::OvnPage(4000, ui::ApplyWhen::Always);
    entry = ui::Named(new QLineEdit("x", page), 2680);
    font.refusal = ui::Refusal{"Input format wrong: Width \"x\"", entry};
    sheet.AddTypePage(page, "Font");
    return &font;
  };
  CFldText* field = f.Field(u"C", u"old");
  f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldTextPage& p) {
    EXPECT_EQ(s.Tabs()->tabText(1), "Font");
    designer::SetMaskedEditText(&p, 1461, u"", u"new", f.d.host->FormatCharacters());
    Ok(s);
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(ui::RefusalOf(entry), "Input format wrong: Width \"x\"");
  });
  EXPECT_EQ(View(field->Text().content), u"old");
}

// A size in points is taken from the font page's size box.
TEST(TextPage, ASizeInPointsIsStoredFromTheSizeBox) {
  FakeFontPage font;
  for (std::optional<int> points : {std::optional<int>(12), std::optional<int>(2)}) {
    SCOPED_TRACE(*points);
    Fixture f;
    font.points = points;
    designer::TextSheetPages().addFontPage = [&font](CPrpFldGeneralSheet&, designer::FieldEditSession&) {
      return &font;
    };
    CFldText* field = f.Field(u"C", u"abc");
    field->Text().textFlags |= kTxtSizeInPoints;
    bool open = false;
    f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldTextPage&) {
      Ok(s);
      open = s.isVisible();
    });
    EXPECT_EQ(open, *points < 3);
    if (*points >= 3) {
      EXPECT_EQ(field->Text().sizeHeight, 0x4000 | 42);
      EXPECT_EQ(field->Text().sizeWidth, 0x4000);
      EXPECT_EQ(field->Text().charInterspace, 400);
      EXPECT_EQ(field->Text().fitTextFlags, 1 | 4);
      EXPECT_EQ(field->Text().maxFont, 20);
    }
  }
}

// The columns and current record of the label's databases, as a test sets them.
struct Records : designer::RecordSource {
  std::map<int, std::vector<std::pair<std::u16string, std::u16string>>> databases;
  std::vector<std::u16string> Columns(int database) override {
    std::vector<std::u16string> out;
    for (const auto& [column, value] : databases[database]) out.push_back(column);
    return out;
  }
  std::optional<std::u16string> Value(int database, const std::u16string& column, int maxChars) override {
    for (const auto& [c, value] : databases[database])
      if (c == column) return value.substr(0, std::size_t(maxChars));
    return std::nullopt;
  }
};

// A column chosen from the list shows its value in the current record, cut to the mask; the
// database's columns are offered for the kind chosen.
TEST(TextPage, AChosenColumnShowsItsValue) {
  struct Case {
    int entry;
    const char16_t* mask;
    const char16_t* shown;
  } cases[] = {{4, u"", u"Widget 42"}, {4, u"_____", u"Widge"}, {3, u"", u"Server value"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    Fixture f;
    Records records;
    records.databases[2] = {{u"PRICE", u"3.50"}, {u"NAME", u"Widget 42"}};
    records.databases[1] = {{u"NAME", u"Server value"}};
    CFldText* field = f.Field(u"C", u"x", c.mask);
    f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldTextPage& p) {
      p.SetRecordSource(&records);
      Choose(p, c.entry);
      p.Mask()->setText(QString::fromStdU16String(c.mask));
      const int name = p.NameCombo()->findText("NAME");
      ASSERT_GE(name, 0);
      EXPECT_EQ(p.NameCombo()->findText("PRICE") >= 0, c.entry == 4);
      p.NameCombo()->setCurrentIndex(name);
      emit p.NameCombo()->activated(name);
      QCoreApplication::processEvents();
      EXPECT_EQ(ContentOf(p), c.shown);
      Ok(s);
    });
    EXPECT_EQ(View(field->Text().dataName), u"NAME");
    EXPECT_EQ(field->Text().databaseNumber, c.entry == 4 ? 2 : 1);
  }
}

TEST(TextPage, GetDataShowsTheRecordOfTheChosenDatabase) {
  Fixture f;
  Records records;
  records.databases[2] = {{u"PRICE", u"3.50"}, {u"NAME", u"Widget 42"}};
  CFldText* field = f.Field(u"C", u"x");
  field->Text().dataSource = '#';
  field->Text().databaseNumber = 2;
  f.Edit(*field, [&](CPrpFldGeneralSheet&, CPrpFldTextPage& p) {
    p.SetRecordSource(&records);
    Choose(p, 3);  // the columns of the test's databases: chosen again
    Choose(p, 4);
    EXPECT_TRUE(ui::Control(&p, 1573)->isVisibleTo(&p));
    int rows = -1;
    p.GetData([&](designer::CDlgShowDBData& contents) {
      EXPECT_EQ(contents.database, 2);
      contents.Fill();
      rows = contents.List()->topLevelItemCount();
      return int(QDialog::Rejected);
    });
    EXPECT_EQ(rows, 2);
  });
}

// On a two-sided label the swatches show the palette of the field's side.
TEST(TextPage, TheSwatchesOfABacksideFieldAskForTheBackside) {
  Fixture f;
  f.labels.label->SetDoubleSidedLabel(1);
  CFldText* field = f.Field(u"C", u"x");
  field->Record().backSide = 1;
  f.labels.driver.calls.clear();
  f.Edit(*field, [&](CPrpFldGeneralSheet&, CPrpFldTextPage&) {});
  bool back = false;
  for (const auto& [code, parameter] : f.labels.driver.calls)
    if (code == subcode::PageSide && parameter == 1) back = true;
  EXPECT_TRUE(back);
}

// The server program's entry asks when no server answers: Yes keeps the database source,
// No makes the data fixed. The label's own database is taken without a question.
TEST(TextPage, AnUnreachableServerIsKeptOnlyOnYes) {
  struct Case {
    int entry;
    QMessageBox::StandardButton answer;
    bool asked;
    char code;
    int kind;
    int shown;  // the entry the combo shows afterwards
  } cases[] = {{3, QMessageBox::Yes, true, '#', 1, 3},
               {3, QMessageBox::No, true, ' ', 0, 0},
               {4, QMessageBox::No, false, '#', 2, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry * 100 + int(c.answer == QMessageBox::Yes));
    Fixture f;
    dialogtest::SqliteConnections connections;
    connections.Bind(*f.labels.label, u"Gone");
    CFldText* field = f.Field(u"C", u"1234", u"^^^^");
    f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldTextPage& p) {
      {
        dialogtest::BoxAnswerer answerer(c.answer);
        Choose(p, c.entry);
        EXPECT_EQ(answerer.texts.size(), c.asked ? 1u : 0u);
        if (c.asked) { EXPECT_EQ(answerer.texts[0], f.d.host->QText(engtext::IDS_NODATABASE_SERVER).toStdString()); }
      }
      EXPECT_EQ(p.SourceCombo()->currentIndex(), c.shown);
      EXPECT_EQ(ui::Control(&p, 1573)->isVisibleTo(&p), c.code == '#');
      EXPECT_EQ(p.NameCombo()->isVisibleTo(&p), c.code == '#');
      EXPECT_EQ(ContentOf(p), u"1234");  // the content stays either way
      if (c.code == '#') p.NameCombo()->SetText(u"id");
      Ok(s);
    });
    EXPECT_EQ(field->Text().dataSource, c.code);
    EXPECT_EQ(field->Text().databaseNumber, c.kind);
  }
}

// The content control keeps control characters as font switches only for a TrueType font,
// and shows the face the font page made; a printer font shows the control's own font.
TEST(TextPage, TheContentControlFollowsTheFieldsFontKind) {
  struct Case {
    bool trueType;
    const char16_t* shown;
  } cases[] = {{true, u"A\x0e" u"B"}, {false, u"AB"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trueType);
    Fixture f;
    FakeFontPage font;
    designer::TextSheetPages().addFontPage = [&font](CPrpFldGeneralSheet&, designer::FieldEditSession&) { return &font; };
    CFldText* field = f.Field(u"C", u"A\x0e" u"B");
    if (!c.trueType) {
      field->Text().ttFontName[0] = 0;
      field->Text().fontId = 1;
    }
    f.Edit(*field, [&](CPrpFldGeneralSheet&, CPrpFldTextPage& p) {
      QWidget* content = p.Content();
      const QFont standard = content->font();
      // the control's own font, made in pixels to fit the control's height
      EXPECT_GT(standard.pixelSize(), 0);
      content->grab();  // painted: a control that keeps no font switches drops them here
      EXPECT_EQ(ContentOf(p), c.shown);
      // the font page's face for a TrueType field; a printer font goes back to the own font
      QFont face("Liberation Serif");
      designer::ContentFontRule(content, true, &face);
      EXPECT_EQ(content->font().family(), "Liberation Serif");
      designer::ContentFontRule(content, false);
      EXPECT_EQ(content->font(), standard);
      designer::ContentFontRule(content, true);  // the face was given up with the printer font
      EXPECT_EQ(content->font(), standard);
    });
  }
}

// Opened with the real font page, a TrueType field's content is shown in its own face and
// a printer-font field's in the control's own font.
TEST(TextPage, TheContentControlOpensInTheFieldsFace) {
  for (const bool trueType : {true, false}) {
    SCOPED_TRACE(trueType);
    Fixture f;
    CFldText* field = f.Field(u"C", u"AB");
    if (!trueType) {
      field->Text().ttFontName[0] = 0;
      field->Text().fontId = 1;
    }
    f.Edit(*field, [&](CPrpFldGeneralSheet&, CPrpFldTextPage& p) {
      QWidget* content = p.Content();
      if (trueType) EXPECT_EQ(content->font().family(), "Liberation Sans");
      else EXPECT_NE(content->font().family(), "Liberation Sans");
      EXPECT_EQ(ContentOf(p), u"AB");
    });
  }
}

}  // namespace
