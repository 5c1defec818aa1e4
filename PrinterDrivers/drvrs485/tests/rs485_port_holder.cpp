// A program that holds a labeller port through the driver's PortOpen with a window of its
// own, as the control panel program does: on notice 1125 it closes the port, on 1126 it
// opens it again; 1127 it tells as "stop". It tells each step on its output: "open", "closed", "refused".
// Arguments: the driver module file, the port table file, the port text.
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>

#include "PrinterDrivers/drvrs485/tests/Rs485PortExports.h"
#include "platform/serial/PortTable.h"

namespace {

constexpr int kGiveUp = 1125, kFreeAgain = 1126;
constexpr int kStop = 1127;

void Tell(const char* what) {
  std::printf("%s\n", what);
  std::fflush(stdout);
}

class Holder : public QWidget {
 public:
  Holder(Rs485PortExports& ports, std::string port) : ports_(ports), port_(std::move(port)) {}
  void OpenPort() { Tell(ports_.open(Owner(), port_.c_str(), 0, ports_.session) == Owner() ? "open" : "refused"); }

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::Type(kGiveUp)) {
      ports_.close(Owner(), ports_.session);
      Tell("closed");
      return true;
    }
    if (e->type() == QEvent::Type(kStop)) {
      Tell("stop");
      return true;
    }
    if (e->type() == QEvent::Type(kFreeAgain)) {
      OpenPort();
      return true;
    }
    return QWidget::event(e);
  }

 private:
  PrnWord Owner() { return reinterpret_cast<PrnWord>(static_cast<QWidget*>(this)); }
  Rs485PortExports& ports_;
  std::string port_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  QApplication app(argc, argv);
  plat::serial::SetPortTableFile(argv[2]);
  Rs485PortExports ports(argv[1]);
  if (!ports.Loaded()) {
    Tell("no driver");
    return 1;
  }
  Holder holder(ports, argv[3]);
  holder.OpenPort();
  return app.exec();
}
