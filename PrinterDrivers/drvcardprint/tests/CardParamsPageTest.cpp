// The card driver's DRIVERPARAMS page, its SERVICE dialog and its reader test under QTest on
// the offscreen platform, the host's text handed over in the sub-code 162 record.
#include <gtest/gtest.h>

#include <string>

#include "PrinterDrivers/drvcardprint/CardOptions.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "testsupport/TestPaths.h"
#include "testsupport/driver/TestPrinterLabel.h"
// Qt's keywords after the engine's headers, which use its words as names
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "PrinterDrivers/cardencoder/tests/PcscBench.h"
#include "PrinterDrivers/cardencoder/tests/SiteKeys.h"
#include "PrinterDrivers/drvcardprint/CardDialogs.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "PrinterDrivers/framework/tests/ParamsPageHost.h"
#include "platform/ini/Profile.h"

namespace cardparamspagetest {

using Page = CardParamsPage;

struct PageUnderTest {
  explicit PageUnderTest(const char* model, const char* text) : host(model, text) {}
  bool Start() { return page.Start(); }
  void Click(int id) { QTest::mouseClick(page.Control<QCheckBox>(id), Qt::LeftButton); }
  void Choose(int id, const QString& entry) {
    auto* list = page.Control<QComboBox>(id);
    list->setCurrentIndex(list->findText(entry));
  }
  bool Hidden(int id) { return page.findChild<QWidget*>(QString::number(id))->isHidden(); }
  ParamsPageTextHost host;
  std::string parsed;  // the last text the page handed the session
  Page page{host.record, [this](const std::string& t) { parsed = t; }};
};

TEST(CardParamsPage, AnEmptyTextShowsTheDefaultRibbonWithRfid) {
  PageUnderTest t("PRIMACY", "");
  ASSERT_TRUE(t.Start());
  EXPECT_EQ(t.host.Text(), "c0 br mad");
  EXPECT_EQ(t.page.Control<QComboBox>(Page::kRibbon)->currentText().toStdString(), "Color - YMCKO");
  EXPECT_TRUE(t.page.Control<QCheckBox>(Page::kRfid)->isChecked());
  EXPECT_TRUE(t.Hidden(Page::kColour));
  EXPECT_FALSE(t.Hidden(Page::kEject));
  EXPECT_EQ(t.parsed, "PRIMACY c0 br mad");
}

TEST(CardParamsPage, ChoicesWriteTheirWords) {
  PageUnderTest t("DUALYS", "c0 br");
  ASSERT_TRUE(t.Start());
  t.Choose(Page::kRibbon, "Color - 6-Panel YMCKOK");
  t.Click(Page::kRfid);
  t.Click(Page::kBatch);
  t.Choose(Page::kLock, "TimeLox VisionLine");
  t.Click(Page::kHighCoercivity);
  EXPECT_EQ(t.host.Text(), "c2 br mad rlc tl hico");
  EXPECT_FALSE(t.page.Control<QCheckBox>(Page::kLowCoercivity)->isChecked());
  EXPECT_EQ(ParseCardOptions(t.parsed).ribbon, cardribbon::kYmckok);
  // the expansion board takes the encoder's place: its two boxes go
  t.Click(Page::kExpansion);
  EXPECT_EQ(t.host.Text(), "c2 br madx tl hico");
  EXPECT_TRUE(t.Hidden(Page::kBatch));
  EXPECT_TRUE(t.Hidden(Page::kSwapReader));
  t.Click(Page::kDoubleSided);
  EXPECT_EQ(t.host.Text(), "c2 br madx tl hico ds");
}

TEST(CardParamsPage, SilverAndSignatureRibbonsDiffer) {
  struct Case {
    const char* colour;
    std::string text;
    int ribbon;
  } cases[] = {{"Silver", "m mc-sv", cardribbon::kSilver},
               {"Signture (White)", "m mc-si", cardribbon::kSignature},
               {"Gold", "m mc-go", cardribbon::kGold},
               {"Black", "m", cardribbon::kBlack}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    PageUnderTest t("PEBBLE", "m");
    ASSERT_TRUE(t.Start());
    EXPECT_FALSE(t.Hidden(Page::kPebbleV4));
    EXPECT_TRUE(t.Hidden(Page::kEject));
    t.Choose(Page::kColour, c.colour);
    EXPECT_EQ(t.host.Text(), c.text);
    EXPECT_EQ(ParseCardOptions(t.parsed).ribbon, c.ribbon);
    EXPECT_EQ(t.page.Control<QComboBox>(Page::kColour)->currentText().toStdString(), c.colour);
  }
}

TEST(CardParamsPage, ThroughTheHolderOfSubCode162) {
  ParamsPageTextHost host("TATTOO", "m ejr");
  DriverParamsHolder holder;
  std::string parsed;
  auto make = [&](const PRNIO_DRIVERPARAMS& r) -> DriverParamsPage* {
    return new CardParamsPage(r, [&](const std::string& t) { parsed = t; });
  };
  ASSERT_EQ(holder.Request(&host.record, make), 1);
  EXPECT_EQ(host.Text(), "m ejr");
  host.parameters.setText("m mc-r");
  EXPECT_EQ(holder.Request(&host.record, make), 1);
  EXPECT_EQ(parsed, "TATTOO m mc-r");
  host.record.close = 1;
  EXPECT_EQ(holder.Request(&host.record, make), 1);
  EXPECT_EQ(holder.Page(), nullptr);
}

// The page the driver module makes from its dialogs module: what the page writes is what the
// session prints with.
TEST(CardParamsPage, ThroughTheDriverModule) {
  ParamsPageTextHost host("PRIMACY", "m");
  testsupport::TestPrinterLabel label;
  label.printer.SetDriverFolder(testsupport::BinDir());
  ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvCardPrint", nullptr), 1);
  auto function = [&](int subCode, PrnWord parameter) { return label.printer.IO_GetPrinterName(parameter, subCode, 0); };
  ASSERT_EQ(function(subcode::ParameterDialog, ToPrnWord(&host.record)), 1);
  auto* page = host.window.findChild<CardParamsPage*>();
  ASSERT_TRUE(page);
  // the colours the session offers (asked anew each time): the ribbon's one, then the front's four
  const unsigned char* colours = nullptr;
  EXPECT_EQ(function(subcode::Palette, ToPrnWord(&colours)), 1);
  auto* ribbon = page->Control<QComboBox>(Page::kRibbon);
  ribbon->setCurrentIndex(ribbon->findText("Color - YMCKO"));
  EXPECT_EQ(host.Text(), "c0 br");
  EXPECT_EQ(function(subcode::Palette, ToPrnWord(&colours)), 4);
  host.record.close = 1;
  EXPECT_EQ(function(subcode::ParameterDialog, ToPrnWord(&host.record)), 1);
  EXPECT_FALSE(host.window.findChild<CardParamsPage*>());
  label.printer.FreeLabelDriver(nullptr);
}

TEST(CardServiceDialog, CommandsAfterTheUserAgrees) {
  EnsureDialogTestApp();
  std::vector<std::string> sent;
  HostAnswerTable answers({{"CardServiceCommand", 0}, {"CardServiceCommand", 1}, {"CardServiceCommand", 1}});
  CardServiceDialog dialog(nullptr, "USB001", [&](const std::string& c) {
    sent.push_back(c);
    return true;
  });
  ASSERT_TRUE(dialog.Start());
  EXPECT_NE(dialog.windowTitle().toStdString().find("(USB001)"), std::string::npos);
  QTest::mouseClick(dialog.Control<QPushButton>(CardServiceDialog::kSoftwareReset), Qt::LeftButton);  // No
  QTest::mouseClick(dialog.Control<QPushButton>(CardServiceDialog::kSoftwareReset), Qt::LeftButton);
  QTest::mouseClick(dialog.Control<QPushButton>(CardServiceDialog::kNoBusyOnError), Qt::LeftButton);
  EXPECT_EQ(sent, (std::vector<std::string>{"Srs", "Pem;3;s"}));
  ASSERT_EQ(answers.AskedSoFar().size(), 3u);
  EXPECT_EQ(answers.AskedSoFar()[0].text, "Software Reset");
}

TEST(CardReaderDialog, ListsWatchesAndReads) {
  EnsureDialogTestApp();
  cardenc::test::SiteKeys site;
  plat::ini::Set(site.file().string(), "Reader", "Pattern", "Virtual PCD 00 00");
  plat::ini::Set(site.file().string(), "Reader", "Kind", "2");
  cardenc::test::PcscBench bench({"Virtual PCD"});
  ASSERT_EQ(bench.Problem(), "");
  ASSERT_TRUE(bench.Insert(0, 0, "mifare1k", "A1B2C3D4"));
  std::string image = bench.Image(0, 0);
  image.replace(std::size_t(9) * 32, 32, "0123456789ABCDEF0123456789ABCDEF");  // sector 2, block 1
  ASSERT_TRUE(bench.SetImage(0, 0, image));
  CardReaderDialog dialog(nullptr);
  ASSERT_TRUE(dialog.Start());
  ASSERT_EQ(dialog.Readers(), 1);
  QTest::mouseClick(dialog.Control<QPushButton>(CardReaderDialog::kOpen), Qt::LeftButton);
  QTest::mouseClick(dialog.Control<QPushButton>(CardReaderDialog::kWatch), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Control<QLineEdit>(CardReaderDialog::kId)->text() == "A1B2C3D4"; },
                              30000));
  EXPECT_EQ(dialog.Control<QLineEdit>(CardReaderDialog::kType)->text().toStdString(), "Mifare Standard 1K");
  dialog.Control<QLineEdit>(CardReaderDialog::kSector)->setText("2");
  dialog.Control<QLineEdit>(CardReaderDialog::kBlock)->setText("1");
  dialog.Control<QLineEdit>(CardReaderDialog::kKey)->setText("FFFFFFFFFFFF");
  QTest::mouseClick(dialog.Control<QPushButton>(CardReaderDialog::kRead), Qt::LeftButton);
  EXPECT_EQ(dialog.Control<QLineEdit>(CardReaderDialog::kBlockText)->text().toStdString(),
            "0123456789ABCDEF0123456789ABCDEF");
}

}  // namespace cardparamspagetest
