// The Data Matrix page in the real field property sheet over a real Data Matrix field; what
// it stores is drawn by the field and read back by zxing-cpp and libdmtx.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>

#include "designer/fieldpages/content/ContentCommon.h"
#include "designer/fieldpages/twod/DatamatrixPage.h"
#include "designer/fieldpages/twod/TwoDPages.h"
#include "designer/datadialogs/tests/ShippedTexts.h"
#include "designer/fieldpages/twod/TwoDRules.h"
#include "designer/fieldpages/twod/tests/TwoDFixture.h"
#include "engine/barcodefields/FldDatamatrix.h"
#include "ui/sheet/Refusal.h"

namespace {

using namespace twodtest;
using designer::CPrpFldDatamatrixPage;

CPrpFldDatamatrixPage& Page(CPrpFldGeneralSheet& s) { return *static_cast<CPrpFldDatamatrixPage*>(s.Page(0)); }
CFldDatamatrix& Copy(CPrpFldGeneralSheet& s) { return static_cast<CFldDatamatrix&>(s.Session().Copy()); }

struct DmFixture : twodtest::Fixture {
  CFldDatamatrix* Dm(const std::u16string& content = u"ABC") { return Add<CFldDatamatrix>(u"DM", content); }
  int Edit(CField& f, const std::function<void(CPrpFldGeneralSheet&)>& act, bool newField = false) {
    return twodtest::Fixture::Edit(f, designer::DatamatrixPages(*d.host), act, newField);
  }
};

TEST(DatamatrixSizeText, MillimetresAndInches) {
  struct Case {
    int width, height;
    bool metric;
    const char16_t* shown;
  } cases[] = {
      {254, 254, true, u"25.4 * 25.4 mm"},
      {254, 254, false, u"1.00 * 1.00 inch"},
      {0, 0, true, u"0.0 * 0.0 mm"},
      {40, 127, false, u"0.16 * 0.50 inch"},  // hundredths rounded half up
      {-254, 5, true, u"-25.4 * 0.5 mm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Latin1(c.shown));
    EXPECT_EQ(designer::twod::SymbolSizeText(c.width, c.height, c.metric, c.metric ? u"mm" : u"inch"), c.shown);
  }
}

TEST(DatamatrixFit, TheLabelsSizeCalculationSaysWhyNoSymbolIsMade) {
  DmFixture f;
  struct Case {
    const char16_t* content;
    int columns, rows, symbolType;
    const char* problem;  // part of the reason; null: fits
  } cases[] = {
      {u"ABC", 0, 0, 13, nullptr},
      {u"ABC", 10, 10, 13, nullptr},
      {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 10, 10, 13, "does not fit a Data Matrix symbol of ECC-200 at 10 * 10"},
      {u"ABCDEFGHIJKL", 18, 8, 13, "at 18 * 8"},
      {u"Price \u20ac 5", 0, 0, 13, "U+20AC at position 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Latin1(c.content));
    designer::twod::DmSymbol s;
    s.moduleWidth = s.moduleHeight = 4;
    s.columns = c.columns;
    s.rows = c.rows;
    s.symbolType = c.symbolType;
    const designer::twod::DmFit fit =
        designer::twod::DatamatrixFit(*f.labels.label, s, c.content, dialogtest::ShippedText());
    const std::string problem = fit.problem ? std::string(fit.problem->begin(), fit.problem->end()) : "";
    if (!c.problem) {
      EXPECT_FALSE(fit.problem) << problem;
      EXPECT_GT(fit.size.x, 0);
    } else {
      ASSERT_TRUE(fit.problem);
      EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
      EXPECT_EQ(fit.size.x, 0);
    }
  }
  std::u16string tooLong(kDmMaxDataChars + 1, u'1');
  designer::twod::DmSymbol s;
  s.moduleWidth = s.moduleHeight = 2;
  EXPECT_NE(designer::twod::DatamatrixFit(*f.labels.label, s, tooLong, dialogtest::ShippedText()).problem->find(
                u"at most 3120"),
            std::u16string::npos);
}

TEST(DatamatrixPage, WithoutThePrintersDataMatrixTheFieldPrintsAsBitmap) {
  DmFixture f;
  f.labels.driver.answers[subcode::NativeDataMatrix] = 0;
  CFldDatamatrix* dm = f.Dm();
  dm->Dm().printAsBitmap = 0;
  f.Edit(*dm, [&](CPrpFldGeneralSheet& s) {
    EXPECT_EQ(Copy(s).Dm().printAsBitmap, 1);
    EXPECT_TRUE(Page(s).UseBarcodeInPrinter()->isHidden());
    // the picture can be mirrored and inverted
    EXPECT_FALSE(Page(s).Mirror()->isHidden());
    s.OkButton()->click();
  });
  EXPECT_EQ(dm->Dm().printAsBitmap, 1);
}

TEST(DatamatrixPage, MirrorAndInverseOnlyForThePictureAndStoredClearedOtherwise) {
  DmFixture f;
  CFldDatamatrix* dm = f.Dm();
  dm->Dm().printAsBitmap = 1;
  dm->Dm().symbolFlags = kDmMirror | kDmInverse;
  f.Edit(*dm, [&](CPrpFldGeneralSheet& s) {
    CPrpFldDatamatrixPage& page = Page(s);
    QCheckBox* use = page.UseBarcodeInPrinter();
    EXPECT_FALSE(use->isChecked());
    EXPECT_FALSE(page.Mirror()->isHidden());
    EXPECT_TRUE(page.Mirror()->isChecked());
    EXPECT_TRUE(page.Inverse()->isChecked());
    use->click();  // the printer draws it
    EXPECT_TRUE(page.Mirror()->isHidden());
    EXPECT_TRUE(page.Inverse()->isHidden());
    use->click();
    EXPECT_FALSE(page.Mirror()->isHidden());
    page.Mirror()->setChecked(true);
    page.Inverse()->setChecked(true);
    use->click();
    s.OkButton()->click();
  });
  EXPECT_EQ(dm->Dm().printAsBitmap, 0);
  EXPECT_EQ(dm->Dm().symbolFlags & (kDmMirror | kDmInverse), 0);
}

TEST(DatamatrixPage, SizesModesModuleWidthAndTheAgencyCode) {
  DmFixture f;
  CFldDatamatrix* dm = f.Dm();
  dm->Dm().autoSizeOff = 1;
  dm->Dm().horizontalCells = 18;
  dm->Dm().verticalCells = 8;
  dm->Dm().moduleWidth = dm->Dm().moduleHeight = 2;
  f.Edit(*dm, [&](CPrpFldGeneralSheet& s) {
    CPrpFldDatamatrixPage& page = Page(s);
    // "Auto" and the module's 30 sizes, columns first
    EXPECT_EQ(page.SizeList()->count(), 31);
    EXPECT_EQ(page.SizeList()->itemText(0), "Auto");
    EXPECT_EQ(page.SizeList()->currentText(), "18 * 8");
    EXPECT_GE(page.SizeList()->findText("48 * 16"), 0);
    EXPECT_EQ(page.ModeList()->count(), 14);
    EXPECT_EQ(page.ModeList()->itemText(0), "ECC-0");
    EXPECT_EQ(page.ModeList()->currentText(), "ECC-200");
    // the module width's arrows stop at 1
    page.ModuleWidth()->stepBy(-1);
    EXPECT_EQ(page.ModuleWidth()->text(), "1");
    page.ModuleWidth()->stepBy(-1);
    EXPECT_EQ(page.ModuleWidth()->text(), "1");
    page.ModuleWidth()->stepBy(3);
    EXPECT_EQ(page.ModuleWidth()->text(), "4");
    // the agency code only with structured data: "05" without one stored, three characters at most
    EXPECT_TRUE(page.AgencyCode()->isHidden());
    page.StructuredBox()->click();
    EXPECT_FALSE(page.AgencyCode()->isHidden());
    EXPECT_EQ(page.AgencyCode()->text(), "05");
    Type(page.AgencyCode(), "0612");
    EXPECT_EQ(page.AgencyCode()->text(), "061");
    page.StructuredBox()->click();
    EXPECT_TRUE(page.AgencyCode()->isHidden());
    page.SizeList()->setCurrentIndex(0);
    s.OkButton()->click();
  });
  EXPECT_EQ(dm->Dm().moduleWidth, 4);
  EXPECT_EQ(dm->Dm().moduleHeight, 4);
  EXPECT_EQ(dm->Dm().autoSizeOff, 0);
  EXPECT_EQ(dm->Dm().horizontalCells, 0);
  EXPECT_EQ(dm->Dm().structured, 0);
}

TEST(DatamatrixPage, TheSizeIsShownAndASizeTooSmallFallsBackToAutoWithTheReason) {
  DmFixture f;
  CFldDatamatrix* dm = f.Dm(u"ABC");
  dm->Dm().moduleWidth = dm->Dm().moduleHeight = 4;
  f.Edit(*dm, [&](CPrpFldGeneralSheet& s) {
    CPrpFldDatamatrixPage& page = Page(s);
    const bool metric = f.d.host->IsMetric();
    const std::u16string unit = designer::UnitCaption(*f.d.host).toStdU16String();
    // 10 x 10 modules of 4 dots; the test printer's dot is a tenth of a millimetre
    EXPECT_EQ(page.SizeDisplay()->text().toStdU16String(), designer::twod::SymbolSizeText(40, 40, metric, unit));
    page.ContentEdit()->setPlainText("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    page.SizeList()->setCurrentIndex(page.SizeList()->findText("10 * 10"));
    EXPECT_EQ(page.SizeList()->currentIndex(), 0);
    EXPECT_EQ(page.ModeList()->currentText(), "ECC-200");
    EXPECT_TRUE(ui::RefusalOf(page.SizeList()).contains("10 * 10")) << ui::RefusalOf(page.SizeList()).toStdString();
    EXPECT_TRUE(s.OkButton()->isEnabled());
    s.OkButton()->click();
  });
  EXPECT_EQ(dm->Dm().autoSizeOff, 0);
  EXPECT_EQ(dm->Content(), u"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

TEST(DatamatrixPage, AContentTheSymbolCannotHoldKeepsTheSheetOpenWithTheReason) {
  DmFixture f;
  CFldDatamatrix* dm = f.Dm(u"ABC");
  dm->Dm().autoSizeOff = 1;
  dm->Dm().horizontalCells = dm->Dm().verticalCells = 10;
  const RECT box = dm->Record().box;
  f.Edit(*dm, [&](CPrpFldGeneralSheet& s) {
    CPrpFldDatamatrixPage& page = Page(s);
    EXPECT_TRUE(s.OkButton()->isEnabled());
    page.ContentEdit()->setPlainText("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_FALSE(s.OkButton()->isEnabled());
    EXPECT_TRUE(ui::RefusalOf(page.ContentEdit()).contains("does not fit"));
    EXPECT_FALSE(s.ApplyPages());
    EXPECT_TRUE(s.isVisible());
    page.ContentEdit()->setPlainText("Euro \u20ac");
    EXPECT_FALSE(s.OkButton()->isEnabled());
    EXPECT_TRUE(ui::RefusalOf(page.ContentEdit()).contains("U+20AC")) << ui::RefusalOf(page.ContentEdit()).toStdString();
    s.CancelButton()->click();
  });
  EXPECT_EQ(dm->Content(), u"ABC");
  EXPECT_EQ(dm->Record().box.right, box.right);
}

TEST(DatamatrixPage, TheSymbolSavedFromThePageReadsBackWithZxingAndLibdmtx) {
  struct Case {
    const char* text;
    bool structured;
    bool fnc1;
  } cases[] = {
      {"SERIAL 0042\nLOT 7", false, false},
      {"1JUN123456789A2B4C6D8E", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DmFixture f;
    CFldDatamatrix* dm = f.Dm(u"X");
    dm->Dm().printAsBitmap = 1;
    f.Edit(*dm, [&](CPrpFldGeneralSheet& s) {
      CPrpFldDatamatrixPage& page = Page(s);
      page.ContentEdit()->setPlainText(c.text);
      page.ModuleWidth()->SetValue(5);
      if (c.structured) page.StructuredBox()->click();
      s.OkButton()->click();
    });
    const std::string stored = Latin1(dm->Content());
    std::string expected = QString(c.text).replace("\n", "\r\n").toStdString();
    EXPECT_EQ(stored, expected);
    // the box holds the symbol at its corner
    EXPECT_EQ(dm->Record().box.left, 100);
    EXPECT_GT(dm->Record().box.right, 100);
    const testsupport::GreyImage view = f.View(*dm);
    testsupport::ZxingOptions o;
    o.formats = "DataMatrix";
    const testsupport::Decoded zx = testsupport::ReadWithZxing(Around(view, dm->Record().box, 20), o);
    const testsupport::Decoded dmtx = testsupport::ReadWithDmtx(Around(view, dm->Record().box, 20));
    ASSERT_TRUE(zx.ok) << zx.error;
    ASSERT_TRUE(dmtx.ok) << dmtx.error;
    if (c.structured) {
      // the ISO/IEC 15434 envelope of format 05 around the data
      for (const testsupport::Decoded* d : {&zx, &dmtx}) {
        EXPECT_EQ(d->text.rfind("[)>\x1e" "05\x1d", 0), 0u) << d->text;
        EXPECT_NE(d->text.find(expected), std::string::npos) << d->text;
        EXPECT_EQ(d->text.substr(d->text.size() - 2), "\x1e\x04") << d->text;
      }
    } else {
      EXPECT_EQ(zx.text, expected);
      EXPECT_EQ(dmtx.text, expected);
    }
  }
}

}  // namespace

namespace {

TEST(DatamatrixPage, ASecondNewFieldTakesTheSettingsTheFirstWasAppliedWith) {
  DmFixture f;
  CLabel& label = *f.labels.label;
  CFldDatamatrix* old = f.Dm();
  auto first = std::make_unique<CFldDatamatrix>(&label);
  first->SetFieldName(u"New1");
  f.Edit(
      *first,
      [&](CPrpFldGeneralSheet& s) {
        CPrpFldDatamatrixPage& page = Page(s);
        EXPECT_EQ(page.ModuleWidth()->text(), "4");
        page.ContentEdit()->setPlainText("ABC");
        Type(page.ModuleWidth()->lineEdit(), "6");
        page.SizeList()->setCurrentIndex(page.SizeList()->findText("16 * 16"));
        // the symbol size chosen marks the record valid
        EXPECT_EQ(Copy(s).Dm().spare & 0xFFFF, kDmValidityMark);
        page.StructuredBox()->click();
        EXPECT_FALSE(label.LastUsed().Held(LastUsedKind::kDatamatrix)) << "kept only at Apply";
        s.OkButton()->click();
      },
      true);
  EXPECT_EQ(first->Dm().moduleWidth, 6);
  EXPECT_TRUE(label.LastUsed().Held(LastUsedKind::kDatamatrix));

  auto second = std::make_unique<CFldDatamatrix>(&label);
  second->SetFieldName(u"New2");
  f.Edit(
      *second,
      [&](CPrpFldGeneralSheet& s) {
        CPrpFldDatamatrixPage& page = Page(s);
        EXPECT_EQ(page.ModuleWidth()->text(), "6");
        EXPECT_EQ(page.SizeList()->currentText(), "16 * 16");
        EXPECT_TRUE(page.StructuredBox()->isChecked());
        EXPECT_TRUE(page.ContentEdit()->toPlainText().isEmpty()) << "the content is not a setting";
        s.CancelButton()->click();
      },
      true);

  // a field already on the label keeps its own settings
  f.Edit(*old, [&](CPrpFldGeneralSheet& s) {
    EXPECT_EQ(Page(s).ModuleWidth()->text(), "4");
    s.CancelButton()->click();
  });
}

}  // namespace
