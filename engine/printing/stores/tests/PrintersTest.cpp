#include "engine/printing/stores/Printers.h"

#include <gtest/gtest.h>

#include "engine/printing/stores/tests/StoreTestSupport.h"

using storetest::Sqlite3;
using storetest::W;

namespace {

void Define(clsPrinters& store, int slot, const std::u16string& driver, const std::u16string& description = u"") {
  clsPrinterConfig* p = store.GetPrinterByIndex(slot, 1);
  ASSERT_NE(p, nullptr);
  p->SetDriverName(driver);
  p->SetPort(u"IP:127.0.0.1:9100");
  p->SetPrinterDescription(description);
}

}  // namespace

TEST(Printers, NewDatabaseGetsTheTableAndHundredEmptySlots) {
  storetest::Engine e;
  ASSERT_TRUE(e.bound);
  testsupport::TempFolder tmp;
  clsPrinters store(&e.engine, W(tmp / "Ovn.dbc"));
  EXPECT_EQ(store.LoadPrinters(), 1);
  EXPECT_EQ(Sqlite3(tmp / "Ovn.dbc", "SELECT name FROM pragma_table_info('Printers');"),
            "AppName\nNumber\nKeyName\nKeyValue\n");
  EXPECT_EQ(store.GetNoPrintersDefined(), 0);
  EXPECT_EQ(store.GetFirstFreePrinterPosition(), 0);
  for (int i = 0; i < clsPrinters::kSlots; ++i) EXPECT_EQ(store.GetPrinterByIndex(i), nullptr);
  EXPECT_EQ(store.GetPrinterByIndex(100, 1), nullptr);
  EXPECT_EQ(store.GetPrinterByIndex(-1, 1), nullptr);
}

TEST(Printers, AllSlotsWriteAndReadBackThroughTheTool) {
  storetest::Engine e;
  ASSERT_TRUE(e.bound);
  testsupport::TempFolder tmp;
  {
    clsPrinters store(&e.engine, W(tmp / "Ovn.dbc"));
    for (int i = 0; i < clsPrinters::kSlots; ++i) {
      Define(store, i, u"DrvZpl", u"Line " + storetest::W(std::to_string(i)));
    }
    store.GetPrinterByIndex(42)->SetPrinterDescription(u"Packer's 'big' one");
    store.GetPrinterByIndex(42)->SetCharTable(3);
    EXPECT_EQ(store.SavePrinters(), 1);
  }
  EXPECT_EQ(Sqlite3(tmp / "Ovn.dbc", "SELECT COUNT(*), COUNT(DISTINCT Number) FROM Printers WHERE AppName='Config';"),
            "1000|100\n");
  EXPECT_EQ(Sqlite3(tmp / "Ovn.dbc",
                    "SELECT KeyValue FROM Printers WHERE Number='42' AND KeyName IN ('PrinterDescription','PortType') "
                    "ORDER BY KeyName;"),
            "3\nPacker's 'big' one\n");

  clsPrinters again(&e.engine, W(tmp / "Ovn.dbc"));
  ASSERT_EQ(again.LoadPrinters(), 1);
  EXPECT_EQ(again.GetNoPrintersDefined(), 100);
  EXPECT_EQ(again.GetFirstFreePrinterPosition(), -1);
  ASSERT_NE(again.GetPrinterByIndex(42), nullptr);
  EXPECT_EQ(again.GetPrinterByIndex(42)->Description(), u"Packer's 'big' one");
  EXPECT_EQ(again.GetPrinterByIndex(42)->GetCharTable(), 3);
  EXPECT_EQ(again.GetPrinterByIndex(42)->HasChanged(), 0);
  EXPECT_EQ(again.GetPrinterByIndex(42)->IsReadFromDatabase(), 1);
}

TEST(Printers, DeletingRemovesRowsOnSave) {
  storetest::Engine e;
  ASSERT_TRUE(e.bound);
  testsupport::TempFolder tmp;
  clsPrinters store(&e.engine, W(tmp / "Ovn.dbc"));
  Define(store, 0, u"DrvZpl");
  Define(store, 5, u"DrvDpl");
  ASSERT_EQ(store.SavePrinters(), 1);
  EXPECT_EQ(store.DeletePrinterAtIndex(5), 1);
  EXPECT_EQ(store.GetPrinterByIndex(5, 1)->HasChanged(), 1);
  EXPECT_EQ(store.DeletePrinterAtIndex(7), 1);  // invalid: nothing to write
  EXPECT_EQ(store.GetPrinterByIndex(7, 1)->HasChanged(), 0);
  EXPECT_EQ(store.DeletePrinterAtIndex(100), 0);
  ASSERT_EQ(store.SavePrinters(), 1);
  EXPECT_EQ(Sqlite3(tmp / "Ovn.dbc", "SELECT DISTINCT Number FROM Printers;"), "0\n");
}

// Only the slot's own definition rows go: not the rows of slots whose number starts or ends
// alike, nor rows of the same number kept for another purpose.
TEST(Printers, DeletingASlotLeavesEveryOtherRow) {
  storetest::Engine e;
  ASSERT_TRUE(e.bound);
  testsupport::TempFolder tmp;
  clsPrinters store(&e.engine, W(tmp / "Ovn.dbc"));
  for (int slot : {5, 15, 50}) Define(store, slot, u"DrvZpl");
  ASSERT_EQ(store.SavePrinters(), 1);
  Sqlite3(tmp / "Ovn.dbc", "INSERT INTO Printers VALUES ('Password', '5', 'Change', 'x');");
  const std::string kept = Sqlite3(tmp / "Ovn.dbc",
                                   "SELECT COUNT(*) FROM Printers WHERE NOT (AppName='Config' AND Number='5');");
  ASSERT_EQ(store.DeletePrinterAtIndex(5), 1);
  ASSERT_EQ(store.SavePrinters(), 1);
  EXPECT_EQ(Sqlite3(tmp / "Ovn.dbc", "SELECT COUNT(*) FROM Printers WHERE AppName='Config' AND Number='5';"), "0\n");
  EXPECT_EQ(Sqlite3(tmp / "Ovn.dbc", "SELECT COUNT(*) FROM Printers;"), kept);
  EXPECT_EQ(Sqlite3(tmp / "Ovn.dbc",
                    "SELECT AppName || ':' || Number FROM Printers GROUP BY AppName, Number ORDER BY AppName, Number;"),
            "Config:15\nConfig:50\nPassword:5\n");
}

TEST(Printers, SaveReportsAnUnwritableDatabase) {
  storetest::Engine e;
  ASSERT_TRUE(e.bound);
  testsupport::TempFolder tmp;
  clsPrinters store(&e.engine, W(tmp / "missing-folder" / "Ovn.dbc"));
  Define(store, 0, u"DrvZpl");
  EXPECT_EQ(store.SavePrinters(), 0);
  EXPECT_EQ(store.GetPrinterByIndex(0)->HasChanged(), 1);
  EXPECT_EQ(store.LoadPrinters(), 0);
}

TEST(Printers, Lookups) {
  storetest::Engine e;
  ASSERT_TRUE(e.bound);
  testsupport::TempFolder tmp;
  clsPrinters store(&e.engine, W(tmp / "Ovn.dbc"));
  Define(store, 0, u"DrvZpl", u"Front");
  Define(store, 3, u"LAVERY", u"Back");
  Define(store, 7, u"drvzpl", u"Side");
  store.GetPrinterByIndex(7)->SetDriverParameters(u"ZT410 300DPI");

  EXPECT_EQ(store.ConvertToPhysicalPrinterNumberAdjustForEmpty(1), 3);
  EXPECT_EQ(store.ConvertToPhysicalPrinterNumberAdjustForEmpty(3), -1);
  EXPECT_EQ(store.ConvertToPhysicalPrinterNumberAdjustForEmpty(-4), -4);
  EXPECT_EQ(store.GetFirstFreePrinterPosition(), 1);
  EXPECT_EQ(store.GetPrinterByAlias(u"BACK"), store.GetPrinterByIndex(3));
  EXPECT_EQ(store.GetFirstPrinterForDriver(u"NOVEXX", 0), store.GetPrinterByIndex(3));
  EXPECT_EQ(store.GetFirstPrinterForDriver(u"DRVZPL", 1), store.GetPrinterByIndex(7));
  EXPECT_EQ(store.GetFirstPrinterForDriver(u"DRVZPL", 100), nullptr);
  EXPECT_EQ(store.GetFirstPrinterIndexForDriver(u"avery"), 3);
  EXPECT_EQ(store.GetFirstPrinterIndexForDriver(u"none"), -1);

  int first = 0, model = 0;
  EXPECT_EQ(store.SearchForMatchingDriver(u"drvzpl", u"zt410 300dpi", first, model), 7);
  EXPECT_EQ(first, 7);
  first = 0;
  model = 0;
  EXPECT_EQ(store.SearchForMatchingDriver(u"drvzpl", u"ZT410 600DPI", first, model), -1);
  EXPECT_EQ(model, 1);
  EXPECT_EQ(first, 7);

  store.Swap(0, 3);
  EXPECT_EQ(store.GetPrinterByIndex(0)->DriverName(), u"LAVERY");
  EXPECT_EQ(store.GetPrinterByIndex(0)->GetIndex(), 0);
  EXPECT_EQ(store.GetPrinterByIndex(3)->GetIndex(), 3);
}

TEST(Printers, LegacyPasswordRows) {
  storetest::Engine e;
  ASSERT_TRUE(e.bound);
  testsupport::TempFolder tmp;
  clsPrinters store(&e.engine, W(tmp / "Ovn.dbc"));
  ASSERT_EQ(store.ValidateDatabase(), 1);
  char16_t change[16], exit[16];
  EXPECT_EQ(store.GetPasswords(change, 16, exit, 16), 0);
  Sqlite3(tmp / "Ovn.dbc",
          "INSERT INTO Printers VALUES ('Password','0','ChangePSW','abc'),('Password','0','ExitPSW','def');");
  EXPECT_EQ(store.GetPasswords(change, 16, exit, 16), 1);
  EXPECT_EQ(std::u16string(change), u"abc");
  EXPECT_EQ(std::u16string(exit), u"def");
  EXPECT_EQ(store.RemovePasswords(), 1);
  EXPECT_EQ(Sqlite3(tmp / "Ovn.dbc", "SELECT COUNT(*) FROM Printers;"), "0\n");
}

// A manufacturer id of digits only stores a blank letter and saves like any other.
TEST(Printers, ManufacturerIdWithoutALetterSaves) {
  storetest::Engine e;
  ASSERT_TRUE(e.bound);
  testsupport::TempFolder tmp;
  {
    clsPrinters store(&e.engine, W(tmp / "Ovn.dbc"));
    Define(store, 3, u"DrvZpl");
    store.GetPrinterByIndex(3)->SetManufacturerID(u"12");
    ASSERT_EQ(store.SavePrinters(), 1);
  }
  EXPECT_EQ(Sqlite3(tmp / "Ovn.dbc",
                    "SELECT '[' || KeyValue || ']', length(KeyValue) FROM Printers WHERE Number='3' AND "
                    "KeyName IN ('ProducerId','ProducerIdLetter') ORDER BY KeyName;"),
            "[12]|2\n[ ]|1\n");
  clsPrinters again(&e.engine, W(tmp / "Ovn.dbc"));
  ASSERT_EQ(again.LoadPrinters(), 1);
  char16_t id[8];
  again.GetPrinterByIndex(3)->GetManufacturerID(id, 8);
  EXPECT_EQ(std::u16string(id), u"12A");
}

TEST(Printers, ATableThatCannotBeReadIsAFailureNotEmptySlots) {
  storetest::Engine e;
  ASSERT_TRUE(e.bound);
  testsupport::TempFolder tmp;
  Sqlite3(tmp / "Ovn.dbc", "CREATE TABLE Printers(Other);");
  clsPrinters store(&e.engine, W(tmp / "Ovn.dbc"));
  EXPECT_EQ(store.ValidateDatabase(), 1);
  EXPECT_EQ(store.LoadPrinters(), 0);
}
