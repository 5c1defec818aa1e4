#include "PrinterDrivers/svcconsole/PanelSession.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

#include "PrinterDrivers/drvze4000/Ze4000TextIds.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"

namespace svc {

void PanelSession::ApplyTexts(QWidget* window, const std::vector<std::pair<int, int>>& table) const {
  for (const auto& [control, number] : table) {
    const QString text = QString::fromLocal8Bit(Text(number));
    if (text.isEmpty()) continue;
    if (control == 0) {
      window->setWindowTitle(text);
      continue;
    }
    QWidget* w = window->findChild<QWidget*>(QString::number(control));
    if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
  }
}

void PanelSession::ErrorBox(const char* id, const std::string& text) const {
  const std::string title = Text(IDS_ERROR);
  HostAsk(HostQuestion{.id = id, .title = title, .text = text, .detail = {}});
}

}  // namespace svc
