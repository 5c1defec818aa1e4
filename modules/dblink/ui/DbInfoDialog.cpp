#include "modules/dblink/ui/DbInfoDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "modules/dblink/services/DbLinkTexts.h"
#include "modules/dblink/ui/DbInfoText.h"
#include "ui/list/MyListCtrl.h"

namespace dblink {

DbInfoDialog::DbInfoDialog(DbConSession& session, std::u16string connectionName, QWidget* parent)
    : DbDialog(session, 5, parent),
      connectionName_(std::move(connectionName)) {
  properties_ = new ui::CMyListCtrl(this);
  properties_->noSortByClick = true;
  columnsLabel_ = new QLabel(QStringLiteral("Columns"), this);
  columns_ = new QListWidget(this);
  copy_ = new QPushButton(QStringLiteral("Copy"), this);
  quit_ = new QPushButton(QStringLiteral("Quit"), this);
  quit_->setDefault(true);
  auto* layout = new QGridLayout(this);
  layout->addWidget(properties_, 0, 0, 3, 1);
  layout->addWidget(columnsLabel_, 0, 1);
  layout->addWidget(columns_, 1, 1);
  layout->addWidget(copy_, 3, 0, Qt::AlignLeft);
  layout->addWidget(quit_, 3, 1, Qt::AlignRight);
  layout->setColumnStretch(0, 3);
  layout->setColumnStretch(1, 1);
  resize(760, 380);
  QObject::connect(copy_, &QPushButton::clicked, this, [this] { OnCopyInformation(); });
  QObject::connect(quit_, &QPushButton::clicked, this, [this] { accept(); });
}

DbInfoDialog::~DbInfoDialog() = default;

bool DbInfoDialog::Prepare() {
  setWindowTitle(Text(dblinktext::IDS_INFORMATION, QStringLiteral("Database Information")));
  columnsLabel_->setText(Text(dblinktext::IDS_COLUMNS, columnsLabel_->text()));
  quit_->setText(Text(dblinktext::IDS_QUIT, quit_->text()));
  ConnectionInfo info;
  const bool opened = GatherConnectionInfo(Session(), connectionName_, info);
  if (opened) FillInformation(info);
  copy_->setText(Text(dblinktext::IDS_COPY, copy_->text()));
  if (!opened) ShowError(dblinktext::IDS_CANNOTCONNECT);
  return opened;
}

int DbInfoDialog::Run() {
  if (!Prepare()) QTimer::singleShot(0, this, [this] { accept(); });
  return exec();
}

void DbInfoDialog::FillInformation(const ConnectionInfo& info) {
  properties_->DeleteAllItems();
  properties_->DeleteAllColumns();
  properties_->InsertColumn(0, Text(dblinktext::IDS_PROPERTY, QStringLiteral("Property")));
  properties_->InsertColumn(1, Text(dblinktext::IDS_VALUE, QStringLiteral("Value")));
  for (const InfoRow& row : info.rows) {
    const int r = properties_->InsertItem(properties_->GetItemCount(), Text(row.labelText));
    properties_->SetItemText(r, 1, QString::fromStdU16String(row.value));
    properties_->SetItemValue(r, row.labelText);
  }
  properties_->AutoSizeColumns(3);
  columns_->clear();
  for (const std::u16string& name : info.columns) columns_->addItem(QString::fromStdU16String(name));
}

std::u16string DbInfoDialog::CopyText() const {
  std::vector<std::pair<std::u16string, std::u16string>> rows;
  for (int r = 0; r < properties_->GetItemCount(); ++r)
    rows.emplace_back(properties_->GetItemText(r, 0).toStdU16String(), properties_->GetItemText(r, 1).toStdU16String());
  std::vector<std::u16string> names;
  for (int i = 0; i < columns_->count(); ++i) names.push_back(columns_->item(i)->text().toStdU16String());
  return BuildInfoCopyText(Text(dblinktext::IDS_INFORMATION, QStringLiteral("Database Information")).toStdU16String(),
                           rows, Text(dblinktext::IDS_COLUMNS, QStringLiteral("Columns")).toStdU16String(), names);
}

void DbInfoDialog::OnCopyInformation() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) {
    QApplication::beep();
    return;
  }
  clipboard->setText(QString::fromStdU16String(CopyText()));
  QMessageBox box(QMessageBox::NoIcon, QString(),
                  Text(dblinktext::IDS_COPIEDTOCLIPBORD, QStringLiteral("Copied to the clipboard")), QMessageBox::Ok,
                  this);
  box.exec();
}

}  // namespace dblink
