#include "modules/dsbridge/tests/WizardTestUtil.h"

#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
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

// Polled by a timer of the object, so that nothing runs after it is gone.
WhenShown::WhenShown(std::function<void(CUIDSPropSheet&)> step) : step_(std::move(step)) {
  QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Poll(); });
  timer_.start(10);
}

void WhenShown::Poll() {
  auto* sheet = dynamic_cast<CUIDSPropSheet*>(QApplication::activeModalWidget());
  if (!sheet || !sheet->isVisible()) return;
  timer_.stop();
  ran = true;
  step_(*sheet);
  if (sheet->isVisible()) sheet->reject();
}

WhenShownDialog::WhenShownDialog(std::function<void(QDialog&)> step) : step_(std::move(step)) {
  QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Poll(); });
  timer_.start(10);
}

void WhenShownDialog::Poll() {
  auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  if (!dialog || !dialog->isVisible()) return;
  timer_.stop();
  ran = true;
  step_(*dialog);
  if (dialog->isVisible()) dialog->reject();
}

AnswerMessageBox::AnswerMessageBox() {
  QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Poll(); });
  timer_.start(10);
}

void AnswerMessageBox::Poll() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (!box || !box->isVisible()) return;
  timer_.stop();
  ran = true;
  caption = box->windowTitle();
  text = box->text();
  box->accept();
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
