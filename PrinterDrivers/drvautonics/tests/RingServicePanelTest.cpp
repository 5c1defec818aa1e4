// The service panel as a user goes through it on Qt's offscreen platform: sub-code 161 of
// the loaded module opens the panel for the engine's one port of the driver; the calibration
// dialog refuses 9.9 mm and takes "450" as 450.0 mm, its command reaches the port, the sent
// message shows, and leaving the panel keeps the values in "ringrgb.ini".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

// the engine's headers before Qt's, whose keywords are macros
#include "engine/core/workspace/Stores.h"
#include "engine/core/workspace/Workspace.h"
#include "testsupport/driver/TestPrinterLabel.h"
// clang-format off
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
// clang-format on

#include "PrinterDrivers/drvautonics/RingSettings.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

namespace {

class OnePrinter : public IPrinterStore {
 public:
  explicit OnePrinter(std::u16string port) : port_(std::move(port)) {}
  bool GetSlotTexts(int index, PrinterSlotTexts& texts) const override {
    if (index != 0) return false;
    texts = {port_, u"DRVAUTONICS", u"412L", u"ring"};
    return true;
  }

 private:
  std::u16string port_;
};

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(RingServicePanel, CalibrationThroughThePanel) {
  EnsureDialogTestApp();
  testsupport::TempFolder modules, settings, out;
  const std::filesystem::path bin = testsupport::BinDir();
  std::filesystem::copy_file(bin / "DrvAutonics.d32", modules.path() / "DrvAutonics.d32");
  std::ofstream(modules.path() / "OvMaster.ini") << "[Orvane]\nSetupFiles=" << settings.path().string() << "\n";
  const std::filesystem::path port = out.path() / "service.prn";
  CWorkspace workspace;
  workspace.SetStores(std::make_unique<OnePrinter>(port.u16string()), nullptr);
  testsupport::TestPrinterLabel label;
  label.workspace = &workspace;
  label.printer.SetDriverFolder(modules.path());
  ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvAutonics", nullptr), 1) << label.printer.LastError();
  // a model of the family with a panel
  static const char16_t kModel[] = u"412L";
  label.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(kModel), subcode::DriverParameters, 0);

  // what each modal window shows, and the steps taken on it
  std::map<std::string, int> shown;
  bool refusedShort = false, tookWhole = false;
  std::string levelShown, sentText, notShown;
  QWidget* last = nullptr;
  QTimer driver;
  QObject::connect(&driver, &QTimer::timeout, [&] {
    // each window is handled once each time it comes to the front
    QWidget* w = QApplication::activeModalWidget();
    if (!w || w == last) return;
    last = w;
    const std::string name = w->objectName().toStdString();
    const int seen = ++shown[name];
    // a window that comes round again and again went wrong: everything is closed
    if (seen > 5) {
      if (auto* box = qobject_cast<QMessageBox*>(w)) notShown += box->text().toStdString() + "\n";
      QMetaObject::invokeMethod(qobject_cast<QDialog*>(w), &QDialog::reject, Qt::QueuedConnection);
      return;
    }
    const auto button = [w](int id) { return w->findChild<QPushButton*>(QString::number(id)); };
    // clicks wait for this step to return: a click that opens a modal window would hold it
    const auto click = [](QPushButton* b) { QMetaObject::invokeMethod(b, &QPushButton::click, Qt::QueuedConnection); };
    if (name == "SERVICE") {
      if (seen == 1) levelShown = w->findChild<QLineEdit*>(QStringLiteral("509"))->text().toStdString();
      // first the calibration, then, once it was sent, Quit
      if (seen == 1)
        click(button(502));
      else if (!sentText.empty())
        click(button(1));
    } else if (name == "CALIBRATE" && seen == 1) {
      auto* length = w->findChild<QLineEdit*>(QStringLiteral("521"));
      length->setText(QStringLiteral("9.9"));
      refusedShort = !button(1)->isEnabled();
      length->setText(QStringLiteral("450"));
      tookWhole = button(1)->isEnabled();
      click(button(1));
    } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
      (name == "RINGSERVICESENT" ? sentText : notShown) += box->text().toStdString();
      QMetaObject::invokeMethod(box, &QDialog::accept, Qt::QueuedConnection);
    }
  });
  driver.start(10);
  EXPECT_EQ(label.printer.IO_GetPrinterName(0, subcode::ServiceDialog, 0), 0u);
  driver.stop();

  EXPECT_EQ(notShown, "");
  EXPECT_GE(shown["SERVICE"], 2);
  EXPECT_GE(shown["CALIBRATE"], 1);
  EXPECT_EQ(levelShown, "10.0");  // the defaults: 100 tenths of a millimetre
  EXPECT_TRUE(refusedShort);
  EXPECT_TRUE(tookWhole);
  EXPECT_EQ(FileText(port), "HPA(0,450.0)\r\n");
  EXPECT_EQ(sentText, "Calibration command sent\nPlease check printer");
  RingServiceRecord kept;
  RingReadServiceSettings(settings.path(), kept);
  EXPECT_EQ(kept.hpLength, 4500);
  label.printer.FreeLabelDriver(nullptr);
}

}  // namespace
