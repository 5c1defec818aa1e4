#include "modules/dsbridge/ui/DSourcePage.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "modules/dsbridge/entry/DbIfSession.h"
#include "modules/dsbridge/source/FileDataSource.h"
#include "platform/event/Beep.h"
#include "platform/process/UserOdbcIni.h"
#include "platform/ui/ListSink.h"
#include "ui/sink/WidgetSinks.h"

namespace dsbridge {

CUIPP_DSource::CUIPP_DSource(CUIDSPropSheet& sheet)
    : CUIWizardPage(sheet, "IDD_PP_1_DSOURCE", "DsBridge_DataSource", QStringLiteral("Select Data Source")) {
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("202"));
  list_->setSortingEnabled(true);
  connect_ = new QPushButton(QStringLiteral("Connect"), this);
  connect_->setObjectName(QStringLiteral("6000"));
  odbc_ = new QPushButton(QStringLiteral("ODBC"), this);
  odbc_->setObjectName(QStringLiteral("6001"));
  file_ = new QPushButton(QStringLiteral("Database File..."), this);
  file_->setObjectName(QStringLiteral("6002"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(connect_);
  buttons->addWidget(odbc_);
  buttons->addWidget(file_);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(buttons);
  sink_ = plat::FindListSink(ui::RegisterListWidget(list_));
  connect(connect_, &QPushButton::clicked, this, [this] { Connect(); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Connect(); });
  connect(odbc_, &QPushButton::clicked, this, [this] { OpenAdministrator(); });
  connect(file_, &QPushButton::clicked, this, [this] { TakeDatabaseFile(); });
}

void CUIPP_DSource::OnInitDialog() {
  sheet_.ApplyText(connect_, "IDC_BUTTON_CONNECT");
  sheet_.ApplyText(file_, "IDC_BUTTON_DATABASE_FILE");
  Refresh();
}

void CUIPP_DSource::Refresh() {
  list_->clear();
  if (sink_) sheet_.Session().FillDataSourceNames(*sink_);
  if (list_->count() == 0) connect_->setEnabled(false);
  SetWizardButtons(0);
}

void CUIPP_DSource::Connect() {
  CDbIfSession& s = sheet_.Session();
  QListWidgetItem* item = list_->currentItem();
  if (item && item->isSelected() && !item->text().isEmpty()) {
    if (s.IsConnected()) s.CloseSource();
    s.SetSourceName(item->text().toStdU16String());
    s.OpenSource();
  }
  if (s.IsConnected()) {
    SetWizardButtons(kWizNext);
    connected_ = item ? item->text() : QString();
    connect_->setEnabled(false);
    sheet_.next();
    return;
  }
  SetWizardButtons(0);
  connect_->setEnabled(true);
}

void CUIPP_DSource::OpenAdministrator() {
  // The user's data source file opens beside the wizard, which stays usable; the list is
  // read again when the wizard's window is activated.
  before_.clear();
  for (int i = 0; i < list_->count(); ++i) before_ << list_->item(i)->text();
  if (!plat::OpenUserOdbcIni()) {
    MessageBeep(0);
    return;
  }
  administratorOpen_ = true;
}

void CUIPP_DSource::TakeDatabaseFile() {
  const QString title = sheet_.Text("IDS_CHOOSE_DATABASE_FILE");
  const TextOfKey text = [this](const char* key) { return sheet_.Text(key).toStdU16String(); };
  QFileDialog dialog(this, title, QString(), QString::fromStdU16String(DatabaseFileFilter(text)));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const FileDataSource made = MakeFileDataSource(dialog.selectedFiles().first().toStdString(), text);
  if (made.name.empty()) {
    QMessageBox::warning(this, title, QString::fromStdU16String(made.error));
    return;
  }
  Refresh();
  const QList<QListWidgetItem*> found = list_->findItems(QString::fromStdU16String(made.name), Qt::MatchExactly);
  if (found.isEmpty()) {
    QMessageBox::warning(this, title, sheet_.Text("IDS_DATASOURCENOTLISTED").arg(QString::fromStdU16String(made.name)));
    return;
  }
  list_->setCurrentItem(found.first());
  found.first()->setSelected(true);
  Connect();
}

void CUIPP_DSource::OnWindowActivated() {
  if (!administratorOpen_) return;
  administratorOpen_ = false;
  QListWidgetItem* current = list_->currentItem();
  const QString selected = current && current->isSelected() ? current->text() : QString();
  Refresh();
  if (list_->count() > 0) connect_->setEnabled(!sheet_.Session().IsConnected());
  int pick = -1;
  for (int i = 0; i < list_->count() && pick < 0; ++i)
    if (!before_.contains(list_->item(i)->text())) pick = i;
  for (int i = 0; i < list_->count() && pick < 0; ++i)
    if (list_->item(i)->text() == selected) pick = i;
  if (pick >= 0) list_->setCurrentRow(pick);
  OnSetActive();
}

void CUIPP_DSource::OnSetActive() { SetWizardButtons(sheet_.Session().IsConnected() ? kWizNext : 0); }

bool CUIPP_DSource::OnWizardNext() {
  QListWidgetItem* item = list_->currentItem();
  if (item && item->isSelected()) sheet_.sourceName = item->text().toStdU16String();
  return true;
}

}  // namespace dsbridge
