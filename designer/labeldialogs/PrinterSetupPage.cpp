#include "designer/labeldialogs/PrinterSetupPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>

#include "PrinterDrivers/framework/PortText.h"
#include "PrinterDrivers/framework/dialogs/QtDriverWindows.h"
#include "designer/labeldialogs/PrinterSetupRecord.h"
#include "designer/shell/WindowUtils.h"
#include "engine/core/language/EngineTextIds.h"
#include "platform/text/WideStrings.h"
#include "ui/sheet/ControlIds.h"
#include "ui/QtText.h"

namespace designer {

QImage CPrpPrinterSetup::Picture(const QColor& face) {
  QImage image = QImage(":/labeldialogs/printersetup.png").convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if ((255 - c.red()) + c.green() + c.blue() < 10) image.setPixelColor(x, y, face);
    }
  return image;
}
namespace {

using ui::Q;
std::u16string W(const QString& text) { return text.toStdU16String(); }

int FindExact(const QListWidget* list, const std::u16string& text) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text() == Q(text)) return i;
  return -1;
}

}  // namespace

CPrpPrinterSetup::CPrpPrinterSetup(PrinterSetupRecord& record, const PrinterModelCatalogue* catalogue,
                                   std::u16string description, TextOf textOf, QWidget* parent)
    : QWizardPage(parent), record_(record), catalogue_(catalogue), description_(std::move(description)),
      textOf_(std::move(textOf)) {
  filling_ = true;
  auto text = [this](int id) { return QString::fromStdU16String(textOf_ ? textOf_(id) : std::u16string()); };
  auto* layout = new QVBoxLayout(this);
  auto* picture = new QLabel(this);
  picture->setObjectName("picture");
  picture->setPixmap(QPixmap::fromImage(Picture(palette().color(QPalette::Button))));
  layout->addWidget(picture);
  auto* aliasRow = new QHBoxLayout;
  aliasRow->addWidget(ui::Named(new QLabel(text(engtext::IDS_ALIASNAME), this), 1147));
  alias_ = ui::Named(new QLineEdit(this), kAlias);
  alias_->setMaxLength(50);
  aliasRow->addWidget(alias_);
  layout->addLayout(aliasRow);
  own_ = ui::Named(new QRadioButton(text(engtext::IDS_USEORVANEDRIVER), this), kOwnDriver);
  spooler_ = ui::Named(new QRadioButton(text(engtext::IDS_USEWINDOWSPRINTER), this), kSpoolerDriver);
  layout->addWidget(own_);
  layout->addWidget(spooler_);
  QString info = text(engtext::IDS_PRINTERDRIVERINFO1);
  for (int id : {engtext::IDS_PRINTERDRIVERINFO2, engtext::IDS_PRINTERDRIVERINFO3})
    if (const QString more = text(id); !more.isEmpty()) info += "\n" + more;
  auto* information = ui::Named(new QLabel(info, this), kInformation);
  information->setWordWrap(true);
  layout->addWidget(information);

  auto* lists = new QGridLayout;
  manufacturerCaption_ = ui::Named(new QLabel(text(engtext::IDS_MANUFACTURER), this), 1141);
  modelCaption_ = ui::Named(new QLabel(text(engtext::IDS_DRIVERMODEL), this), 1143);
  manufacturerList_ = ui::Named(new QListWidget(this), kManufacturers);
  modelList_ = ui::Named(new QListWidget(this), kModels);
  manufacturerList_->setSortingEnabled(true);
  modelList_->setSortingEnabled(true);
  lists->addWidget(manufacturerCaption_, 0, 0);
  lists->addWidget(modelCaption_, 0, 1);
  lists->addWidget(manufacturerList_, 1, 0);
  lists->addWidget(modelList_, 1, 1);
  layout->addLayout(lists);

  auto* typeRow = new QHBoxLayout;
  typeRow->addWidget(ui::Named(new QLabel(text(engtext::IDS_PORTTYPE), this), 1148));
  portType_ = ui::Named(new QComboBox(this), kPortType);
  portType_->addItem(text(engtext::IDS_SPOOLERPORT));
  portType_->addItem(text(engtext::IDS_RAWIP));
  portType_->addItem(text(engtext::IDS_COMPORT));
  portType_->addItem(text(engtext::IDS_PORTFILE));
  typeRow->addWidget(portType_, 1);
  layout->addLayout(typeRow);

  // the port controls share one row: hidden ones take no room
  auto* portRow = new QHBoxLayout;
  portRow->addWidget(ui::Named(new QLabel(text(engtext::IDS_PRINTERPORT), this), 1145));
  queues_ = ui::Named(new QComboBox(this), kQueues);
  FillPrinterPortCombo(queues_);
  queues_->model()->sort(0);
  serial_ = ui::Named(new QComboBox(this), kSerial);
  for (const SerialPortEntry& e : SerialPortEntries())
    serial_->addItem(e.device.empty() ? Q(e.name) : Q(e.name) + "  (" + Q(e.device) + ")", Q(e.name));
  ipPrefix_ = ui::Named(new QLineEdit(QString::fromLatin1(kIpPortPrefix), this), kIpPrefix);
  ipPrefix_->setReadOnly(true);
  ipPrefix_->setFrame(false);
  ipPrefix_->setMaximumWidth(ipPrefix_->fontMetrics().horizontalAdvance("ip:MM"));
  address_ = ui::Named(new QLineEdit(this), kAddress);
  portNumberCaption_ = ui::Named(new QLabel(text(engtext::IDS_DLG_LOCALPORT), this), kPortNumberCaption);
  portNumber_ = ui::Named(new QLineEdit(this), kPortNumber);
  portNumber_->setMaxLength(5);
  for (QWidget* w : std::initializer_list<QWidget*>{queues_, serial_, ipPrefix_, address_, portNumberCaption_, portNumber_})
    portRow->addWidget(w, w == address_ || w == queues_ || w == serial_ ? 1 : 0);
  layout->addLayout(portRow);
  reason_ = new QLabel(this);
  reason_->setObjectName("reason");
  reason_->setWordWrap(true);
  layout->addWidget(reason_);
  portListWindow_ = std::make_unique<QtDriverList>(queues_);

  alias_->setText(Q(record_.mode == 1 && !description_.empty() ? description_ : record_.description));
  portType_->setCurrentIndex(static_cast<int>(PortTypeFromStored(record_.portType)));
  if (record_.port.empty() && queues_->count() == 0) {
    record_.portType = static_cast<int>(PortTextType::File);
    record_.port = ovn::Utf8StringToWide(DefaultPrintFile());
    portType_->setCurrentIndex(record_.portType);
  }
  SetPortControls(record_.port, portType_->currentIndex());

  connect(manufacturerList_, &QListWidget::currentRowChanged, this, [this] {
    if (filling_) return;
    FillModelList();
    UpdateAlias();
    UpdateControls();
  });
  connect(modelList_, &QListWidget::currentRowChanged, this, [this] {
    if (filling_) return;
    UpdateAlias();
    UpdateControls();
  });
  connect(queues_, &QComboBox::currentIndexChanged, this, [this] {
    if (filling_) return;
    record_.port = PortText();
    UpdateControls();
  });
  connect(portType_, &QComboBox::currentIndexChanged, this, [this](int t) {
    if (!filling_) PortTypeChosen(t);
  });
  for (QLineEdit* e : {alias_, address_, portNumber_})
    connect(e, &QLineEdit::textChanged, this, [this] {
      if (!filling_) UpdateControls();
    });
  connect(serial_, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling_) UpdateControls();
  });
  connect(own_, &QRadioButton::clicked, this, [this] { DriverKindChosen(false); });
  connect(spooler_, &QRadioButton::clicked, this, [this] { DriverKindChosen(true); });
  own_->setChecked(true);
  filling_ = false;
  UpdateControls();
}

CPrpPrinterSetup::~CPrpPrinterSetup() = default;

void CPrpPrinterSetup::FillManufacturerList() {
  filling_ = true;
  SpoolerPrinterModel spooler;
  if (catalogue_) {
    spooler = catalogue_->SpoolerModel();
    manufacturers_ = catalogue_->Manufacturers();
  }
  spoolerAliasPart_ = spooler.manufacturerName.empty() ? u"Spooler" : spooler.manufacturerName;
  manufacturerList_->clear();
  for (std::size_t i = 0; i < manufacturers_.size(); ++i) {
    auto* item = new QListWidgetItem(Q(manufacturers_[i].name));
    item->setData(Qt::UserRole, static_cast<int>(i));
    manufacturerList_->addItem(item);
  }
  manufacturerList_->setCurrentRow(-1);
  const bool spoolerDriver = ovn::CompareNoCase(record_.driverFile, kSpoolerDriverFile) == 0;
  (spoolerDriver ? spooler_ : own_)->setChecked(true);
  if ((record_.manufacturer.empty() || record_.modelNickname.empty()) && !record_.driverFile.empty() && catalogue_)
    catalogue_->LookUpEntry(record_.driverFile, record_.model, record_.driverParams, &record_.manufacturer,
                            &record_.modelNickname);
  if (const int row = FindExact(manufacturerList_, record_.manufacturer); row >= 0) {
    manufacturerList_->setCurrentRow(row);
    openingManufacturer_ = row;
    FillModelList();
    if (const int model = FindExact(modelList_, record_.modelNickname); model >= 0) {
      modelList_->setCurrentRow(model);
      filling_ = false;
      UpdateAlias();
    }
  }
  filling_ = false;
  for (QWidget* w : std::initializer_list<QWidget*>{manufacturerList_, modelList_, manufacturerCaption_, modelCaption_})
    w->setVisible(!spoolerDriver);
  UpdateControls();
}

void CPrpPrinterSetup::FillModelList() {
  const bool was = filling_;
  filling_ = true;
  modelList_->clear();
  if (const CatalogueManufacturer* m = SelectedManufacturer(); m && catalogue_)
    for (const auto& model : catalogue_->Models(*m))
      if (FindExact(modelList_, model) < 0) modelList_->addItem(Q(model));
  if (modelList_->count() > 0) modelList_->setCurrentRow(0);
  filling_ = was;
}

const CatalogueManufacturer* CPrpPrinterSetup::SelectedManufacturer() const {
  const QListWidgetItem* item = manufacturerList_->currentItem();
  if (!item || manufacturerList_->currentRow() < 0) return nullptr;
  const int entry = item->data(Qt::UserRole).toInt();
  return entry >= 0 && entry < static_cast<int>(manufacturers_.size()) ? &manufacturers_[entry] : nullptr;
}

bool CPrpPrinterSetup::Spooler() const { return spooler_->isChecked(); }

void CPrpPrinterSetup::SetPortControls(const std::u16string& port, int portType) {
  const bool was = filling_;
  filling_ = true;
  if (queues_->count() > 0) queues_->setCurrentIndex(0);
  serial_->setCurrentIndex(0);
  const std::string text = QString::fromStdU16String(port).toStdString();
  const PortFields fields = SplitPortText(PortTypeFromStored(portType), text);
  switch (PortTypeFromStored(portType)) {
    case PortTextType::TcpIp:
      address_->setText(QString::fromStdString(fields.address));
      portNumber_->setText(QString::fromStdString(fields.portNumber));
      break;
    case PortTextType::Serial:
      serial_->setCurrentIndex(std::max(0, serial_->findData(QString::fromStdString(fields.serial))));
      break;
    case PortTextType::File: address_->setText(QString::fromStdString(fields.file)); break;
    case PortTextType::Queue:
      if (const int i = queues_->findText(QString::fromStdString(fields.queue), Qt::MatchExactly); i >= 0)
        queues_->setCurrentIndex(i);
      break;
  }
  filling_ = was;
}

std::u16string CPrpPrinterSetup::PortText() const {
  PortFields fields;
  const auto type = PortTypeFromStored(portType_->currentIndex());
  switch (type) {
    case PortTextType::TcpIp:
      fields.address = address_->text().trimmed().toStdString();
      fields.portNumber = portNumber_->text().trimmed().toStdString();
      break;
    case PortTextType::Serial: fields.serial = serial_->currentData().toString().toStdString(); break;
    case PortTextType::File: fields.file = address_->text().toStdString(); break;
    case PortTextType::Queue: fields.queue = queues_->currentIndex() >= 0 ? queues_->currentText().toStdString() : ""; break;
  }
  return QString::fromStdString(ComposePortText(type, fields)).toStdU16String();
}

PrinterSetupChoice CPrpPrinterSetup::Choice() const {
  PrinterSetupChoice c;
  c.spoolerDriver = Spooler();
  c.manufacturer = SelectedManufacturer();
  if (modelList_->currentRow() >= 0 && modelList_->currentItem()) c.modelName = W(modelList_->currentItem()->text());
  c.manufacturerChanged = manufacturerList_->currentRow() != openingManufacturer_;
  c.alias = W(alias_->text());
  c.portType = c.spoolerDriver ? 0 : portType_->currentIndex();
  c.portText = PortText();
  return c;
}

bool CPrpPrinterSetup::isComplete() const { return IncompleteReason(Choice()) == SetupRefusal::None; }

bool CPrpPrinterSetup::CommitPage() {
  const SetupRefusal refusal = CommitSetupChoice(Choice(), catalogue_, record_);
  reason_->setText(Q(RefusalText(refusal, textOf_)));
  return refusal == SetupRefusal::None;
}

void CPrpPrinterSetup::UpdateControls() {
  const bool spoolerDriver = Spooler();
  const PortControlsShown shown = ShownPortControls(spoolerDriver, portType_->currentIndex());
  portType_->setEnabled(shown.typeEnabled);
  queues_->setVisible(shown.queueList);
  serial_->setVisible(shown.serialList);
  ipPrefix_->setVisible(shown.ip);
  portNumberCaption_->setVisible(shown.ip);
  portNumber_->setVisible(shown.ip);
  address_->setVisible(shown.ip || shown.fileEdit);
  reason_->setText(Q(RefusalText(IncompleteReason(Choice()), textOf_)));
  emit completeChanged();
}

void CPrpPrinterSetup::UpdateAlias() {
  const bool spoolerDriver = Spooler();
  std::u16string generated;
  if (spoolerDriver) {
    const std::u16string printer = textOf_ ? textOf_(engtext::IDS_GRP_PRINTER) : std::u16string();
    generated = spoolerAliasPart_ + u" - " + (printer.empty() ? u"Printer" : printer);
  } else {
    if (!SelectedManufacturer() || modelList_->currentRow() < 0 || !modelList_->currentItem()) return;
    generated = W(manufacturerList_->currentItem()->text()) + u" - " + W(modelList_->currentItem()->text());
  }
  std::u16string& remembered = spoolerDriver ? rememberedSpoolerAlias_ : rememberedOwnAlias_;
  alias_->setText(Q(NextAlias(record_.mode, spoolerDriver, W(alias_->text()), generated, remembered, manufacturers_)));
}

void CPrpPrinterSetup::PortTypeChosen(int type) {
  if (type == 0 && queues_->count() == 0) {
    filling_ = true;
    portType_->setCurrentIndex(3);
    filling_ = false;
    type = 3;
  }
  UpdateControls();
  switch (type) {
    case 1:
      if (portNumber_->text().isEmpty()) portNumber_->setText(QString::fromLatin1(kDefaultIpPortNumber));
      address_->setFocus();
      break;
    case 2: serial_->setFocus(); break;
    case 3: address_->setFocus(); break;
    default: queues_->setFocus(); break;
  }
}

void CPrpPrinterSetup::DriverKindChosen(bool spoolerDriver) {
  filling_ = true;
  alias_->clear();
  record_.driverParams.clear();
  if (spoolerDriver) portType_->setCurrentIndex(0);
  filling_ = false;
  for (QWidget* w : std::initializer_list<QWidget*>{manufacturerList_, modelList_, manufacturerCaption_, modelCaption_})
    w->setVisible(!spoolerDriver);
  UpdateAlias();
  UpdateControls();
}

}  // namespace designer
