// SELECTPORT: the coder the service talks to, chosen among the ports of the driver's printers
// that a service exchange can use (COM ports, network addresses, device paths), each once.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include <vector>

#include "PrinterDrivers/drvcoder/CoderScreenTexts.h"
#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/framework/dialogs/DriverDialog.h"
#include "platform/module/Export.h"
#include "ui/widgets/WindowPlacement.h"

namespace {

constexpr std::size_t kLongestComName = 5, kLongestPortText = 279;

bool ServicePortName(const std::string& name) {
  const bool com = name.size() > 3 && name.size() <= kLongestComName && name.compare(0, 3, "COM") == 0 &&
                   std::all_of(name.begin() + 3, name.end(), [](char c) { return c >= '0' && c <= '9'; });
  return com || IsIpOrDevicePortName(name.c_str());
}

class CoderSelectPortDialog : public DriverDialog {
 public:
  enum Id : int { kOk = 1, kCancel = 2, kPorts = 1350, kLabel = 1460 };
  CoderSelectPortDialog(QWidget* parent, const std::vector<std::string>& ports, const std::string& current)
      : DriverDialog(parent, "SELECTPORT") {
    setWindowTitle(CoderScreenText(IDS_SELECTPORT_HEADING));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(CoderScreenText(IDS_SELECTPORT_TXPRINTERPORT), this);
    label->setObjectName(QString::number(kLabel));
    layout->addWidget(label);
    ports_ = Add(new QComboBox(this), kPorts);
    for (const std::string& p : ports) {
      const QString name = QString::fromLocal8Bit(p.c_str());
      if (ServicePortName(p) && ports_->findText(name) < 0) ports_->addItem(name);
    }
    const int at = ports_->findText(QString::fromLocal8Bit(current.c_str()));
    ports_->setCurrentIndex(at >= 0 ? at : 0);
    layout->addWidget(ports_);
    auto* buttons = new QDialogButtonBox(this);
    ok_ = Add(buttons->addButton(CoderScreenText(IDS_OK), QDialogButtonBox::AcceptRole), kOk);
    Add(buttons->addButton(CoderScreenText(IDS_QUIT), QDialogButtonBox::RejectRole), kCancel);
    ok_->setEnabled(ports_->count() > 0);
    layout->addWidget(buttons);
    // a single name confirms itself
    if (ports_->count() == 1) QTimer::singleShot(0, this, [this] { ok_->click(); });
  }
  std::string Chosen() const { return ports_->currentText().toLocal8Bit().toStdString().substr(0, kLongestPortText); }

 protected:
  void OnCommand(int id, int) override {
    if (id == kCancel) reject();
    if (id != kOk) return;
    if (Chosen().empty()) {
      QApplication::beep();
      return;
    }
    accept();
  }

 private:
  QComboBox* ports_;
  QPushButton* ok_;
};

}  // namespace

// 1 with the chosen port, 0 when cancelled.
OVN_EXPORT int CoderDialogs_SelectPort(QWidget* parent, const std::vector<std::string>* ports, std::string* chosen) {
  if (!ports || !chosen) return 0;
  CoderSelectPortDialog d(parent ? parent : QApplication::activeWindow(), *ports, *chosen);
  d.Start();
  d.adjustSize();
  ui::CenterWindowInWorkArea(&d);
  if (d.exec() != QDialog::Accepted) return 0;
  *chosen = d.Chosen();
  return 1;
}
