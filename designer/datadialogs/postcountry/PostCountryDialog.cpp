#include "designer/datadialogs/postcountry/PostCountryDialog.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/DialogTexts.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/barcode/SymbolMaxiCode.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnSheet.h"

namespace designer {

CDlgGetPostCountry::CDlgGetPostCountry(int row, const DialogHost* host, QWidget* parent) : QDialog(parent) {
  setWindowTitle(host ? host->QText(engtext::IDS_DLG_MAXICODECOUNTRYCODE) : QString());
  auto* layout = new QVBoxLayout(this);
  list_ = ui::Named(new QListWidget(this), kList);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  // the names are the table's own 8-bit texts, plain ASCII
  for (const tagPOSTCOUNTRYTABLE& country : CMaxiCode::CountryTable()) list_->addItem(QString::fromLatin1(country.name));
  if (row >= 0 && row < list_->count()) {
    list_->setCurrentRow(row);
    list_->scrollToItem(list_->item(row), QAbstractItemView::PositionAtCenter);
  }
  layout->addWidget(list_);
  QDialogButtonBox* buttons = host ? AddOkCancel(this, kDialogId, *host) : ui::OkCancelButtons(this);
  layout->addWidget(buttons);
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

int CDlgGetPostCountry::Row() const {
  const QList<QListWidgetItem*> chosen = list_->selectedItems();
  return chosen.isEmpty() ? -1 : list_->row(chosen.front());
}

namespace {

bool Run(QWidget* parent, int& countryRow, const DialogHost* host) {
  CDlgGetPostCountry dialog(countryRow, host, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  countryRow = dialog.Row();
  return true;
}

}  // namespace

bool GetPostCountry(QWidget* parent, int& countryRow) { return Run(parent, countryRow, nullptr); }

std::function<bool(QWidget*, int&)> PostCountryDialog(const DialogHost& host) {
  return [h = &host](QWidget* parent, int& countryRow) { return Run(parent, countryRow, h); };
}

void AddPostCountryDialog(BarcodeDialogs& dialogs, const DialogHost& host) { dialogs.postCountry = PostCountryDialog(host); }

}  // namespace designer
