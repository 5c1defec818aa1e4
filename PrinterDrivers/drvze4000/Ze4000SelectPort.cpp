// SELECTPORT: the printer the service panel talks to, chosen among the driver's printers.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "PrinterDrivers/drvze4000/Ze4000ScreenTexts.h"
#include "PrinterDrivers/framework/dialogs/DriverDialog.h"
#include "platform/module/Export.h"
#include "ui/widgets/WindowPlacement.h"

namespace {

class Ze4000SelectPortDialog : public DriverDialog {
 public:
  enum Id : int { kOk = 1, kCancel = 2, kLabel = 102, kPorts = 101 };
  Ze4000SelectPortDialog(QWidget* parent, const std::vector<std::string>& ports, const std::string& current)
      : DriverDialog(parent, "SELECTPORT") {
    setWindowTitle(Ze4000ScreenText(IDS_SELECTPORT_HEADING));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(Ze4000ScreenText(IDS_SELECTPORT_TXPRINTERPORT), this);
    label->setObjectName(QString::number(kLabel));
    layout->addWidget(label);
    ports_ = Add(new QComboBox(this), kPorts);
    for (const std::string& p : ports) ports_->addItem(QString::fromLocal8Bit(p.c_str()));
    const int at = ports_->findText(QString::fromLocal8Bit(current.c_str()));
    ports_->setCurrentIndex(at >= 0 ? at : 0);
    layout->addWidget(ports_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Add(buttons->button(QDialogButtonBox::Ok), kOk)->setText(Ze4000ScreenText(IDS_OK));
    Add(buttons->button(QDialogButtonBox::Cancel), kCancel)->setText(Ze4000ScreenText(IDS_CANCEL));
    layout->addWidget(buttons);
  }
  std::string Chosen() const { return ports_->currentText().toLocal8Bit().toStdString(); }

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
};

}  // namespace

// 1 with the chosen port, 0 when cancelled.
OVN_EXPORT int Ze4000Dialogs_SelectPort(QWidget* parent, const std::vector<std::string>* ports, std::string* chosen) {
  if (!ports || !chosen) return 0;
  Ze4000SelectPortDialog d(parent, *ports, *chosen);
  d.Start();
  d.adjustSize();
  ui::CenterWindowInWorkArea(&d);
  if (d.exec() != QDialog::Accepted) return 0;
  *chosen = d.Chosen();
  return 1;
}
