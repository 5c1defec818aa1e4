// The barcode page on real barcode fields of a label whose printer is the recording test
// driver, run through the registered editors and the property sheet.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "PrinterDrivers/framework/dialogs/DriverWindowValues.h"
#include "designer/datadialogs/DataSourceCombo.h"
#include "designer/datadialogs/MaskedText.h"
#include "designer/datadialogs/tests/DialogFixture.h"
#include "designer/datadialogs/tests/FieldControls.h"
#include "designer/fieldpages/FieldEditorRegistry.h"
#include "designer/fieldpages/FieldSheet.h"
#include "designer/fieldpages/barcode/BarcodePage.h"
#include "designer/fieldpages/barcode/BarcodePages.h"
#include "designer/fieldpages/barcode/CheckDigits.h"
#include "engine/barcodefields/FldAutonumBarcode.h"
#include "engine/barcodefields/FldBarcode.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/util/FixedText.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/label/model/FieldEditors.h"
#include "designer/fieldpages/barcode/tests/BarcodePageFixture.h"
#include "engine/label/tests/LabelTestBase.h"
#include "modules/designer/fieldctl/FieldCtl.h"
#include "ui/sheet/ControlIds.h"

namespace {

using namespace barcodepagetest;
using fixedtext::View;
using namespace bartypes;

TEST(BarcodePage, BothKindsOpenOnTheBarcodePage) {
  Fixture f;
  ASSERT_TRUE(f.controls.module);
  CField* plain = f.Field(u"B", kCode128, u"ABC");
  CField* counter = f.Field<CFldAutonumBarcode>(u"N", kCode128, u"0001");
  const QString title = QString::fromStdU16String(f.Text(engtext::IDSR_BARCODE));
  f.Edit(*plain, [&](CPrpFldGeneralSheet& s, CPrpFldBarcodePage&) {
    EXPECT_EQ(s.Tabs()->count(), 2);
    EXPECT_EQ(s.Tabs()->tabText(0), title);
  });
  f.Edit(*counter, [&](CPrpFldGeneralSheet& s, CPrpFldBarcodePage&) {
    // barcode page, counter page, general page
    ASSERT_EQ(s.Tabs()->count(), 3);
    EXPECT_EQ(s.Tabs()->tabText(0), title);
    EXPECT_EQ(s.Tabs()->tabText(1), QString::fromStdU16String(f.Text(164)));
  });
}

// Each type's controls after its choice: check digit, ratio, Advanced, HIBC, alignment,
// quiet zones. Data from another field shows the alignment where the type allows it.
TEST(BarcodePage, EachTypeShowsTheControlsOfItsRow) {
  Fixture f;
  CFldBarcode* field = f.Field(u"B", kCode39, u"123");
  field->Bar().dataSource = '"';
  f.Edit(*field, [](CPrpFldGeneralSheet&, CPrpFldBarcodePage& p) {
    for (const auto& s : designer::barcodepage::Symbologies()) {
      if (!p.Menu().Find(s.id) || !p.Menu().Find(s.id)->enabled) continue;
      SCOPED_TRACE(s.menuText);
      Choose(p.TypeCombo(), s.menuText);
      EXPECT_EQ(p.Bar().Bar().barType, s.id);
      EXPECT_EQ(Shown(&p, 1602), s.checkBox == designer::barcodepage::CheckBox::kShown);
      EXPECT_EQ(Shown(&p, 1030), s.ratioShown);
      EXPECT_EQ(Shown(&p, 5999), s.advanced);
      EXPECT_EQ(Shown(&p, 1609), s.hibc);
      EXPECT_EQ(Shown(&p, 1464), s.alignment);
      EXPECT_EQ(Shown(&p, 1611), s.id == kEan128);
      // a bitmap barcode shows the quiet-zone box unless the type forces them
      EXPECT_EQ(Shown(&p, 1606), s.quiet == designer::barcodepage::QuietZones::kPrinterRule);
      if (s.checkBox == designer::barcodepage::CheckBox::kHiddenOn) {
        EXPECT_EQ(p.Bar().Bar().includeCheckDigit, 1);
      }
      if (s.checkBox == designer::barcodepage::CheckBox::kHiddenOff) {
        EXPECT_EQ(p.Bar().Bar().includeCheckDigit, 0);
      }
    }
  });
}

TEST(BarcodePage, PrinterBarcodeOffAndOnAgainRestoresEveryItem) {
  Fixture f;
  CFldBarcode* field = f.Field(u"B", kCode39, u"123");
  field->Bar().printAsBitmap = 0;
  f.Edit(*field, [](CPrpFldGeneralSheet&, CPrpFldBarcodePage& p) {
    auto* box = C<QCheckBox>(&p, 1604);
    EXPECT_TRUE(box->isChecked());
    // a printer barcode: the greyed items are offered nowhere
    for (const char* t : {"2/5 5 Bar", "MSI", "MS7", "RSS", "Code 32 (Paraf)"}) EXPECT_FALSE(Offers(p.TypeCombo(), t)) << t;
    EXPECT_FALSE(Offers(p.WidthCombo(), "7"));
    EXPECT_FALSE(Offers(p.WidthCombo(), "8"));
    box->click();
    EXPECT_EQ(p.Bar().Bar().printAsBitmap, 1);
    for (const char* t : {"2/5 5 Bar", "MSI", "MS7", "Code 32 (Paraf)"}) EXPECT_TRUE(Offers(p.TypeCombo(), t)) << t;
    EXPECT_TRUE(Offers(p.WidthCombo(), "7"));
    EXPECT_TRUE(Offers(p.WidthCombo(), "8"));
    EXPECT_TRUE(Shown(&p, 1453));
    box->click();
    EXPECT_FALSE(Offers(p.TypeCombo(), "2/5 5 Bar"));
    EXPECT_FALSE(Offers(p.WidthCombo(), "7"));
    EXPECT_FALSE(Shown(&p, 1453));
    // a combo never offers an item its menu greys
    for (int i = 0; i < 3; ++i) {
      const auto& popup = designer::barcodepage::Popup(p.Menu(), i);
      QComboBox* combo = i == 0 ? p.TypeCombo() : i == 1 ? p.RatioCombo() : p.WidthCombo();
      for (const auto& item : popup.items)
        EXPECT_EQ(Offers(combo, QString::fromStdU16String(item.text)), item.enabled) << item.id;
    }
    EXPECT_EQ(p.Bar().Bar().barType, kCode39);
  });
}

TEST(BarcodePage, Ean13OnANewFieldWritesItsMaskAndCode128ClearsOnlyADefaultMask) {
  Fixture f;
  CFldBarcode* field = f.Field(u"B", kCode39, u"");
  f.Edit(*field, [&](CPrpFldGeneralSheet&, CPrpFldBarcodePage& p) {
    Choose(p.TypeCombo(), "EAN 13");
    EXPECT_EQ(p.Format()->text().toStdU16String(), std::u16string(13, f.digit));
    EXPECT_FALSE(Shown(&p, 1602));
    EXPECT_TRUE(C<QCheckBox>(&p, 1602)->isChecked());
    Choose(p.TypeCombo(), "Code 128");
    EXPECT_TRUE(p.Format()->text().isEmpty());
    // a mask of the user's own stays
    p.Format()->setText("AB__");
    Choose(p.TypeCombo(), "Code 39");
    EXPECT_EQ(p.Format()->text(), "AB__");
  }, true);
}

TEST(BarcodePage, ItfSetsTheRatioAndHidesItMs7ShowsItAtOpening) {
  Fixture f;
  CFldBarcode* ms7 = f.Field(u"M", kMs7, u"12345670");
  f.Edit(*ms7, [&](CPrpFldGeneralSheet&, CPrpFldBarcodePage& p) {
    EXPECT_TRUE(Shown(&p, 1030));  // at opening
    Choose(p.TypeCombo(), "Code 39");
    Choose(p.TypeCombo(), "MS7");
    EXPECT_FALSE(Shown(&p, 1030));
    Choose(p.TypeCombo(), "ITF (DUN14)");
    EXPECT_EQ(p.Bar().Bar().ratio, kRatio5to2);
    EXPECT_FALSE(Shown(&p, 1030));
    EXPECT_TRUE(p.Menu().Find(201)->checked);
  });
}

TEST(BarcodePage, AWidthChoiceLeavesTypeAndRatioATypeChoiceRebuildsBoth) {
  Fixture f;
  CFldBarcode* field = f.Field(u"B", kCode39, u"123");
  f.Edit(*field, [&](CPrpFldGeneralSheet&, CPrpFldBarcodePage& p) {
    const auto types = Entries(p.TypeCombo());
    // an item greyed behind the combos' backs shows only after a rebuild
    p.Menu().Enable(202, false);
    p.Menu().Enable(305, false);
    p.Menu().Enable(101, false);
    Choose(p.WidthCombo(), "4");
    EXPECT_EQ(p.Bar().Bar().moduleWidth, 304);
    EXPECT_TRUE(Offers(p.RatioCombo(), "1/2"));
    EXPECT_TRUE(Offers(p.WidthCombo(), "5"));
    EXPECT_EQ(Entries(p.TypeCombo()), types);
    p.Menu().Enable(101, true);
    Choose(p.TypeCombo(), "Codabar");
    EXPECT_FALSE(Offers(p.RatioCombo(), "1/2"));
    // the engine's width rule for a bitmap barcode gives width 5 back, and the rebuilt combo shows it
    EXPECT_TRUE(Offers(p.WidthCombo(), "5"));
    EXPECT_EQ(p.WidthCombo()->currentText(), "4");
  });
}

TEST(BarcodePage, ATypeOutsideTheMenuStaysAndTheComboShowsTheDefaultType) {
  Fixture f;
  f.d.state->setup.Data().DefaultBarcode = kCode128;
  CFldBarcode* field = f.Field(u"B", kReserved, u"123");
  EXPECT_EQ(f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldBarcodePage& p) {
    EXPECT_EQ(p.TypeCombo()->currentText(), "Code 128");
    for (const auto& item : designer::barcodepage::Popup(p.Menu(), 0).items) EXPECT_FALSE(item.checked) << item.id;
    s.CancelButton()->click();
  }), 0);
  EXPECT_EQ(field->Bar().barType, kReserved);
}

// --- check digits and OK ---------------------------------------------------------------

TEST(BarcodePage, Ean13WithAWrongCheckDigitIsCorrectedOnYesAndAppliedOnTheSecondOk) {
  Fixture f;
  CFldBarcode* field = f.Field(u"B", kEan13, u"5901234123457");
  field->Bar().includeCheckDigit = 1;
  f.answers = {designer::kResultYes};
  EXPECT_EQ(f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldBarcodePage& p) {
    PutContent(p, u"5901234123450");
    Ok(s);
    ASSERT_TRUE(s.isVisible());
    ASSERT_EQ(f.said.size(), 1u);
    EXPECT_EQ(f.said[0].text, f.Text(199));
    EXPECT_EQ(f.said[0].buttons, designer::kButtonsYesNo);
    EXPECT_EQ(ContentOf(p), u"5901234123457");
    Ok(s);
    EXPECT_FALSE(s.isVisible());
  }), 1);
  EXPECT_EQ(View(field->Bar().content), u"5901234123457");
}

TEST(BarcodePage, Interleaved25OfOddLengthAsksForALeadingZero) {
  struct Case {
    int answer;
    std::u16string stored;
    bool zeroOption;
  };
  for (const Case& c : {Case{designer::kResultYes, u"012345", true}, Case{designer::kResultNo, u"12345", false}}) {
    SCOPED_TRACE(c.answer);
    Fixture f;
    CFldBarcode* field = f.Field(u"I", kInterleaved25, u"1234");
    field->Bar().options = c.zeroOption ? 0 : barcheck::kOptI25InsertZero;
    f.answers = {c.answer};
    EXPECT_EQ(f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldBarcodePage& p) {
      PutContent(p, u"12345");
      Ok(s);
    }), 1);
    ASSERT_EQ(f.said.size(), 1u);
    EXPECT_EQ(f.said[0].text.substr(0, f.Text(464).size()), f.Text(464));
    EXPECT_EQ(View(field->Bar().content), c.stored);
    EXPECT_EQ((field->Bar().options & barcheck::kOptI25InsertZero) != 0, c.zeroOption);
  }
}

TEST(BarcodePage, CheckDigitCases) {
  Fixture f;
  CFldBarcode* any = f.Field(u"B", kCodabar, u"A1B");
  const barcheck::Context context = any->CheckContext();
  using designer::barcodepage::IsCheckDigitCorrect;
  // Codabar: the check digit stands before the stop character
  std::u16string codabar = designer::barcodepage::CorrectedContent(kCodabar, 0, u"A123B", u"", context);
  ASSERT_EQ(codabar.size(), 5u);
  EXPECT_EQ(codabar.back(), u'B');
  EXPECT_EQ(codabar[3], char16_t(barcheck::GetChkDigit(kCodabar, 0, u"A123B", context)));
  EXPECT_TRUE(IsCheckDigitCorrect(kCodabar, codabar, 0, context));
  // MSI with two check digits: "1" is checked as "100"
  std::u16string msi = u"100";
  int error = 0;
  barcheck::CalcCheckDigitsEx(kMsi, barcheck::kOptMsiTwoChecks, msi, 10, &error, context);
  EXPECT_EQ(IsCheckDigitCorrect(kMsi, u"1", barcheck::kOptMsiTwoChecks, context), msi == u"100");
  EXPECT_TRUE(IsCheckDigitCorrect(kMsi, msi, barcheck::kOptMsiTwoChecks, context));
  // DataBar "01" with fewer than 14 digits after it: never right
  EXPECT_FALSE(IsCheckDigitCorrect(kDataBar, u"0112345678901", 0, context));
  EXPECT_FALSE(IsCheckDigitCorrect(kDataBar, u"01", 0, context));
  EXPECT_TRUE(IsCheckDigitCorrect(kDataBar, u"0100012345678905", 0, context));
  // spaces under "*" become "0" before the check digit is made
  const std::u16string spaces = designer::barcodepage::CorrectedContent(kEan8, 0, u"12 45670", u"********", context);
  EXPECT_EQ(spaces.substr(0, 7), u"1204567");
  EXPECT_TRUE(IsCheckDigitCorrect(kEan8, spaces, 0, context));
}

TEST(BarcodePage, LeavingTheContentTurnsSpacesUnderStarsIntoZerosBeforeTheCheckDigit) {
  Fixture f;
  CFldBarcode* field = f.Field(u"B", kEan8, u"12345670", u"********");
  field->Bar().includeCheckDigit = 1;
  f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldBarcodePage& p) {
    QApplication::setActiveWindow(&s);
    PutContent(p, u"12 45670");
    p.Content()->setFocus();
    C(&p, 1451)->setFocus();  // the content loses the focus
    QCoreApplication::processEvents();
    const std::u16string content = ContentOf(p);
    ASSERT_EQ(content.size(), 8u);
    EXPECT_EQ(content.substr(0, 7), u"1204567");
    EXPECT_TRUE(designer::barcodepage::IsCheckDigitCorrect(kEan8, content, 0, p.Bar().CheckContext()));
    s.CancelButton()->click();
  });
}

TEST(BarcodePage, APrinterAddOnJoinedToAMissingMainFieldIsRefused) {
  Fixture f;
  CFldBarcode* field = f.Field(u">MAIN", kAddOn5, u"52495");
  field->Bar().printAsBitmap = 0;
  f.labels.driver.answers[subcode::AddonWithMain] = 1;
  EXPECT_EQ(f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldBarcodePage&) {
    Ok(s);
    EXPECT_TRUE(s.isVisible());
    s.CancelButton()->click();
  }), 0);
  ASSERT_EQ(f.said.size(), 1u);
  EXPECT_EQ(f.said[0].text, f.Text(580));
}

TEST(BarcodePage, AHeightOfZeroIsReportedAndKept) {
  Fixture f;
  CFldBarcode* field = f.Field(u"B", kCode128, u"ABC");
  f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldBarcodePage& p) {
    auto* height = C<QAbstractSpinBox>(&p, 1600);
    height->setFocus();
    QTest::keyClick(height, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(height, "0");
    QTest::keyClick(height, Qt::Key_Tab);
    EXPECT_EQ(p.Bar().Bar().barHeight, 0);
    ASSERT_EQ(f.said.size(), 1u);
    EXPECT_EQ(f.said[0].text, f.Text(470));
    s.CancelButton()->click();
  });
}

}  // namespace
