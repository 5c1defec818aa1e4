#include "designer/datadialogs/RecordContentsDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/DialogTexts.h"
#include "designer/datadialogs/RecordSource.h"
#include "engine/core/language/EngineTextIds.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnSheet.h"
#include "ui/sheet/Refusal.h"

namespace designer {
namespace {
constexpr int kList = 7500, kColumnBox = 1570, kDatabaseChoice = 1027, kDatabaseNumber = 1572;
constexpr tagDIALOGTEXT kRecordContentsDialogTexts[] = {{ui::kIdCancel, engtext::IDS_CANCEL}, {0, 0}};
}  // namespace

int GetDatabaseChoice(QWidget* dialog) {
  if (auto* choice = ui::Control<QComboBox>(dialog, kDatabaseChoice)) {
    const QVariant data = choice->currentData();
    return choice->currentIndex() < 0 ? 0 : data.isValid() ? data.toInt() : choice->currentIndex() + 1;
  }
  if (QWidget* number = ui::Control(dialog, kDatabaseNumber)) {
    bool ok = false;
    const int n = number->property("text").toString().toInt(&ok);
    return ok ? n : 0;
  }
  return 0;
}

CDlgShowDBData::CDlgShowDBData(const DialogHost& host, RecordSource& source, QWidget* parent)
    : QDialog(parent), host_(host), source_(source) {
  auto* layout = new QVBoxLayout(this);
  list_ = ui::Named(new QTreeWidget(this), kList);
  list_->setColumnCount(2);
  list_->setHeaderLabels({host.QText(engtext::IDS_FIELDNAME), host.QText(engtext::IDS_CONTENT)});
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(list_);
  QDialogButtonBox* buttons = ui::OkCancelButtons(this);
  buttons->button(QDialogButtonBox::Ok)->setText(host.QText(engtext::IDS_DLG_SELECT));
  layout->addWidget(buttons);
  SetDialogItemTexts(this, kRecordContentsDialogTexts, host);
  const QString caption = host.QText(engtext::IDSR_SHOWWINDOW_DATABASE) + " " + host.QText(engtext::IDS_CONTENT);
  if (caption.trimmed().size()) setWindowTitle(caption);
  InstallDialogHelp(this, kDialogId, host);
  auto enableSelect = [this] {
    if (auto* select = ui::Control<QPushButton>(this, ui::kIdOk)) select->setEnabled(!list_->selectedItems().isEmpty());
  };
  connect(list_, &QTreeWidget::itemSelectionChanged, this, enableSelect);
  enableSelect();
}

void CDlgShowDBData::Fill() {
  filled_ = true;
  list_->clear();
  auto* columns = ui::Control<QComboBox>(owner, kColumnBox);
  if (!columns) return;
  const int db = database ? database : GetDatabaseChoice(owner);
  QTreeWidgetItem* current = nullptr;
  for (int i = 0; i < columns->count(); ++i) {
    const QString name = columns->itemText(i);
    if (name.isEmpty()) continue;
    const std::optional<std::u16string> value = source_.Value(db, name.toStdU16String(), kValueChars);
    if (!value) continue;  // a column whose value cannot be fetched is left out
    auto* item = new QTreeWidgetItem(list_, {name, QString::fromStdU16String(*value)});
    if (name == columns->currentText()) current = item;
  }
  if (current) list_->setCurrentItem(current);
  list_->header()->resizeSections(QHeaderView::ResizeToContents);
}

void CDlgShowDBData::showEvent(QShowEvent* event) {
  if (!filled_) Fill();
  QDialog::showEvent(event);
}

void CDlgShowDBData::accept() {
  const QList<QTreeWidgetItem*> chosen = list_->selectedItems();
  if (chosen.isEmpty()) {
    ui::ShowRefusal({list_->headerItem()->text(0), list_});
    return;
  }
  // the row's own texts: a column name keeps its blanks, a value its tabs
  const QString name = chosen.front()->text(0);
  QString value = chosen.front()->text(1);
  if (value.isEmpty()) value = " ";
  if (owner && target) {
    if (QWidget* control = ui::Control(owner, target)) SetControlText(control, value);
    if (auto* columns = ui::Control<QComboBox>(owner, kColumnBox)) {
      const int at = columns->findText(name);
      if (at >= 0) {
        // the owner hears of the choice as of one the user made
        columns->setCurrentIndex(at);
        emit columns->activated(at);
      }
    }
  }
  QDialog::accept();
}

}  // namespace designer
