#include "designer/labeldialogs/PrinterSelectPage.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/LabelPrinter.h"
#include "designer/labeldialogs/AskAcceptOrFit.h"
#include "designer/labeldialogs/ExtraInfoPage.h"
#include "designer/labeldialogs/LabelFormatSession.h"
#include "designer/labeldialogs/LabelPropertiesPage.h"
#include "designer/labeldialogs/LabelSizePage.h"
#include "designer/labeldialogs/PrinterDefaults.h"
#include "designer/labeldialogs/PrinterSetupDriver.h"
#include "designer/labeldialogs/PrinterConfigCommand.h"
#include "designer/labeldialogs/PrinterModelCatalogue.h"
#include "designer/labeldialogs/PrinterSetupWizard.h"
#include "designer/shell/DesignerStartup.h"
#include "designer/shell/PrinterCatalogue.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/model/Label.h"
#include "engine/printing/stores/Printers.h"
#include "ui/sheet/ControlIds.h"
#include "ui/widgets/ButtonBitmap.h"
#include "ui/QtText.h"

namespace designer {
namespace {

using ui::Named;
namespace lf = labelformat;

constexpr int kMaxDefaultSize = 1000;  // a new label is at most 100.0 mm each way
constexpr int kInformationChars = 500;

using ui::Q;

std::u16string Name(const char16_t* text, std::size_t size) {
  return std::u16string(text, std::find(text, text + size, u'\0'));
}

void SetName(char16_t* target, std::size_t size, const std::u16string& name) {
  std::fill(target, target + size, u'\0');
  std::copy_n(name.begin(), std::min(name.size(), size - 1), target);
}

void FillPage(ui::OvnPage& page) {
  ui::OvnPage::InitGuard guard(page);
  page.Fill();
}

}  // namespace

CPrpFormatPrinterSelectPage::CPrpFormatPrinterSelectPage(LabelFormatSession& session, const DialogHost& host,
                                                         clsPrinters* printers, CLabelConfig* defaults)
    : OvnPage(kDialogId, ui::ApplyWhen::Always),
      session_(session),
      host_(host),
      printers_(printers),
      defaults_(defaults) {
  auto* grid = new QGridLayout(this);
  grid->addWidget(Named(new QLabel(host_.QText(engtext::IDS_GRP_PRINTER), this), 997), 0, 0);
  list_ = Named(new QComboBox(this), 961);
  grid->addWidget(list_, 0, 1, 1, 6);
  new_ = Named(new ui::CButtonBitmap(this), 1116);
  edit_ = Named(new ui::CButtonBitmap(this), 1117);
  delete_ = Named(new ui::CButtonBitmap(this), 1118);
  saveDefaults_ = Named(new ui::CButtonBitmap(this), 1119);
  useDefaults_ = Named(new ui::CButtonBitmap(this), 1120);
  defaultsOff_ = Named(new ui::CButtonBitmap(this), 1121);
  deleteDefaults_ = Named(new ui::CButtonBitmap(this), 1122);
  printerList_ = Named(new ui::CButtonBitmap(this), 975);
  help_ = Named(new ui::CButtonBitmap(this), 3302);
  printerData_ = Named(new QPushButton(host_.QText(engtext::IDS_EXTRA_PRINTERDATA), this), 3309);
  // the picture buttons: the picture and the tip say what each does
  const struct {
    QPushButton* button;
    const char* picture;
    int offset, tip;
  } pictures[] = {{new_, "newprinter", 12, engtext::IDS_ADD},
                  {edit_, "editprinter", 12, engtext::IDS_CHANGE},
                  {delete_, "deleteprinter", 12, engtext::IDS_DELETE},
                  {help_, "information", 12, engtext::IDS_EXTRA_INFOBOX},
                  {printerList_, "printerlist", 12, engtext::IDSR_RIBBON_PRINTERCONFIG},
                  {defaultsOff_, "defaultsoff", 12, engtext::IDS_CLEARDEFAULTSETTINGS},
                  {useDefaults_, "usedefaults", 12, engtext::IDS_LOADDEFAULTPRINTERPARAM},
                  {saveDefaults_, "savedefaults", 8, engtext::IDS_SAVEDEFAULTPRINTERPARAM},
                  {deleteDefaults_, "deletedefaults", 12, engtext::IDS_CLEARDBDEFAULTSETTINGS}};
  for (const auto& p : pictures) {
    p.button->setToolTip(host_.QText(p.tip));
    auto* button = static_cast<ui::CButtonBitmap*>(p.button);
    if (!button->SetPngImage(QStringLiteral(":/labeldialogs/%1.png").arg(p.picture), p.offset, true))
      button->setText(host_.QText(p.tip));
    button->setMinimumSize(32, 26);
  }
  int column = 0;
  for (QPushButton* b : {new_, edit_, delete_, saveDefaults_, useDefaults_, defaultsOff_, deleteDefaults_})
    grid->addWidget(b, 1, column++);
  grid->addWidget(printerList_, 0, 7);
  grid->addWidget(help_, 1, 7);
  grid->addWidget(printerData_, 2, 7);
  grid->addWidget(Named(new QLabel(host_.QText(engtext::IDS_INFORMATION), this), 992), 2, 0);
  info_ = Named(new QPlainTextEdit(this), 1105);
  info_->setReadOnly(true);
  info_->setMaximumHeight(110);
  grid->addWidget(info_, 2, 1, 1, 6);
  properties_ = new CPrpFormatLabelPropertiesPage(session_, host_);
  properties_->holder = this;
  extra_ = new CPrpFormatExtraInfoPage(session_, host_);
  child_ = new QTabWidget(this);
  child_->addTab(properties_, host_.QText(engtext::IDS_PROPERTIES));
  child_->addTab(extra_, host_.QText(engtext::IDS_EXTRA_INFO_HEADING));
  grid->addWidget(Named(child_, 1139), 3, 0, 1, 7);

  connect(list_, &QComboBox::activated, this, [this](int index) {
    SelectPrinter(list_->itemData(index).toInt());
    FillPage(*extra_);
  });
  connect(new_, &QPushButton::clicked, this, [this] { EditPrinterDefinition(0); });
  connect(edit_, &QPushButton::clicked, this, [this] { EditPrinterDefinition(1); });
  connect(delete_, &QPushButton::clicked, this, [this] { DeletePrinter(); });
  connect(saveDefaults_, &QPushButton::clicked, this, [this] { SaveAsDefaults(); });
  connect(useDefaults_, &QPushButton::clicked, this, [this] { UseDefaults(); });
  connect(defaultsOff_, &QPushButton::clicked, this, [this] {
    SwitchDefaultsOff((QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0);
  });
  connect(deleteDefaults_, &QPushButton::clicked, this, [this] { DeleteDefaults(); });
  connect(printerList_, &QPushButton::clicked, this, [this] { ShowPrinterList(); });
  connect(help_, &QPushButton::clicked, this, [this] {
    ShowManufacturerHelp((QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0);
  });
  connect(printerData_, &QPushButton::clicked, this, [this] { EditPrinterData(); });
  settingsFile = host_.State().settingsFile;
}

const clsPrinterConfig* CPrpFormatPrinterSelectPage::Slot(int slot) const {
  if (!printers_ || slot < 0 || slot >= kSlots) return nullptr;
  const clsPrinterConfig* p = printers_->GetPrinterByIndex(slot, 1);
  return p && p->IsValid() ? p : nullptr;
}

void CPrpFormatPrinterSelectPage::Fill() {
  FillPage(*properties_);
  FillPage(*extra_);
  if (openedForNewLabel) {
    ApplyDriverDefaults(nullptr);
    SelectPrinter(-1);
  } else {
    SelectPrinter(std::max<int>(session_.Record().printerNumber, -1));
  }
  if (sizePage_) sizePage_->RefreshUnitRanges();
  RefreshDefaultButtons();
  if (!Slot(0)) {
    // no printer defined: the set-up opens by itself once the sheet shows
    autoNew_ = true;
    QTimer::singleShot(0, this, [this] { EditPrinterDefinition(0); });
  }
}

void CPrpFormatPrinterSelectPage::EditPrinterDefinition(int mode) {
  if (!printers_) return;
  CLabel& label = session_.Label();
  CSetupData* setup = label.GetSetupData();
  // the start-up only tests the catalogue: without it the wizard has no makers or models
  std::optional<PrinterCatalogue> opened;
  if (CWorkspace* workspace = label.GetWorkspace(); workspace && !workspace->PrinterCatalog().IsOpen())
    opened.emplace(*workspace, host_.State().setupFolder).Open(false);
  PrinterSetupRecord record;
  std::u16string itemText;
  if (mode == 1) {
    // the printer the label refused is always the list's first, which need not be slot 0
    const int slot = autoEdit_ && list_->count() > 0 ? list_->itemData(0).toInt() : session_.Record().printerNumber;
    const clsPrinterConfig* p = Slot(slot);
    if (!p) {
      autoEdit_ = false;
      return;
    }
    record = RecordFromConfig(*p, slot);
    itemText = p->Description();
  } else {
    const int slot = printers_->GetFirstFreePrinterPosition();
    if (slot < 0 || slot >= kSlots) {
      host_.Error(host_.Text(engtext::IDS_REACHEDMAXPRINTERS) + u"\r\n" + host_.Text(engtext::IDS_CANNOTADDNEWPRINTER) +
                      u" (=100)",
                  window());
      return;
    }
    const tagINIFILE_SETUPDATA* data = setup ? &setup->Data() : nullptr;
    CWorkspace* workspace = label.GetWorkspace();
    SpoolerPrinterModel spooler;
    if (workspace && workspace->PrinterCatalog().IsOpen())
      spooler = PrinterModelCatalogue(workspace->PrinterCatalog()).SpoolerModel();
    record = NewPrinterRecord(slot, data ? data->LastSelectedManufacturer : u"",
                              data ? data->LastSelectedModelNickname : u"", data ? data->LastSelectedPortname : u"",
                              spooler);
  }
  const std::optional<PrinterSetupRecord> done = runSetup ? runSetup(record) : [&]() -> std::optional<PrinterSetupRecord> {
    OwnLabelSetupDriver driver(label.GetWorkspace(), setup);
    const DialogHost& host = host_;
    CWorkspace* workspace = label.GetWorkspace();
    std::optional<PrinterModelCatalogue> catalogue;
    if (workspace && workspace->PrinterCatalog().IsOpen()) catalogue.emplace(workspace->PrinterCatalog());
    CPS_PrinterSetupSheet wizard(record, itemText, catalogue ? &*catalogue : nullptr, driver,
                                 [&host](int id) { return host.Text(id); }, this);
    // opened from this page the wizard offers no default settings: this sheet edits them
    ConnectWizardHelp(wizard, host_.State());
    if (onWizard) onWizard(wizard);
    if (wizard.exec() != QDialog::Accepted) return std::nullopt;
    return wizard.Record();
  }();
  if (!done) {
    // the set-up opened for a printer the label refused: the whole sheet is cancelled
    if (autoEdit_ && cancelSheet) cancelSheet();
    autoEdit_ = false;
    return;
  }
  autoEdit_ = false;
  clsPrinterConfig* config = printers_->GetPrinterByIndex(done->slot, 1);
  if (!config) return;
  refused_ = false;
  // written at once, as the printer set-up does: the label's new printer stays on Cancel
  config->SetIndex(done->slot);
  StoreRecord(*done, *config);
  if (!printers_->SavePrinters()) ReportUnsavedPrinters();
  // the next new printer starts from this one's choice
  if (setup && !settingsFile.empty() && !RememberLastChoice(*setup, settingsFile, *done))
    host_.Error(host_.Text(engtext::IDS_SETUP_NOTWRITTEN), window());
  if (mode == 0) {
    session_.Record().speed = 0;
    session_.Extra() = tagLABEL_EXTRAINFO{};
  }
  SelectPrinter(done->slot);
  if (autoNew_) {
    autoNew_ = false;
    ApplyDriverDefaults(nullptr);
    if (sizePage_) sizePage_->RecalculateForPrinter();
    session_.cancelAsOk = true;
  }
}

void CPrpFormatPrinterSelectPage::ReportUnsavedPrinters() {
  host_.Error(host_.Text(engtext::IDS_PRINTERCONFIGSNOTSAVED), window());
}

void CPrpFormatPrinterSelectPage::SelectPrinter(int position) {
  const bool updating = session_.printerPageUpdating;
  session_.printerPageUpdating = true;
  FillPrinterList(position);
  session_.printerPageUpdating = updating;
  FillPage(*extra_);
  if (sizePage_) sizePage_->RefreshUnitRanges();
  help_->setEnabled(true);
  RefreshPrinterDataButton();
  RefreshDefaultButtons();
}

void CPrpFormatPrinterSelectPage::RefreshPrinterDataButton() {
  const bool dialog = LabelPrinter(session_.Label()).PrinterDataDialog() != 0;
  printerData_->setVisible(dialog);
  printerData_->setEnabled(dialog);
}

void CPrpFormatPrinterSelectPage::FillPrinterList(int position) {
  tagLABEL_NEW& r = session_.Record();
  const std::u16string name = Name(r.printerName, kPrinterNameChars);
  const clsPrinterConfig* own = Slot(r.printerNumber);
  if (!own || !CLabel::PrinterDriverTheSame(own->DriverName().c_str(), name.c_str())) {
    if (printers_)
      if (const clsPrinterConfig* first = printers_->GetFirstPrinterForDriver(name, 0); first && first->IsValid())
        r.printerNumber = static_cast<std::uint8_t>(first->GetIndex());
  }
  const QSignalBlocker block(list_);
  list_->clear();
  int selected = -1, ownItem = -1;
  for (int slot = 0; slot < kSlots; ++slot) {
    const clsPrinterConfig* p = Slot(slot);
    if (!p) continue;
    list_->addItem(Q(p->Description()), slot);
    if (slot == position) selected = list_->count() - 1;
    if (slot == r.printerNumber) ownItem = list_->count() - 1;
  }
  if (selected < 0) selected = ownItem;
  if (selected < 0)
    for (int i = 0; i < list_->count() && !name.empty(); ++i)
      if (list_->itemText(i).startsWith(Q(name), Qt::CaseInsensitive)) {
        selected = i;
        break;
      }
  if (selected < 0 && list_->count()) selected = 0;
  list_->setCurrentIndex(selected);
  ChangePrinter(false);
}

bool CPrpFormatPrinterSelectPage::LoadSelectedPrinter() {
  const clsPrinterConfig* p = Slot(list_->currentData().toInt());
  if (!p) return false;
  CLabel& label = session_.Label();
  tagLABEL_NEW& r = session_.Record();
  char16_t loaded[kPrinterNameChars + 1] = {};
  refused_ = label.LoadPrinterDriverIfNeeded(loaded, p->DriverName().c_str(), p->DriverParameters().c_str(), nullptr,
                                             0) == 0;
  if (refused_) return false;
  sameDriver_ = CLabel::PrinterDriverTheSame(p->DriverName().c_str(), Name(r.printerName, kPrinterNameChars).c_str());
  SetName(r.printerName, kPrinterNameChars, p->DriverName());
  r.printerNumber = static_cast<std::uint8_t>(p->GetIndex());
  label.Data().printerIndex = p->GetIndex();
  int changed = 0;
  label.NewLabelPrinterEx(nullptr, r, &changed, nullptr);
  return changed != 0 || !sameDriver_;
}

void CPrpFormatPrinterSelectPage::ChangePrinter(bool force) {
  if (busy_) return;
  CLabel& label = session_.Label();
  LabelPrinter printer(label);
  printer.PrinterChanging(reinterpret_cast<std::intptr_t>(this));
  if (list_->currentIndex() < 0) return;
  busy_ = true;
  tagLABEL_NEW& r = session_.Record();
  tagLABEL_EXTRAINFO& e = session_.Extra();
  const bool changed = LoadSelectedPrinter();
  if (refused_) {
    // back to the printer accepted last; the first printer refused opens its set-up
    busy_ = false;
    const int refusedItem = list_->currentIndex();
    // none accepted yet: the first printer
    const int back = lastAccepted_ >= 0 && lastAccepted_ < list_->count() ? lastAccepted_ : 0;
    if (refusedItem != 0 && back != refusedItem) {
      list_->setCurrentIndex(back);
      ChangePrinter(force);
      return;
    }
    if (refusedItem == 0 && !autoEdit_) {
      autoEdit_ = true;
      QTimer::singleShot(0, this, [this] { EditPrinterDefinition(1); });
    }
    ShowInformation();
    return;
  }
  session_.RefreshCaps();
  if (changed) {
    label.SetPrinterParametersEx(r);
    properties_->RefreshPrinterControls(true);
    if (!sameDriver_) {
      r.columns = r.rows = 1;
      if (sizePage_) sizePage_->ShowAll();
      if (session_.caps.capabilities2 & prncap::k2IgnoreTimeDefault)
        r.flags |= kLabelIgnoreTime;
      else
        r.flags &= ~kLabelIgnoreTime;
    }
  }
  lastAccepted_ = list_->currentIndex();
  if (!changed) label.SetPrinterParametersEx(r);
  if (changed) {
    if (sizePage_) sizePage_->RecalculateForPrinter();
    properties_->RefreshContinuous();
    properties_->RefreshGapFields();
    if (session_.caps.sensorSupport)
      e.sensor = (r.flags & kLabelContinuous) ? 0 : static_cast<std::uint8_t>(session_.caps.defaultSensor);
    e.mediaType = static_cast<std::uint8_t>(printer.DefaultMediaType());
    e.printMode = static_cast<std::uint8_t>(printer.DefaultPrintMode());
    properties_->RefreshFlipLabel();
    properties_->RefreshPrinterControls(true);
    printer.PrinterChanged(reinterpret_cast<std::intptr_t>(this));
    session_.LeftOriginFromDriver(lf::Columns(r), r.width);
  }
  if (openedForNewLabel && defaults_) PrinterDefaults(*defaults_, label).TakeIfOn(r.printerNumber, r, e);
  FillFromLabel();
  RefreshPrinterDataButton();
  busy_ = false;
  if (sizePage_) sizePage_->RefreshUnitRanges();
  ShowInformation();
}

void CPrpFormatPrinterSelectPage::ApplyDriverDefaults(tagLABEL_NEW* record) {
  CLabel& label = session_.Label();
  LabelPrinter printer(label);
  tagLABEL_NEW& r = session_.Record();
  tagLABEL_EXTRAINFO& e = session_.Extra();
  int changed = 0;
  label.NewLabelPrinterEx(nullptr, r, &changed, nullptr);
  label.SetPrinterParametersEx(r);
  session_.RefreshCaps();
  const FormatCaps& caps = session_.caps;
  // the paper colour is the label's own, not a printer setting
  const COLORREF paper = e.paperColor;
  e = tagLABEL_EXTRAINFO{};
  e.paperColor = paper;
  if (!(caps.capabilities & prncap::kContinuousOption))
    r.flags &= ~kLabelContinuous;
  else if (session_.continuousOption)
    r.flags |= kLabelContinuous;
  const bool continuous = r.flags & kLabelContinuous;
  if (!continuous) {
    if (caps.capabilities2 & prncap::k2Gap) e.gap = static_cast<std::uint16_t>(caps.defaultGap);
    if (caps.capabilities2 & prncap::k2GapOffset) e.gapOffset = 0;
  }
  if (caps.capabilities2 & prncap::k2IgnoreTimeDefault) r.flags |= kLabelIgnoreTime;
  const bool keepLayout = keepLayout_;
  keepLayout_ = false;
  if (!keepLayout) lf::NormaliseColumnsRows(r);
  r.speed = static_cast<std::uint16_t>(session_.SpeedForPrinter(true));
  r.density = static_cast<std::uint16_t>(session_.DensityForPrinter(true));
  if (caps.sensorSupport) e.sensor = continuous ? 0 : static_cast<std::uint8_t>(caps.defaultSensor);
  e.mediaType = static_cast<std::uint8_t>(printer.DefaultMediaType());
  e.printMode = static_cast<std::uint8_t>(printer.DefaultPrintMode());
  if (keepLayout) return;
  const lf::Printable printable = session_.Printable();
  r.width = static_cast<std::uint16_t>(std::min(printable.width, kMaxDefaultSize));
  r.height = static_cast<std::uint16_t>(std::min(printable.height, kMaxDefaultSize));
  if (record) *record = r;
  for (int pair : {kFirstServerPair, kLabelServerPair})
    if (!e.dbServer[pair][0]) {
      SetName(e.dbServer[pair], kServerNameChars, u"LabelServer");
      SetName(e.dbTopic[pair], kServerNameChars, u"LabelData");
    }
  if (defaults_) PrinterDefaults(*defaults_, label).TakeIfOn(r.printerNumber, r, e);
}

void CPrpFormatPrinterSelectPage::FillFromLabel() {
  tagLABEL_NEW& r = session_.Record();
  lf::NormaliseColumnsRows(r);
  const bool updating = session_.printerPageUpdating;
  session_.printerPageUpdating = true;
  properties_->RefreshContinuous();
  properties_->RefreshGapFields();
  if (r.width == 0 || r.height == 0) {
    ApplyDriverDefaults(nullptr);
    if (sizePage_) sizePage_->RecalculateForPrinter();
  }
  if (sizePage_) sizePage_->ShowAll();
  properties_->RefreshPrinterControls(false);
  FillPage(*properties_);
  FillPage(*extra_);
  session_.printerPageUpdating = updating;
  LabelPrinter(session_.Label()).PrinterChanged(reinterpret_cast<std::intptr_t>(this));
}

std::optional<ui::Refusal> CPrpFormatPrinterSelectPage::CollectPageValues() {
  if (auto refusal = properties_->Apply()) return refusal;
  if (sizePage_)
    if (auto refusal = sizePage_->Apply()) return refusal;
  // the driver says whether the label is two-sided; the label's view follows
  CLabel& label = session_.Label();
  const bool twoSided = LabelPrinter(label).PageSide(1) != 0;
  lf::SetTwoSided(session_.Record(), twoSided);
  lf::SetTwoSided(label.Record(), twoSided);
  return std::nullopt;
}

std::optional<ui::Refusal> CPrpFormatPrinterSelectPage::Apply() {
  if (auto refusal = CollectPageValues()) return refusal;
  if (auto refusal = extra_->Apply()) return refusal;
  const lf::Fit fit = session_.CheckFit();
  if (fit == lf::Fit::Fits) return std::nullopt;
  const int text = fit == lf::Fit::TooWide ? engtext::IDS_LABELTOLARGE : engtext::IDS_LABELTOHEIGH;
  const int answer = askAcceptOrFit ? askAcceptOrFit(text) : [&] {
    CDlgAskAcceptOrFit box(text, host_, this);
    box.exec();
    return box.Answer();
  }();
  if (answer == CDlgAskAcceptOrFit::kDoNotAccept) {
    if (showPage) showPage(1);
    QWidget* width = sizePage_ ? ui::Control(sizePage_, 951) : static_cast<QWidget*>(list_);
    return ui::Refusal{host_.QText(text), width};
  }
  if (answer == CDlgAskAcceptOrFit::kFit) {
    lf::ShrinkToPrintable(session_.Record(), session_.LastPrintable());
    if (sizePage_) sizePage_->ShowAll();
  }
  return std::nullopt;
}

QString CPrpFormatPrinterSelectPage::Information(const clsPrinterConfig& p, const DialogHost& host) {
  const std::u16string driver = p.DriverName();
  const bool noModel = CLabel::PrinterDriverTheSame(driver.c_str(), u"DrvWindows") ||
                       CLabel::PrinterDriverTheSame(driver.c_str(), u"DrvRs485");
  struct Line {
    int text;
    std::u16string value;
    bool shown;
  } lines[] = {{engtext::IDS_MANUFACTURER, p.ProducerName(), true},
               {engtext::IDS_QRCODE_MODEL, p.ModelNickName(), true},
               {engtext::IDS_PRINTERPORT, p.Port(), true},
               {engtext::IDS_DRIVERNAME, driver, true},
               {engtext::IDS_DRIVERMODEL, p.GetModel(), !noModel},
               {engtext::IDS_DRIVERPARAMETERS, p.GetParamsOnly(), true}};
  QString out;
  for (const Line& l : lines)
    if (l.shown) out += host.QText(l.text) + ":\t" + Q(l.value) + "\r\n";
  return out;
}

QString CPrpFormatPrinterSelectPage::InformationText() const { return info_->toPlainText(); }

void CPrpFormatPrinterSelectPage::ShowInformation() {
  const clsPrinterConfig* p = Slot(list_->currentData().toInt());
  info_->setPlainText(p ? Information(*p, host_) : QString());
}

void CPrpFormatPrinterSelectPage::DeletePrinter() {
  if (list_->count() < 2) {
    host_.Error(host_.Text(engtext::IDS_PRINTERLISTCANNOTBEEMPTY), window());
    return;
  }
  const int slot = list_->currentData().toInt();
  if (slot == 0) {
    host_.Error(host_.Text(engtext::IDS_CANNOTREMOVEFIRSTPRINTER), window());
    return;
  }
  const std::u16string text = host_.Text(engtext::IDS_DELETEPRINTERPROMPT) + u"\r\n\r\n" +
                              list_->currentText().toStdU16String() + u"\r\n\r\n" +
                              InformationText().left(kInformationChars).toStdU16String();
  const bool yes = askYes ? askYes(text)
                          : host_.Message({text, host_.Text(engtext::IDS_WARNING), kIconWarning, kButtonsYesNo},
                                          window()) == kResultYes;
  if (!yes || !printers_) return;
  const int oldCount = list_->count();
  // written at once, as the printer list set-up does: Cancel keeps the deletion
  printers_->DeletePrinterAtIndex(slot);
  if (!printers_->SavePrinters()) ReportUnsavedPrinters();
  tagLABEL_NEW& r = session_.Record();
  if (r.printerNumber >= oldCount - 1 && r.printerNumber > 0) --r.printerNumber;
  SelectPrinter(r.printerNumber);
}

void CPrpFormatPrinterSelectPage::SaveAsDefaults() {
  if (!defaults_) return;
  const std::u16string text =
      host_.Text(engtext::IDS_OVERWRITEDEFAULTPRINTERPAR) + u"\r\n\n" + host_.Text(engtext::IDS_CONTINUE) + u" ?";
  const bool yes = askYes ? askYes(text)
                          : host_.Message({text, host_.Text(engtext::IDS_WARNING), kIconWarning, kButtonsYesNo},
                                          window()) == kResultYes;
  if (!yes) return;
  if (properties_->Apply() || extra_->Apply()) return;  // a refused entry is shown beside it
  // written at once: Cancel keeps the saved defaults
  PrinterDefaults(*defaults_, session_.Label()).Save(session_.Record().printerNumber, session_.Record(),
                                                     session_.Extra());
  RefreshDefaultButtons();
}

void CPrpFormatPrinterSelectPage::AfterDefaultsLoaded() {
  FillFromLabel();
  RefreshDefaultButtons();
}

void CPrpFormatPrinterSelectPage::UseDefaults() {
  if (!defaults_) return;
  if (PrinterDefaults(*defaults_, session_.Label())
          .Use(session_.Record().printerNumber, session_.Record(), session_.Extra()))
    AfterDefaultsLoaded();
}

void CPrpFormatPrinterSelectPage::SwitchDefaultsOff(bool deleteRows) {
  if (!defaults_) return;
  PrinterDefaults(*defaults_, session_.Label()).SwitchOff(session_.Record().printerNumber, deleteRows);
  keepLayout_ = true;
  ApplyDriverDefaults(nullptr);
  SelectPrinter(session_.Record().printerNumber);
}

void CPrpFormatPrinterSelectPage::DeleteDefaults() {
  if (!defaults_) return;
  PrinterDefaults(*defaults_, session_.Label()).Delete(session_.Record().printerNumber);
  keepLayout_ = true;
  SelectPrinter(session_.Record().printerNumber);
}

void CPrpFormatPrinterSelectPage::ShowPrinterList() {
  if (runPrinterList)
    runPrinterList();
  else if (host_.State().printerConfiguration)
    host_.State().printerConfiguration();
  SelectPrinter(-1);
}

void CPrpFormatPrinterSelectPage::ShowManufacturerHelp(bool shift) {
  const int slot = session_.Record().printerNumber;
  if (!shift) {
    const auto& designerHelp = host_.State().manufacturerHelp;
    const int shown = manufacturerHelp ? manufacturerHelp(slot) : designerHelp ? designerHelp(slot, u"") : 0;
    if (shown) return;
  }
  const clsPrinterConfig* p = Slot(slot);
  const std::u16string port = p ? p->Port() : std::u16string();
  LabelPrinter(session_.Label()).InfoDialog(reinterpret_cast<std::intptr_t>(port.c_str()));
}

void CPrpFormatPrinterSelectPage::EditPrinterData() {
  // the driver is handed every page's values, the extra information's too (its answer fills
  // that page again)
  auto refusal = CollectPageValues();
  if (!refusal) refusal = extra_->Apply();
  if (refusal) {
    host_.Error(refusal->message.toStdU16String(), window());
    return;
  }
  CLabel& label = session_.Label();
  label.SetPaperSizeToPrinter(session_.Record(), &session_.Extra());
  tagLBL_LABEL_EXTRAINFO block{};
  CLabel::CopyExtraInfoFromInternalToFileFormat(block, session_.Extra(), 1);
  PrinterDataRequest request{reinterpret_cast<std::intptr_t>(this), &block};
  if (LabelPrinter(label).PrinterDataDialog(reinterpret_cast<std::intptr_t>(&request)) != 0) {
    CLabel::CopyExtraInfoFromFileFormatToInternal(session_.Extra(), block, 1);
    FillPage(*extra_);
    FillPage(*properties_);
  }
}

void CPrpFormatPrinterSelectPage::RefreshDefaultButtons() {
  const bool any = defaults_ && PrinterDefaults(*defaults_, session_.Label()).State(session_.Record().printerNumber) !=
                                    DefaultsState::None;
  useDefaults_->setEnabled(any);
  deleteDefaults_->setEnabled(any);
}

}  // namespace designer
