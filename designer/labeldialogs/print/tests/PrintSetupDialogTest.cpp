// The print dialog offscreen over the recording test driver: the printer choice, the
// printer mask, the driver's quantity rule, the labels to skip, copies and the print file.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <sys/stat.h>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "designer/labeldialogs/FormatSteppers.h"
#include "designer/labeldialogs/print/tests/PrintFixture.h"
#include "engine/label/content/NewDb.h"
#include "engine/label/printer/PrintJobState.h"
#include "testsupport/db/ConnectionFile.h"
#include "testsupport/db/OdbcTestConfig.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/Refusal.h"

namespace {

using designer::print::CDlgPrintSetup;
using printtest::PrintFixture;

Qt::CheckState Row(CDlgPrintSetup& dialog, int row) { return dialog.Printers()->topLevelItem(row)->checkState(0); }
void Check(CDlgPrintSetup& dialog, int row, bool on) {
  dialog.Printers()->topLevelItem(row)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}
QLineEdit* Edit(CDlgPrintSetup& dialog, int id) {
  if (auto* stepper = ui::Control<designer::NumberStepper>(&dialog, id)) return stepper->lineEdit();
  return ui::Control<QLineEdit>(&dialog, id);
}

TEST(PrintSetup, ASpoolerPrinterDisablesTheFileChoices) {
  for (bool spooler : {false, true}) {
    SCOPED_TRACE(spooler);
    PrintFixture f;
    f.driver.answers[subcode::Capabilities] = spooler ? int(prncap::kWindowsPrinter) : 0;
    f.view.printToFile = true;
    auto dialog = f.Open();
    for (int id : {2552, 2554, 1116}) EXPECT_EQ(ui::Control<QWidget>(dialog.get(), id)->isEnabled(), !spooler) << id;
    EXPECT_EQ(f.view.printToFile, !spooler);
  }
}

TEST(PrintSetup, WithoutPrintToManyOnePrinterAtMostAndNoneDisablesOk) {
  PrintFixture f;
  auto dialog = f.Open();
  ASSERT_EQ(dialog->Printers()->topLevelItemCount(), 3);
  EXPECT_EQ(Row(*dialog, 0), Qt::Checked);
  Check(*dialog, 1, true);
  EXPECT_EQ(Row(*dialog, 0), Qt::Unchecked);
  EXPECT_EQ(Row(*dialog, 1), Qt::Checked);
  EXPECT_TRUE(dialog->OkButton()->isEnabled());
  Check(*dialog, 1, false);
  EXPECT_FALSE(dialog->OkButton()->isEnabled());
  EXPECT_FALSE(dialog->DisabledReason().isEmpty());
  // the file as target enables OK again
  ui::Control<QCheckBox>(dialog.get(), 2552)->click();
  EXPECT_TRUE(dialog->OkButton()->isEnabled());
}

TEST(PrintSetup, WithPrintToManyTheSavedMaskChecksItsPrinters) {
  struct Case {
    const char16_t* mask;
    std::vector<Qt::CheckState> rows;
  } cases[] = {
      {u"0", {Qt::Unchecked, Qt::Checked, Qt::Unchecked}},  // the label's own printer: slot 1
      {u"", {Qt::Unchecked, Qt::Checked, Qt::Unchecked}},
      {u"101", {Qt::Checked, Qt::Unchecked, Qt::Checked}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mask, c.mask + std::char_traits<char16_t>::length(c.mask)));
    PrintFixture f;
    f.d.state->setup.Data().PrintToMany = 1;
    f.label->Data().printerIndex = 1;
    f.SetIni(u"PRINT", u"PrinterMask", c.mask);
    auto dialog = f.Open();
    for (int r = 0; r < 3; ++r) EXPECT_EQ(Row(*dialog, r), c.rows[r]) << r;
    // several may be checked now
    Check(*dialog, 0, true);
    Check(*dialog, 1, true);
    EXPECT_EQ(Row(*dialog, 0), Qt::Checked);
    EXPECT_EQ(Row(*dialog, 1), Qt::Checked);
  }
}

TEST(PrintSetup, OkWritesAHundredCharacterMaskAndTheJobsPrinters) {
  PrintFixture f;
  f.d.state->setup.Data().PrintToMany = 1;
  f.SetIni(u"PRINT", u"PrinterMask", std::u16string(150, u'1').c_str());
  auto dialog = f.Open();
  Check(*dialog, 1, false);
  dialog->accept();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  const std::string mask = designertest::IniValue(plat::PathFromWide(f.d.state->settingsFile), "PRINT", "PrinterMask");
  EXPECT_EQ(mask, "101" + std::string(97, '0'));
  EXPECT_EQ(f.label->Data().job.printerSet[0], 0x5);
  EXPECT_EQ(f.label->Data().job.portOverride, 0);
}

TEST(PrintSetup, AFixedQuantityDriverFixesTheCopies) {
  struct Case {
    int answer;
    bool copiesEnabled;
  } cases[] = {{0, true}, {1, false}, {5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    PrintFixture f;
    f.view.rememberedCopies = 2;
    f.driver.answers[subcode::Query114] = c.answer;
    f.driver.handlers[subcode::Quantity] = [](char16_t*, std::intptr_t p) {
      *reinterpret_cast<std::int32_t*>(p) = 12;
      return 1;
    };
    auto dialog = f.Open();
    EXPECT_EQ(Edit(*dialog, 2300)->text(), c.answer ? "12" : "2");
    EXPECT_EQ(ui::Control<QWidget>(dialog.get(), 2300)->isEnabled(), c.copiesEnabled);
    EXPECT_EQ(ui::Control<QWidget>(dialog.get(), 2302)->isEnabled(), c.answer == 0);
    EXPECT_EQ(f.view.maximumCopies, c.answer > 1 ? c.answer - 1 : 0);
  }
}

TEST(PrintSetup, LabelsToSkipBelowTheSheetsLabels) {
  struct Case {
    const char* skip;
    bool accepted;
  } cases[] = {{"5", true}, {"6", false}, {"0", true}, {"x", false}, {"-1", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skip);
    PrintFixture f;
    f.label->Record().columns = 3;
    f.label->Record().rows = 2;
    auto dialog = f.Open();
    Edit(*dialog, 2314)->setText(c.skip);
    dialog->accept();
    EXPECT_EQ(dialog->result() == QDialog::Accepted, c.accepted);
    EXPECT_EQ(ui::RefusalOf(Edit(*dialog, 2314)).isEmpty(), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(f.label->Data().job.skipCount, std::atoi(c.skip));
    }
  }
}

TEST(PrintSetup, CopiesMustBeAWholeNumberNotBelowZero) {
  struct Case {
    const char* copies;
    bool accepted;
  } cases[] = {{"3", true}, {"0", true}, {"-2", false}, {"two", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copies);
    PrintFixture f;
    auto dialog = f.Open();
    Edit(*dialog, 2300)->setText(c.copies);
    dialog->accept();
    EXPECT_EQ(dialog->result() == QDialog::Accepted, c.accepted);
    if (c.accepted) {
      EXPECT_EQ(dialog->Copies(), std::atoi(c.copies));
    } else {
      EXPECT_FALSE(ui::RefusalOf(ui::Control<QWidget>(dialog.get(), 2300)).isEmpty());
    }
  }
}

TEST(PrintSetup, AnUnnamedLabelPrintsToItsDefaultFile) {
  PrintFixture f;
  auto dialog = f.Open();
  EXPECT_EQ(Edit(*dialog, 2553)->text(), "Untitled_lblu.prn");
  PrintFixture g;
  const std::u16string folder = plat::WideFromPath(g.d.inst.tmp.path());
  g.SetIni(u"DIRECTORIES", u"PRINTFILE", folder.c_str());
  g.label->SetLabelFileName((folder + u"/Box.lblu").c_str());
  auto named = g.Open();
  EXPECT_EQ(Edit(*named, 2553)->text().toStdU16String(), folder + u"/Box_lblu.prn");
}

// An existing print file is asked about even when it cannot be read.
TEST(PrintSetup, AnExistingPrintFileIsAskedAboutReadableOrNot) {
  PrintFixture f;
  const auto file = f.d.inst.tmp.Write("out.prn", "old");
  ::chmod(file.c_str(), 0);
  auto dialog = f.Open();
  ui::Control<QCheckBox>(dialog.get(), 2552)->click();
  Edit(*dialog, 2553)->setText(QString::fromStdString(file.string()));
  dialog->accept();
  const auto messages = f.d.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(file.string()), std::string::npos) << messages[0];
  EXPECT_EQ(dialog->result(), QDialog::Accepted);  // answered with its first button, OK
  EXPECT_EQ(f.label->Data().job.portOverride, 1);
  EXPECT_EQ(std::u16string(f.label->Data().job.overridePort), plat::WideFromPath(file));
}

}  // namespace

namespace {

// A database label over six records whose NoLabels column holds 2, 3, "x", 1, -3 and
// 2000000 (the last two, as "x", print no label).
struct DatabasePrint : PrintFixture {
  DatabasePrint() {
    testsupport::db::UseTestOdbcConfig();
    std::string error;
    const auto conns = testsupport::db::WriteSqliteConnection(
        d.inst.tmp.path(), "Rows", "rows",
        "CREATE TABLE rows(name TEXT, n TEXT); INSERT INTO rows VALUES('a','2'),('b','3'),('c','x'),('d','1'),('e','-3'),"
        "('f','2000000');",
        {{"name", "", "", ""}, {"n", "", "", "NoLabels"}}, &error);
    EXPECT_FALSE(conns.empty()) << error;
    const std::u16string folder = plat::WideFromPath(conns);
    EXPECT_EQ(label->NewDb().Init(folder.c_str(), plat::WideFromPath(d.inst.tmp.path()).c_str()), 1);
    EXPECT_NE(label->Db_OpenConnection(u"Rows"), 0);
  }
};

TEST(PrintSetupRecords, TheTotalOnlyForAllRecordsByColumnOrForEveryRecord) {
  struct Case {
    int selection, quantity;
    const char* total;  // empty: hidden
  } cases[] = {
      {1, 1, "12"},  // copies 2 x (2 + 3 + 1)
      {1, 3, "12"},  // copies 2 x 6 records
      {2, 2, ""},
      {2, 3, ""},
      {0, 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selection * 10 + c.quantity);
    DatabasePrint f;
    f.SetIni(u"PRINT", u"DatabaseSelect", QString::number(c.selection).toStdU16String().c_str());
    f.SetIni(u"PRINT", u"DatabaseQuantity", QString::number(c.quantity).toStdU16String().c_str());
    f.view.rememberedCopies = 2;
    auto dialog = f.Open(true);
    dialog->show();
    auto* total = ui::Control<QLineEdit>(dialog.get(), 1105);
    EXPECT_EQ(total->isVisible(), *c.total != 0);
    if (*c.total) {
      EXPECT_EQ(total->text().toStdString(), c.total);
    }
    dialog->accept();
    EXPECT_EQ(dialog->SelectionChoice(), c.selection);
    EXPECT_EQ(f.Ini(u"PRINT", u"DatabaseSelect"), QString::number(c.selection).toStdU16String());
  }
}

}  // namespace
