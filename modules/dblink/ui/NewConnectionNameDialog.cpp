#include "modules/dblink/ui/NewConnectionNameDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "modules/dblink/services/DbLinkTexts.h"
#include "modules/dblink/settings/ConnectionFileStore.h"

namespace dblink {

namespace {
constexpr int kMaxNameLength = 100;
}

NewConnectionNameDialog::NewConnectionNameDialog(DbConSession& session, QStringList existingNames, QWidget* parent)
    : DbDialog(session, 2, parent), existing_(std::move(existingNames)) {
  label_ = new QLabel(QStringLiteral("Connection name"), this);
  edit_ = new QLineEdit(this);
  edit_->setMinimumWidth(600);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  ok_->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label_);
  layout->addWidget(edit_);
  layout->addLayout(buttons);
  QObject::connect(ok_, &QPushButton::clicked, this, [this] { OnOkClicked(); });
  QObject::connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
  QObject::connect(edit_, &QLineEdit::textChanged, this, [this] { UpdateOkButton(); });
}

void NewConnectionNameDialog::Prepare() {
  setWindowTitle(Text(dblinktext::IDS_NEWCONNECTIONNAME, QStringLiteral("New connection name")));
  label_->setText(Text(dblinktext::IDS_NEWCONNECTIONNAME, label_->text()));
  ok_->setText(Text(dblinktext::IDC_OK, ok_->text()));
  cancel_->setText(Text(dblinktext::IDC_CANCEL, cancel_->text()));
  edit_->setMaxLength(kMaxNameLength);
  if (copyMode) edit_->setText(QString::fromStdU16String(name));
  UpdateOkButton();
}

int NewConnectionNameDialog::Run() {
  Prepare();
  return exec();
}

void NewConnectionNameDialog::UpdateOkButton() {
  const QString text = edit_->text();
  bool enable = !text.isEmpty() && IsConnectionName(text.toStdU16String());
  if (copyMode && text.compare(QString::fromStdU16String(name), Qt::CaseInsensitive) == 0) enable = false;
  ok_->setEnabled(enable);
}

void NewConnectionNameDialog::OnOkClicked() {
  const QString text = edit_->text();
  if (!IsConnectionName(text.toStdU16String())) return;
  for (const QString& listed : existing_) {
    if (listed.compare(text, Qt::CaseInsensitive) == 0) {
      ShowError(dblinktext::IDS_CONNECTIONNAMEEXISTS);
      return;
    }
  }
  name = text.toStdU16String();
  accept();
}

}  // namespace dblink
