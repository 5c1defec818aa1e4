// The services of the designer's windows, offscreen: the message box's button sets and
// its answers without an owner, the splash's sweep and placement, the percentage bar,
// pictures with colours replaced and greyed, the port list against a private spooler and a
// pseudo-terminal, the database choice of a dialog, the control fonts, and the printer
// catalogue's manufacturer help.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <set>
#include <sstream>

#include "designer/shell/PrinterCatalogue.h"
#include "designer/shell/QtTaskMessage.h"
#include "designer/shell/StartupSplash.h"
#include "designer/shell/WindowUtils.h"
#include "designer/shell/tests/DesignerInstallation.h"
#include "platform/gdi/PrintQueue.h"
#include "testsupport/TempFolder.h"
#include "testsupport/cups/PrivateCups.h"
#include "ui/tests/UiTestApp.h"

namespace {

using namespace designer;

// What the box showed, and the answer after `act` ran on it.
struct Shown {
  bool owned = true;
  QStringList buttons;
};
int Answer(Shown& shown, const std::function<void(QMessageBox*)>& act,
           const std::function<int()>& ask) {
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    shown.owned = box->parentWidget() != nullptr;
    for (QAbstractButton* b : box->buttons()) shown.buttons << b->text().remove('&');
    act(box);
  });
  return ask();
}

TEST(TaskMessageBox, ButtonSetsAndSafeAnswersWithoutAnOwner) {
  uitest::EnsureApp();
  const auto escape = [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); };
  Shown okOnly;
  EXPECT_EQ(Answer(okOnly, escape, [] { return TaskMessageBox(u"Abort?", u"T", kIconWarning, nullptr, {}, 2); }), kResultOk);
  EXPECT_EQ(okOnly.buttons, QStringList{"OK"});
  // a Yes/No question without owner is shown, unowned, and a dismissal answers No
  Shown yesNo;
  EXPECT_EQ(Answer(yesNo, escape, [] { return TaskMessageBox(u"Delete?", u"T", kIconWarning, nullptr, {}, kButtonsYesNo); }),
            kResultNo);
  EXPECT_FALSE(yesNo.owned);
  EXPECT_EQ(yesNo.buttons.size(), 2);
  Shown three;
  EXPECT_EQ(Answer(three, escape, [] { return TaskMessageBox(u"Save?", u"T", kIconWarning, nullptr, {}, 35); }), kResultCancel);
  EXPECT_EQ(three.buttons.size(), 3);
  // buttons of one's own answer their numbers; the first is the default
  const CustomButton custom[] = {{101, u"Keep"}, {102, u"Replace"}};
  Shown own;
  const auto second = [](QMessageBox* box) { box->buttons()[1]->click(); };
  EXPECT_EQ(Answer(own, second, [&] { return TaskMessageBox(u"File exists", u"T", kIconWarning, nullptr, {}, 0, custom); }), 102);
  const auto enter = [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); };
  EXPECT_EQ(Answer(own, enter, [&] { return TaskMessageBox(u"File exists", u"T", kIconWarning, nullptr, {}, 0, custom); }), 101);
  // a hidden owner shows for the time of the question
  QWidget owner;
  bool visibleMeanwhile = false;
  Shown owned;
  Answer(owned, [&](QMessageBox* box) { visibleMeanwhile = owner.isVisible(); box->buttons()[0]->click(); },
         [&] { return TaskMessageBox(u"Info", u"T", kIconInformation, &owner, u"more", 0); });
  EXPECT_TRUE(owned.owned);
  EXPECT_TRUE(visibleMeanwhile);
  EXPECT_FALSE(owner.isVisible());
}

TEST(Splash, SweepsNinePixelsEachTickForthAndBack) {
  int position = 0, step = StartupSplash::kStep;
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) {
    SweepStep(position, step, 30);
    seen.push_back(position);
  }
  EXPECT_EQ(seen, (std::vector<int>{9, 18, 27, 30, 21}));
  position = 5;
  step = -9;
  SweepStep(position, step, 30);
  EXPECT_EQ(position, 0);
  EXPECT_EQ(step, 9);
}

TEST(Splash, GoesOverTheLastWindowOnlyWhenThatLiesOnTheScreens) {
  const QRect screens(0, 0, 1280, 1024);
  EXPECT_FALSE(SplashPosition(std::nullopt, QSize(200, 100), screens));
  EXPECT_EQ(SplashPosition(QRect(100, 100, 800, 600), QSize(200, 100), screens), QPoint(400, 350));
  EXPECT_FALSE(SplashPosition(QRect(1000, 100, 800, 600), QSize(200, 100), screens));  // partly off
  EXPECT_FALSE(SplashPosition(QRect(3000, 100, 800, 600), QSize(200, 100), screens));  // a screen that is gone
}

TEST(Splash, TheBarTurnsBlackUpToThePosition) {
  uitest::EnsureApp();
  StartupSplash splash("Orvane Designer", "Loading", std::nullopt);
  for (int i = 0; i < 3; ++i) splash.Tick();
  EXPECT_EQ(splash.Position(), 27);
  // the columns passed that are not near white are black; beyond the position untouched
  const QImage& shown = splash.Shown();
  int black = 0, blackBeyond = 0;
  for (int x = 0; x < shown.width(); ++x) {
    const bool isBlack = shown.pixel(x, 0) == qRgb(0, 0, 0);
    (x < 18 ? black : blackBeyond) += isBlack;
  }
  EXPECT_GT(black, 0);
  EXPECT_EQ(blackBeyond, 0);
}

TEST(PercentBar, RestAtZeroDoneAtHundredAndTheNumberCentred) {
  uitest::EnsureApp();
  CStaticPercentBar bar;
  bar.resize(200, 20);
  bar.SetColors(QColor(0, 128, 0), QColor(255, 255, 0));
  auto colours = [&](int percent) {
    bar.SetPercent(percent);
    const QImage image = bar.grab().toImage();
    std::set<QRgb> seen;
    for (int x = 2; x < 60; ++x) seen.insert(image.pixel(x, 3));  // left of the number
    for (int x = 140; x < 198; ++x) seen.insert(image.pixel(x, 3));
    int dark = 0;
    for (int x = 80; x < 120; ++x)
      for (int y = 4; y < 16; ++y) dark += qGray(image.pixel(x, y)) < 60;
    return std::make_pair(seen, dark);
  };
  auto [zero, zeroText] = colours(0);
  EXPECT_EQ(zero, std::set<QRgb>{qRgb(255, 255, 0)});
  EXPECT_GT(zeroText, 0);
  auto [full, fullText] = colours(100);
  EXPECT_EQ(full, std::set<QRgb>{qRgb(0, 128, 0)});
  EXPECT_GT(fullText, 0);
}

TEST(Pictures, ColoursReplacedWithinTheToleranceAndGreyedDrawing) {
  QImage image(3, 1, QImage::Format_RGB32);
  image.setPixel(0, 0, qRgb(10, 20, 30));
  image.setPixel(1, 0, qRgb(11, 20, 30));
  image.setPixel(2, 0, qRgb(200, 0, 0));
  const QImage none = ReplaceBitmapColor(image, Qt::white, QColor(10, 20, 30), 0);
  EXPECT_EQ(none.pixel(0, 0), qRgb(10, 20, 30));
  const QImage exact = ReplaceBitmapColor(image, Qt::white, QColor(10, 20, 30), 1);
  EXPECT_EQ(exact.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(exact.pixel(1, 0), qRgb(11, 20, 30));
  const QImage near = ReplaceBitmapColor(image, Qt::white, QColor(10, 20, 30), 2);
  EXPECT_EQ(near.pixel(1, 0), qRgb(255, 255, 255));

  QImage grey(2, 1, QImage::Format_RGB32);
  grey.setPixel(0, 0, qRgb(100, 100, 100));
  grey.setPixel(1, 0, qRgb(0, 0, 0));
  QImage target(2, 1, QImage::Format_RGB32);
  QPainter p(&target);
  DrawBitmapToDC(p, QRect(0, 0, 2, 1), grey, false, true);
  p.end();
  EXPECT_EQ(target.pixel(0, 0), qRgb(100, 100, 100));
  EXPECT_EQ(target.pixel(1, 0), qRgb(128, 128, 128));
}

TEST(PortList, ExactlyTheQueuesLpstatLists) {
  testsupport::TempFolder tmp;
  testsupport::PrivateCups cups(tmp);
  ASSERT_NO_FATAL_FAILURE(cups.Start());
  ASSERT_NO_FATAL_FAILURE(cups.AddQueue("zebra_raw"));
  ASSERT_NO_FATAL_FAILURE(cups.AddQueue("avery_raw"));
  ASSERT_NO_FATAL_FAILURE(cups.AddQueue("to_file", "", "file://" + (tmp / "file.out").string()));
  std::istringstream lines(testsupport::RunCommand("lpstat -h " + testsupport::ShellQuote(cups.Socket()) + " -e"));
  QStringList lpstat;
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) lpstat << QString::fromStdString(line);
  lpstat.sort();
  ASSERT_EQ(lpstat, (QStringList{"avery_raw", "to_file", "zebra_raw"})) << cups.Log();
  EXPECT_EQ(PrinterPortEntries(plat::gdi::ListQueues()), lpstat);

  uitest::EnsureApp();
  QComboBox combo;
  combo.addItem("stale");
  FillPrinterPortCombo(&combo);
  ASSERT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.itemText(2), "zebra_raw");
  EXPECT_EQ(combo.currentIndex(), 0);
}

TEST(PortEntries, EachQueueOnceWhateverTheCase) {
  const std::vector<plat::gdi::QueueInfo> queues = {{"b", ""}, {"A", ""}, {"a", ""}, {"", ""}};
  EXPECT_EQ(PrinterPortEntries(queues), (QStringList{"A", "b"}));
}

TEST(Dialogs, TheDatabaseChoiceAndAFontForEachControl) {
  uitest::EnsureApp();
  QWidget numbered;
  auto* number = new QLineEdit(&numbered);
  number->setObjectName("c1572");
  number->setText("7");
  EXPECT_EQ(GetDatabaseChoice(&numbered), 2);
  number->clear();
  EXPECT_EQ(GetDatabaseChoice(&numbered), 0);
  InitDatabaseChoice(&numbered, 1, [](int) { return QString(); });
  EXPECT_EQ(number->text(), "1");

  QWidget chosen;
  auto* combo = new QComboBox(&chosen);
  combo->setObjectName("c1027");
  InitDatabaseChoice(&chosen, 2, [](int n) { return QString::number(n); });
  EXPECT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->itemText(1), "10080");
  EXPECT_EQ(GetDatabaseChoice(&chosen), 2);
  InitDatabaseChoice(&chosen, 1, [](int n) { return QString::number(n); });
  EXPECT_EQ(combo->count(), 2);  // filled once
  EXPECT_EQ(GetDatabaseChoice(&chosen), 1);

  QComboBox sizes;
  sizes.addItems({"10 mm", "15 mm", "20 mm"});
  SelectComboString(&sizes, "12");
  EXPECT_EQ(sizes.currentIndex(), 1);
  EXPECT_EQ(GetComboNumber(&sizes), 15);
  SelectComboString(&sizes, "big");
  EXPECT_EQ(sizes.currentIndex(), -1);

  const QFont shared("Courier New", 10, QFont::Bold);
  QLineEdit a, b;
  a.resize(100, 30);
  b.resize(100, 20);
  CreateControlFont(&a, shared);
  CreateControlFont(&b, shared);
  EXPECT_EQ(a.font().pixelSize(), 24);
  EXPECT_EQ(b.font().pixelSize(), 14);
  EXPECT_TRUE(a.font().bold());
}

TEST(Dialogs, ControlsShownAndHiddenByTheirNumber) {
  uitest::EnsureApp();
  QWidget dialog;
  auto* control = new QLineEdit(&dialog);
  control->setObjectName("c1234");
  dialog.show();
  ShowDlgItem(&dialog, 1234, false);
  EXPECT_FALSE(control->isVisible());
  ShowDlgItem(&dialog, 1234, true);
  EXPECT_TRUE(control->isVisible());
  ShowDlgItem(&dialog, 999, false);  // no such control: nothing
}

TEST(Catalogue, ManufacturerHelpAndOpeningTwice) {
  designertest::Installation inst;
  auto state = inst.State();
  ASSERT_TRUE(RunStartup(*state));
  const std::string file = (inst.setup() / "OvnPrinters.dta").string();
  int status = 0;
  testsupport::RunCommand(
      "/usr/bin/python3 -c \"import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); "
      "c.execute('CREATE TABLE MANUFACTURER (ID TEXT, HelpTopic TEXT)'); "
      "c.executemany('INSERT INTO MANUFACTURER VALUES (?,?)', [('01A','10777'),('02B',''),('03C','0')]); c.commit()\" " +
          testsupport::ShellQuote(file),
      &status);
  ASSERT_EQ(status, 0);
  int errors = 0;
  PrinterCatalogue catalogue(state->workspace, state->setupFolder, [&] { ++errors; });
  EXPECT_EQ(catalogue.Open(true), 1);
  EXPECT_EQ(catalogue.Open(true), 0);
  EXPECT_TRUE(catalogue.IsOpen());
  std::vector<int> shown;
  auto show = [&](int topic) {
    shown.push_back(topic);
    return true;
  };
  EXPECT_EQ(catalogue.ShowManufacturerHelp(-1, u"01A", show), 1);
  EXPECT_EQ(catalogue.ShowManufacturerHelp(-1, u"02B", show), 0);
  EXPECT_EQ(catalogue.ShowManufacturerHelp(-1, u"03C", show), 0);
  EXPECT_EQ(catalogue.ShowManufacturerHelp(-1, u"x' OR '1'='1", show), 0);
  EXPECT_EQ(catalogue.ShowManufacturerHelp(-1, u"", show), 0);
  EXPECT_EQ(catalogue.ShowManufacturerHelp(7, u"01A", show), 0);  // no configuration at 7
  EXPECT_EQ(shown, std::vector<int>{10777});
  EXPECT_EQ(catalogue.Close(), 1);
  EXPECT_EQ(catalogue.Close(), 0);
  EXPECT_EQ(errors, 0);
  RunShutdown(*state);
}

}  // namespace
