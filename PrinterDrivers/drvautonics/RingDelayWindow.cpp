// The small window the printer reset shows while the printer restarts: ten steps of a
// second, its percent icon ("perc00" to "perc100", drawn here) moving on at each step.
// Without a screen the wait runs alone.
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>
#include <cstdio>
#include <memory>

#include "PrinterDrivers/drvautonics/RingDialogs.h"
#include "PrinterDrivers/drvautonics/RingDriver.h"
#include "PrinterDrivers/framework/dialogs/DriverDialog.h"

namespace {

constexpr int kProgressControl = 500;
constexpr int kIconSize = 32;

// The icon of a percentage: a ring filled clockwise from the top as far as the percent.
QPixmap PercentIcon(int percent) {
  QPixmap icon(kIconSize, kIconSize);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box(2, 2, kIconSize - 4, kIconSize - 4);
  p.setPen(QPen(Qt::darkGray, 1));
  p.setBrush(Qt::white);
  p.drawEllipse(box);
  p.setBrush(Qt::darkBlue);
  p.drawPie(box, 90 * 16, -percent * 360 * 16 / 100);
  return icon;
}
QString IconName(int percent) {
  char name[16];
  std::snprintf(name, sizeof name, "perc%02d", percent);
  return QString::fromLatin1(name);
}

class DelayWindow : public DriverDialog {
 public:
  explicit DelayWindow(const QString& name) : DriverDialog(nullptr, name) {
    setWindowTitle(QStringLiteral("zzz..."));
    auto* layout = new QVBoxLayout(this);
    icon_ = Add(new QLabel(this), kProgressControl);
    layout->addWidget(icon_);
    Step(0);
  }
  // The icon shows its name as the label's "icon" property, for hosts and tests.
  void Step(int percent) {
    icon_->setPixmap(PercentIcon(percent));
    icon_->setProperty("icon", IconName(percent));
  }

 private:
  QLabel* icon_;
};

}  // namespace

void RingDelayWindowWait(const RingState& z, int steps, unsigned stepMs) {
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
