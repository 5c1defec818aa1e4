// The option and information dialogs offscreen over a started designer: what each shows
// when it opens, what its controls allow, and what OK hands back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "designer/datadialogs/barcodeoptions/BarcodeOptionDialogs.h"
#include "designer/datadialogs/barcodeoptions/OptionDialogs.h"
#include "designer/datadialogs/barcodeoptions/SymbolInfoDialogs.h"
#include "designer/datadialogs/tests/DialogFixture.h"
#include "engine/barcodefields/FldBarcode.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/label/model/Label.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnSheet.h"
#include "ui/sheet/Refusal.h"

namespace {

using namespace bartypes;
using designer::SymbolInformation;

struct OptionDialogs : testing::Test {
  OptionDialogs() {
    RegisterLinearBarcodeFields();
    label = std::make_unique<CLabel>(nullptr, nullptr, nullptr, nullptr);
  }
  CFldBarcode* Bar(const char16_t* name, int type) {
    auto* f = new CFldBarcode(label.get());
    f->SetFieldName(name);
    f->SetBarType(WORD(type));
    label->AddFieldEx(f, 0, 0);
    return f;
  }
  static void Ok(QDialog& dialog) { ui::Control<QPushButton>(&dialog, ui::kIdOk)->click(); }
  // A click on the box or the round button itself: the widget is as wide as the dialog, and a
  // click beside its text misses it as it would for a user.
  static void Press(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2)); }
  template <class W = QCheckBox>
  static W* Named(QWidget& dialog, const char* name) {
    return dialog.findChild<W*>(name);
  }

  dialogtest::Designer d;
  std::unique_ptr<CLabel> label;
};

// Without an EAN or UPC field the link box can not be checked, and OK takes an old link
// off the name.
TEST_F(OptionDialogs, AddOnWithoutMotherCandidates) {
  Bar(u"Code", kCode39);
  Bar(u">Other", kEan13);  // a name that is itself a link is no mother
  designer::CDlgAddOn dialog(*label, u">Main", *d.host);
  dialog.show();
  auto* box = ui::Control<QCheckBox>(&dialog, 1810);
  auto* combo = ui::Control<QComboBox>(&dialog, 1163);
  EXPECT_FALSE(box->isChecked());
  EXPECT_FALSE(box->isEnabled());
  EXPECT_EQ(combo->count(), 0);
  EXPECT_FALSE(combo->isVisible());
  Ok(dialog);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Name(), u"");
}

TEST_F(OptionDialogs, AddOnLinksByTheMothersName) {
  Bar(u"Code", kCode39);
  Bar(u"Main2", kEan13);
  Bar(u"Upc", kUpcA);
  Bar(u"Add", kAddOn5);
  struct Case {
    int line;
    std::u16string name;
    bool linked;
    int selected;
  } cases[] = {
      {__LINE__, u">Main", false, 0},  // no field "Main": the first candidate stands
      {__LINE__, u">Upc", true, 1},
      {__LINE__, u"Add2", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    designer::CDlgAddOn dialog(*label, c.name, *d.host);
    dialog.show();
    auto* box = ui::Control<QCheckBox>(&dialog, 1810);
    auto* combo = ui::Control<QComboBox>(&dialog, 1163);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "Main2");
    EXPECT_EQ(combo->itemText(1), "Upc");
    EXPECT_TRUE(box->isEnabled());
    EXPECT_EQ(box->isChecked(), c.linked);
    EXPECT_EQ(combo->currentIndex(), c.selected);
    EXPECT_EQ(combo->isVisible(), c.linked);
    EXPECT_EQ(Named<QLabel>(dialog, "otherFieldCaption")->isVisible(), c.linked);
  }
  // checking the box shows the list; OK links to the chosen field
  designer::CDlgAddOn dialog(*label, u"Add", *d.host);
  dialog.show();
  auto* box = ui::Control<QCheckBox>(&dialog, 1810);
  Press(box);
  auto* combo = ui::Control<QComboBox>(&dialog, 1163);
  EXPECT_TRUE(combo->isVisible());
  combo->setCurrentIndex(1);
  Ok(dialog);
  EXPECT_EQ(dialog.Name(), u">Upc");
  // unchecked, OK removes the link
  designer::CDlgAddOn unlink(*label, u">Upc", *d.host);
  unlink.show();
  Press(ui::Control<QCheckBox>(&unlink, 1810));
  EXPECT_FALSE(ui::Control<QComboBox>(&unlink, 1163)->isVisible());
  Ok(unlink);
  EXPECT_EQ(unlink.Name(), u"");
}

TEST_F(OptionDialogs, UpcPositionsAndTheEan128Types) {
  tagLABEL_BARCODE r{};
  r.barType = kUpcA;
  r.upcNumberSystemPos = 2;
  r.upcCheckDigitPos = 1;
  r.options = 0x81;
  {
    designer::CDlgAdvanced dialog(r, *d.host);
    auto* numberSystem = Named<QComboBox>(dialog, "numberSystemPos");
    auto* checkDigit = Named<QComboBox>(dialog, "checkDigitPos");
    ASSERT_EQ(numberSystem->count(), 3);
    EXPECT_EQ(numberSystem->currentIndex(), 2);
    EXPECT_EQ(checkDigit->currentIndex(), 1);
    EXPECT_TRUE(numberSystem->isEnabled());
    checkDigit->setCurrentIndex(0);
    Ok(dialog);
    tagLABEL_BARCODE out = r;
    dialog.Store(out);
    EXPECT_EQ(out.upcNumberSystemPos, 2);
    EXPECT_EQ(out.upcCheckDigitPos, 0);
    EXPECT_EQ(out.options, 0x81) << "the option byte passes through";
  }
  {
    // a stored position outside the list shows no entry and is kept
    tagLABEL_BARCODE odd = r;
    odd.upcNumberSystemPos = 7;
    designer::CDlgAdvanced dialog(odd, *d.host);
    EXPECT_EQ(Named<QComboBox>(dialog, "numberSystemPos")->currentIndex(), -1);
    Ok(dialog);
    tagLABEL_BARCODE out{};
    dialog.Store(out);
    EXPECT_EQ(out.upcNumberSystemPos, 7);
    EXPECT_EQ(out.upcCheckDigitPos, 1);
  }
  r.barType = kAiEan128;
  designer::CDlgAdvanced dialog(r, *d.host);
  EXPECT_FALSE(Named<QComboBox>(dialog, "numberSystemPos")->isEnabled());
  EXPECT_FALSE(Named<QComboBox>(dialog, "checkDigitPos")->isEnabled());
  Ok(dialog);
  tagLABEL_BARCODE out = r;
  dialog.Store(out);
  EXPECT_EQ(out.options, 0);
  EXPECT_EQ(out.upcNumberSystemPos, 2);
}

// The fix: Codabar OK keeps the byte's other bits.
TEST_F(OptionDialogs, CodabarOkChangesOnlyItsCheckDigitBit) {
  designer::CDlgCodabarAdvanced dialog(0x81, *d.host);
  dialog.show();
  EXPECT_TRUE(ui::Control<QRadioButton>(&dialog, 1820)->isChecked());
  Press(ui::Control<QRadioButton>(&dialog, 1821));
  Ok(dialog);
  EXPECT_EQ(dialog.Options(), 0xA1);

  designer::CDlgCodabarAdvanced back(0xFF, *d.host);
  back.show();
  EXPECT_TRUE(ui::Control<QRadioButton>(&back, 1821)->isChecked());
  Press(ui::Control<QRadioButton>(&back, 1820));
  Ok(back);
  EXPECT_EQ(back.Options(), 0xDF);
}

TEST_F(OptionDialogs, MsiCheckDigits) {
  designer::CDlgMsiAdvanced dialog(0x2C, *d.host);  // two, modulus 11, mod 10 hidden
  dialog.show();
  EXPECT_TRUE(Named(dialog, "twoCheckDigits")->isChecked());
  EXPECT_TRUE(ui::Control<QRadioButton>(&dialog, 1805)->isChecked());
  EXPECT_FALSE(Named(dialog, "oneFor10")->isChecked());
  EXPECT_TRUE(Named(dialog, "hideMod10")->isChecked());
  Press(ui::Control<QRadioButton>(&dialog, 1804));
  Press(Named(dialog, "oneFor10"));
  Press(Named(dialog, "hideMod10"));
  Ok(dialog);
  EXPECT_EQ(dialog.Options(), 0x14);
}

struct DataBarDialog : OptionDialogs {
  tagLABEL_BARCODE Record(std::uint8_t options) {
    tagLABEL_BARCODE r{};
    r.barType = kDataBar;
    r.options = options;
    r.separatorHeight = 1;
    r.segmentsPerRow = 3;
    r.textFontSize = 10;
    return r;
  }
};

// "RSS Limited" has no choice of standard: the box is disabled and checked, bit 4 clear.
TEST_F(DataBarDialog, LimitedForcesTheStandard) {
  tagLABEL_BARCODE r = Record(kRssExpanded | 0x10);
  designer::CDlgRSSAdvanced dialog(r, true, *d.host);
  dialog.show();
  auto* ucc = Named(dialog, "uccEan");
  EXPECT_TRUE(ui::Control<QRadioButton>(&dialog, 9755)->isChecked());
  EXPECT_TRUE(ucc->isEnabled());
  EXPECT_FALSE(ucc->isChecked());
  EXPECT_FALSE(Named<QComboBox>(dialog, "segmentsPerRow")->isEnabled());
  Press(ui::Control<QRadioButton>(&dialog, 9754));
  EXPECT_FALSE(ucc->isEnabled());
  EXPECT_TRUE(ucc->isChecked());
  Ok(dialog);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  dialog.Store(r);
  EXPECT_EQ(r.options & 7, kRssLimited);
  EXPECT_EQ(r.options & 0x10, 0);
}

TEST_F(DataBarDialog, ControlsFollowTheVariantAndTheHumanReadableText) {
  tagLABEL_BARCODE r = Record(kRss14Normal);
  designer::CDlgRSSAdvanced dialog(r, false, *d.host);
  dialog.show();
  EXPECT_FALSE(Named<QGroupBox>(dialog, "humanReadables")->isEnabled());
  EXPECT_FALSE(Named<QComboBox>(dialog, "separatorHeight")->isEnabled());
  Press(ui::Control<QRadioButton>(&dialog, 9756));
  EXPECT_TRUE(Named<QComboBox>(dialog, "separatorHeight")->isEnabled());
  EXPECT_TRUE(Named<QComboBox>(dialog, "segmentsPerRow")->isEnabled());
  EXPECT_EQ(Named<QComboBox>(dialog, "segmentsPerRow")->currentText(), "8");
  EXPECT_EQ(Named<QComboBox>(dialog, "separatorHeight")->currentText(), "2X");

  designer::CDlgRSSAdvanced shown(Record(kRss14Normal | 0x40), true, *d.host);
  shown.show();
  auto* spaces = Named(shown, "spaces");
  EXPECT_TRUE(Named<QGroupBox>(shown, "humanReadables")->isEnabled());
  EXPECT_TRUE(spaces->isEnabled());
  EXPECT_TRUE(spaces->isChecked());
  // unchecking "Show parenthesis" unchecks and disables "Show spaces"
  Press(Named(shown, "parenthesis"));
  EXPECT_FALSE(spaces->isChecked());
  EXPECT_FALSE(spaces->isEnabled());
  Press(Named(shown, "aboveBars"));
  Ok(shown);
  tagLABEL_BARCODE out = r;
  shown.Store(out);
  EXPECT_EQ(out.options, 0x20 | 0x80);
}

// 0 points is stored as 12; 300 is refused with the reason (the fix: it was stored as 44).
TEST_F(DataBarDialog, TextSize) {
  struct Case {
    int line;
    const char* typed;
    bool accepted;
    std::uint16_t stored;
  } cases[] = {
      {__LINE__, "0", true, 12},
      {__LINE__, "", true, 12},
      {__LINE__, "18", true, 18},
      {__LINE__, "300", false, 10},
      {__LINE__, "abc", false, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    tagLABEL_BARCODE r = Record(kRss14Normal);
    designer::CDlgRSSAdvanced dialog(r, true, *d.host);
    dialog.show();
    auto* points = Named<QLineEdit>(dialog, "sizeInPoints");
    EXPECT_EQ(points->text(), "10");
    points->setText(c.typed);
    Ok(dialog);
    EXPECT_EQ(dialog.isVisible(), !c.accepted);
    EXPECT_EQ(ui::RefusalOf(points).isEmpty(), c.accepted);
    // the language file's sentence with its places filled
    if (!c.accepted) {
      EXPECT_TRUE(ui::RefusalOf(points).startsWith("The size in points must be a number from 0 to "));
      EXPECT_FALSE(ui::RefusalOf(points).contains('%'));
    }
    if (c.accepted) dialog.Store(r);
    EXPECT_EQ(r.textFontSize, c.stored);
  }
}

struct SymbolInfo : OptionDialogs {
  void Metric(bool on) { d.state->setup.Data().Metric = on ? 1 : 0; }
};

TEST_F(SymbolInfo, SizesInTheLabelsUnit) {
  struct Case {
    int line;
    bool metric;
    int width, height;
    const char* wantWidth;
    const char* wantHeight;
  } cases[] = {
      {__LINE__, false, 254, 127, "1.00", "0.50"},
      {__LINE__, true, 254, 127, "25.4", "12.7"},
      {__LINE__, true, -15, 0, "-1.5", "0.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Metric(c.metric);
    SymbolInformation s;
    s.kind = SymbolInformation::Kind::kQrCode;
    s.widthMm10 = c.width;
    s.heightMm10 = c.height;
    s.data = u"HELLO";
    designer::CDlgQRCodeParams dialog(s, *d.host);
    EXPECT_EQ(dialog.Width()->text(), c.wantWidth);
    EXPECT_EQ(dialog.Height()->text(), c.wantHeight);
    EXPECT_EQ(dialog.Unit()->text().toStdU16String(),
              d.host->Text(c.metric ? engtext::IDS_MM : engtext::IDS_INCH).substr(0, 9));
    EXPECT_EQ(dialog.Data()->toPlainText(), "HELLO");
    EXPECT_TRUE(dialog.Data()->isReadOnly());
  }
}

TEST_F(SymbolInfo, PdfCountsAndStructuredData) {
  Metric(true);
  SymbolInformation s;
  s.kind = SymbolInformation::Kind::kPdf417;
  s.widthMm10 = 400;
  s.heightMm10 = 100;
  s.data = u"A\r\nB";
  s.structured = true;
  s.pdf417 = SymbolInformation::Pdf417Counts{40000, 8, 3, 5};
  designer::CDlgPDFParams dialog(s, *d.host);
  EXPECT_EQ(Named<QLineEdit>(dialog, "codeWords")->text(), "40000");
  EXPECT_EQ(Named<QLineEdit>(dialog, "checksumWords")->text(), "8");
  EXPECT_EQ(Named<QLineEdit>(dialog, "dummyWords")->text(), "3");
  EXPECT_EQ(Named<QLineEdit>(dialog, "columnSymbols")->text(), "5");
  EXPECT_EQ(dialog.Data()->toPlainText(), "[ )> {30} 05 {29} \nA {29} \nB {30}  {04} ");
  Ok(dialog);

  // the call the pages are handed picks the dialog by the symbol's kind and shows it modal
  designer::BarcodeDialogs calls;
  designer::AddBarcodeOptionDialogs(calls, *d.host);
  ASSERT_TRUE(calls.symbolInformation && calls.addOn && calls.upcAdvanced && calls.codabar && calls.msi &&
              calls.dataBar);
  EXPECT_FALSE(calls.postCountry) << "not one of these";
  QString shown;
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    shown = modal->windowTitle();
    static_cast<QDialog*>(modal)->accept();
  });
  s.kind = SymbolInformation::Kind::kCodablock;
  calls.symbolInformation(nullptr, s);
  EXPECT_EQ(shown.toStdU16String(), d.host->Text(engtext::IDS_CODABLOCKPARAMS_HEADING));
}

// A call ended with Cancel leaves what it was given.
TEST_F(OptionDialogs, CancelChangesNothing) {
  designer::BarcodeDialogs calls;
  designer::AddBarcodeOptionDialogs(calls, *d.host);
  auto cancelNext = [] {
    QTimer::singleShot(0, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) static_cast<QDialog*>(modal)->reject();
    });
  };
  std::uint8_t options = 0x81;
  cancelNext();
  EXPECT_FALSE(calls.codabar(nullptr, options));
  EXPECT_EQ(options, 0x81);
  cancelNext();
  EXPECT_FALSE(calls.msi(nullptr, options));
  EXPECT_EQ(options, 0x81);
  std::u16string name = u">Main";
  cancelNext();
  EXPECT_FALSE(calls.addOn(nullptr, *label, name));
  EXPECT_EQ(name, u">Main");
  tagLABEL_BARCODE r{};
  r.barType = kDataBar;
  r.textFontSize = 300;
  cancelNext();
  EXPECT_FALSE(calls.dataBar(nullptr, r, true));
  EXPECT_EQ(r.textFontSize, 300);
}

}  // namespace
