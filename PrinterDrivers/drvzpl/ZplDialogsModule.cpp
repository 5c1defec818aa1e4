// ZplDialogs.so: the ZPL driver's pages and dialogs over Qt Widgets, loaded by the driver
// from its folder the first time one is shown. It holds its own copy of the driver's
// classes; the sessions it is handed stay the driver's.
#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include "PrinterDrivers/drvzpl/ZplDialogs.h"
#include "PrinterDrivers/drvzpl/ZplDriver.h"
#include "PrinterDrivers/drvzpl/ZplParamsPage.h"
#include "PrinterDrivers/drvzpl/ZplReadTest.h"
#include "PrinterDrivers/drvzpl/ZplTexts.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "platform/module/EntryGuard.h"
#include "platform/module/Export.h"

namespace {

constexpr const char* kName = "ZplDialogs";

void ShowMessage(const QString& text, const QString& caption, bool error) {
  QMessageBox box(error ? QMessageBox::Critical : QMessageBox::NoIcon, caption, text, QMessageBox::Ok);
  box.exec();
}

}  // namespace

OVN_EXPORT PrnWord ZplDialogs_PagesRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record, bool inkjet) {
  return plat::GuardEntry(kName, __func__, PrnWord(0), [&] {
    // the driver's mode, which this copy of its classes does not start in
    gZplInkjet = inkjet;
    return ZplPagesRequest(s, record);
  });
}

OVN_EXPORT void ZplDialogs_PagesDrop(ZplState& z) {
  plat::GuardEntry(kName, __func__, [&] { ZplPagesDrop(z); });
}

OVN_EXPORT PrnWord ZplDialogs_ReadTest(const ZplSettings& settings, const PRNIO_READTEST& record, const char* ini) {
  return plat::GuardEntry(kName, __func__, PrnWord(0), [&] {
    // a dialog needs the widget application of a host with a screen
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return PrnWord(0);
    const PRNIO_READTEST copy = record;
    const char* port = FromPrnWord<const char>(copy.port);
    ZplReadTestDialog dialog(FromPrnWord<QWidget>(copy.owner), ini, settings, copy.tagType, port ? port : "",
                             ShowMessage);
    dialog.Start();
    dialog.exec();
    return PrnWord(0);
  });
}

OVN_EXPORT void ZplDialogs_ShowWindow(PrnWord w) {
  plat::GuardEntry(kName, __func__, [&] {
    if (QWidget* window = FromPrnWord<QWidget>(w)) {
      window->setEnabled(true);
      window->show();
    }
  });
}

OVN_EXPORT void ZplDialogs_ReductionBox(int reduction) {
  plat::GuardEntry(kName, __func__, [&] {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    const QString caption = reduction == static_cast<int>(ZplReduction::NoPictureMemory)
                                ? ZplText(zpltext::IDS_ZPL_COLOURBITMAP)
                                : ZplText(zpltext::IDS_ZPL_DITHERING);
    QMessageBox box(QMessageBox::Critical, caption, ZplText(zpltext::IDS_ZPL_OUTOFMEMORY), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
  });
}
