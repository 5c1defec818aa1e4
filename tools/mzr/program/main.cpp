// MZR: the diagnostic and production tool of a ticket printer with a magnetic-stripe encoder.
#include <QApplication>

#include "platform/serial/PortTable.h"
#include "tools/mzr/program/MainWindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const std::filesystem::path table = plat::serial::PortTableFor(QCoreApplication::applicationFilePath().toStdString());
  mzr::MainWindow window{mzr::MzrSettings(), table};
  window.resize(window.minimumSize());
  window.show();
  return app.exec();
}
