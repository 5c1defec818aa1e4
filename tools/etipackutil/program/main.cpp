// EtipackUtil: the service panel of the RS-485 labellers.
#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include "modules/drivertools/prncatalog/PrnCatalog.h"
#include "platform/event/MessagePump.h"
#include "tools/etipackutil/program/Panel.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // the link's waits keep the windows alive
  plat::SetMessagePump([](unsigned ms) {
    QCoreApplication::processEvents();
    if (!ms) return;
    QEventLoop loop;
    QTimer::singleShot(int(ms), &loop, &QEventLoop::quit);
    loop.exec();
  });
  etipack::Panel::Start start;
  start.programFolder = QCoreApplication::applicationDirPath().toStdString();
  start.openCatalog = [] { return PrnCatalog_OpenSession(); };
  start.closeCatalog = [](void* s) { PrnCatalog_CloseSession(s); };
  auto panel = etipack::Panel::Create(start);
  if (!panel) return 1;
  panel->Command(etipack::kOpenMain);
  const int result = app.exec();
  plat::SetMessagePump({});
  return result;
}
