// The JPEG module's information box, a module of its own: JpegIO.so loads it when the box is
// asked for, so that the programs without a display that load JpegIO.so never map Widgets.
#include <QApplication>
#include <QMessageBox>

#include "platform/module/EntryGuard.h"
#include "platform/module/Export.h"

OVN_EXPORT int JpegIOInfo_Show(const char* version) {
  return plat::GuardEntry("JpegIOInfo", __func__, 0, [&]() -> int {
    // A dialog needs a widget application; without one (the print server) nothing is shown.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;
    QMessageBox box(QMessageBox::Information, QStringLiteral("JpegIO"),
                    QStringLiteral("JpegIO version %1\nJPEG graphic file decoder.\n\n"
                                   "This software is based in part on the work of the Independent JPEG Group.")
                        .arg(QLatin1String(version)),
                    QMessageBox::Ok);
    box.exec();
    return 1;
  });
}
