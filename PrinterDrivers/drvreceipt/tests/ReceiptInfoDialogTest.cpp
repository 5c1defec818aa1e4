// DRIVERINFO on the offscreen platform, through sub-code 41 and through the module's export
// fnDriverInfo: the parameter words explained in the shipped words, in the work area's middle.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <functional>

#include "PrinterDrivers/drvreceipt/tests/ReceiptDriverFixture.h"
#include "testsupport/TestPaths.h"
// Qt's keywords after the engine's headers, which use its words as names
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "PrinterDrivers/drvze4000/tests/Ze4000DialogChecks.h"
#include "PrinterDrivers/framework/tests/ModalDialogReader.h"
#include "PrinterDrivers/framework/tests/ShippedWords.h"

namespace receiptinfodialogtest {

// What the dialog showed before its OK button closed it; empty when none opened.
QStringList ShownWhile(const std::function<PrnWord()>& open, PrnWord* answer) {
  QStringList shown;
  ReadModalDialog(
      QStringLiteral("DRIVERINFO"),
      [&](QDialog* d) {
        shown << d->windowTitle();
        for (auto* label : d->findChildren<QLabel*>()) shown << label->text();
        ExpectCentredInWorkArea(d);
        ExpectShippedWords(d, "PrinterDrivers/drvreceipt/DrvReceipt.atx");
        EXPECT_TRUE(d->findChild<QPushButton*>(QStringLiteral("1")));
      },
      [&] { *answer = open(); });
  return shown;
}

const QStringList kExpected = {QStringLiteral("Receipt printer driver info"),
                               QStringLiteral("Driver parameter options:"),
                               QStringLiteral("NLC"),
                               QStringLiteral(": No Label Copy"),
                               QStringLiteral("(Orvane will issue labels one by one)"),
                               QStringLiteral("DS"),
                               QStringLiteral(": Double strike")};

TEST_F(ReceiptDriverTest, DriverInfoExplainsTheParameterWords) {
  PrnWord answer = 0;
  EXPECT_EQ(ShownWhile([&] { return Function(subcode::InfoDialog); }, &answer), kExpected);
  EXPECT_EQ(answer, 1);
}

TEST_F(ReceiptDriverTest, DriverInfoByTheModulesExport) {
  const std::filesystem::path built = std::filesystem::path(testsupport::BinDir()) / "DrvReceipt.d32";
  void* module = dlopen(built.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_TRUE(module) << dlerror();
  using Info = PrnWord (*)(void*);
  const auto info = reinterpret_cast<Info>(dlsym(module, "fnDriverInfo"));
  ASSERT_TRUE(info);
  PrnWord answer = 0;
  EXPECT_EQ(ShownWhile([&] { return info(nullptr); }, &answer), kExpected);
  EXPECT_EQ(answer, 1);
  dlclose(module);
}

}  // namespace receiptinfodialogtest
