#include "modules/dsbridge/ui/DSSelection.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "modules/dsbridge/entry/DbIfSession.h"
#include "modules/dsbridge/ui/WizardLaunch.h"
#include "platform/ui/ListSink.h"
#include "ui/sink/WidgetSinks.h"

namespace dsbridge {

CUIDSSelection::CUIDSSelection(CDbIfSession& session, QWidget* parent) : QDialog(parent), session_(session) {
  auto text = [&session](const char* key, const char* fallback) {
    const std::u16string k(key, key + std::char_traits<char>::length(key));
    const QString t = QString::fromStdU16String(session.Language().GetText(k));
    return t.isEmpty() ? QString::fromUtf8(fallback) : t;
  };
  setWindowTitle(text("IDD_DS_SELECTION", "Data Source"));
  frame_ = new QGroupBox(text("IDC_STATIC_FRAME_NAME", "Select Data Source"), this);
  frame_->setObjectName(QStringLiteral("6042"));
  list_ = new QListWidget(frame_);
  list_->setObjectName(QStringLiteral("201"));
  list_->setSortingEnabled(true);
  ok_ = new QPushButton(text("IDOK", "OK"), this);
  ok_->setDefault(true);
  cancel_ = new QPushButton(text("IDCANCEL", "Cancel"), this);
  auto* inner = new QVBoxLayout(frame_);
  inner->addWidget(list_);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame_);
  layout->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, [this] { accept(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });

  const plat::ListSinkHandle handle = ui::RegisterListWidget(list_);
  if (const auto sink = plat::FindListSink(handle)) session_.FillDataSourceNames(*sink);
  plat::UnregisterListSink(handle);
  for (int i = list_->count() - 1; i >= 0; --i)
    if (list_->item(i)->text().isEmpty()) delete list_->takeItem(i);
}

void CUIDSSelection::accept() {
  QListWidgetItem* item = list_->currentItem();
  result_ = item && item->isSelected() ? item->text().toStdU16String() : std::u16string();
  QDialog::accept();
}

void CUIDSSelection::reject() {
  result_.clear();
  QDialog::reject();
}

int RunDataSourceSelection(CDbIfSession& session, std::u16string& sourceName) {
  sourceName.clear();
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;
  CUIDSSelection dialog(session);
  dialog.exec();
  sourceName = dialog.Result();
  return sourceName.empty() ? 0 : 1;
}

}  // namespace dsbridge
