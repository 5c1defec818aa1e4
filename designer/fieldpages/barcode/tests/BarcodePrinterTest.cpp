// What the printer driver makes of the barcode page: a printer without barcodes of its own,
// the inverse option, the colour button, help, and a driver whose barcode height does not
// change with the human-readable text (the recording fake driver, through the driver host).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "engine/label/tests/BoundLabel.h"
#include "testsupport/RecordingLauncher.h"
// Qt widgets' headers before the fixture's
#include "designer/fieldpages/barcode/tests/BarcodePageFixture.h"
#include "engine/label/barcode/BarTypes.h"

namespace {

using namespace barcodepagetest;
using namespace bartypes;

TEST(BarcodePrinter, APrinterWithoutBarcodesOpensEveryBarcodeAsABitmap) {
  Fixture f;
  f.labels.driver.answers[subcode::Capabilities2] = int(prncap::k2NoLinearBarcodes | prncap::k2NoBitmaps);
  CFldBarcode* field = f.Field(u"B", kCode39, u"123");
  field->Bar().printAsBitmap = 0;
  EXPECT_EQ(f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldBarcodePage& p) {
    EXPECT_EQ(p.Bar().Bar().printAsBitmap, 1);
    EXPECT_FALSE(Shown(&p, 1604));
    EXPECT_TRUE(Shown(&p, 1453));  // a bitmap's mirror
    for (const char* t : {"MSI", "MS7", "Code 32 (Paraf)"}) EXPECT_TRUE(p.TypeCombo()->findText(t) >= 0) << t;
    Ok(s);
  }), 1);
  EXPECT_EQ(field->Bar().printAsBitmap, 1);
}

TEST(BarcodePrinter, APrinterBarcodeOpensWithoutInverseAndALaterTypeShowsItWhereTheDriverInverts) {
  Fixture f;
  f.labels.driver.answers[subcode::RatioMenu] = 0x2;  // the printer inverts its barcodes
  CFldBarcode* field = f.Field(u"B", kCode39, u"123");
  field->Bar().printAsBitmap = 0;
  field->Bar().displayFlags |= kDispInverse;
  f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldBarcodePage& p) {
    auto* inverse = C<QCheckBox>(&p, 1599);
    EXPECT_FALSE(inverse->isChecked());
    EXPECT_EQ(p.Bar().Bar().displayFlags & kDispInverse, 0);
    Choose(p.TypeCombo(), "Code 128");
    EXPECT_TRUE(Shown(&p, 1599));
    s.CancelButton()->click();
  });
  // a driver that cannot invert keeps it hidden
  f.labels.driver.answers[subcode::RatioMenu] = 0;
  f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldBarcodePage& p) {
    Choose(p.TypeCombo(), "Code 128");
    EXPECT_FALSE(Shown(&p, 1599));
    s.CancelButton()->click();
  });
}

TEST(BarcodePrinter, AColourIndexBeyondThePrintersColoursDrawsTheFirst) {
  Fixture f;
  // 16 colours: the first dark blue, the rest grey
  std::vector<BYTE> colours = {0, 0, 128};
  for (int i = 1; i < 16; ++i) colours.insert(colours.end(), {200, 200, 200});
  f.labels.driver.SetColors(colours);
  CFldBarcode* field = f.Field(u"B", kCode39, u"123");
  field->Record().headNumber = 40;
  f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldBarcodePage& p) {
    EXPECT_TRUE(Shown(&p, 3800));
    EXPECT_EQ(p.ButtonColour(), QColor(0, 0, 128));
    p.Bar().Record().headNumber = 3;
    EXPECT_EQ(p.ButtonColour(), QColor(200, 200, 200));
    s.CancelButton()->click();
  });
  // one colour: no colour choice
  f.labels.driver.SetColors({0, 0, 0});
  f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldBarcodePage& p) {
    EXPECT_FALSE(Shown(&p, 3800));
    s.CancelButton()->click();
  });
}

TEST(BarcodePrinter, F1AndInfoOpenTheirHelpTopics) {
  Fixture f;
  testsupport::RecordingLauncher launcher;
  CFldBarcode* field = f.Field(u"B", kCode39, u"123");
  f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldBarcodePage& p) {
    QApplication::setActiveWindow(&s);
    QTest::keyClick(C(&p, 1451), Qt::Key_F1);
    C<QPushButton>(&p, 1462)->click();
    s.CancelButton()->click();
  });
  const auto calls = launcher.WaitForCalls(2);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(std::filesystem::path(calls[0][0]).filename(), "10709.html");
  EXPECT_EQ(std::filesystem::path(calls[1][0]).filename(), "10303.html");
}

// The fake driver answers the barcode height function (35) with one height whatever the
// human-readable text: a printer barcode loses that text at OK.
TEST(BarcodePrinter, ADriverWithOneHeightWithAndWithoutTextTakesTheTextAway) {
  dialogtest::FieldControls controls;
  dialogtest::Designer d;
  labeltest::BoundLabel bound;
  bound.Install("BARS.d32");
  ASSERT_EQ(bound.host.printer.LoadLabelDriver(u"BARS", nullptr), 1);
  RegisterLinearBarcodeFields();
  designer::RegisterBarcodePages(*d.host, {});
  designer::RegisterFieldEditors(*d.host, nullptr, [&](CPrpFldGeneralSheet& sheet) {
    sheet.show();
    QCoreApplication::processEvents();
    sheet.OkButton()->click();
    const int result = sheet.isVisible() ? QDialog::Rejected : sheet.result();
    sheet.hide();
    return result;
  });
  auto run = [&](PrnWord withText, PrnWord withoutText) {
    auto* field = new CFldBarcode(bound.label.get());
    field->SetFieldName(u"B");
    field->SetBarType(WORD(kCode128));
    field->Bar().moduleWidth = 302;
    field->Bar().ratio = kRatio3to1;
    field->Bar().barHeight = 100;
    field->SetFieldContent(u"ABC", u"");
    field->SetBarHumanReadable(1);
    field->Record().box = RECT{50, 50, 60, 60};
    bound.label->AddFieldEx(field, 0, 0);
    bound.sink().OnCall([&](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
      if (call.code == PRNIO_GetBarCodeHeight) return args[2] ? withText : withoutText;
      return labeltest::BoundLabel::DefaultAnswer(call, args);
    });
    EXPECT_EQ(EditFieldProperties(*field, 0), 1);
    return field->CheckIfBarHasHumanReadable();
  };
  EXPECT_EQ(run(120, 120), 0);
  EXPECT_EQ(run(150, 120), 1);
  designer::UnregisterFieldEditors();
  designer::SetTypePages(kFieldBarcode, {});
  designer::SetTypePages(kFieldAutonumBarcode, {});
}

}  // namespace

// A printer barcode's quiet zones: a printer without the option takes them away; one with
// it is asked for the type, with quiet zones and human-readable text in the high word, and
// forces them on, forces them off or leaves the choice to the box.
TEST(BarcodePrinter, ThePrinterDecidesAPrinterBarcodesQuietZones) {
  struct Case {
    const char* what;
    int option;  // sub-code 88
    int choice;  // sub-code 90
    bool shown;
    int stored;
  } cases[] = {
      {"no quiet-zone option", 0, 1, false, 0},
      {"forced on", 1, 1, false, 1},
      {"forced off", 1, 2, false, 0},
      {"free", 1, 0, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    f.labels.driver.answers[subcode::PrinterQuietZones] = c.option;
    f.labels.driver.answers[subcode::QuietZoneClass] = c.choice;
    CFldBarcode* field = f.Field(u"B", kCode39, u"123");
    field->Bar().printAsBitmap = 0;
    field->Bar().showQuietZones = 1;
    field->SetBarHumanReadable(1);
    f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldBarcodePage& p) {
      EXPECT_EQ(Shown(&p, 1606), c.shown);
      EXPECT_EQ(C<QCheckBox>(&p, 1606)->isChecked(), c.stored != 0);
      EXPECT_EQ(p.Bar().Bar().showQuietZones, c.stored);
      s.CancelButton()->click();
    });
    if (!c.option) continue;
    // the first question carries the state the field opened with
    const auto first = std::find_if(f.labels.driver.calls.begin(), f.labels.driver.calls.end(),
                                    [](const auto& call) { return call.first == subcode::QuietZoneClass; });
    ASSERT_NE(first, f.labels.driver.calls.end());
    EXPECT_EQ(first->second & 0xFFFF, kCode39);
    EXPECT_EQ(first->second >> 16, 1 + 2 * 1) << "quiet zones and human-readable text";
  }
}
