#include "modules/dblink/ui/FormatViewDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "modules/dblink/odbc/DatabaseConnection.h"
#include "modules/dblink/services/DbLinkTexts.h"
#include "modules/dblink/ui/DataViewer.h"
#include "modules/dblink/ui/RowSource.h"

namespace dblink {

namespace {

ColumnDefList CopyWhole(const ColumnDefList& source) {
  ColumnDefList copy;
  for (const auto& def : source) copy.push_back(std::make_unique<Cls_ColumnDef>(*def));
  return copy;
}

}  // namespace

FormatViewDialog::FormatViewDialog(DbConSession& session, DatabaseConnection& connection,
                                   std::vector<FieldTable> fields, QWidget* parent)
    : DbDialog(session, 1, parent), connection_(connection), fields_(std::move(fields)) {
  format_ = new QGroupBox(QStringLiteral("Format Data"), this);
  browse_ = new QGroupBox(QStringLiteral("Browse Data"), this);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  ok_->setAutoDefault(false);
  cancel_->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(format_, 1);
  layout->addWidget(browse_, 1);
  layout->addLayout(buttons);
  resize(1000, 700);
  QObject::connect(ok_, &QPushButton::clicked, this, [this] { accept(); });
  QObject::connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
}

FormatViewDialog::~FormatViewDialog() {
  // A dialog that ends without OK or Cancel leaves the list as it found it.
  if (prepared_) {
    connection_.settings.columns = std::move(saved_);
    prepared_ = false;
  }
}

bool FormatViewDialog::Prepare() {
  setWindowTitle(Text(dblinktext::IDS_FORMATVIEWDATA, QStringLiteral("Format / View Data")));
  format_->setTitle(Text(dblinktext::IDS_FORMATDATA, format_->title()));
  browse_->setTitle(Text(dblinktext::IDS_BROWSEDATA, browse_->title()));
  ok_->setText(Text(dblinktext::IDC_OK, ok_->text()));
  cancel_->setText(Text(dblinktext::IDC_CANCEL, cancel_->text()));
  rows_ = OpenQueryRows(connection_);
  saved_ = std::move(connection_.settings.columns);
  connection_.settings.columns = CopyWhole(saved_);
  prepared_ = true;

  config_ = new ColumnConfig(Session(), connection_.settings, fields_, format_);
  (new QVBoxLayout(format_))->addWidget(config_);
  viewer_ = new DataViewer(Session(), connection_.settings, browse_);
  (new QVBoxLayout(browse_))->addWidget(viewer_);
  viewer_->onSampleValues = [this](const std::vector<std::u16string>& values) { config_->ShowSampleValues(values); };
  viewer_->onTotal = [this](const QString& caption) { browse_->setTitle(caption); };
  config_->onUpdateDisplay = [this] { ReopenAndRefill(); };
  config_->onChangeColumnName = [this](int row, const QString& alias) { viewer_->SetColumnTitle(row + 1, alias); };
  viewer_->SetRows(rows_.get());
  viewer_->FillRows(true, true);
  if (viewer_->RowCount() > 0) viewer_->SelectRow(0);
  return rows_ != nullptr;
}

int FormatViewDialog::Run() {
  Prepare();
  return exec();
}

void FormatViewDialog::ReopenAndRefill() {
  viewer_->SetRows(nullptr);
  CloseQuery();
  rows_ = OpenQueryRows(connection_);
  if (!rows_) return;
  viewer_->SetRows(rows_.get());
  viewer_->FillRows(true, false);
}

void FormatViewDialog::CloseQuery() { rows_.reset(); }

void FormatViewDialog::accept() {
  if (viewer_ && viewer_->Reading()) return;
  saved_.clear();
  prepared_ = false;
  if (viewer_) viewer_->SetRows(nullptr);
  CloseQuery();
  DbDialog::accept();
}

void FormatViewDialog::reject() {
  if (viewer_ && viewer_->Reading()) {
    viewer_->StopReading();
    return;
  }
  if (prepared_) connection_.settings.columns = std::move(saved_);
  prepared_ = false;
  if (viewer_) viewer_->SetRows(nullptr);
  CloseQuery();
  DbDialog::reject();
}

void FormatViewDialog::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && viewer_ && viewer_->Reading()) {
    viewer_->StopReading();
    e->accept();
    return;
  }
  DbDialog::keyPressEvent(e);
}

}  // namespace dblink
