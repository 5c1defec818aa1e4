// The driver's own dialogs shown by its printer functions, on Qt's offscreen platform: the
// driver information under the language's dialog prefix, with the variant's captions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

// the engine's headers before Qt's, whose keywords are macros
#include "testsupport/driver/TestPrinterLabel.h"
// clang-format off
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
// clang-format on

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "testsupport/TestPaths.h"

namespace {

// Runs `act` on the modal dialog as soon as it shows.
template <class Act>
void OnModal(Act act) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      timer->stop();
      timer->deleteLater();
      act(w);
    }
  });
  timer->start(10);
}

TEST(RingDialogs, DriverInformationUnderTheLanguagesPrefix) {
  EnsureDialogTestApp();
  struct Case {
    char first, second;
    const char* name;
    const char* title;
    const char* line;  // the first line
  } const cases[] = {
      {'t', 'w', "TWADRIVERINFO", "RING 驅動程式資訊", "這是 RING 印表機的驅動程式。"},
      {'j', 'a', "JAPDRIVERINFO", "RING ドライバー情報", "RINGプリンター用のドライバーです。"},
      {'c', 'h', "CHIDRIVERINFO", "RING DRIVER INFORMATION", "This is the driver for the RING printers."},
      {'e', 'n', "DRIVERINFO", "RING DRIVER INFORMATION", "This is the driver for the RING printers."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TestPrinterLabel label;
    label.formatValues[0] = std::uint16_t(c.first);
    label.formatValues[1] = std::uint16_t(c.second);
    label.printer.SetDriverFolder(testsupport::BinDir());
    ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvAutonics", nullptr), 1);
    QString seen, title, first;
    QPoint off;
    OnModal([&](QWidget* w) {
      seen = w->objectName();
      off = w->frameGeometry().center() - QGuiApplication::primaryScreen()->availableGeometry().center();
      title = w->windowTitle();
      if (auto* text = w->findChild<QLabel*>()) first = text->text();
      if (auto* ok = w->findChild<QPushButton*>(QStringLiteral("1"))) ok->click();
    });
    EXPECT_EQ(label.printer.IO_GetPrinterName(0, subcode::InfoDialog, 0), 1u);
    EXPECT_EQ(seen.toStdString(), c.name);
    EXPECT_EQ(title.toStdString(), c.title);
    EXPECT_LE(std::max(std::abs(off.x()), std::abs(off.y())), 2);  // in the middle of the work area
    EXPECT_EQ(first.toStdString(), c.line);
    label.printer.FreeLabelDriver(nullptr);
  }
}

}  // namespace
