#include "PrinterDrivers/framework/dialogs/DriverParamsPage.h"

#include <QApplication>
#include <QLineEdit>
#include <cstring>

namespace {
QWidget* Window(PrnWord w) { return reinterpret_cast<QWidget*>(w); }
}  // namespace

DriverParamsPage::DriverParamsPage(const PRNIO_DRIVERPARAMS& record, const QString& name)
    : DriverDialog(Window(record.parent), name), record_(record) {
  // embedded in the host's page rather than a window of its own
  setWindowFlags(Qt::Widget);
}

QString DriverParamsPage::Model() const {
  return QString::fromLocal8Bit(record_.model, static_cast<qsizetype>(strnlen(record_.model, sizeof record_.model)));
}

QLineEdit* DriverParamsPage::Edit() const { return qobject_cast<QLineEdit*>(Window(record_.parameterEdit)); }

QString DriverParamsPage::ParameterText() const {
  const QLineEdit* e = Edit();
  return e ? e->text() : QString();
}

void DriverParamsPage::SetParameterText(const QString& text) {
  if (QLineEdit* e = Edit()) e->setText(text);
}

void DriverParamsPage::Update(const PRNIO_DRIVERPARAMS& record) {
  record_ = record;
  Filling filling(this);
  Refresh();
}

PrnWord DriverParamsHolder::Request(const PRNIO_DRIVERPARAMS* record, const Factory& make) {
  if (!record || record->size != kDriverParamsSize) return 0;
  if (record->close) {
    Close();
    return 1;
  }
  if (page_) {
    page_->Update(*record);
    return 1;
  }
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || !make) return 0;
  DriverParamsPage* page = make(*record);
  if (!page) return 0;
  page_ = page;
  page->move(record->x, record->y);
  if (page->HidesHostWindows())
    for (PrnWord w : record->hostWindow)
      if (QWidget* host = Window(w); host && !host->isHidden()) {
        host->hide();
        hidden_.append(host);
      }
  page->Start();
  page->show();
  return 1;
}

void DriverParamsHolder::Close() {
  delete page_.data();
  page_.clear();
  for (const QPointer<QWidget>& w : hidden_)
    if (w) w->show();
  hidden_.clear();
}
