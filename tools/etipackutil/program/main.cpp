// EtipackUtil: the service panel of the RS-485 labellers.
#include <QApplication>

#include "modules/drivertools/prncatalog/PrnCatalog.h"
#include "platform/event/MessagePump.h"
#include "tools/etipackutil/program/Panel.h"
#include "tools/etipackutil/program/QtMessagePump.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  etipack::InstallQtMessagePump();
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
