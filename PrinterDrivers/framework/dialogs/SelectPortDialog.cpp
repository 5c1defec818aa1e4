#include "PrinterDrivers/framework/dialogs/SelectPortDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "PrinterDrivers/framework/dialogs/DriverDialog.h"
#include "ui/widgets/WindowPlacement.h"

namespace {

class SelectPortDialog : public DriverDialog {
 public:
  SelectPortDialog(QWidget* parent, const SelectPortForm& form, const std::vector<std::string>& ports,
                   const std::string& current)
      : DriverDialog(parent, "SELECTPORT"), form_(form) {
    setWindowTitle(form.title);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(form.label, this);
    label->setObjectName(QString::number(form.labelId));
    layout->addWidget(label);
    ports_ = Add(new QComboBox(this), form.portsId);
    for (const std::string& p : ports) {
      const QString name = QString::fromLocal8Bit(p.c_str());
      if (!form.offered) {
        ports_->addItem(name);
      } else if (form.offered(p) && ports_->findText(name) < 0) {
        ports_->addItem(name);
      }
    }
    const int at = ports_->findText(QString::fromLocal8Bit(current.c_str()));
    ports_->setCurrentIndex(at >= 0 ? at : 0);
    layout->addWidget(ports_);
    auto* buttons = new QDialogButtonBox(this);
    ok_ = Add(buttons->addButton(form.ok, QDialogButtonBox::AcceptRole), form.okId);
    Add(buttons->addButton(form.cancel, QDialogButtonBox::RejectRole), form.cancelId);
    ok_->setEnabled(ports_->count() > 0);
    layout->addWidget(buttons);
    if (form.confirmSingle && ports_->count() == 1) QTimer::singleShot(0, this, [this] { ok_->click(); });
  }
  std::string Chosen() const { return ports_->currentText().toLocal8Bit().toStdString().substr(0, form_.longest); }

 protected:
  void OnCommand(int id, int) override {
    if (id == form_.cancelId) reject();
    if (id != form_.okId) return;
    if (Chosen().empty()) {
      QApplication::beep();
      return;
    }
    accept();
  }

 private:
  const SelectPortForm& form_;
  QComboBox* ports_;
  QPushButton* ok_;
};

}  // namespace

int RunSelectPortDialog(QWidget* parent, const SelectPortForm& form, const std::vector<std::string>& ports,
                        std::string* chosen) {
  if (!chosen) return 0;
  SelectPortDialog d(parent ? parent : QApplication::activeWindow(), form, ports, *chosen);
  d.Start();
  d.adjustSize();
  ui::CenterWindowInWorkArea(&d);
  if (d.exec() != QDialog::Accepted) return 0;
  *chosen = d.Chosen();
  return 1;
}
