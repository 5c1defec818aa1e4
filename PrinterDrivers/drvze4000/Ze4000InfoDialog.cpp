// DRIVERINFO: the driver's parameter words explained, one text a line, in a fixed-pitch list.
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QListWidget>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "PrinterDrivers/framework/dialogs/DriverDialog.h"
#include "platform/module/Export.h"
#include "ui/widgets/WindowPlacement.h"

namespace {

class Ze4000InfoDialog : public DriverDialog {
 public:
  enum Id : int { kList = 101 };
  Ze4000InfoDialog(QWidget* parent, const std::vector<std::string>& lines) : DriverDialog(parent, "DRIVERINFO") {
    auto* layout = new QVBoxLayout(this);
    auto* list = Add(new QListWidget(this), kList);
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    for (const std::string& line : lines) list->addItem(QString::fromLocal8Bit(line.c_str()));
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
  }
};

}  // namespace

OVN_EXPORT int Ze4000Dialogs_DriverInfo(QWidget* parent, const std::vector<std::string>* lines) {
  Ze4000InfoDialog d(parent, lines ? *lines : std::vector<std::string>{});
  d.Start();
  d.adjustSize();
  ui::CenterWindowInWorkArea(&d);
  return d.exec() == QDialog::Accepted ? 1 : 0;
}
