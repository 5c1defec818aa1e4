// RFID tag writing and the tag-type answers of the RFID models, and the lists the driver
// fills for the host's set-up page.
#include <gtest/gtest.h>

#include "PrinterDrivers/drvzpl/tests/ZplDriverFixture.h"
#include "PrinterDrivers/framework/DriverRecords.h"
// Qt's keywords after the engine's headers, which use its words as names
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <filesystem>

#include "PrinterDrivers/drvzpl/ZplReadTest.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "PrinterDrivers/framework/dialogs/DriverWindowValues.h"
#include "PrinterDrivers/framework/dialogs/QtDriverWindows.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "testsupport/TestPaths.h"

namespace {

using ZplRfid = ZplDriverTest;

PRNIO_RFIDENCODE Tag(int type, const char* data, int hex = 0, int block = 0, int protect = 0) {
  PRNIO_RFIDENCODE r{};
  r.tagType = std::uint8_t(type);
  r.hexData = std::uint8_t(hex);
  r.firstBlock = std::uint8_t(block);
  r.writeProtect = std::uint8_t(protect);
  r.data = ToPrnWord(data);
  return r;
}

TEST_F(ZplRfid, TagWritesInTheOutputPass) {
  Params(u"R402");  // an RFID model
  PRNIO_RFIDENCODE epc = Tag('0', "3034257BF7194E4000001A85");
  PRNIO_RFIDENCODE hf = Tag(2, "0A-ff-1g-42", 1, 3, 1);
  PRNIO_RFIDENCODE plain = Tag(1, "AB");
  ASSERT_EQ(Start(), 1);
  std::vector<PrnWord> answers;
  Label([&] {
    for (auto* r : {&epc, &hf, &plain}) answers.push_back(Function(subcode::RfidEncode, ToPrnWord(r)));
  });
  label.printer.IO_EndPrintLabel(0);
  EXPECT_EQ(answers, (std::vector<PrnWord>{1, 1, 1, 1, 1, 1}));
  const std::string stream = Stream();
  EXPECT_NE(stream.find("^RFW,H,,,A^FD3034257BF7194E4000001A85^FS\r\n"), std::string::npos) << stream;
  // the hex pairs give their bytes, a pair that is not hex gives none
  EXPECT_NE(stream.find(std::string("^RS2\r\n^WT3,0,0,1,0^FD\x0A\xFF\x42^FS\r\n")), std::string::npos) << stream;
  EXPECT_NE(stream.find("^RS5\r\n^WT0,0,0,0,0^FDAB^FS\r\n"), std::string::npos) << stream;
  // nothing of it in the scan pass
  EXPECT_EQ(stream.find("^RFW"), stream.rfind("^RFW"));
}

// ^WT counts blocks from 0, as the field stores its first block and as the block ranges the
// driver reports for each tag type run: the top of a range is the tag's last block.
TEST_F(ZplRfid, FirstBlockGoesOutUnchanged) {
  struct Case {
    int type, block;
    const char* wt;
  } cases[] = {{1, 3, "^RS5\r\n^WT3,"}, {1, 0, "^RS5\r\n^WT0,"}, {2, 7, "^RS2\r\n^WT7,"}};
  Params(u"R402");
  std::vector<PRNIO_RFIDENCODE> tags;
  for (const Case& c : cases) tags.push_back(Tag(c.type, "AB", 0, c.block));
  ASSERT_EQ(Start(), 1);
  Label([&] {
    for (auto& tag : tags) EXPECT_EQ(Function(subcode::RfidEncode, ToPrnWord(&tag)), 1u);
  });
  label.printer.IO_EndPrintLabel(0);
  const std::string stream = Stream();
  for (const Case& c : cases)
    EXPECT_NE(stream.find(c.wt), std::string::npos) << c.type << " " << c.block << "\n" << stream;
}

TEST_F(ZplRfid, TagTypeAnswers) {
  struct Case {
    int type, bytes, range;
  } cases[] = {{2, 4, 0x70000},   {3, 4, 0xF0003},   {4, 8, 0x1F0002},
               {'0', 2, 0x70002}, {0, 32, 0xFF0000}, {1, 32, 0xFF0000}};
  for (const char16_t* model : {u"R402", u"ZD621R_8"}) {
    Params(model);
    EXPECT_EQ(Function(subcode::RfidSupport), 1u);
  }
  Params(u"R402");
  for (const Case& c : cases) {
    EXPECT_EQ(Function(subcode::RfidBlockSize, PrnWord(c.type)), PrnWord(c.bytes)) << c.type;
    EXPECT_EQ(Function(subcode::RfidLimits, PrnWord(c.type)), PrnWord(c.range)) << c.type;
  }
  // the EPC question is answered whatever the model
  PRNIO_RFIDENCODE epc = Tag('0', ""), hf = Tag(2, "");
  PrnWord ask[2] = {ToPrnWord(&epc), 8};
  Params(u"105S6");
  EXPECT_EQ(Function(subcode::RfidPrePass, ToPrnWord(ask)), 1u);
  ask[1] = 9;
  EXPECT_EQ(Function(subcode::RfidPrePass, ToPrnWord(ask)), 0u);
  ask[0] = ToPrnWord(&hf);
  ask[1] = 8;
  EXPECT_EQ(Function(subcode::RfidPrePass, ToPrnWord(ask)), 0u);
  // models without RFID answer nothing else
  EXPECT_EQ(Function(subcode::RfidSupport), 0u);
  EXPECT_EQ(Function(subcode::RfidBlockSize, 2), 0u);
  EXPECT_EQ(Function(subcode::RfidLimits, 2), 0u);
  ASSERT_EQ(Start(), 1);
  Label([&] { EXPECT_EQ(Function(subcode::RfidEncode, ToPrnWord(&epc)), 0u); });
  label.printer.IO_EndPrintLabel(0);
  EXPECT_EQ(Stream().find("^RFW"), std::string::npos);
}

std::vector<std::pair<std::u16string, PrnWord>> Items(const DriverListValues& list) {
  std::vector<std::pair<std::u16string, PrnWord>> out;
  for (const DriverListValues::Entry& e : list.entries) out.emplace_back(e.text, e.data);
  return out;
}

TEST_F(ZplRfid, TagTypeListByModel) {
  EnsureDialogTestApp();
  Params(u"R402");  // HF and EPC tags
  DriverListValues all;
  EXPECT_EQ(Function(subcode::CardTypeList, DriverWindowWord<IDriverList>(&all)), 0u);
  using Item = std::pair<std::u16string, PrnWord>;
  EXPECT_EQ(Items(all), (std::vector<Item>{{u"Default", 0},
                                           {u"ISO 15693", 1},
                                           {u"Texas Instrument Tag-it", 2},
                                           {u"Philips I-Code", 3},
                                           {u"Inside Technologies Picotag 2K", 4},
                                           {u"EPC Class 1, Gen 2", 48}}));
  Params(u"ZD621R_8");  // EPC tags only
  DriverListValues epc;
  Function(subcode::CardTypeList, DriverWindowWord<IDriverList>(&epc));
  EXPECT_EQ(Items(epc), (std::vector<Item>{{u"EPC Class 1, Gen 2", 48}}));

  QWidget window;
  window.setEnabled(false);
  EXPECT_EQ(Function(subcode::RfidWindow, ToPrnWord(&window)), 0u);
  EXPECT_TRUE(window.isEnabled());
  EXPECT_TRUE(window.isVisible());
}

TEST_F(ZplRfid, SetUpPageLists) {
  EnsureDialogTestApp();
  Params(u"");
  struct Case {
    int subCode;
    QStringList texts;
  } cases[] = {
      {122, {" ", "ThermTransfer", "DirectThermal"}},
      {124, {" ", "Tear Off", "Rewind", "Peel Off", "Cutter", "Applicator", "Peel Off, No Backfeed"}},
      {126, {"Gap", "Black Mark", "Default"}},
  };
  for (const Case& c : cases) {
    QComboBox box;
    QtDriverList list(&box);
    EXPECT_EQ(Function(c.subCode, DriverWindowWord<IDriverList>(&list)), 1u) << c.subCode;
    QStringList texts;
    for (int i = 0; i < box.count(); ++i) texts << box.itemText(i);
    EXPECT_EQ(texts, c.texts) << c.subCode;
  }
  EXPECT_EQ(Function(subcode::MediaTypeList, 0), 0u);
  // an older host's combo box is no list: refused, not filled
  QComboBox widget;
  EXPECT_EQ(Function(subcode::MediaTypeList, ToPrnWord(static_cast<QWidget*>(&widget))), 0u);
  EXPECT_EQ(widget.count(), 0);
}

// The module in a folder of its own, where the read test keeps its settings.
class ZplRfidOwnFolder : public ZplDriverTest {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(std::filesystem::path(testsupport::BinDir()) / "DrvZpl.d32", folder / "DrvZpl.d32");
    label.printer.SetDriverFolder(folder.path().u16string());
    ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvZpl", nullptr), 1);
  }
};

TEST_F(ZplRfidOwnFolder, ReadTestRunsWithTheRecordsPortAndTagType) {
  EnsureDialogTestApp();
  Params(u"R402");
  const std::string port = (folder.path() / "reader.prn").string();
  PRNIO_READTEST record{};
  record.tagType = 3;
  record.port = ToPrnWord(port.c_str());
  QString shownPort, message;
  QObject context;  // the timers end with the test
  QTimer::singleShot(50, &context, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->objectName(), "READTEST");
    EXPECT_EQ(dialog->windowTitle(), "RFID Read & Print Test");
    shownPort = dialog->findChild<QLineEdit*>(QString::number(ZplReadTestDialog::kPort))->text();
    QTimer::singleShot(50, &context, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_TRUE(box);
      message = box->text();
      box->button(QMessageBox::Ok)->click();
    });
    dialog->findChild<QPushButton*>(QString::number(ZplReadTestDialog::kReadPrint))->click();
    dialog->findChild<QPushButton*>(QString::number(ZplReadTestDialog::kQuit))->click();
  });
  EXPECT_EQ(Function(subcode::RfidRecord, ToPrnWord(&record)), 0u);
  EXPECT_EQ(shownPort.toStdString(), port);
  EXPECT_EQ(message, "Read/Print command sent to printer");
  // the data blocks of the defaults, with the printer's code of tag type 3
  EXPECT_EQ(testsupport::ReadAll(port), "^XA\r\n^RS3\r\n^FO100,100^A0N,20^FN0^FS\r\n^RT0,1,1^FS\r\n^PQ1\r\n^XZ\r\n");
  // the settings are kept beside the module
  EXPECT_TRUE(std::filesystem::exists(folder / "ZEBRA.INI"));

  Params(u"105S6");  // no RFID: no dialog
  EXPECT_EQ(Function(subcode::RfidRecord, ToPrnWord(&record)), 0u);
}

}  // namespace
