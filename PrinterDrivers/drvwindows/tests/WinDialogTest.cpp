// The spooler driver's parameter dialog and information dialog, opened through the driver
// host on the offscreen platform and worked through their controls.
#include <gtest/gtest.h>

#include "PrinterDrivers/drvwindows/tests/WinDriverFixture.h"
#include "PrinterDrivers/framework/dialogs/DriverParamsPage.h"
// Qt's keywords after the engine's headers, which use its words as names
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QTimer>
#include <QWidget>

#include "PrinterDrivers/drvwindows/WinParamsPage.h"
#include "PrinterDrivers/framework/dialogs/QtDriverWindows.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "PrinterDrivers/framework/tests/ShippedWords.h"
#include "testsupport/cups/PrivateCups.h"

namespace {

// The dialog's control ids (the page itself lives in the driver module).
using Id = WinParamsPage::Id;
constexpr int kColour = Id::kColour, kMonochrome = Id::kMonochrome, kPrinterFonts = Id::kPrinterFonts,
              kKeepSize = Id::kKeepSize, kCopyLimit = Id::kCopyLimit, kSingleImage = Id::kSingleImage,
              kLinesAsGraphics = Id::kLinesAsGraphics, kNbs = Id::kNbs, kMerge = Id::kMerge, kSelection = Id::kSelection;

struct AppFirst {
  AppFirst() { EnsureDialogTestApp(); }
};

class WinDialogTest : public AppFirst, public WinDriverTest {
 protected:
  void SetUp() override {
    // ctest runs each test in a process of its own; run together after a printing test, the
    // process already has a toolkit application without widgets
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) GTEST_SKIP() << "needs a process of its own";
    WinDriverTest::SetUp();
    window = std::make_unique<QWidget>();
    edit = std::make_unique<QLineEdit>();
    editText = std::make_unique<QtHostText>(edit.get());
    record.size = kDriverParamsSize;
    record.parent = ToPrnWord(window.get());
    record.parameterText = DriverWindowWord<IDriverHostText>(editText.get());
  }
  void TearDown() override {
    if (!window) return;
    record.close = 1;
    Function(subcode::ParameterDialog, ToPrnWord(&record));
    WinDriverTest::TearDown();
  }
  template <class T>
  T* Control(int id) {
    return window->findChild<T*>(QString::number(id));
  }
  std::string Text() const { return edit->text().toStdString(); }

  std::unique_ptr<QWidget> window;
  std::unique_ptr<QLineEdit> edit;
  std::unique_ptr<QtHostText> editText;
  PRNIO_DRIVERPARAMS record{};
};

TEST_F(WinDialogTest, PrintTimeChoiceRoundTripsThroughTheDialog) {
  ASSERT_EQ(loaded, 1);
  ASSERT_EQ(Function(subcode::ParameterDialog, ToPrnWord(&record)), 1);
  // an empty text becomes "c nodef k", and the controls show it
  EXPECT_EQ(Text(), "c nodef k");
  ASSERT_NE(Control<QCheckBox>(kPrinterFonts), nullptr);
  EXPECT_TRUE(Control<QAbstractButton>(kColour)->isChecked());
  EXPECT_EQ(Control<QComboBox>(kSelection)->currentIndex(), 0);
  EXPECT_TRUE(Control<QCheckBox>(kKeepSize)->isChecked());
  EXPECT_FALSE(Control<QCheckBox>(kPrinterFonts)->isEnabled());  // no printer fonts chosen at print time
  EXPECT_FALSE(Control<QCheckBox>(kNbs)->isEnabled());
  EXPECT_FALSE(Control<QCheckBox>(kNbs)->isChecked());

  struct Step {
    const char* name;
    std::function<void()> act;
    const char* text;
  } steps[] = {
      {"monochrome", [&] { Control<QAbstractButton>(kMonochrome)->click(); }, "b nodef k"},
      {"colour", [&] { Control<QAbstractButton>(kColour)->click(); }, "c nodef k"},
      {"default printer", [&] { Control<QComboBox>(kSelection)->setCurrentIndex(1); }, "c def k"},
      {"fonts", [&] { Control<QCheckBox>(kPrinterFonts)->click(); }, "c def k f"},
      {"send size", [&] { Control<QCheckBox>(kKeepSize)->click(); }, "c def d f"},
      {"or", [&] { Control<QComboBox>(kMerge)->setCurrentIndex(2); }, "c def d f r2"},
      {"one copy", [&] { Control<QCheckBox>(kCopyLimit)->click(); }, "c def d f r2 x"},
      {"single image", [&] { Control<QCheckBox>(kSingleImage)->click(); }, "c def d f r2 x sb"},
      {"lines", [&] { Control<QCheckBox>(kLinesAsGraphics)->click(); }, "c def d f r2 x sb lr"},
      {"print time", [&] { Control<QComboBox>(kSelection)->setCurrentIndex(0); }, "c nodef d r2 x sb lr"},
      {"and", [&] { Control<QComboBox>(kMerge)->setCurrentIndex(0); }, "c nodef d r0 x sb lr"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.act();
    EXPECT_EQ(Text(), s.text);
  }
  // a text the host changed shows again on a second request, and the words the dialog
  // has no control for stay in it
  edit->setText(QStringLiteral("c nodef k ro90 x5"));
  ASSERT_EQ(Function(subcode::ParameterDialog, ToPrnWord(&record)), 1);
  Control<QAbstractButton>(kMonochrome)->click();
  EXPECT_EQ(Text(), "b nodef k x5 ro90");
  // closing destroys it
  record.close = 1;
  EXPECT_EQ(Function(subcode::ParameterDialog, ToPrnWord(&record)), 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Control<QCheckBox>(kPrinterFonts), nullptr);
}

TEST_F(WinDialogTest, NbsModeShowsCheckedUnderDrvPlastic) {
  Load(u"DrvPlastic");
  ASSERT_EQ(loaded, 1);
  ASSERT_EQ(Function(subcode::ParameterDialog, ToPrnWord(&record)), 1);
  EXPECT_TRUE(Control<QCheckBox>(kNbs)->isChecked());
  Control<QAbstractButton>(kMonochrome)->click();
  EXPECT_EQ(Text(), "b nodef k");  // NBS mode is this model's default: no word for it
  EXPECT_EQ(Function(subcode::MagStripeSupport), 0);
}

TEST_F(WinDialogTest, PageShowsTheWordsOfTheShippedTextFile) {
  ASSERT_EQ(loaded, 1);
  ASSERT_EQ(Function(subcode::ParameterDialog, ToPrnWord(&record)), 1);
  const QWidget* page = window->findChild<QWidget*>(QStringLiteral("DRIVERPARAMS"));
  ASSERT_NE(page, nullptr);
  ExpectShippedWords(page, "PrinterDrivers/drvwindows/DrvWindows.atx");
}

TEST_F(WinDialogTest, InformationNamesTheWords) {
  ASSERT_EQ(loaded, 1);
  QString title, text;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    title = box->windowTitle();
    text = box->text();
    box->accept();
  });
  EXPECT_EQ(Function(subcode::InfoDialog), 1);
  EXPECT_EQ(title.toStdString(), "Generic Windows Printer Driver Information");
  EXPECT_TRUE(text.contains(QStringLiteral("RO90"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("NODEF"))) << text.toStdString();
}

}  // namespace

namespace {

// The printer chosen at print time: the dialog is shown only when sub-code 37 armed it and
// the job names its label; the queue and copies chosen there print.
TEST_F(WinDialogTest, PrintTimeDialogChoosesQueueAndCopies) {
  ASSERT_EQ(loaded, 1);
  testsupport::PrivateCups cups(folder);
  ASSERT_NO_FATAL_FAILURE(cups.Start());
  ASSERT_NO_FATAL_FAILURE(cups.AddRecordingQueue("labels"));
  ASSERT_NO_FATAL_FAILURE(cups.AddRecordingQueue("other"));
  ASSERT_NO_FATAL_FAILURE(cups.SetDefault("labels"));
  Function(subcode::PaperSize, (PrnWord(300) << 16) | 200);
  ASSERT_EQ(Params(u"b nodef d"), 1);
  Function(subcode::ReleasePort);  // the context made for the parameters goes: the job chooses
  Function(subcode::JobDriverText);
  bool shown = false;
  QTimer timer;
  timer.setInterval(30);
  QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || dialog->objectName() != QStringLiteral("PRINTDLG") || shown) return;
    shown = true;
    dialog->findChild<QComboBox*>(QStringLiteral("queue"))->setCurrentText(QStringLiteral("other"));
    dialog->findChild<QSpinBox*>(QStringLiteral("copies"))->setValue(2);
    QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
  });
  timer.start();
  ASSERT_EQ(label.printer.IO_StartPrintLabel(u"", u"/labels/box.lbld", 1, 200, 300, 0, 0, 0, 0), 1) << cups.Log();
  timer.stop();
  EXPECT_TRUE(shown);
  RECT bar{10, 10, 100, 30};
  EXPECT_EQ(label.printer.IO_pLine(&bar, 0, 0), 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_TRUE(cups.WaitDone("other")) << cups.Log();
  EXPECT_TRUE(cups.Jobs("labels").empty());
  EXPECT_EQ(testsupport::ReadAll(cups.Options("other")).rfind("copies=2 ", 0), 0u);
  // not armed: the default printer without a dialog
  shown = false;
  timer.start();
  ASSERT_EQ(label.printer.IO_StartPrintLabel(u"", u"/labels/box.lbld", 1, 200, 300, 0, 0, 0, 0), 1);
  timer.stop();
  EXPECT_FALSE(shown);
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  ASSERT_TRUE(cups.WaitDone("labels")) << cups.Log();
}

}  // namespace

namespace {

// In the printer-on-port mode the dialog names the queue on the port and selects it in the
// host's printer list.
TEST_F(WinDialogTest, PrinterOnPortIsShownAndSelectedInTheHostList) {
  ASSERT_EQ(loaded, 1);
  testsupport::PrivateCups cups(folder);
  ASSERT_NO_FATAL_FAILURE(cups.Start());
  ASSERT_NO_FATAL_FAILURE(cups.AddQueue("parallel_q", {}, "parallel:/dev/lp7"));
  QComboBox printers;
  printers.addItems({QStringLiteral("labels"), QStringLiteral("parallel_q"), QStringLiteral("other")});
  QtDriverList printerList(&printers);
  PrnWord host[16] = {128, DriverWindowWord<IDriverList>(&printerList)};
  Function(subcode::Capabilities2, ToPrnWord(host));
  ASSERT_EQ(Port(u"LPT8:"), 1);
  edit->setText(QStringLiteral("b pdef k"));
  ASSERT_EQ(Function(subcode::ParameterDialog, ToPrnWord(&record)), 1);
  EXPECT_EQ(printers.currentText().toStdString(), "parallel_q");
  auto* current = window->findChild<QLabel*>(QString::number(WinParamsPage::kCurrentPrinter));
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->text().toStdString(), "parallel_q (LPT8:)");
  EXPECT_FALSE(current->isHidden());
}

}  // namespace
