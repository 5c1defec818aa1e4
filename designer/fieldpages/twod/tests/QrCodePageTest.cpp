// The QR Code content check as a table, and the QR Code page in the real field property
// sheet over a real QR Code field; what it stores is drawn by the field and read back by
// zxing-cpp.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "designer/fieldpages/content/ContentCommon.h"
#include "designer/fieldpages/twod/QrCodePage.h"
#include "designer/fieldpages/twod/TwoDPages.h"
#include "designer/datadialogs/tests/ShippedTexts.h"
#include "designer/fieldpages/twod/TwoDRules.h"
#include "designer/fieldpages/twod/tests/TwoDFixture.h"
#include "engine/barcodefields/FldQRCode.h"
#include "ui/sheet/Refusal.h"

namespace {

using designer::CPrpFldQRCodePage;
using designer::twod::QrMode;

TEST(QrContent, TheContentSuitsItsCharacterMode) {
  struct Case {
    int line;
    std::u16string content;
    std::optional<QrMode> mode;
    bool hex;
    const char* problem;  // part of the reason; null: valid
  } cases[] = {
      {__LINE__, u"0123456789", QrMode::Numeric, false, nullptr},
      {__LINE__, u"01234A6789", QrMode::Numeric, false, "\"A\" at position 6"},
      {__LINE__, u"12\r\n34", QrMode::Numeric, false, nullptr},  // line breaks are skipped
      {__LINE__, u"12\u01303", QrMode::Numeric, false, "0x130 at position 3"},  // not read as its low byte "0"
      {__LINE__, u">\u014e12", QrMode::Manual, false, "at position 2"},  // not an "N"
      {__LINE__, u"HELLO WORLD $%*+-./:09", QrMode::Alphanumeric, false, nullptr},
      {__LINE__, u"Hello", QrMode::Alphanumeric, false, "\"e\" at position 2"},
      {__LINE__, u"AB#", QrMode::Alphanumeric, false, "\"#\" at position 3"},
      {__LINE__, u"any bytes \u00e9!", QrMode::EightBit, false, nullptr},
      {__LINE__, u"0A1b\r\nFF", QrMode::EightBit, true, nullptr},
      {__LINE__, u"0A1\r\nFF", QrMode::EightBit, true, "5 digits"},
      {__LINE__, u"0A1G", QrMode::EightBit, true, "\"G\" at position 4"},
      {__LINE__, u"anything", QrMode::Automatic, false, nullptr},
      {__LINE__, u"anything", QrMode::Kanji, false, nullptr},
      {__LINE__, u">N0123>AABC", QrMode::Manual, false, nullptr},
      {__LINE__, u">Bx>>y>K", QrMode::Manual, false, nullptr},  // ">>" is data
      {__LINE__, u">N01>Aabc", QrMode::Manual, false, "\"a\" at position 7"},
      {__LINE__, u">N01>X12", QrMode::Manual, false, "segment letters N, A, B and K: \"X\" at position 6"},
      {__LINE__, u"N0123", QrMode::Manual, false, "begins with \">\""},
      {__LINE__, u">N12>", QrMode::Manual, false, "without a mode letter"},
      {__LINE__, u"123", std::nullopt, false, "No character mode"},
      // the whole content is checked, not only its first 250 characters
      {__LINE__, std::u16string(399, u'1') + u"X", QrMode::Numeric, false, "at position 400"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::optional<std::u16string> wide =
        designer::twod::QrContentProblem(c.content, c.mode, c.hex, dialogtest::ShippedText());
    const std::optional<std::string> problem =
        wide ? std::optional<std::string>(std::string(wide->begin(), wide->end())) : std::nullopt;
    if (!c.problem) {
      EXPECT_FALSE(problem) << *problem;
    } else {
      ASSERT_TRUE(problem);
      EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
    }
  }
}

TEST(QrVersions, TextsAndCounts) {
  EXPECT_EQ(designer::twod::QrVersionCount(2), 4);
  EXPECT_EQ(designer::twod::QrVersionCount(1), 40);
  EXPECT_EQ(designer::twod::QrVersionCount(0), 14);
  EXPECT_EQ(designer::twod::QrVersionText(2, 1), "1 (11 x 11)");
  EXPECT_EQ(designer::twod::QrVersionText(1, 40), "40 (177 x 177)");
  EXPECT_EQ(designer::twod::QrVersionText(0, 14), "14 (73 x 73)");
}

CPrpFldQRCodePage& QrPage(designer::CPrpFldGeneralSheet& s) { return *static_cast<CPrpFldQRCodePage*>(s.Page(0)); }

struct QrFixture : twodtest::Fixture {
  CFldQRCode* Qr(const std::u16string& content = u"12345") { return Add<CFldQRCode>(u"QR", content); }
  int Edit(CField& f, const std::function<void(designer::CPrpFldGeneralSheet&)>& act) {
    return twodtest::Fixture::Edit(f, designer::QrCodePages(*d.host, dialogs), act);
  }
  designer::BarcodeDialogs dialogs;
};

TEST(QrCodePage, ALetterInNumericModeDisablesOkWithTheReason) {
  QrFixture f;
  CFldQRCode* qr = f.Qr(u"12345");
  qr->Qr().characterMode = 1;
  f.Edit(*qr, [&](designer::CPrpFldGeneralSheet& s) {
    CPrpFldQRCodePage& page = QrPage(s);
    EXPECT_TRUE(s.OkButton()->isEnabled());
    EXPECT_TRUE(page.HexMode()->isHidden());
    page.ContentEdit()->setPlainText("123A5");
    EXPECT_FALSE(s.OkButton()->isEnabled());
    EXPECT_TRUE(ui::RefusalOf(page.ContentEdit()).contains("\"A\" at position 4"));
    page.ContentEdit()->setPlainText("1235");
    EXPECT_TRUE(s.OkButton()->isEnabled());
    // 8-bit shows "Hex mode"; odd hex is refused
    page.ModeList()->setCurrentIndex(page.ModeList()->findData(3));
    EXPECT_FALSE(page.HexMode()->isHidden());
    page.HexMode()->click();
    page.ContentEdit()->setPlainText("0A1");
    EXPECT_FALSE(s.OkButton()->isEnabled());
    page.ContentEdit()->setPlainText("0A1B");
    EXPECT_TRUE(s.OkButton()->isEnabled());
    s.OkButton()->click();
  });
  EXPECT_EQ(qr->Qr().characterMode, 3);
  EXPECT_EQ(qr->Qr().hexMode, 1);
  EXPECT_EQ(qr->Content(), u"0A1B");
}

TEST(QrCodePage, MicroQrLeavesH30AndOffersFourVersions) {
  QrFixture f;
  CFldQRCode* qr = f.Qr(u"12345");
  qr->Qr().model = 1;
  qr->Qr().errorLevel = 3;
  qr->Qr().version = 7;
  f.Edit(*qr, [&](designer::CPrpFldGeneralSheet& s) {
    CPrpFldQRCodePage& page = QrPage(s);
    EXPECT_EQ(page.VersionList()->count(), 41);
    EXPECT_EQ(page.VersionList()->currentIndex(), 7);
    EXPECT_EQ(page.VersionList()->currentText(), "7 (45 x 45)");
    page.ModelList()->setCurrentIndex(page.ModelList()->findData(2));
    EXPECT_EQ(page.LevelList()->currentData().toInt(), 2);  // Q-25%
    ASSERT_EQ(page.VersionList()->count(), 5);
    EXPECT_EQ(page.VersionList()->itemText(4), "4 (17 x 17)");
    EXPECT_EQ(page.VersionList()->currentIndex(), 0);  // 7 is beyond Micro QR
    // and H cannot be chosen again for Micro QR
    page.LevelList()->setCurrentIndex(page.LevelList()->findData(3));
    EXPECT_EQ(page.LevelList()->currentData().toInt(), 2);
    // the module size's arrows stop at 1
    page.ModuleSize()->SetValue(2);
    page.ModuleSize()->stepBy(-1);
    page.ModuleSize()->stepBy(-1);
    EXPECT_EQ(page.ModuleSize()->text(), "1");
    page.ModuleSize()->SetValue(4);
    s.OkButton()->click();
  });
  EXPECT_EQ(qr->Qr().model, 2);
  EXPECT_EQ(qr->Qr().errorLevel, 2);
  EXPECT_EQ(qr->Qr().version, 0);
}

TEST(QrCodePage, APrinterTakingNoVersionHidesTheListAndVersionZeroIsStored) {
  QrFixture f;
  f.labels.driver.answers[subcode::KeepQrOption] = 0;
  CFldQRCode* qr = f.Qr(u"12345");
  qr->Dm().printAsBitmap = 0;
  qr->Qr().version = 3;
  f.Edit(*qr, [&](designer::CPrpFldGeneralSheet& s) {
    CPrpFldQRCodePage& page = QrPage(s);
    EXPECT_TRUE(page.VersionList()->isHidden());
    EXPECT_TRUE(page.Inverse()->isHidden());
    // as a picture the version can be chosen again
    page.UseBarcodeInPrinter()->click();
    EXPECT_FALSE(page.VersionList()->isHidden());
    EXPECT_FALSE(page.Inverse()->isHidden());
    page.VersionList()->setCurrentIndex(2);
    page.UseBarcodeInPrinter()->click();
    EXPECT_TRUE(page.VersionList()->isHidden());
    s.OkButton()->click();
  });
  EXPECT_EQ(qr->Qr().version, 0);
  EXPECT_EQ(qr->Dm().printAsBitmap, 0);
}

TEST(QrCodePage, ManualModeWritesTheEncodersSegments) {
  QrFixture f;
  CFldQRCode* qr = f.Qr(u"0123456789ABCDEF");
  f.Edit(*qr, [&](designer::CPrpFldGeneralSheet& s) {
    CPrpFldQRCodePage& page = QrPage(s);
    page.ModeList()->setCurrentIndex(page.ModeList()->findData(5));
    const QString manual = page.ContentEdit()->toPlainText();
    EXPECT_TRUE(manual.startsWith(">")) << manual.toStdString();
    EXPECT_TRUE(s.OkButton()->isEnabled()) << ui::RefusalOf(page.ContentEdit()).toStdString();
    s.CancelButton()->click();
  });
}

TEST(QrCodePage, InfoShowsTheSymbolsSize) {
  QrFixture f;
  std::optional<designer::SymbolInformation> shown;
  f.dialogs.symbolInformation = [&](QWidget*, const designer::SymbolInformation& info) { shown = info; };
  CFldQRCode* qr = f.Qr(u"12345");
  qr->Qr().model = 1;
  qr->Qr().version = 1;
  qr->Dm().moduleWidth = qr->Dm().moduleHeight = 3;
  f.Edit(*qr, [&](designer::CPrpFldGeneralSheet& s) {
    CPrpFldQRCodePage& page = QrPage(s);
    ASSERT_TRUE(page.InfoButton()->isEnabled());
    page.InfoButton()->click();
    s.CancelButton()->click();
  });
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->kind, designer::SymbolInformation::Kind::kQrCode);
  // version 1: 21 modules of 3 dots, a dot a tenth of a millimetre on the test printer
  EXPECT_EQ(shown->widthMm10, 63);
  EXPECT_EQ(shown->heightMm10, 63);
  EXPECT_EQ(shown->data, u"12345");
  // without the dialog the button is disabled
  QrFixture g;
  CFldQRCode* other = g.Qr();
  g.Edit(*other, [&](designer::CPrpFldGeneralSheet& s) {
    EXPECT_FALSE(QrPage(s).InfoButton()->isEnabled());
    s.CancelButton()->click();
  });
}

TEST(QrCodePage, Model2AndMicroQrSavedFromThePageReadBackWithZxing) {
  struct Case {
    int model;
    const char* text;
    const char* format;
  } cases[] = {
      {1, "https://example.org/serial/0042\nLOT 7", "QRCode"},
      {2, "12345678", "MicroQRCode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    QrFixture f;
    CFldQRCode* qr = f.Qr(u"1");
    qr->Dm().printAsBitmap = 1;
    f.Edit(*qr, [&](designer::CPrpFldGeneralSheet& s) {
      CPrpFldQRCodePage& page = QrPage(s);
      page.ModelList()->setCurrentIndex(page.ModelList()->findData(c.model));
      page.ModeList()->setCurrentIndex(page.ModeList()->findData(0));
      page.ContentEdit()->setPlainText(c.text);
      page.ModuleSize()->SetValue(6);
      s.OkButton()->click();
      EXPECT_FALSE(s.isVisible());
    });
    const std::string expected = QString(c.text).replace("\n", "\r\n").toStdString();
    EXPECT_EQ(twodtest::Latin1(qr->Content()), expected);
    EXPECT_EQ(qr->Record().box.left, 100);
    const testsupport::GreyImage view = f.View(*qr);
    testsupport::ZxingOptions o;
    o.formats = c.format;
    const testsupport::Decoded zx = testsupport::ReadWithZxing(twodtest::Around(view, qr->Record().box, 30), o);
    ASSERT_TRUE(zx.ok) << zx.error;
    EXPECT_EQ(zx.text, expected);
  }
}

}  // namespace

namespace {

TEST(QrCodePage, ApplyKeepsTheFieldsSettingsAsTheLabelsLastQrCode) {
  QrFixture f;
  CFldQRCode* qr = f.Qr();
  qr->Dm().moduleWidth = qr->Dm().moduleHeight = 5;
  qr->Qr().errorLevel = 2;
  CLabel& label = *f.labels.label;
  f.Edit(*qr, [&](CPrpFldGeneralSheet& s) {
    EXPECT_FALSE(label.LastUsed().Held(LastUsedKind::kQrCode));
    s.OkButton()->click();
  });
  tagLABEL_BARDATAMATRIX dm{};
  tagQR_SETTINGS settings{};
  ASSERT_TRUE(label.LastUsed().Take(LastUsedKind::kQrCode, dm, settings));
  EXPECT_EQ(dm.moduleWidth, 5);
  EXPECT_EQ(settings.errorLevel, 2);
  EXPECT_FALSE(label.LastUsed().Held(LastUsedKind::kDatamatrix));
}

}  // namespace
