// The options page of the ZPL mode: the option words it composes from its controls and the
// controls it sets from the host's text.
#include <gtest/gtest.h>

#include <cstring>

#include "PrinterDrivers/drvzpl/ZplSettings.h"
#include "PrinterDrivers/drvzpl/tests/ZplDriverFixture.h"
// Qt's keywords after the engine's headers, which use its words as names
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "PrinterDrivers/drvzpl/ZplParamsPage.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "PrinterDrivers/framework/dialogs/QtDriverWindows.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "PrinterDrivers/framework/tests/ShippedWords.h"
#include "testsupport/TempFolder.h"

namespace {

struct App {
  App() { EnsureDialogTestApp(); }
};

struct Host : App {
  Host() {
    record.size = kDriverParamsSize;
    std::strcpy(record.model, "105S6");
    record.parent = ToPrnWord(&window);
    record.parameterText = DriverWindowWord<IDriverHostText>(&parameterText);
    record.codePageText = DriverWindowWord<IDriverHostText>(&charsetText);
  }
  QWidget window;
  QLineEdit parameters, charset;
  QtHostText parameterText{&parameters}, charsetText{&charset};
  PRNIO_DRIVERPARAMS record{};
};

TEST(ZplParamsPage, OpeningOnAnEmptyTextWritesTheDefaults) {
  Host host;
  ZplParamsPage page(host.record, "");
  ASSERT_TRUE(page.Start());
  EXPECT_EQ(host.parameters.text(), "nv ad pa ta000 jsn");
  EXPECT_EQ(page.Control<QComboBox>(ZplParamsPage::kCharacterSet)->currentIndex(), 0);  // 1252
}

TEST(ZplParamsPage, ControlsComposeTheirWords) {
  Host host;
  host.parameters.setText("v m pmt mtd nc5 ta-010 js30 cl cll3");
  host.charset.setText("12");
  ZplParamsPage page(host.record, "COM1");
  ASSERT_TRUE(page.Start());
  EXPECT_EQ(host.parameters.text(), "v m nc5 mtd pmt ad pa cl cll3 ta-010 js30");
  EXPECT_EQ(page.Control<QComboBox>(ZplParamsPage::kCharacterSet)->currentIndex(), 12);

  // a custom characters group with its edits empty
  page.Control<QCheckBox>(ZplParamsPage::kCustom)->click();
  for (int id : {ZplParamsPage::kDelimiter, ZplParamsPage::kFormatPrefix, ZplParamsPage::kControlPrefix})
    page.Control<QLineEdit>(id)->setText("");
  EXPECT_TRUE(host.parameters.text().contains(" c=,^~ ")) << host.parameters.text().toStdString();
  page.Control<QCheckBox>(ZplParamsPage::kCustom)->click();

  // "-" alone in the tear-off edit
  page.Control<QLineEdit>(ZplParamsPage::kTearOffEdit)->setText("-");
  EXPECT_TRUE(host.parameters.text().contains(" ta-001 ")) << host.parameters.text().toStdString();
  page.Control<QLineEdit>(ZplParamsPage::kTearOffEdit)->setText("500");
  EXPECT_TRUE(host.parameters.text().contains(" ta000 "));
  page.Control<QCheckBox>(ZplParamsPage::kTearOff)->click();
  EXPECT_TRUE(host.parameters.text().contains(" ta? "));

  // ticking an adjustment writes 1; single image takes the Base64 format
  page.Control<QCheckBox>(ZplParamsPage::kAdjustX)->click();
  EXPECT_TRUE(host.parameters.text().contains(" ax1 "));
  page.Control<QCheckBox>(ZplParamsPage::kSingleImage)->click();
  EXPECT_TRUE(host.parameters.text().startsWith("v sb gbz m "));

  // the character set list writes the host's character set edit
  page.Control<QComboBox>(ZplParamsPage::kCharacterSet)->setCurrentIndex(14);
  EXPECT_EQ(host.charset.text(), "99");
}

// The message boxes the page shows, answered in turn with the given buttons. The timers end
// with this object.
struct Boxes {
  struct Seen {
    QString title, text;
    QMessageBox::Icon icon;
  };
  explicit Boxes(std::vector<QMessageBox::StandardButton> answers) : answers_(std::move(answers)) { Next(); }
  void Next() {
    if (next_ >= answers_.size()) return;
    QTimer::singleShot(50, &context_, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return Next();
      seen.push_back({box->windowTitle(), box->text(), box->icon()});
      QAbstractButton* button = box->button(answers_[next_++]);
      ASSERT_TRUE(button);
      button->click();
      Next();
    });
  }
  std::vector<Seen> seen;

 private:
  QObject context_;
  std::vector<QMessageBox::StandardButton> answers_;
  std::size_t next_ = 0;
};

TEST(ZplParamsPage, ClockBlockForEachPrefixForm) {
  ZplSettings s;
  EXPECT_EQ(ZplClockSetBlock(s, 2026, 12, 7, 9, 5, 3), "^XA^ST12,7,2026,9,5,3,M^XZ\r\n");
  ParseZplParams("105S6 c=;#$", s);
  EXPECT_EQ(ZplClockSetBlock(s, 2026, 1, 31, 23, 59, 0), "#XA#ST1,31,2026,23,59,0,M#XZ\r\n");
  ParseZplParams("105S6 pb", s);
  EXPECT_EQ(ZplClockSetBlock(s, 2026, 1, 31, 23, 59, 0), "\x02\x1EST1,31,2026,23,59,0,M\x03");
}

TEST(ZplParamsPage, ClockButtonShowsWithTheClockAndAPort) {
  Host host;
  host.parameters.setText("v cl");
  ZplParamsPage withPort(host.record, "COM1");
  ASSERT_TRUE(withPort.Start());
  auto* button = withPort.Control<QPushButton>(ZplParamsPage::kSetClock);
  EXPECT_FALSE(button->isHidden());
  withPort.Control<QCheckBox>(ZplParamsPage::kClock)->click();  // clock off
  EXPECT_TRUE(button->isHidden());

  host.parameters.setText("v cl");
  ZplParamsPage noPort(host.record, "");
  ASSERT_TRUE(noPort.Start());
  EXPECT_TRUE(noPort.Control<QPushButton>(ZplParamsPage::kSetClock)->isHidden());
}

TEST(ZplParamsPage, ClockButtonSetsThePrinterClockOnYes) {
  testsupport::TempFolder folder;
  const std::filesystem::path file = folder.path() / "clock.prn";
  const QString port = QString::fromStdString(file.string());
  Host host;
  host.parameters.setText("v cl");
  ZplParamsPage page(host.record, file.string());
  ASSERT_TRUE(page.Start());
  auto* button = page.Control<QPushButton>(ZplParamsPage::kSetClock);

  {  // No: nothing is sent
    Boxes boxes({QMessageBox::No});
    button->click();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].title, "Stop");
    EXPECT_FALSE(std::filesystem::exists(file));
  }
  {  // Yes: the clock format goes to the port, then the box that says so
    Boxes boxes({QMessageBox::Yes, QMessageBox::Ok});
    button->click();
    ASSERT_EQ(boxes.seen.size(), 2u);
    const QRegularExpression question("^Set clock in Zebra printer at port " + QRegularExpression::escape(port) +
                                      " \\?\n(\\d+)-(\\d+)-(\\d+) (\\d+):(\\d+)$");
    const QRegularExpressionMatch asked = question.match(boxes.seen[0].text);
    ASSERT_TRUE(asked.hasMatch()) << boxes.seen[0].text.toStdString();
    const QRegularExpression sent("^\\^XA\\^ST(\\d+),(\\d+),(\\d+),(\\d+),(\\d+),(\\d+),M\\^XZ\r\n$");
    const QRegularExpressionMatch block = sent.match(QString::fromStdString(testsupport::ReadAll(file)));
    ASSERT_TRUE(block.hasMatch()) << testsupport::ReadAll(file);
    // the question shows year-month-day hour:minute of the time sent (month, day, year, ...)
    for (auto [q, b] : {std::pair{1, 3}, {2, 1}, {3, 2}, {4, 4}, {5, 5}})
      EXPECT_EQ(asked.captured(q), block.captured(b)) << q;
    EXPECT_EQ(boxes.seen[1].title, "OK");
    EXPECT_EQ(boxes.seen[1].text, "Clock set in Zebra printer at port " + port);
  }
}

TEST(ZplParamsPage, ClockButtonReportsAPortThatCannotOpen) {
  const std::string port = "IP:127.0.0.1:1";  // nothing listens there
  Host host;
  host.parameters.setText("v cl");
  ZplParamsPage page(host.record, port);
  ASSERT_TRUE(page.Start());
  Boxes boxes({QMessageBox::Yes, QMessageBox::Ok});
  page.Control<QPushButton>(ZplParamsPage::kSetClock)->click();
  ASSERT_EQ(boxes.seen.size(), 2u);
  EXPECT_EQ(boxes.seen[1].title, "Error!");
  EXPECT_EQ(boxes.seen[1].icon, QMessageBox::Critical);
  EXPECT_EQ(boxes.seen[1].text, "Cannot open port " + QString::fromStdString(port));
}

TEST(ZplParamsPage, ClockButtonWithoutTheClockOnlyBeeps) {
  testsupport::TempFolder folder;
  const std::filesystem::path file = folder.path() / "clock.prn";
  Host host;
  host.parameters.setText("v");
  ZplParamsPage page(host.record, file.string());
  ASSERT_TRUE(page.Start());
  Boxes boxes({QMessageBox::No});  // answers a box, should one come up
  page.Control<QPushButton>(ZplParamsPage::kSetClock)->click();
  EXPECT_TRUE(boxes.seen.empty());
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ZplDriverTest, OptionsPageThroughTheDriver) {
  Host host;
  Params(u"");
  host.record.size = 91;
  EXPECT_EQ(Function(subcode::ParameterDialog, ToPrnWord(&host.record)), 0u);
  host.record.size = kDriverParamsSize;
  EXPECT_EQ(Function(subcode::ParameterDialog, ToPrnWord(&host.record)), 1u);
  EXPECT_EQ(host.parameters.text(), "nv ad pa ta000 jsn");
  EXPECT_NE(host.window.findChild<QWidget*>("DRIVERPARAMS"), nullptr);
  host.parameters.setText("v");
  EXPECT_EQ(Function(subcode::ParameterDialog, ToPrnWord(&host.record)), 1u);  // refreshed from the text
  host.record.close = 1;
  EXPECT_EQ(Function(subcode::ParameterDialog, ToPrnWord(&host.record)), 1u);
  EXPECT_EQ(host.window.findChild<QWidget*>("DRIVERPARAMS"), nullptr);
}

TEST(ZplParamsPage, ShowsTheWordsOfTheShippedTextFile) {
  Host host;
  ZplParamsPage page(host.record, "COM1");
  ASSERT_TRUE(page.Start());
  ExpectShippedWords(&page, "PrinterDrivers/drvzpl/DrvZpl.atx");
  EXPECT_EQ(page.Control<QComboBox>(ZplParamsPage::kClockLanguage)->itemText(12), "Finnish");
}

}  // namespace
