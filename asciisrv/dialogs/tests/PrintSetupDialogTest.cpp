// The print set-up on the offscreen platform with the shipped English texts, over an
// orders file written by Python: the quantity entries, the totals against Python's sum,
// the printer list, the labels spin, and "PrintOptions" as configparser reads it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "asciisrv/core/AsciiTexts.h"
#include "asciisrv/core/SetupFile.h"
#include "asciisrv/core/tests/OrderFile.h"
#include "asciisrv/dialogs/PrintSetupDialog.h"
#include "asciisrv/dialogs/tests/DialogTestSupport.h"
#include "ui/tests/UiTestApp.h"

using namespace asciisrv;
using namespace asciitext;
using asciitest::U8;

namespace {

struct PrintSetup {
  asciitest::English english;
  asciitest::OrderFile orders{10};
  ServerSetup setup;
  std::filesystem::path ini = orders.dir / "asciisrv.ini";
  std::unique_ptr<PrintSetupDialog> dialog;
  PrintSetup() {
    uitest::EnsureApp();
    setup.file = orders.setup;
  }
  PrintSetupDialog& Open(PrinterChoice printers = {}) {
    dialog = std::make_unique<PrintSetupDialog>(setup, asciitest::W(ini), orders.lines, std::move(printers),
                                                u"/labels/Box.lblu", english.Source());
    return *dialog;
  }
  std::vector<std::string> Entries(QComboBox* box) const {
    std::vector<std::string> out;
    for (int i = 0; i < box->count(); ++i) out.push_back(box->itemText(i).toStdString());
    return out;
  }
  std::string T(int id) { return U8(english.Source()(id)); }
};

TEST(AsciiPrintSetupDialog, WithoutANumberOfLabelsFieldTheQuantityEntriesAreFew) {
  PrintSetup s;
  s.setup.file.fields[2].kind = FieldKind::Data;
  PrintSetupDialog& d = s.Open();
  EXPECT_EQ(U8(d.windowTitle().toStdU16String()), s.T(IDS_GRP_PRINTOPTIONS) + " - Box.lblu");
  d.Selection()->setCurrentIndex(1);
  EXPECT_EQ(s.Entries(d.Quantity()), std::vector<std::string>{s.T(IDS_GLOBALRECORDQUANTITY)});
  d.Selection()->setCurrentIndex(2);
  EXPECT_EQ(s.Entries(d.Quantity()),
            (std::vector<std::string>{s.T(IDS_SPECIFIEDPERRECORD), s.T(IDS_GLOBALRECORDQUANTITY)}));
}

TEST(AsciiPrintSetupDialog, TheTotalOfAllRecordsIsThreeTimesTheRecordsOrTheirQuantities) {
  PrintSetup s;
  PrintSetupDialog& d = s.Open();
  d.Selection()->setCurrentIndex(1);
  d.Labels()->setValue(3);
  ASSERT_EQ(s.Entries(d.Quantity()), (std::vector<std::string>{s.T(IDS_FROMDATABASE), s.T(IDS_GLOBALRECORDQUANTITY)}));
  d.Quantity()->setCurrentIndex(1);
  EXPECT_EQ(d.Total()->text().toStdString(), "30");
  EXPECT_EQ(U8(d.LabelsCaption()->text().toStdU16String()), s.T(IDS_GLOBALRECORDQUANTITY));
  d.Quantity()->setCurrentIndex(0);
  EXPECT_EQ(d.Total()->text().toStdString(), std::to_string(3 * s.orders.pythonQtySum));
  d.Selection()->setCurrentIndex(0);
  EXPECT_TRUE(d.Quantity()->isHidden());
  EXPECT_TRUE(d.Total()->isHidden());
}

TEST(AsciiPrintSetupDialog, ThePrinterListShowsOnlyWithSeveralPrinters) {
  struct Case {
    PrinterChoice printers;
    bool shown;
    std::string stored;
  } cases[] = {{{}, false, ""}, {{{u"Dock 1"}, 0}, false, ""}, {{{u"Dock 1", u"Dock 3"}, 1}, true, "Dock 3"}};
  for (const Case& c : cases) {
    PrintSetup s;
    PrintSetupDialog& d = s.Open(c.printers);
    EXPECT_EQ(!d.Printers()->isHidden(), c.shown);
    d.OkButton()->click();
    ASSERT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(U8(d.Plan().printer), c.stored);
  }
}

TEST(AsciiPrintSetupDialog, TheLabelsStopAtOneAndTheChoiceComesBackNextTime) {
  PrintSetup s;
  {
    PrintSetupDialog& d = s.Open();
    d.Labels()->stepDown();
    EXPECT_EQ(d.Labels()->value(), 1);
    d.Labels()->setValue(0);  // as typed
    EXPECT_FALSE(d.OkButton()->isEnabled());
    d.Labels()->setValue(2);
    d.Selection()->setCurrentIndex(2);
    d.Quantity()->setCurrentIndex(1);  // per record
    d.OkButton()->click();
    EXPECT_EQ(d.Plan().selection, PrintSelection::Selected);
    EXPECT_EQ(d.Plan().quantity, QuantityFrom::PerRecord);
    EXPECT_EQ(d.Plan().labels, 2);
  }
  const auto keys = asciitest::ReadIni(s.ini);
  EXPECT_EQ(keys.at("PrintOptions/SelectOption"), "2");
  EXPECT_EQ(keys.at("PrintOptions/QuantityOption"), "2");
  ServerSetup again;
  ReadProgramSettings(again, asciitest::W(s.ini));
  s.setup.selectOption = again.selectOption;
  s.setup.quantityOption = again.quantityOption;
  PrintSetupDialog& d = s.Open();
  EXPECT_EQ(d.Selection()->currentIndex(), 2);
  EXPECT_EQ(d.Quantity()->currentText().toStdString(), s.T(IDS_SPECIFIEDPERRECORD));
}

}  // namespace
