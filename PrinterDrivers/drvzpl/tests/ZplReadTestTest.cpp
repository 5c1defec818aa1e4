// The RFID read-and-print test: its settings, the block it sends and its dialog.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "PrinterDrivers/drvzpl/ZplReadTest.h"
#include "PrinterDrivers/drvzpl/ZplSettings.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "PrinterDrivers/framework/tests/ShippedWords.h"
#include "testsupport/TempFolder.h"

namespace {

// The tag type handed in becomes the ^RS number, except that 0 goes out as 1 here. Position, font
// size and the other fields left unset come from the struct's own defaults, hence ^FO100,100 and
// ^A0N,20.
TEST(ZplReadTest, BlockForTheUniqueIdOrTheDataBlocks) {
  ZplSettings prefixes;
  ZplReadTestSettings s;
  s.readTagId = 1;
  s.noLabels = 2;
  EXPECT_EQ(ZplReadTestBlock(prefixes, s, 0),
            "^XA\r\n^RS1\r\n^FO100,100^A0N,20^FN0^FS\r\n^RI0^FS^FD \r\n^PQ2\r\n^XZ\r\n");
  // Positional, in field order: read data rather than the id, from block 3, 2 blocks, at (10, 20),
  // font size 30, 1 label. Reordering the struct's fields would silently change this case.
  s = ZplReadTestSettings{0, 3, 2, 10, 20, 30, 1};
  // The configured prefix has to replace each caret, including those of the closing ^FS and ^XZ.
  prefixes.formatPrefix = '#';
  EXPECT_EQ(ZplReadTestBlock(prefixes, s, 4), "#XA\r\n#RS4\r\n#FO10,20#A0N,30#FN0#FS\r\n#RT0,3,2#FS\r\n#PQ1\r\n#XZ\r\n");
}

TEST(ZplReadTest, SettingsWithTheirDefaultsAndFallbacks) {
  testsupport::TempFolder folder;
  const auto ini = folder.path() / "ZEBRA.INI";
  // The file does not exist yet, so these are the values for missing keys.
  ZplReadTestSettings s = ZplReadTestLoad(ini);
  EXPECT_EQ(s.readTagId, 0);
  EXPECT_EQ(s.fromBlock, 1);
  EXPECT_EQ(s.noBlocks, 1);
  EXPECT_EQ(s.xPos, 100);
  EXPECT_EQ(s.yPos, 100);
  EXPECT_EQ(s.fontSize, 20);
  EXPECT_EQ(s.noLabels, 1);
  // An unreadable value need not fall back to the missing-key default: FromBlock=x gives 0 instead
  // of 1, and nFontSize=big gives 100 instead of 20.
  folder.Write("ZEBRA.INI", "[ReadTest]\nReadTagId=x\nFromBlock=x\nNoBlocks=x\nxPos=x\nyPos=7\nnFontSize=big\nNoLabels=\n");
  s = ZplReadTestLoad(ini);
  EXPECT_EQ(s.readTagId, 0);
  EXPECT_EQ(s.fromBlock, 0);
  EXPECT_EQ(s.noBlocks, 1);
  EXPECT_EQ(s.xPos, 100);
  EXPECT_EQ(s.yPos, 7);
  EXPECT_EQ(s.fontSize, 100);
  EXPECT_EQ(s.noLabels, 1);
}

TEST(ZplReadTest, DialogSendsTheBlockAndStoresItsSettings) {
  // Qt needs its application object before any widget is built.
  EnsureDialogTestApp();
  testsupport::TempFolder folder;
  const auto ini = folder.path() / "ZEBRA.INI";
  const std::string port = (folder.path() / "printer.prn").string();
  ZplSettings prefixes;
  // Declared before the dialog because its callback holds a reference to this list and must not
  // outlive it.
  std::vector<std::pair<QString, bool>> messages;
  ZplReadTestDialog dialog(nullptr, ini, prefixes, 2, port,
                           [&](const QString& text, const QString&, bool error) { messages.emplace_back(text, error); });
  ASSERT_TRUE(dialog.Start());
  auto* readPrint = dialog.Control<QPushButton>(ZplReadTestDialog::kReadPrint);
  auto* portEdit = dialog.Control<QLineEdit>(ZplReadTestDialog::kPort);
  auto* from = dialog.Control<QLineEdit>(ZplReadTestDialog::kFromBlock);
  ASSERT_TRUE(readPrint && portEdit && from);
  EXPECT_EQ(portEdit->text().toStdString(), port);
  EXPECT_TRUE(readPrint->isEnabled());

  // a block number that is not a number bars reading data, not reading the id
  from->setText("x");
  EXPECT_FALSE(readPrint->isEnabled());
  dialog.Control<QRadioButton>(ZplReadTestDialog::kReadId)->click();
  EXPECT_TRUE(readPrint->isEnabled());
  // An empty port bars the button even in id mode, which needs no block numbers.
  portEdit->setText("");
  EXPECT_FALSE(readPrint->isEnabled());
  portEdit->setText(QString::fromStdString(port));

  // Only the label count changes, giving ^PQ3; ^RS2 comes from the constructor's tag type.
  dialog.Control<QLineEdit>(ZplReadTestDialog::kNoLabels)->setText("3");
  readPrint->click();
  EXPECT_EQ(testsupport::ReadAll(port), "^XA\r\n^RS2\r\n^FO100,100^A0N,20^FN0^FS\r\n^RI0^FS^FD \r\n^PQ3\r\n^XZ\r\n");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].first, "Read/Print command sent to printer");
  EXPECT_FALSE(messages[0].second);

  portEdit->setText("IP:127.0.0.1:1");  // nothing listens there
  readPrint->click();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_TRUE(messages[1].first.startsWith("Cannot open port "));
  EXPECT_TRUE(messages[1].second);

  dialog.Control<QPushButton>(ZplReadTestDialog::kQuit)->click();
  // Had "x" reached the file, FromBlock would load as 0, as the settings test shows; 1 proves it
  // was not written.
  const ZplReadTestSettings stored = ZplReadTestLoad(ini);
  EXPECT_EQ(stored.readTagId, 1);
  EXPECT_EQ(stored.noLabels, 3);
  EXPECT_EQ(stored.fromBlock, 1);  // "x" was no number: the stored value stays
}

TEST(ZplReadTest, DialogShowsTheWordsOfTheShippedTextFile) {
  EnsureDialogTestApp();
  testsupport::TempFolder folder;
  // No button is pressed here, so an empty port and a callback that does nothing are enough.
  ZplReadTestDialog dialog(nullptr, folder.path() / "ZEBRA.INI", ZplSettings{}, 2, "",
                           [](const QString&, const QString&, bool) {});
  ASSERT_TRUE(dialog.Start());
  ExpectShippedWords(&dialog, "PrinterDrivers/drvzpl/DrvZpl.atx");
}

}  // namespace
