// The barcode page with the designer's own option dialogs: "Advanced..." opens the
// symbology's dialog, and what it chose reaches the field only through the page's OK.
#include <QCheckBox>
#include <QDialog>
#include <QRadioButton>
#include <QTimer>
#include <QtTest/QTest>

#include <memory>

#include "designer/datadialogs/BarcodeDialogSet.h"
#include "designer/fieldpages/barcode/tests/BarcodePageFixture.h"
#include "designer/fieldpages/tests/NextDialog.h"

using namespace barcodepagetest;

using fieldpagestest::AnswerNextDialog;

TEST(BarcodeRealDialogs, AdvancedOpensTheSymbologysDialog) {
  struct Case {
    const char* what;
    int type;
    std::uint8_t optionsBefore;
    std::function<void(QDialog&)> choose;
    std::uint8_t optionsAfter;
    int checkDigit;
  } cases[] = {
      {"Codabar: only its check digit bit", kCodabar, 0x41,
       [](QDialog& d) { QTest::mouseClick(ui::Control<QRadioButton>(&d, 1821), Qt::LeftButton); }, 0x61, -1},
      {"MSI: two check digits switch the check digit on", kMsi, 0x00,
       [](QDialog& d) { d.findChild<QCheckBox*>("twoCheckDigits")->setChecked(true); },
       0x04, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    designer::RegisterBarcodePages(*f.d.host, designer::MakeBarcodeDialogs(*f.d.host));
    CFldBarcode* field = f.Field(u"B", c.type, u"A123B");
    if (c.type == kMsi) field->SetFieldContent(u"1234", nullptr);
    field->Bar().options = c.optionsBefore;
    int shown = 0;
    f.Edit(*field, [&](CPrpFldGeneralSheet& s, CPrpFldBarcodePage& p) {
      QPushButton* advanced = C<QPushButton>(&p, 5999);
      ASSERT_TRUE(advanced && advanced->isEnabled());
      AnswerNextDialog(c.choose, &shown);
      advanced->click();
      EXPECT_EQ(field->Bar().options, c.optionsBefore) << "the field waits for the page's OK";
      f.answers = {designer::kResultYes};  // the new check digits are made
      Ok(s);
      if (s.isVisible()) Ok(s);
    });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(field->Bar().options, c.optionsAfter);
    if (c.checkDigit >= 0) { EXPECT_EQ(field->Bar().includeCheckDigit, c.checkDigit); }
  }
}
