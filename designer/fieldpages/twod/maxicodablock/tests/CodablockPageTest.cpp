// The Codablock F page in the real field property sheet over the real field: what "HIBCC"
// does to the other boxes and the option byte, the arrows and their limits, the row
// separator's bound, "Use Barcode in Printer", the HIBC composer and "Info" as stand-ins.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "designer/fieldpages/FieldEditorRegistry.h"
#include "designer/fieldpages/content/ContentCommon.h"
#include "designer/fieldpages/twod/maxicodablock/CodablockPage.h"
#include "designer/fieldpages/twod/maxicodablock/MaxiCodablockPages.h"
#include "designer/fieldpages/twod/maxicodablock/MaxiCodePage.h"
#include "designer/fieldpages/twod/maxicodablock/tests/MaxiCodablockFixture.h"
#include "engine/label/barcode/BarRecord.h"
#include "engine/label/model/FieldEditors.h"
#include "ui/sheet/Refusal.h"
#include "ui/widgets/LengthStepper.h"

namespace {

using namespace mctest;

constexpr int kHibc = 4079, kComposer = 4080, kStructured = 1608, kIgnore = 4078, kContent = 1461;
constexpr int kModuleWidth = 4075, kColumns = 4076, kRowHeight = 4077, kSeparator = 4081, kUsePrinter = 1604;

QLineEdit* EditOf(QWidget& s, int id) { return ui::Control<QAbstractSpinBox>(&s, id)->findChild<QLineEdit*>(); }
void Step(QWidget& s, int id, int steps) { ui::Control<QAbstractSpinBox>(&s, id)->stepBy(steps); }

TEST(CodablockPage, HibcFixesStructuredAndLineBreaksAndKeepsTheOtherOptionBits) {
  Fixture f;
  CFldCodablock* block = f.Codablock();
  block->Codablock().flags = kCbDbDataIsText | kCbFromDatabase;
  block->Codablock().structured = 1;
  block->Codablock().ignoreLineBreaks = 0;
  f.Edit(*block, designer::CodablockPages(*f.d.host, f.dialogs), [&](CPrpFldGeneralSheet& s) {
    auto* hibc = C<QCheckBox>(s, kHibc);
    auto* structured = C<QCheckBox>(s, kStructured);
    auto* ignore = C<QCheckBox>(s, kIgnore);
    EXPECT_TRUE(structured->isChecked());
    EXPECT_FALSE(ignore->isChecked());
    EXPECT_FALSE(C(s, kComposer)->isVisible());
    hibc->click();
    EXPECT_FALSE(structured->isChecked());
    EXPECT_FALSE(structured->isEnabled());
    EXPECT_TRUE(ignore->isChecked());
    EXPECT_FALSE(ignore->isEnabled());
    EXPECT_TRUE(C<QPlainTextEdit>(s, kContent)->isReadOnly());
    EXPECT_TRUE(C(s, kComposer)->isVisible());
    hibc->click();
    EXPECT_TRUE(structured->isEnabled());
    EXPECT_TRUE(ignore->isEnabled());
    EXPECT_TRUE(ignore->isChecked());
    EXPECT_FALSE(structured->isChecked());
    EXPECT_FALSE(C<QPlainTextEdit>(s, kContent)->isReadOnly());
    hibc->click();
    s.OkButton()->click();
    EXPECT_FALSE(s.isVisible());
  });
  const tagLABEL_CODABLOCK& cb = block->Codablock();
  EXPECT_EQ(cb.flags, kCbHibcData | kCbDbDataIsText | kCbFromDatabase);
  EXPECT_EQ(cb.structured, 0);
  EXPECT_EQ(cb.ignoreLineBreaks, 1);
}

TEST(CodablockPage, ArrowsStopAtTheirLimitsAndTypedValuesStand) {
  Fixture f;
  CFldCodablock* block = f.Codablock();
  block->Codablock().columns = 5;
  block->Codablock().moduleWidth = 2;
  f.Edit(*block, designer::CodablockPages(*f.d.host, f.dialogs), [&](CPrpFldGeneralSheet& s) {
    QLineEdit* columns = EditOf(s, kColumns);
    EXPECT_EQ(columns->text(), "5");
    Step(s, kColumns, -1);
    EXPECT_EQ(columns->text(), "4");
    Step(s, kColumns, -1);
    EXPECT_EQ(columns->text(), "4");
    columns->setText("61");
    Step(s, kColumns, 1);
    Step(s, kColumns, 1);
    EXPECT_EQ(columns->text(), "62");
    // a typed count beyond the arrows reads
    columns->setText("70");
    EXPECT_EQ(Note(s, kColumns), "");
    Step(s, kColumns, 1);
    EXPECT_EQ(columns->text(), "70");
    columns->setText("0");
    EXPECT_FALSE(s.OkButton()->isEnabled());
    EXPECT_NE(Note(s, kColumns).find("Symbols per row"), std::string::npos) << Note(s, kColumns);
    columns->setText("6");
    QLineEdit* width = EditOf(s, kModuleWidth);
    Step(s, kModuleWidth, -1);
    EXPECT_EQ(width->text(), "1");
    Step(s, kModuleWidth, -1);
    EXPECT_EQ(width->text(), "1");
    Step(s, kModuleWidth, 1);
    EXPECT_TRUE(s.OkButton()->isEnabled());
    s.OkButton()->click();
  });
  EXPECT_EQ(block->Codablock().columns, 6);
  EXPECT_EQ(block->Codablock().moduleWidth, 2);

  // 70 symbols per row typed and applied
  f.Edit(*block, designer::CodablockPages(*f.d.host, f.dialogs), [&](CPrpFldGeneralSheet& s) {
    EditOf(s, kColumns)->setText("70");
    ASSERT_TRUE(s.OkButton()->isEnabled()) << ui::RefusalOf(C(s, kContent)).toStdString();
    s.OkButton()->click();
  });
  EXPECT_EQ(block->Codablock().columns, 70);
}

TEST(CodablockPage, LengthsStepWholeUnitsAndTheSeparatorStaysIn8Bits) {
  Fixture f;
  CFldCodablock* block = f.Codablock();
  block->Codablock().rowHeight = 40;
  block->Codablock().separator = 250;
  struct Case {
    bool metric;
    const char *height, *heightUp, *separator, *separatorUp;
  } cases[] = {{true, "4.0", "5.0", "25.0", "25.5"}, {false, "0.16", "0.26", "0.98", "1.00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.metric ? "mm" : "inch");
    f.Metric(c.metric);
    f.Edit(*block, designer::CodablockPages(*f.d.host, f.dialogs), [&](CPrpFldGeneralSheet& s) {
      QLineEdit* height = EditOf(s, kRowHeight);
      QLineEdit* separator = EditOf(s, kSeparator);
      EXPECT_EQ(height->text(), c.height);
      Step(s, kRowHeight, 1);
      EXPECT_EQ(height->text(), c.heightUp);
      Step(s, kRowHeight, -1);
      EXPECT_EQ(height->text(), c.height);
      EXPECT_EQ(separator->text(), c.separator);
      Step(s, kSeparator, 1);
      EXPECT_EQ(separator->text(), c.separatorUp);
      Step(s, kSeparator, 1);
      EXPECT_EQ(separator->text(), c.separatorUp);
      s.CancelButton()->click();
    });
  }
  f.Metric(true);
  f.Edit(*block, designer::CodablockPages(*f.d.host, f.dialogs), [&](CPrpFldGeneralSheet& s) {
    QLineEdit* separator = EditOf(s, kSeparator);
    for (const char* refused : {"25.6", "0.0", "30.0", "x"}) {
      SCOPED_TRACE(refused);
      separator->setText(refused);
      EXPECT_FALSE(s.OkButton()->isEnabled());
      EXPECT_NE(Note(s, kSeparator).find("Row separator"), std::string::npos) << Note(s, kSeparator);
    }
    separator->setText("25.5");
    EXPECT_TRUE(s.OkButton()->isEnabled());
    s.OkButton()->click();
  });
  EXPECT_EQ(block->Codablock().separator, 255);
}

// "Use Barcode in Printer" is read and stored (it used to be stored as 1 whatever it showed).
TEST(CodablockPage, UseBarcodeInPrinterIsReadAndStored) {
  Fixture f;
  f.labels.driver.answers[subcode::NativeCodablock] = 1;
  CFldCodablock* block = f.Codablock();
  block->Codablock().printAsBitmap = 0;
  f.Edit(*block, designer::CodablockPages(*f.d.host, f.dialogs), [&](CPrpFldGeneralSheet& s) {
    auto* box = C<QCheckBox>(s, kUsePrinter);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->isChecked());
    s.OkButton()->click();
  });
  EXPECT_EQ(block->Codablock().printAsBitmap, 0);
  f.Edit(*block, designer::CodablockPages(*f.d.host, f.dialogs), [&](CPrpFldGeneralSheet& s) {
    C<QCheckBox>(s, kUsePrinter)->click();
    s.OkButton()->click();
  });
  EXPECT_EQ(block->Codablock().printAsBitmap, 1);
  // a printer without Codablock F of its own: a picture, the box hidden
  f.labels.driver.answers[subcode::NativeCodablock] = 0;
  block->Codablock().printAsBitmap = 0;
  f.Edit(*block, designer::CodablockPages(*f.d.host, f.dialogs), [&](CPrpFldGeneralSheet& s) {
    EXPECT_FALSE(C(s, kUsePrinter)->isVisible());
    s.OkButton()->click();
  });
  EXPECT_EQ(block->Codablock().printAsBitmap, 1);
}

TEST(CodablockPage, HibcComposerResultAndInfo) {
  Fixture f;
  designer::HibcComposition seen;
  f.dialogs.hibcComposer = [&](QWidget*, CLabel&, designer::HibcComposition& c) {
    seen = c;
    c.structureFlags = kHibcPrimary;  // UCC/EAN form
    c.data = u"0112345678901231240PCN45678";
    std::copy_n(u"PCN45678", 9, c.record.ean.lot);
    c.keepFormat = true;
    c.dataSource = u'!';
    return true;
  };
  designer::SymbolInformation info;
  int infos = 0;
  f.dialogs.symbolInformation = [&](QWidget*, const designer::SymbolInformation& s) {
    info = s;
    ++infos;
  };
  CFldCodablock* block = f.Codablock(u"");
  block->Codablock().flags |= kCbHibcData;
  f.Edit(*block, designer::CodablockPages(*f.d.host, f.dialogs), [&](CPrpFldGeneralSheet& s) {
    ASSERT_TRUE(C(s, kComposer)->isVisible());
    C<QPushButton>(s, kComposer)->click();
    EXPECT_TRUE(seen.codablock);
    EXPECT_EQ(seen.fieldName, u"Block");
    EXPECT_EQ(seen.structureFlags & kHibcLicForm, kHibcLicForm);
    EXPECT_EQ(C<QPlainTextEdit>(s, kContent)->toPlainText(), "0112345678901231240PCN45678");
    EXPECT_TRUE(C<QCheckBox>(s, 4082)->isChecked());
    C<QPushButton>(s, 1116)->click();
    EXPECT_EQ(infos, 1);
    s.OkButton()->click();
    EXPECT_FALSE(s.isVisible());
  });
  EXPECT_EQ(info.kind, designer::SymbolInformation::Kind::kCodablock);
  EXPECT_GT(info.widthMm10, 0);
  EXPECT_GT(info.heightMm10, 0);
  EXPECT_EQ(info.data, u"0112345678901231240PCN45678");
  EXPECT_EQ(block->Content(), u"0112345678901231240PCN45678");
  EXPECT_EQ(std::u16string(block->HibcRecord().ean.lot), u"PCN45678");
  EXPECT_EQ(block->HibcRecord().ean.variableMask & 0x40, 0x40);
  EXPECT_EQ(block->Codablock().gs1, 1);
  // the field's box follows the symbol
  SIZE size{};
  ASSERT_TRUE(block->MeasureText(block->Content(), &size));
  EXPECT_EQ(block->Record().box.right - block->Record().box.left, size.cx);
}

TEST(CodablockPage, EmptyOrUnencodableContentKeepsTheSheetOpen) {
  Fixture f;
  CFldCodablock* block = f.Codablock();
  f.Edit(*block, designer::CodablockPages(*f.d.host, f.dialogs), [&](CPrpFldGeneralSheet& s) {
    C<QPlainTextEdit>(s, kContent)->setPlainText("");
    s.OkButton()->click();
    EXPECT_TRUE(s.isVisible());
    C<QPlainTextEdit>(s, kContent)->setPlainText("LINE 1\nLINE 2");
    s.OkButton()->click();
    EXPECT_FALSE(s.isVisible());
  });
  EXPECT_EQ(block->Content(), u"LINE 1\r\nLINE 2");
}

}  // namespace

namespace {

// The designer's registration puts both pages in place of the stand-ins.
TEST(MaxiCodablockPages, RegisteredForTheirKinds) {
  Fixture f;
  designer::RegisterMaxiCodablockPages(*f.d.host, f.dialogs);
  std::vector<int> pages;
  designer::RegisterFieldEditors(*f.d.host, nullptr, [&](CPrpFldGeneralSheet& sheet) {
    // the pages have no meta-object of their own
    for (QWidget* w : sheet.findChildren<QWidget*>())
      if (const auto* page = dynamic_cast<const ui::OvnPage*>(w)) pages.push_back(page->DialogId());
    return int(QDialog::Rejected);
  });
  EditFieldProperties(*f.Maxi(), 0);
  EditFieldProperties(*f.Codablock(), 0);
  designer::UnregisterFieldEditors();
  designer::SetTypePages(kFieldMaxiCode, {});
  designer::SetTypePages(kFieldCodablock, {});
  EXPECT_NE(std::find(pages.begin(), pages.end(), designer::CPrpFldMaxiCodePage::kDialogId), pages.end());
  EXPECT_NE(std::find(pages.begin(), pages.end(), designer::CPrpFldCodablockPage::kDialogId), pages.end());
}

}  // namespace

namespace {

TEST(CodablockPage, ApplyKeepsTheFieldsRecordAsTheLabelsLastCodablock) {
  Fixture f;
  CFldCodablock* block = f.Codablock();
  block->Codablock().columns = 9;
  CLabel& label = *f.labels.label;
  f.Edit(*block, designer::CodablockPages(*f.d.host, f.dialogs), [&](CPrpFldGeneralSheet& s) {
    EXPECT_FALSE(label.LastUsed().Held(LastUsedKind::kCodablock));
    s.OkButton()->click();
  });
  tagLABEL_CODABLOCK kept{};
  ASSERT_TRUE(label.LastUsed().Take(LastUsedKind::kCodablock, kept));
  EXPECT_EQ(kept.columns, 9);
  EXPECT_EQ(kept.moduleWidth, block->Codablock().moduleWidth);
}

}  // namespace
