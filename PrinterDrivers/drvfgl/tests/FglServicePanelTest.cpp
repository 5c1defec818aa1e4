// The RFID service panel under QTest on the offscreen platform, over the direct link to the
// FGL RFID device and its in-memory card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrinterDrivers/drvfgl/tests/FglDriverFixture.h"
#include "PrinterDrivers/drvfgl/tests/FglMemoryCard.h"
// Qt's keywords after the engine's headers, which use its words as names
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "PrinterDrivers/drvfgl/FglLink.h"
#include "PrinterDrivers/drvfgl/FglRfidCoder.h"
#include "PrinterDrivers/drvfgl/FglServicePanel.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "PrinterDrivers/framework/tests/MessageBoxUser.h"
#include "testsupport/PeerListener.h"

namespace fglservicepaneltest {

using fgltest::MemoryFglCard;
using Panel = FglServicePanel;

const std::string kSector3Block1 = "303132333435363738393A3B3C3D3E3F";

struct PanelUnderTest {
  // `screenBoxes`: the panel's boxes are shown on the screen, for a user to read and close
  explicit PanelUnderTest(int libraryCard, const char* tagType = nullptr, bool askPrinter = false,
                          bool screenBoxes = false)
      : card(libraryCard) {
    EnsureDialogTestApp();
    if (tagType) device.SetTagType(tagType);
    link = FglLink::Open({"127.0.0.1", device.Port()}, 2000);
    coder = std::make_unique<FglRfidCoder>(*link, kFglUltralightEv1Small);
    panel = std::make_unique<Panel>(nullptr, *coder, "127.0.0.1:" + QString::number(device.Port()),
                                    "Mifare Ultralight-EV1 64 bytes", askPrinter);
    if (screenBoxes) return;
    SetHostResponder([this](const HostQuestion& q) {
      messages.push_back(std::string(q.text));
      return 1;
    });
  }
  ~PanelUnderTest() { SetHostResponder({}); }
  void Click(int id) { QTest::mouseClick(panel->Control<QPushButton>(id), Qt::LeftButton); }
  void Focus(int cell) {
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(panel->Cell(cell), &in);
  }
  std::string Text(int id) { return panel->Control<QLineEdit>(id)->text().toStdString(); }
  bool Enabled(int id) { return panel->Control<QPushButton>(id)->isEnabled(); }

  MemoryFglCard card;
  testsupport::FglRfidDevice device{card};
  std::unique_ptr<FglLink> link;
  std::unique_ptr<FglRfidCoder> coder;
  std::unique_ptr<Panel> panel;
  std::vector<std::string> messages;
};

TEST(FglServicePanel, ReadAllFillsTheGridFromTheCard) {
  PanelUnderTest t(1);
  t.card.card.SetBlock(13, kSector3Block1);
  ASSERT_TRUE(t.panel->Start());
  // a session set to an Ultralight type without "rfa" works as Classic, naming the session's type
  EXPECT_EQ(t.Text(Panel::kPresent), "Mifare Ultralight-EV1 64 bytes");
  EXPECT_EQ(t.Text(Panel::kUid), "04A1B2C3");
  t.Click(Panel::kReadAll);
  for (int i = 0; i < Panel::kCells; ++i) EXPECT_EQ(t.panel->Cell(i)->text().size(), 32) << i;
  EXPECT_EQ(t.panel->Cell(13)->text().toStdString(), kSector3Block1);
}

TEST(FglServicePanel, AClassicBlockTakes32Digits) {
  PanelUnderTest t(1);
  ASSERT_TRUE(t.panel->Start());
  t.Focus(5);
  const QString text(31, QChar('A'));
  t.panel->Cell(5)->setText(text);
  t.panel->Cell(5)->setText(text);
  t.messages.clear();
  // the button waits for 32 digits: the command as the button would give it
  t.panel->OnCommand(Panel::kWrite, kNotifyClicked);
  ASSERT_EQ(t.messages.size(), 1u);
  EXPECT_EQ(t.messages[0], "Illegal data length (31). Must be 32\r\n\n" + text.toStdString());
}

TEST(FglServicePanel, SelectingAnotherSectorForgetsTheAuthentication) {
  PanelUnderTest t(1);
  ASSERT_TRUE(t.panel->Start());
  t.Focus(12);
  t.Click(Panel::kAuthenticate);  // loads the transport key A
  t.Click(Panel::kRead);
  EXPECT_TRUE(t.panel->Authenticated(3));
  EXPECT_TRUE(t.panel->Control<QCheckBox>(Panel::kAuthenticated)->isChecked());
  t.Focus(20);
  EXPECT_FALSE(t.panel->Authenticated(3));
  EXPECT_FALSE(t.panel->Control<QCheckBox>(Panel::kAuthenticated)->isChecked());
}

TEST(FglServicePanel, UltralightPagesFromFourAndNotTheLastColumn) {
  PanelUnderTest t(3, "Mifare Ultralight/ISO14443A", true);
  ASSERT_TRUE(t.panel->Start());
  EXPECT_EQ(t.Text(Panel::kPresent), "Mifare Ultralight");
  EXPECT_TRUE(t.panel->Cell(48)->isHidden());
  t.Focus(7);
  t.panel->Cell(7)->setText("11223344");
  EXPECT_FALSE(t.Enabled(Panel::kWrite));
  t.Focus(8);
  t.panel->Cell(8)->setText("11223344");
  EXPECT_TRUE(t.Enabled(Panel::kWrite));
  t.Click(Panel::kWrite);
  EXPECT_EQ(t.card.card.Page(8), "11223344");
}

TEST(FglServicePanel, AFeedWithoutAnswerClearsTheCard) {
  PanelUnderTest t(1);
  ASSERT_TRUE(t.panel->Start());
  ASSERT_EQ(t.Text(Panel::kUid), "04A1B2C3");
  t.panel->Control<QCheckBox>(Panel::kCut)->setChecked(true);
  t.Click(Panel::kFeed);
  EXPECT_EQ(t.device.Commands().back(), "<p>");
  EXPECT_EQ(t.Text(Panel::kUid), "");
  EXPECT_EQ(t.Text(Panel::kPresent), "No RFID Card Present");
}

// A read the encoder refuses: the box names the error letter the printer then reports.
TEST(FglServicePanel, AFailedReadShowsThePrintersReason) {
  const std::pair<char, const char*> letters[] = {
      {'C', "Wrong Format sent to printer"}, {'R', "Read Tag Failed"}, {'S', "Select Tag Failed"},
      {'T', "Card Timeout"},                 {'W', "Write Tag Failed"}, {'Z', "Encoder Error"},
      {'A', "Invalid Error Response"},
  };
  for (const auto& [letter, reason] : letters) {
    SCOPED_TRACE(letter);
    PanelUnderTest t(1, nullptr, false, true);
    ASSERT_TRUE(t.panel->Start());
    t.device.SetErrorLetter(letter);
    BoxUser user({});
    t.Focus(12);
    t.Click(Panel::kRead);  // no key loaded yet: the encoder refuses the block
    ASSERT_EQ(user.seen.size(), 1u);
    EXPECT_EQ(user.seen[0].title, "Read Card Error");
    EXPECT_EQ(user.seen[0].text, reason);
    EXPECT_EQ(t.panel->Cell(12)->text(), "");
    EXPECT_FALSE(t.panel->Authenticated(3));
  }
}

TEST(FglServicePanel, AWrittenBlockIsConfirmedAndAFailedOneSaidSo) {
  PanelUnderTest t(1, nullptr, false, true);
  ASSERT_TRUE(t.panel->Start());
  BoxUser user({});
  t.Focus(13);
  t.Click(Panel::kAuthenticate);  // the transport key A
  t.Click(Panel::kRead);          // a sector read may be written
  user.seen.clear();
  t.panel->Cell(13)->setText(QString::fromStdString(kSector3Block1));
  ASSERT_TRUE(t.Enabled(Panel::kWrite));
  t.Click(Panel::kWrite);
  ASSERT_EQ(user.seen.size(), 1u);
  EXPECT_EQ(user.seen[0].title, "OK");
  EXPECT_EQ(user.seen[0].text, "Sector successfully written");
  EXPECT_EQ(t.card.card.Block(13), kSector3Block1);

  t.card.card.failWritesTo.insert(13);
  t.Click(Panel::kWrite);
  ASSERT_EQ(user.seen.size(), 2u);
  EXPECT_EQ(user.seen[1].title, "ERROR");
  EXPECT_EQ(user.seen[1].text, "Could not write sector");
}

// A network port where no printer listens: the driver says the connection did not open.
TEST_F(FglDriverTest, AServicePanelWhoseConnectionFailsSaysSo) {
  EnsureDialogTestApp();
  BoxUser user({});
  const std::string port = "IP:127.0.0.1:" + std::to_string(testsupport::FreeLoopbackPort());
  FunctionText(subcode::PortText, std::u16string(port.begin(), port.end()).c_str());
  PrnWord record[4] = {0, 7, 0, 0};
  EXPECT_EQ(Function(subcode::RfidPrePass, ToPrnWord(record)), 0);
  ASSERT_EQ(user.seen.size(), 1u);
  EXPECT_EQ(user.seen[0].title, "Error");
  EXPECT_EQ(user.seen[0].text, "Could not open IP connection to Native DrvFgl Printer");
  EXPECT_FALSE(QApplication::activeModalWidget());
}

// Without a network address the driver says so and opens no panel.
TEST_F(FglDriverTest, TheServicePanelNeedsANetworkPort) {
  EnsureDialogTestApp();
  BoxUser user({});
  FunctionText(subcode::PortText, u"COM1");
  PrnWord record[4] = {0, 7, 0, 0};
  EXPECT_EQ(Function(subcode::RfidPrePass, ToPrnWord(record)), 0);
  record[1] = 3;
  EXPECT_EQ(Function(subcode::RfidPrePass, ToPrnWord(record)), 324);
  ASSERT_EQ(user.seen.size(), 1u);
  EXPECT_EQ(user.seen[0].text, "Missing IP connection to Native DrvFgl Printer");
  // no panel was made
  EXPECT_FALSE(QApplication::activeModalWidget());
}

}  // namespace fglservicepaneltest
