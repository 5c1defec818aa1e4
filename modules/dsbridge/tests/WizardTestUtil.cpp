#include "modules/dsbridge/tests/WizardTestUtil.h"

#include <QApplication>
#include <QListWidget>
#include <QTimer>

#include "modules/dsbridge/ui/DsWizard.h"

namespace dsbridge::wiztest {

void EnsureApp() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char arg0[] = "dsbridge_wizard_tests";
  static char* argv[] = {arg0, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  new QApplication(argc, argv);
}

WhenShown::WhenShown(std::function<void(CUIDSPropSheet&)> step) : step_(std::move(step)) {
  QTimer::singleShot(0, [this] { Poll(); });
}

void WhenShown::Poll() {
  auto* sheet = dynamic_cast<CUIDSPropSheet*>(QApplication::activeModalWidget());
  if (!sheet || !sheet->isVisible()) {
    QTimer::singleShot(10, [this] { Poll(); });
    return;
  }
  ran = true;
  step_(*sheet);
  if (sheet->isVisible()) sheet->reject();
}

void Select(QListWidget* list, const QStringList& texts, bool byItemData) {
  list->clearSelection();
  for (int i = 0; i < list->count(); ++i) {
    QListWidgetItem* item = list->item(i);
    const QString key = byItemData ? item->data(Qt::UserRole).toString() : item->text();
    if (!texts.contains(key)) continue;
    item->setSelected(true);
    list->setCurrentItem(item, QItemSelectionModel::Select);
  }
}

QStringList Texts(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

}  // namespace dsbridge::wiztest
