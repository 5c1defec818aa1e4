#include "PrinterDrivers/framework/dialogs/DriverParamsPage.h"

#include <QApplication>
#include <cstring>

#include "PrinterDrivers/framework/dialogs/DriverWindowWords.h"

namespace {
QWidget* Window(PrnWord w) { return reinterpret_cast<QWidget*>(w); }
IDriverHostText* HostText(PrnWord w) { return DriverWindowOf<IDriverHostText>(w); }
QString TextOf(PrnWord w) {
  const IDriverHostText* t = HostText(w);
  return t ? QString::fromStdU16String(t->Text()) : QString();
}
void SetTextOf(PrnWord w, const QString& text) {
  if (IDriverHostText* t = HostText(w)) t->SetText(text.toStdU16String());
}
}  // namespace

DriverParamsPage::DriverParamsPage(const PRNIO_DRIVERPARAMS& record, const QString& name)
    : DriverDialog(Window(record.parent), name), record_(record) {
  // embedded in the host's page rather than a window of its own
  setWindowFlags(Qt::Widget);
}

QString DriverParamsPage::Model() const {
  return QString::fromLocal8Bit(record_.model, static_cast<qsizetype>(strnlen(record_.model, sizeof record_.model)));
}

QString DriverParamsPage::ParameterText() const { return TextOf(record_.parameterText); }
void DriverParamsPage::SetParameterText(const QString& text) { SetTextOf(record_.parameterText, text); }
QString DriverParamsPage::CodePageText() const { return TextOf(record_.codePageText); }
void DriverParamsPage::SetCodePageText(const QString& text) { SetTextOf(record_.codePageText, text); }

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
    for (PrnWord w : {record->codePageText, record->captionText})
      if (IDriverHostText* host = HostText(w); host && host->IsVisible()) {
        host->SetVisible(false);
        hidden_.append(host);
      }
  page->Start();
  page->show();
  return 1;
}

void DriverParamsHolder::Close() {
  // a page gone with its parent went with the host's page, whose controls are gone too
  const bool pageLived = !page_.isNull();
  delete page_.data();
  page_.clear();
  if (pageLived)
    for (IDriverHostText* host : hidden_) host->SetVisible(true);
  hidden_.clear();
}
