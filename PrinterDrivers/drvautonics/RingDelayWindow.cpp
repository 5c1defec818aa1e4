// The small window the printer reset shows while the printer restarts: ten steps of a
// second, its progress moving on at each step. Without a screen the wait runs alone.
#include <QApplication>
#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <memory>

#include "PrinterDrivers/drvautonics/RingDriver.h"
#include "PrinterDrivers/framework/dialogs/DriverDialog.h"

namespace {

constexpr int kProgressControl = 500;

class DelayWindow : public DriverDialog {
 public:
  explicit DelayWindow(const QString& name) : DriverDialog(nullptr, name) {
    setWindowTitle(QStringLiteral("zzz..."));
    auto* layout = new QVBoxLayout(this);
    bar_ = Add(new QProgressBar(this), kProgressControl);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    layout->addWidget(bar_);
  }
  void Step(int percent) { bar_->setValue(percent); }

 private:
  QProgressBar* bar_;
};

}  // namespace

void RingWaitWithProgress(const RingState& z, int steps, unsigned stepMs) {
  std::unique_ptr<DelayWindow> window;
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    window = std::make_unique<DelayWindow>(QString::fromLatin1(z.dialogPrefix.c_str()) + "DELAYINFO");
    if (QScreen* screen = QGuiApplication::primaryScreen())
      window->move(screen->availableGeometry().center() - window->rect().center());
    window->show();
  }
  for (int step = 1; step <= steps; ++step) {
    if (window) window->Step(step * 100 / steps);
    DelayWithMessages(stepMs);
  }
}
