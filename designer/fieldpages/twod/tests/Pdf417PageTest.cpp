// The PDF417 ranges as a table, and the PDF417 page in the real field property sheet over a
// real PDF417 field; what it stores is drawn by the field and read back by zxing-cpp.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "designer/fieldpages/content/ContentCommon.h"
#include "designer/fieldpages/twod/Pdf417Page.h"
#include "designer/fieldpages/twod/TwoDPages.h"
#include "designer/datadialogs/tests/ShippedTexts.h"
#include "designer/fieldpages/twod/TwoDRules.h"
#include "designer/fieldpages/twod/tests/TwoDFixture.h"
#include "engine/barcodefields/FldPDF417.h"
#include "ui/sheet/Refusal.h"

namespace {

using designer::CPrpFldPDF417Page;
using designer::twod::PdfEntry;

TEST(Pdf417Entries, RangesOfTheFiveEntries) {
  using U = std::optional<unsigned>;
  struct Case {
    int line;
    U width, height, rows, level, columns;
    bool fixed;
    std::optional<PdfEntry> refused;
  } cases[] = {
      {__LINE__, 2, 6, 0, 2, U{}, false, std::nullopt},
      {__LINE__, 2, 0, 3, 0, U{}, false, std::nullopt},   // height 0 and rows 3
      {__LINE__, 2, 2, 90, 8, U{}, false, std::nullopt},  // height equal to the width
      {__LINE__, 0, 6, 0, 2, U{}, false, PdfEntry::ModuleWidth},
      {__LINE__, 0x10000, 6, 0, 2, U{}, false, PdfEntry::ModuleWidth},  // nothing in 16 bits
      {__LINE__, U{}, 6, 0, 2, U{}, false, PdfEntry::ModuleWidth},
      {__LINE__, 3, 2, 0, 2, U{}, false, PdfEntry::ModuleHeight},  // below the width
      {__LINE__, 3, U{}, 0, 2, U{}, false, PdfEntry::ModuleHeight},
      {__LINE__, 2, 6, 1, 2, U{}, false, PdfEntry::Rows},
      {__LINE__, 2, 6, 2, 2, U{}, false, PdfEntry::Rows},
      {__LINE__, 2, 6, U{}, 2, U{}, false, PdfEntry::Rows},
      {__LINE__, 2, 6, 0, 9, U{}, false, PdfEntry::Level},
      {__LINE__, 2, 6, 0, U{}, U{}, false, PdfEntry::Level},
      {__LINE__, 2, 6, 0, 2, U{}, true, PdfEntry::Columns},
      {__LINE__, 2, 6, 1, 2, 4, true, std::nullopt},  // the hidden rows do not count; any columns typed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto problem = designer::twod::PdfEntriesProblem(
        {.moduleWidth = c.width, .moduleHeight = c.height, .rows = c.rows, .level = c.level, .columns = c.columns,
         .fixedColumns = c.fixed},
        dialogtest::ShippedText());
    if (!c.refused) {
      EXPECT_FALSE(problem) << testing::PrintToString(problem->reason);
    } else {
      ASSERT_TRUE(problem);
      EXPECT_EQ(problem->entry, *c.refused);
      EXPECT_FALSE(problem->reason.empty());
    }
  }
}

CPrpFldPDF417Page& PdfPage(designer::CPrpFldGeneralSheet& s) { return *static_cast<CPrpFldPDF417Page*>(s.Page(0)); }

struct PdfFixture : twodtest::Fixture {
  CFldPDF417* Pdf(const std::u16string& content = u"PDF417 DATA") { return Add<CFldPDF417>(u"PDF", content); }
  int Edit(CField& f, const std::function<void(designer::CPrpFldGeneralSheet&)>& act) {
    return twodtest::Fixture::Edit(f, designer::Pdf417Pages(*d.host, dialogs), act);
  }
  designer::BarcodeDialogs dialogs;
};

TEST(Pdf417Page, OutOfRangeEntriesDisableOkWithTheReasonAndSpinsStop) {
  PdfFixture f;
  CFldPDF417* pdf = f.Pdf();
  pdf->Dm().moduleWidth = 2;
  pdf->Dm().moduleHeight = 6;
  f.Edit(*pdf, [&](designer::CPrpFldGeneralSheet& s) {
    CPrpFldPDF417Page& page = PdfPage(s);
    EXPECT_TRUE(s.OkButton()->isEnabled()) << ui::RefusalOf(page.ContentEdit()).toStdString();
    twodtest::Type(page.ModuleHeight()->lineEdit(), "1");
    EXPECT_FALSE(s.OkButton()->isEnabled());
    EXPECT_FALSE(ui::RefusalOf(page.ModuleHeight()).isEmpty());
    EXPECT_FALSE(s.ApplyPages());
    twodtest::Type(page.ModuleHeight()->lineEdit(), "6");
    EXPECT_TRUE(s.OkButton()->isEnabled());
    for (const char* rows : {"1", "2"}) {
      twodtest::Type(page.Rows()->lineEdit(), rows);
      EXPECT_FALSE(s.OkButton()->isEnabled()) << rows;
      EXPECT_FALSE(ui::RefusalOf(page.Rows()).isEmpty()) << rows;
    }
    twodtest::Type(page.Rows()->lineEdit(), "0");
    EXPECT_TRUE(s.OkButton()->isEnabled());
    // the level's arrows stop at 0 and 8
    page.Level()->SetValue(0);
    page.Level()->stepBy(-1);
    EXPECT_EQ(page.Level()->text(), "0");
    page.Level()->SetValue(8);
    page.Level()->stepBy(1);
    EXPECT_EQ(page.Level()->text(), "8");
    page.Level()->stepBy(-3);
    EXPECT_EQ(page.Level()->text(), "5");
    page.ModuleWidth()->SetValue(1);
    page.ModuleWidth()->stepBy(-1);
    EXPECT_EQ(page.ModuleWidth()->text(), "1");
    s.OkButton()->click();
    EXPECT_FALSE(s.isVisible());
  });
  EXPECT_EQ(pdf->Pdf().errorLevel, 5);
  EXPECT_EQ(pdf->Dm().moduleWidth, 1);
}

TEST(Pdf417Page, FixedSymbolsPerRowSwapsRowsAndColumnsAndRaisesThem) {
  PdfFixture f;
  CFldPDF417* pdf = f.Pdf();
  pdf->Pdf().symbolsPerRow = 0;
  pdf->Pdf().fixedWidth = 0;
  f.Edit(*pdf, [&](designer::CPrpFldGeneralSheet& s) {
    CPrpFldPDF417Page& page = PdfPage(s);
    EXPECT_FALSE(page.Rows()->isHidden());
    EXPECT_TRUE(page.Columns()->isHidden());
    page.Columns()->lineEdit()->clear();
    page.FixedColumns()->click();
    EXPECT_TRUE(page.Rows()->isHidden());
    EXPECT_FALSE(page.Columns()->isHidden());
    EXPECT_EQ(page.Columns()->text(), "6");
    twodtest::Type(page.Rows()->lineEdit(), "2");
    page.FixedColumns()->click();
    EXPECT_EQ(page.Rows()->text(), "3");
    s.CancelButton()->click();
  });
}

TEST(Pdf417Page, TypingLaysTheContentOutAndShowsTheRows) {
  PdfFixture f;
  CFldPDF417* pdf = f.Pdf(u"A");
  pdf->Pdf().rows = 0;
  pdf->Pdf().fixedWidth = 1;
  pdf->Pdf().symbolsPerRow = 6;
  f.Edit(*pdf, [&](designer::CPrpFldGeneralSheet& s) {
    CPrpFldPDF417Page& page = PdfPage(s);
    const int before = page.Layout().rows;
    EXPECT_GE(before, 3);
    page.ContentEdit()->setPlainText(QString(400, 'x'));
    // more rows for more data at six columns; the module's own count
    EXPECT_GT(page.Layout().rows, before);
    EXPECT_EQ(page.Columns()->text(), "6");
    page.FixedColumns()->click();
    EXPECT_EQ(page.Rows()->text().toInt(), page.Layout().rows);
    s.CancelButton()->click();
  });
}

TEST(Pdf417Page, MirrorAndInverseHiddenWhileThePrinterDrawsAndStoredCleared) {
  PdfFixture f;
  CFldPDF417* pdf = f.Pdf();
  pdf->Dm().printAsBitmap = 1;
  pdf->Dm().symbolFlags = kDmMirror | kDmInverse;
  f.Edit(*pdf, [&](designer::CPrpFldGeneralSheet& s) {
    CPrpFldPDF417Page& page = PdfPage(s);
    EXPECT_TRUE(page.Mirror()->isChecked());
    EXPECT_TRUE(page.Inverse()->isChecked());
    page.UseBarcodeInPrinter()->click();
    EXPECT_TRUE(page.Mirror()->isHidden());
    EXPECT_TRUE(page.Inverse()->isHidden());
    s.OkButton()->click();
  });
  EXPECT_EQ(pdf->Dm().printAsBitmap, 0);
  EXPECT_EQ(pdf->Dm().symbolFlags & (kDmMirror | kDmInverse), 0);
}

TEST(Pdf417Page, InfoShowsTheLaidOutSymbolsCounts) {
  PdfFixture f;
  std::optional<designer::SymbolInformation> shown;
  f.dialogs.symbolInformation = [&](QWidget*, const designer::SymbolInformation& info) { shown = info; };
  CFldPDF417* pdf = f.Pdf(u"INFO 1234567890");
  pdf->Dm().moduleWidth = 2;
  pdf->Dm().moduleHeight = 6;
  pdf->Pdf().errorLevel = 2;
  pdf->Pdf().fixedWidth = 1;
  pdf->Pdf().symbolsPerRow = 3;
  f.Edit(*pdf, [&](designer::CPrpFldGeneralSheet& s) {
    PdfPage(s).InfoButton()->click();
    s.CancelButton()->click();
  });
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->kind, designer::SymbolInformation::Kind::kPdf417);
  ASSERT_TRUE(shown->pdf417);
  EXPECT_EQ(shown->pdf417->columnSymbols, 3);
  EXPECT_EQ(shown->pdf417->checksumWords, 8);
  EXPECT_GT(shown->pdf417->codeWords, 0);
  // 3 data columns and the 4 frame codewords of 17 modules and the stop bar, 2 dots a module
  EXPECT_EQ(shown->widthMm10, (3 * 17 + 69) * 2);
  EXPECT_EQ(shown->data, u"INFO 1234567890");
}

TEST(Pdf417Page, InfoCountsThePaddingApartFromTheDataWords) {
  PdfFixture f;
  std::optional<designer::SymbolInformation> shown;
  f.dialogs.symbolInformation = [&](QWidget*, const designer::SymbolInformation& info) { shown = info; };
  CFldPDF417* pdf = f.Pdf(u"A");
  pdf->Pdf().errorLevel = 0;
  pdf->Pdf().fixedWidth = 1;
  pdf->Pdf().symbolsPerRow = 3;
  f.Edit(*pdf, [&](designer::CPrpFldGeneralSheet& s) {
    PdfPage(s).InfoButton()->click();
    s.CancelButton()->click();
  });
  ASSERT_TRUE(shown && shown->pdf417);
  // three rows of three: the length descriptor and one letter pair, two error correction
  // words, five words of padding
  EXPECT_EQ(shown->pdf417->codeWords, 2);
  EXPECT_EQ(shown->pdf417->checksumWords, 2);
  EXPECT_EQ(shown->pdf417->dummyWords, 5);
  EXPECT_EQ(shown->pdf417->columnSymbols, 3);
}

TEST(Pdf417Page, TheSymbolSavedFromThePageReadsBackWithZxing) {
  PdfFixture f;
  CFldPDF417* pdf = f.Pdf(u"X");
  pdf->Dm().printAsBitmap = 1;
  f.Edit(*pdf, [&](designer::CPrpFldGeneralSheet& s) {
    CPrpFldPDF417Page& page = PdfPage(s);
    page.ContentEdit()->setPlainText("PDF417 FROM THE PAGE\nLINE 2");
    page.ModuleWidth()->SetValue(3);
    page.ModuleHeight()->SetValue(9);
    page.Level()->SetValue(3);
    s.OkButton()->click();
    EXPECT_FALSE(s.isVisible());
  });
  EXPECT_EQ(pdf->Content(), u"PDF417 FROM THE PAGE\r\nLINE 2");
  EXPECT_EQ(pdf->Pdf().errorLevel, 3);
  const testsupport::GreyImage view = f.View(*pdf, 1200, 800);
  testsupport::ZxingOptions o;
  o.formats = "PDF417";
  const testsupport::Decoded zx = testsupport::ReadWithZxing(twodtest::Around(view, pdf->Record().box, 30), o);
  ASSERT_TRUE(zx.ok) << zx.error;
  EXPECT_EQ(zx.text, "PDF417 FROM THE PAGE\r\nLINE 2");
}

}  // namespace

namespace {

TEST(Pdf417Page, ApplyKeepsTheFieldsSettingsAsTheLabelsLastPdf417) {
  PdfFixture f;
  CFldPDF417* pdf = f.Pdf();
  pdf->Pdf().errorLevel = 3;
  CLabel& label = *f.labels.label;
  f.Edit(*pdf, [&](CPrpFldGeneralSheet& s) {
    EXPECT_FALSE(label.LastUsed().Held(LastUsedKind::kPdf417));
    s.OkButton()->click();
  });
  tagLABEL_BARDATAMATRIX dm{};
  tagPDF_SETTINGS settings{};
  ASSERT_TRUE(label.LastUsed().Take(LastUsedKind::kPdf417, dm, settings));
  EXPECT_EQ(settings.errorLevel, 3);
  EXPECT_EQ(dm.moduleWidth, pdf->Dm().moduleWidth);
}

}  // namespace
