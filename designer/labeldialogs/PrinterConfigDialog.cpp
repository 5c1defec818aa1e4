#include "designer/labeldialogs/PrinterConfigDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "designer/labeldialogs/PrinterModelCatalogue.h"
#include "designer/labeldialogs/PrinterSetupDriver.h"
#include "designer/labeldialogs/PrinterSetupWizard.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/util/WideText.h"
#include "engine/printing/stores/Printers.h"
#include "ui/sheet/ControlIds.h"
#include "ui/QtText.h"

namespace designer {
namespace {

constexpr int kHeaderTexts[kPrinterListDetailColumns] = {
    engtext::IDS_RECORDNO,         engtext::IDS_ALIASNAME,    engtext::IDS_PRINTERPORT,
    engtext::IDS_MANUFACTURER,     engtext::IDS_QRCODE_MODEL, engtext::IDS_DRIVERNAME,
    engtext::IDS_DRIVERPARAMETERS, engtext::IDS_DRIVERMODEL,  engtext::IDS_CHARTABLE};

using ui::Q;

}  // namespace

CDlgPrinterConfig::CDlgPrinterConfig(clsPrinters& printers, CSetupData& setup, std::u16string settingsFile,
                                     Services services, QWidget* parent)
    : QDialog(parent), printers_(printers), setup_(setup), settingsFile_(std::move(settingsFile)),
      services_(std::move(services)), edits_(printers) {
  auto text = [this](int id) {
    return QString::fromStdU16String(services_.textOf ? services_.textOf(id) : std::u16string());
  };
  setObjectName(ui::ControlName(kDialogId));
  setWindowTitle(text(engtext::IDS_DLG_ORVANEPRINTERCONFIGURATION));
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, [this] {
    if (services_.help) services_.help(kDialogId);
  });
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  list_ = ui::Named(new QTableWidget(clsPrinters::kSlots, kPrinterListColumns, this), kList);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->verticalHeader()->hide();
  // the list keeps room for three rows and a bit when the dialog is at its smallest
  const int h = list_->horizontalHeader()->sizeHint().height();
  list_->setMinimumHeight(3 * h + (h * 30 + 50) / 100 + h);
  layout->addWidget(list_, 1);

  up_ = ui::Named(new QToolButton(this), kMoveUp);
  down_ = ui::Named(new QToolButton(this), kMoveDown);
  up_->setIcon(QIcon(":/labeldialogs/moveup.png"));
  down_->setIcon(QIcon(":/labeldialogs/movedown.png"));
  up_->setToolTip(text(engtext::IDS_AUP));
  down_->setToolTip(text(engtext::IDS_ADOWN));
  auto* moves = new QHBoxLayout;
  moves->addStretch(1);
  moves->addWidget(up_);
  moves->addWidget(down_);
  moves->addStretch(1);
  layout->addLayout(moves);

  showAll_ = ui::Named(new QCheckBox(text(engtext::IDS_DLG_SHOWALLDETAILS), this), kShowAll);
  change_ = ui::Named(new QPushButton(text(engtext::IDS_ADD) + " / " + text(engtext::IDS_CHANGE), this), kChange);
  delete_ = ui::Named(new QPushButton(text(engtext::IDS_DELETE), this), kDelete);
  auto* actions = new QHBoxLayout;
  actions->addWidget(showAll_);
  actions->addStretch(1);
  actions->addWidget(change_);
  actions->addWidget(delete_);
  layout->addLayout(actions);

  reason_ = new QLabel(this);
  reason_->setObjectName("reason");
  reason_->setWordWrap(true);
  layout->addWidget(reason_);

  auto* ok = ui::Named(new QPushButton(text(engtext::IDS_OK), this), 1);
  auto* cancel = ui::Named(new QPushButton(text(engtext::IDS_CANCEL), this), 2);
  ok->setDefault(true);
  auto* closing = new QHBoxLayout;
  closing->addStretch(1);
  closing->addWidget(ok);
  closing->addWidget(cancel);
  closing->addStretch(1);
  layout->addLayout(closing);

  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(change_, &QPushButton::clicked, this, [this] { Change(); });
  connect(delete_, &QPushButton::clicked, this, [this] { Delete(); });
  connect(up_, &QToolButton::clicked, this, [this] { Move(-1); });
  connect(down_, &QToolButton::clicked, this, [this] { Move(1); });
  connect(showAll_, &QCheckBox::toggled, this, [this](bool on) { ShowAllDetails(on); });
  connect(list_, &QTableWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  connect(list_, &QTableWidget::cellDoubleClicked, this, [this] { Change(); });

  showAll_->blockSignals(true);
  showAll_->setChecked(setup_.Data().ShowAllDetails != 0);
  showAll_->blockSignals(false);
  FillPrinterList();
  for (int c = 0; c < kPrinterListDetailColumns; ++c)
    if (auto* item = list_->horizontalHeaderItem(c)) item->setText(text(kHeaderTexts[c]));
  PlaceAtStoredRectangle();
  UpdateButtons();
  if (services_.configurationOnly && list_->item(0, 5)->text().isEmpty()) {
    SelectRows({0});
    QTimer::singleShot(0, this, [this] { Change(); });
  }
}

CDlgPrinterConfig::~CDlgPrinterConfig() = default;

QString CDlgPrinterConfig::Text(int number) const { return services_.textOf ? Q(services_.textOf(number)) : QString(); }

void CDlgPrinterConfig::PlaceAtStoredRectangle() {
  const tagSETUP_WINDOWPOS& at = setup_.Data().PrinterConfig;
  if (at.Width == 0) return;
  const QRect wanted(at.XPos, at.YPos, at.Width, at.Height);
  // a rectangle off every screen (one that was unplugged) leaves the default place
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen->availableGeometry().intersects(wanted)) {
      resize(wanted.size());
      move(wanted.topLeft());
      return;
    }
}

void CDlgPrinterConfig::FillPrinterList() {
  const bool details = showAll_->isChecked();
  const int columns = details ? kPrinterListDetailColumns : kPrinterListColumns;
  list_->clearContents();
  list_->setColumnCount(columns);
  QStringList headers;
  for (int c = 0; c < columns; ++c) headers << Text(kHeaderTexts[c]);
  list_->setHorizontalHeaderLabels(headers);
  for (int row = 0; row < clsPrinters::kSlots; ++row) ShowRow(row);
  list_->resizeColumnsToContents();
}

void CDlgPrinterConfig::ShowRow(int row) {
  const auto texts = edits_.RowTexts(row, showAll_->isChecked());
  for (int c = 0; c < static_cast<int>(texts.size()) && c < list_->columnCount(); ++c) {
    QTableWidgetItem* item = list_->item(row, c);
    if (!item) list_->setItem(row, c, item = new QTableWidgetItem);
    item->setText(Q(texts[c]));
  }
}

std::vector<int> CDlgPrinterConfig::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& i : list_->selectionModel()->selectedRows()) rows.push_back(i.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

void CDlgPrinterConfig::SelectRows(const std::vector<int>& rows) {
  list_->clearSelection();
  for (int r : rows)
    list_->selectionModel()->select(list_->model()->index(r, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

QString CDlgPrinterConfig::Reason() const { return reason_->text(); }

void CDlgPrinterConfig::UpdateButtons() {
  const PrinterListButtons b = edits_.Buttons(SelectedRows());
  change_->setEnabled(b.change);
  delete_->setEnabled(b.remove);
  up_->setEnabled(b.moveUp);
  down_->setEnabled(b.moveDown);
}

void CDlgPrinterConfig::Refuse(PrinterListRefusal refusal) {
  switch (refusal) {
    case PrinterListRefusal::None: reason_->clear(); return;
    case PrinterListRefusal::FirstSlotDelete: {
      const std::u16string t =
          services_.textOf ? services_.textOf(engtext::IDS_CANNOTREMOVEFIRSTPRINTER) : std::u16string();
      reason_->setText(Q(t));
      if (services_.error) services_.error(t);
      return;
    }
    case PrinterListRefusal::MoveWithoutPort:
      reason_->setText(Text(engtext::IDS_DLG_APRINTERWITHOUTAPORTCANNOTBECO));
      break;
    case PrinterListRefusal::NothingSelected:
    case PrinterListRefusal::OutOfRange:
      reason_->setText(Text(engtext::IDS_DLG_SELECTAPRINTERFIRST));
      break;
  }
  QApplication::beep();
}

void CDlgPrinterConfig::Change() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return Refuse(PrinterListRefusal::NothingSelected);
  const int r = rows.front();
  clsPrinterConfig* config = printers_.GetPrinterByIndex(r, 1);
  if (!config) return Refuse(PrinterListRefusal::OutOfRange);
  const bool existing = config->IsValid();
  const tagINIFILE_SETUPDATA& data = setup_.Data();
  PrinterSetupRecord record =
      existing ? RecordFromConfig(*config, r)
               : NewPrinterRecord(r, data.LastSelectedManufacturer, data.LastSelectedModelNickname,
                                  data.LastSelectedPortname,
                                  services_.catalogue ? services_.catalogue->SpoolerModel() : SpoolerPrinterModel{});
  std::unique_ptr<IPrinterSetupDriver> driver = services_.driver ? services_.driver() : nullptr;
  NoSetupDriver none;
  const int configuredBefore = printers_.GetNoPrintersDefined();
  bool finished = false;
  {
    CPS_PrinterSetupSheet sheet(record, existing ? config->Description() : std::u16string(), services_.catalogue,
                                driver ? *driver : static_cast<IPrinterSetupDriver&>(none), services_.textOf, this);
    if (services_.prepareWizard) services_.prepareWizard(sheet);
    finished = services_.runWizard ? services_.runWizard(sheet) : sheet.exec() == QDialog::Accepted;
    if (finished) record = sheet.Record();
  }
  if (finished) {
    StoreRecord(record, *config);
    ShowRow(r);
    if (!RememberLastChoice(setup_, settingsFile_, record)) Fail(Text(engtext::IDS_SETUP_NOTWRITTEN).toStdU16String());
  }
  list_->resizeColumnsToContents();
  list_->setFocus();
  UpdateButtons();
  if (services_.configurationOnly && configuredBefore == 0) accept();
}

void CDlgPrinterConfig::Delete() {
  const PrinterListRefusal refusal = edits_.Delete(SelectedRows());
  Refuse(refusal);
  if (refusal == PrinterListRefusal::None)
    for (int r : SelectedRows()) ShowRow(r);
  list_->resizeColumnsToContents();
  UpdateButtons();
  list_->setFocus();
}

void CDlgPrinterConfig::Move(int step) {
  const std::vector<int> rows = SelectedRows();
  if (rows.size() != 1) return Refuse(PrinterListRefusal::NothingSelected);
  const int a = rows.front(), b = a + step;
  const PrinterListRefusal refusal = edits_.Move(a, b);
  Refuse(refusal);
  if (refusal != PrinterListRefusal::None) return;
  ShowRow(a);
  ShowRow(b);
  SelectRows({b});
  list_->scrollToItem(list_->item(b, 0));
}

void CDlgPrinterConfig::ShowAllDetails(bool on) {
  showAll_->blockSignals(true);
  showAll_->setChecked(on);
  showAll_->blockSignals(false);
  FillPrinterList();
}

void CDlgPrinterConfig::accept() {
  // a save that fails keeps the dialog open with the edits, so that nothing seems stored
  if (!edits_.Ok()) return Fail(Text(engtext::IDS_PRINTERCONFIGSNOTSAVED).toStdU16String());
  tagINIFILE_SETUPDATA& d = setup_.Data();
  d.ShowAllDetails = showAll_->isChecked() ? 1 : 0;
  const QRect at = geometry();
  d.PrinterConfig = {at.x(), at.y(), at.width(), at.height()};
  if (!setup_.MainTableWriteSetupData(settingsFile_.c_str(), "PrinterConfig"))
    return Fail(Text(engtext::IDS_SETUP_NOTWRITTEN).toStdU16String());
  QDialog::accept();
}

void CDlgPrinterConfig::Fail(const std::u16string& text) {
  reason_->setText(Q(text));
  if (services_.error) services_.error(text);
}

void CDlgPrinterConfig::reject() {
  edits_.Cancel();
  QDialog::reject();
}

}  // namespace designer
