#include "designer/labeldialogs/PrinterListEdits.h"

#include <gtest/gtest.h>

#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/tests/StoreTestSupport.h"

using designer::PrinterListEdits;
using designer::PrinterListRefusal;
using storetest::Sqlite3;
using storetest::W;

namespace {

void Define(clsPrinters& store, int slot, const std::u16string& description, const std::u16string& port) {
  clsPrinterConfig* p = store.GetPrinterByIndex(slot, 1);
  ASSERT_NE(p, nullptr);
  p->SetDriverName(u"DrvZpl.d32");
  p->SetPort(port);
  p->SetPrinterDescription(description);
  p->SetModelAndParams(u"ZM400", u"-dpi 203");
  p->SetCharTable(7);
}

std::string Slots(const std::filesystem::path& db) {
  return Sqlite3(db, "SELECT Number, KeyValue FROM Printers WHERE KeyName='PrinterDescription' ORDER BY Number+0;");
}

class PrinterList : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(e.bound); }
  storetest::Engine e;
  testsupport::TempFolder tmp;
  std::filesystem::path db = tmp / "Ovn.dbc";
};

TEST_F(PrinterList, EmptyWorkspaceShowsHundredNumberedEmptyRows) {
  clsPrinters store(&e.engine, W(db));
  ASSERT_EQ(store.LoadPrinters(), 1);
  PrinterListEdits list(store);
  for (int i = 0; i < clsPrinters::kSlots; ++i) {
    const auto row = list.RowTexts(i, false);
    ASSERT_EQ(row.size(), 7u);
    EXPECT_EQ(row[0], W(std::to_string(i + 1)));
    for (std::size_t c = 1; c < row.size(); ++c) EXPECT_TRUE(row[c].empty()) << i << ":" << c;
  }
  EXPECT_EQ(list.RowTexts(0, true).size(), 9u);
}

TEST_F(PrinterList, RowsShowTheSlotAndTheDetails) {
  clsPrinters store(&e.engine, W(db));
  ASSERT_EQ(store.LoadPrinters(), 1);
  Define(store, 4, u"Packer", u"ip:127.0.0.1:9100");
  PrinterListEdits list(store);
  EXPECT_EQ(list.RowTexts(4, true), (std::vector<std::u16string>{u"5", u"Packer", u"ip:127.0.0.1:9100", u"", u"",
                                                                  u"DrvZpl", u"-dpi 203", u"ZM400", u"7"}));
  store.GetPrinterByIndex(4)->SetModelAndParams(u"ZT410", u"-dpi 300");
  store.GetPrinterByIndex(4)->SetCharTable(12);
  const auto row = list.RowTexts(4, true);
  EXPECT_EQ(row[7], u"ZT410");
  EXPECT_EQ(row[8], u"12");
}

TEST_F(PrinterList, DeleteClearsTheSelectedSlotsButNeverTheFirst) {
  {
    clsPrinters store(&e.engine, W(db));
    ASSERT_EQ(store.LoadPrinters(), 1);
    for (int i = 0; i < 8; ++i) Define(store, i, W("P" + std::to_string(i)), u"COM1");
    ASSERT_EQ(store.SavePrinters(), 1);
  }
  clsPrinters store(&e.engine, W(db));
  ASSERT_EQ(store.LoadPrinters(), 1);
  PrinterListEdits list(store);
  EXPECT_EQ(list.Delete({}), PrinterListRefusal::NothingSelected);
  EXPECT_EQ(list.Delete({0, 3}), PrinterListRefusal::FirstSlotDelete);
  EXPECT_EQ(list.RowTexts(3, false)[1], u"P3");
  EXPECT_EQ(list.Delete({7, 3, 5}), PrinterListRefusal::None);
  for (int r : {3, 5, 7}) EXPECT_TRUE(list.RowTexts(r, false)[1].empty()) << r;
  EXPECT_EQ(list.RowTexts(3, false)[0], u"4");
  EXPECT_EQ(Slots(db), "0|P0\n1|P1\n2|P2\n3|P3\n4|P4\n5|P5\n6|P6\n7|P7\n");  // nothing stored before OK
  ASSERT_EQ(list.Ok(), 1);
  EXPECT_EQ(Slots(db), "0|P0\n1|P1\n2|P2\n4|P4\n6|P6\n");
}

TEST_F(PrinterList, MovesReachTheStoreOnlyOnOk) {
  {
    clsPrinters store(&e.engine, W(db));
    ASSERT_EQ(store.LoadPrinters(), 1);
    Define(store, 0, u"First", u"COM1");
    Define(store, 1, u"No port", u"");
    Define(store, 2, u"Third", u"COM3");
    ASSERT_EQ(store.SavePrinters(), 1);
  }
  const std::string before = Slots(db);
  ASSERT_EQ(before, "0|First\n1|No port\n2|Third\n");
  clsPrinters store(&e.engine, W(db));
  ASSERT_EQ(store.LoadPrinters(), 1);
  PrinterListEdits list(store);

  EXPECT_TRUE(list.Buttons({1}).moveUp);
  EXPECT_FALSE(list.Buttons({0}).moveUp);
  EXPECT_TRUE(list.Buttons({0}).moveDown);
  EXPECT_FALSE(list.Buttons({99}).moveDown);
  EXPECT_FALSE(list.Buttons({1, 2}).change);
  EXPECT_TRUE(list.Buttons({1, 2}).remove);
  EXPECT_EQ(list.Move(1, 0), PrinterListRefusal::MoveWithoutPort);
  EXPECT_EQ(list.RowTexts(0, false)[1], u"First");

  EXPECT_EQ(list.Move(2, 1), PrinterListRefusal::None);
  EXPECT_EQ(list.RowTexts(1, false)[1], u"Third");
  EXPECT_EQ(list.Move(0, 2), PrinterListRefusal::OutOfRange);
  EXPECT_EQ(Slots(db), before);
  ASSERT_EQ(list.Cancel(), 1);
  EXPECT_EQ(list.RowTexts(1, false)[1], u"No port");
  EXPECT_EQ(Slots(db), before);

  EXPECT_EQ(list.Move(2, 1), PrinterListRefusal::None);
  ASSERT_EQ(list.Ok(), 1);
  EXPECT_EQ(Slots(db), "0|First\n1|Third\n2|No port\n");
}

TEST_F(PrinterList, FirstRowMovesDownIntoAnEmptySlot) {
  {
    clsPrinters store(&e.engine, W(db));
    ASSERT_EQ(store.LoadPrinters(), 1);
    Define(store, 0, u"First", u"COM1");
    ASSERT_EQ(store.SavePrinters(), 1);
  }
  clsPrinters store(&e.engine, W(db));
  ASSERT_EQ(store.LoadPrinters(), 1);
  PrinterListEdits list(store);
  EXPECT_EQ(list.Move(0, 1), PrinterListRefusal::None);
  EXPECT_TRUE(list.RowTexts(0, false)[1].empty());
  EXPECT_EQ(list.RowTexts(1, false)[1], u"First");
  ASSERT_EQ(list.Ok(), 1);
  EXPECT_EQ(Slots(db), "1|First\n");
  EXPECT_EQ(Sqlite3(db, "SELECT COUNT(*) FROM Printers WHERE Number='0';"), "0\n");
}

}  // namespace
