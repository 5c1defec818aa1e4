// The HIBC composer under Qt offscreen: what each caller is offered, typing into the pages,
// OK and Cancel, the question about a bad stored text, and the composed data printed by
// the barcode engine and read back with zxing-cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "designer/datadialogs/hibc/HibcComposer.h"
#include "designer/datadialogs/hibc/tests/HibcFixture.h"
#include "designer/datadialogs/tests/DialogFixture.h"
#include "testsupport/barcode/DcImage.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/barcode/Decoders.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/Refusal.h"

using namespace designer;
using namespace hibcdlg;
using namespace hibctest;

namespace {

// The designer (and its QApplication) comes before the label.
struct WithDesigner {
  dialogtest::Designer designer;
};

struct Composer : WithDesigner, HibcLabel {
  HibcComposition composition;
  QWidget page;  // the calling page
  std::unique_ptr<CDlgBHIBC> dialog;

  CDlgBHIBC& Open(int answer = kResultYes) {
    dialog = std::make_unique<CDlgBHIBC>(&page, *label, composition, *designer.host,
                                         [answer](const TaskMessage&) { return answer; });
    return *dialog;
  }
  template <class W = QWidget>
  W* C(int id) {
    W* w = ui::Control<W>(dialog.get(), id);
    EXPECT_NE(w, nullptr) << id;
    return w;
  }
  QRadioButton* R(QWidget* page, const char* name) { return page->findChild<QRadioButton*>(name); }
  void Type(int id, const char* text) { QTest::keyClicks(C<QLineEdit>(id), text); }
  bool Shown(int id) { return C(id)->isVisibleTo(dialog.get()); }
  bool Ok() { return dialog->OkButton()->isEnabled(); }
  // A click as the user makes it (the dialog is never laid out on a screen in the tests).
  static void Click(QWidget* button) { static_cast<QAbstractButton*>(button)->click(); }
};

// The data drawn by the barcode engine in a field of `type` and read back with zxing-cpp.
std::u16string Printed(Composer& fx, int type) {
  CFldBarcode* f = fx.Bar(u"PRINTED", fx.composition.data, false, type);
  EXPECT_EQ(f->ResizeModifiedBarField(1, nullptr), 1);
  const RECT box = f->Record().box;
  testsupport::DcImage image(box.right + 100, 600);
  EXPECT_EQ(f->DrawBarcodeField(image.dc(), 0, 0), 1);
  testsupport::ZxingOptions o;
  o.formats = type == bartypes::kCode39 ? "Code39" : "Code128";
  const testsupport::Decoded read = testsupport::ReadWithZxing(image.Grey(), o);
  EXPECT_TRUE(read.ok) << read.error;
  return Wide(read.text);
}

}  // namespace

// From a Code 39 field with no data: a concatenation of two HIBC LIC parts, both LIC pages
// without link boxes, and OK only once every entry is complete.
TEST(HibcComposer, Code39OpensOnLicConcatenation) {
  Composer fx;
  fx.composition.barType = 101;
  CDlgBHIBC& d = fx.Open();
  EXPECT_TRUE(fx.C<QRadioButton>(1614)->isChecked());
  EXPECT_TRUE(fx.C<QRadioButton>(1615)->isChecked());
  EXPECT_TRUE(fx.C<QRadioButton>(1617)->isChecked());
  EXPECT_FALSE(fx.Shown(1616));
  EXPECT_FALSE(fx.Shown(1618));
  EXPECT_TRUE(d.licPri->isVisibleTo(&d) && d.licSec->isVisibleTo(&d));
  EXPECT_FALSE(d.eanPri->isVisibleTo(&d) || d.ai22->isVisibleTo(&d) || d.ai240->isVisibleTo(&d));
  EXPECT_FALSE(fx.Shown(16658));
  EXPECT_FALSE(fx.Shown(16647));
  EXPECT_FALSE(fx.Ok());
  fx.Type(16652, "A12");
  fx.Type(16654, "45678");
  fx.Type(16656, "0");
  EXPECT_FALSE(fx.Ok());
  fx.Type(16652, "3");
  EXPECT_FALSE(fx.Ok());  // the secondary's Julian date is still missing
  fx.Type(16643, "24032");
  EXPECT_TRUE(fx.Ok());
  EXPECT_EQ(fx.C<QLineEdit>(16649)->text().size(), 1);  // the check character shows
}

// From Interleaved 2 of 5: only "Primary" with "UCC/EAN SCC-14" and the EAN primary page.
TEST(HibcComposer, InterleavedOffersOnlyAnScc14Primary) {
  Composer fx;
  fx.composition.barType = 102;
  CDlgBHIBC& d = fx.Open();
  EXPECT_TRUE(fx.Shown(1612) && fx.C<QRadioButton>(1612)->isChecked());
  EXPECT_FALSE(fx.Shown(1613) || fx.Shown(1614) || fx.Shown(16672) || fx.Shown(1615));
  EXPECT_TRUE(fx.C<QRadioButton>(1616)->isChecked());
  EXPECT_TRUE(d.eanPri->isVisibleTo(&d));
  EXPECT_FALSE(d.licPri->isVisibleTo(&d) || d.licSec->isVisibleTo(&d) || d.ai22->isVisibleTo(&d));
  fx.Type(16661, "1");
  fx.Type(16663, "234567890123");
  ASSERT_TRUE(fx.Ok());
  d.accept();
  EXPECT_EQ(fx.composition.data.size(), 14u);  // no "01" outside EAN 128
  EXPECT_TRUE(fx.composition.structureFlags & kHibcPrimary);
  EXPECT_FALSE(fx.composition.structureFlags & kHibcLicForm);
}

// An EAN 128 field whose stored structure is a LIC concatenation opens as a UCC/EAN one.
TEST(HibcComposer, StoredLicConcatenationOnEan128OpensAsUccEan) {
  Composer fx;
  fx.composition.barType = 113;
  fx.composition.structureFlags = kHibcData | kHibcLicForm | kHibcPriSec;
  fx.composition.data = u"+A123456780/24032LOT1X";
  CDlgBHIBC& d = fx.Open();
  EXPECT_FALSE(d.RefusedAtOpen());
  EXPECT_TRUE(fx.C<QRadioButton>(1614)->isChecked());
  EXPECT_TRUE(fx.C<QRadioButton>(1616)->isChecked());
  EXPECT_TRUE(d.eanPri->isVisibleTo(&d));
  EXPECT_FALSE(d.licPri->isVisibleTo(&d) || d.licSec->isVisibleTo(&d));
  EXPECT_EQ(d.Pages().Structure() == kEan22Conc || d.Pages().Structure() == kEan240Conc, true);
}

// AI 240 and back to AI 22: the AI 22 page comes back with its entries; "5-digit" takes
// five quantity digits and "none" disables the quantity edit and its box.
TEST(HibcComposer, Ai22PageKeepsItsEntries) {
  Composer fx;
  fx.composition.barType = 113;
  CDlgBHIBC& d = fx.Open();
  fx.Type(1643, "LOT5");
  fx.Click(fx.C(1619));
  EXPECT_TRUE(d.ai240->isVisibleTo(&d));
  EXPECT_FALSE(d.ai22->isVisibleTo(&d));
  fx.Click(fx.C(1618));
  EXPECT_TRUE(d.ai22->isVisibleTo(&d));
  EXPECT_EQ(fx.C<QLineEdit>(1643)->text(), "LOT5");

  fx.Click(fx.R(d.ai22, "5-digit"));
  EXPECT_EQ(fx.C<QLineEdit>(1650)->maxLength(), 5);
  fx.Type(1650, "001007");
  EXPECT_EQ(fx.C<QLineEdit>(1650)->text(), "00100");
  fx.Click(fx.R(d.ai22, "none"));
  EXPECT_FALSE(fx.C(1650)->isEnabled());
  EXPECT_FALSE(fx.C(16686)->isEnabled());
}

// Typing: a blank in the PCN goes at once, with the reason beside the edit; a day of the
// year of 367 cuts the date back to its year.
TEST(HibcComposer, TypedRefusalsShowTheirReason) {
  Composer fx;
  fx.composition.barType = 101;
  fx.Open();
  fx.Type(16654, "AB ");
  EXPECT_EQ(fx.C<QLineEdit>(16654)->text(), "AB");
  EXPECT_FALSE(ui::RefusalOf(fx.C(16654)).isEmpty());
  fx.Type(16654, "C");
  EXPECT_TRUE(ui::RefusalOf(fx.C(16654)).isEmpty());
  fx.Type(16643, "24367");
  EXPECT_EQ(fx.C<QLineEdit>(16643)->text(), "24");
  EXPECT_FALSE(ui::RefusalOf(fx.C(16643)).isEmpty());
}

// A focused edit shows its hint text on the composer's hint line.
TEST(HibcComposer, FocusShowsTheHint) {
  Composer fx;
  fx.composition.barType = 101;
  CDlgBHIBC& d = fx.Open();
  d.show();
  fx.C(16654)->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(fx.C<QLabel>(16676)->text(), fx.designer.host->QText(512));
  fx.C(16652)->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(fx.C<QLabel>(16676)->text(), fx.designer.host->QText(511));
}

// A stored text that fails its check, answered No: the composer closes at once and the
// field's data stays; answered Yes it splits what it can.
TEST(HibcComposer, BadStoredTextAnsweredNo) {
  Composer fx;
  fx.composition.barType = 101;
  fx.composition.structureFlags = kHibcData | kHibcLicForm | kHibcPrimary;
  fx.composition.data = u"+1BAD";
  CDlgBHIBC& d = fx.Open(kResultNo);
  EXPECT_TRUE(d.RefusedAtOpen());
  EXPECT_EQ(fx.composition.data, u"+1BAD");
  EXPECT_EQ(fx.composition.structureFlags, kHibcData | kHibcLicForm | kHibcPrimary);
  CDlgBHIBC& yes = fx.Open(kResultYes);
  EXPECT_FALSE(yes.RefusedAtOpen());
  EXPECT_EQ(yes.Pages().Structure(), kLicPri);
}

// A secondary alone on a label without a HIBC primary keeps OK disabled and says why.
TEST(HibcComposer, SecondaryWithoutPrimaryKeepsOkDisabled) {
  Composer fx;
  fx.composition.barType = 101;
  CDlgBHIBC& d = fx.Open();
  fx.Click(fx.C(1613));
  fx.Click(fx.R(d.licSec, "dollar"));
  fx.Type(16645, "LOT");
  EXPECT_EQ(d.Pages().Structure(), kLicSec);
  EXPECT_EQ(int(d.Pages().licSec.kind), int(LicSecKind::kDollar));
  EXPECT_FALSE(fx.Ok());
  EXPECT_FALSE(d.findChild<QLabel*>("blocked")->text().isEmpty());
  d.accept();
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_TRUE(fx.composition.data.empty());

  // with a primary on the label the link and check show and OK closes
  fx.Bar(u"HIBC1", u"+A123456780Q", true);
  CDlgBHIBC& e = fx.Open();
  fx.Click(fx.C(1613));
  fx.Click(fx.R(e.licSec, "dollar"));
  fx.Type(16645, "LOT");
  ASSERT_TRUE(fx.Ok());
  EXPECT_EQ(fx.C<QLineEdit>(16647)->text(), "Q");
  e.accept();
  EXPECT_EQ(fx.composition.data.substr(0, 6), u"+$LOTQ");
  EXPECT_EQ(fx.composition.structureFlags & (kHibcPrimary | kHibcPriSec), 0);
}

// OK from the barcode page with a LIC primary: structure flags LIC and primary, data
// source "!", the format string "+", backslashes, "^" and "*"; the data printed in Code 39
// and Code 128 by the barcode engine reads back whole with zxing-cpp.
TEST(HibcComposer, OkWithLicPrimaryPrintsWhatItComposed) {
  for (int type : {bartypes::kCode39, bartypes::kCode128}) {
    SCOPED_TRACE(type);
    Composer fx;
    fx.composition.barType = std::uint16_t(type);
    fx.composition.structureFlags = kHibcData | kHibcPriSec;
    CDlgBHIBC& d = fx.Open();
    fx.Click(fx.C(1612));
    EXPECT_TRUE(fx.Shown(16658));
    fx.Type(16652, "a123");
    fx.Type(16654, "45678");
    fx.Type(16656, "0");
    ASSERT_TRUE(fx.Ok());
    const QString check = fx.C<QLineEdit>(16658)->text();
    d.accept();
    ASSERT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(fx.composition.structureFlags, kHibcData | kHibcLicForm | kHibcPrimary);
    EXPECT_EQ(fx.composition.dataSource, '!');
    EXPECT_EQ(fx.composition.format, u"+" + std::u16string(9, u'\\') + u"^*");
    EXPECT_EQ(fx.composition.data, u"+A123456780" + check.toStdU16String());
    EXPECT_EQ(fx.composition.data.back(),
              ZintHibcCheck(type == bartypes::kCode39 ? BARCODE_HIBC_39 : BARCODE_HIBC_128, u"A123456780"));
    EXPECT_EQ(Printed(fx, type), fx.composition.data);
  }
}

// A concatenation with "$$", quantity and date, composed on the pages, prints and reads
// back whole; its check character is libzint's.
TEST(HibcComposer, LicConcatenationPrintsWhatItComposed) {
  for (int type : {bartypes::kCode39, bartypes::kCode128}) {
    SCOPED_TRACE(type);
    Composer fx;
    fx.composition.barType = std::uint16_t(type);
    CDlgBHIBC& d = fx.Open();
    fx.Type(16652, "H123");
    fx.Type(16654, "CAT99");
    fx.Type(16656, "1");
    fx.Click(fx.R(d.licSec, "dollars"));
    fx.Click(fx.R(d.licSec, "5-digit"));
    fx.Type(16641, "00100");
    fx.Type(16643, "26032");
    fx.Type(16645, "B7");
    ASSERT_TRUE(fx.Ok());
    d.accept();
    const std::u16string& data = fx.composition.data;
    EXPECT_EQ(data.substr(0, data.size() - 1), u"+H123CAT991/$$9001005" u"26032B7");
    EXPECT_EQ(data.back(), ZintHibcCheck(BARCODE_HIBC_39, data.substr(1, data.size() - 2)));
    EXPECT_EQ(Printed(fx, type), data);
  }
}

// OK from the Codablock page with an SCC-14 and AI 240: the data string for the page's
// text, the PCN in the record's lot, bit 6 for "Keep format"; no data source or flags.
TEST(HibcComposer, CodablockScc14WithAi240) {
  Composer fx;
  fx.composition.codablock = true;
  auto* eanUcc = ui::Named(new QCheckBox(&fx.page), 4082);
  eanUcc->setChecked(true);
  CDlgBHIBC& d = fx.Open();
  EXPECT_FALSE(fx.Shown(1612) || fx.Shown(1613));
  EXPECT_TRUE(fx.C<QRadioButton>(1614)->isChecked());
  fx.Click(fx.C(1619));
  fx.Type(16661, "1");
  fx.Type(16663, "234567890123");
  fx.Type(16670, "PCN9");
  fx.Click(fx.C(1627));
  ASSERT_TRUE(fx.Ok());
  d.accept();
  ASSERT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(fx.composition.data.substr(0, 15), u"011234567890123");
  EXPECT_EQ(fx.composition.data.substr(16), u"240PCN9");
  // the same data with a line break after the primary's check digit
  EXPECT_EQ(fx.composition.twoRows, fx.composition.data.substr(0, 16) + u"\r\n240PCN9");
  EXPECT_EQ(hibc::GetText(fx.composition.record.ean.lot), u"PCN9");
  EXPECT_TRUE(fx.composition.record.ean.variableMask & 0x40);
  EXPECT_TRUE(fx.composition.keepFormat);
  EXPECT_EQ(fx.composition.dataSource, ' ');

  // reopened on that text, the pages hold it again
  CDlgBHIBC& again = fx.Open();
  EXPECT_TRUE(fx.C<QRadioButton>(1619)->isChecked());
  EXPECT_EQ(fx.C<QLineEdit>(16670)->text(), "PCN9");
  EXPECT_TRUE(fx.C<QCheckBox>(1627)->isChecked());
  EXPECT_TRUE(again.OkButton()->isEnabled());
}

// The call the pages are given runs the dialog and changes nothing on Cancel.
TEST(HibcComposer, CancelChangesNothing) {
  Composer fx;
  fx.composition.barType = 101;
  fx.composition.data = u"+A123456780X";
  fx.composition.structureFlags = kHibcData | kHibcLicForm | kHibcPrimary;
  const HibcComposition before = fx.composition;
  EXPECT_FALSE(ShowHibcComposer(&fx.page, *fx.label, fx.composition, *fx.designer.host, [](CDlgBHIBC& d) {
    QTest::keyClicks(ui::Control<QLineEdit>(&d, 16654), "9");
    d.reject();
    return d.result();
  }));
  EXPECT_EQ(fx.composition.data, before.data);
  EXPECT_EQ(fx.composition.structureFlags, before.structureFlags);
  EXPECT_TRUE(static_cast<bool>(HibcComposerCall(*fx.designer.host)));
}

// F1 opens the help of the page holding the focus (10720 for the LIC pages, 10721 for the
// UCC/EAN ones), else the composer's own.
TEST(HibcComposer, HelpFollowsTheFocusedPage) {
  Composer fx;
  fx.composition.barType = 113;
  testsupport::RecordingLauncher launcher;
  CDlgBHIBC& d = fx.Open();
  d.show();
  QApplication::setActiveWindow(&d);
  for (QWidget* focus : {fx.C(16663), fx.C(1627)}) {
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_F1);
  }
  const auto calls = launcher.WaitForCalls(2);
  ASSERT_EQ(calls.size(), 2u);
  std::multiset<std::string> pages;  // the opener runs detached: either may record first
  for (const auto& call : calls) pages.insert(std::filesystem::path(call.back()).filename().string());
  EXPECT_EQ(pages, (std::multiset<std::string>{"10720.html", "10721.html"}));
}

// From a Codablock page without an "EAN/UCC" box the structure flags choose the form: a
// stored LIC concatenation opens on its two LIC pages, filled.
TEST(HibcComposer, CodablockLicConcatenationFromTheFlags) {
  Composer fx;
  fx.composition.codablock = true;
  fx.composition.structureFlags = kHibcLicForm;
  fx.composition.data = u"+A123456780/\r\n$$8121231LOT1X";
  fx.composition.record.lic.variableMask = 0b1100000;  // lot variable, keep format
  CDlgBHIBC& d = fx.Open();
  EXPECT_FALSE(d.RefusedAtOpen());
  EXPECT_TRUE(fx.C<QRadioButton>(1615)->isChecked() && fx.C<QRadioButton>(1617)->isChecked());
  EXPECT_FALSE(fx.Shown(1616) || fx.Shown(1618));
  EXPECT_EQ(fx.C<QLineEdit>(16652)->text(), "A123");
  EXPECT_EQ(fx.C<QLineEdit>(16654)->text(), "45678");
  EXPECT_EQ(fx.C<QLineEdit>(16641)->text(), "12");
  EXPECT_EQ(fx.C<QLineEdit>(16643)->text(), "1231");
  EXPECT_TRUE(fx.R(d.licSec, "MMYY")->isChecked());
  EXPECT_EQ(fx.C<QLineEdit>(16645)->text(), "LOT1");
  EXPECT_TRUE(fx.C<QCheckBox>(16685)->isChecked());
  EXPECT_TRUE(fx.C<QCheckBox>(1627)->isChecked());
  ASSERT_TRUE(fx.Ok());
  d.accept();
  EXPECT_EQ(fx.composition.data.substr(0, fx.composition.data.size() - 1), u"+A123456780/$$8121231LOT1");
}
