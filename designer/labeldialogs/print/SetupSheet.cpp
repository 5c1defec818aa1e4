#include "designer/labeldialogs/print/SetupSheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <filesystem>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/dates/DateSettingsPages.h"
#include "designer/labeldialogs/print/PasswordDialogs.h"
#include "designer/shell/DesignerStartup.h"
#include "engine/core/language/EngineTextIds.h"
#include "platform/text/WideStrings.h"
#include "engine/core/util/WideText.h"
#include "engine/label/content/WorkspaceDates.h"
#include "engine/label/dates/DateNameTexts.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "modules/langstrings/LangStrings.h"
#include "platform/file/FileIO.h"
#include "platform/ini/Profile.h"
#include "ui/sheet/ControlIds.h"
#include "ui/QtText.h"

namespace designer::print {

const DefaultBarcodeEntry kDefaultBarcodes[21] = {
    {"CODABAR", 100}, {"CODE39", 101},  {"INTERL2_5", 102}, {"EAN13", 103},  {"EAN8", 104},       {"INDUST2_5", 105},
    {"MATRIX2_5", 106}, {"CUSTOM", 107}, {"CODE128", 108},  {"UPC_A", 109},  {"UPC_E", 110},      {"ADDON_2", 111},
    {"ADDON_5", 112}, {"EAN128", 113},  {"CODE93", 114},    {"ITF", 115},    {"CODE32", 116},     {"MSI", 117},
    {"CODE39MOD10", 118}, {"MS7", 119}, {"AIEAN128", 120}};

namespace {

namespace fs = std::filesystem;
using Flag = std::int32_t tagINIFILE_SETUPDATA::*;
template <std::size_t N>
using Path = char16_t (tagINIFILE_SETUPDATA::*)[N];

struct FlagControl {
  int id, text;
  Flag flag;
};

constexpr FlagControl kOptionFlags[] = {
    {6061, engtext::IDS_SETUP_METRIC, &tagINIFILE_SETUPDATA::Metric},
    {6040, engtext::IDS_OPTIONS_SORT, &tagINIFILE_SETUPDATA::SortFieldByName},
    {6044, engtext::IDS_OPTIONS_ALLOWPRINTTOMANY, &tagINIFILE_SETUPDATA::PrintToMany},
    {6046, engtext::IDS_SETUP_OTHERPRINTERPARAMETERS, &tagINIFILE_SETUPDATA::AllowPrintToDiffPrinters},
    {6047, engtext::IDS_OPTIONS_DONOTREMEMBERPRINTQTY, &tagINIFILE_SETUPDATA::DoNotRememberPrintQty},
    {6060, engtext::IDS_OPTIONS_KEEPVARSCREENOPEN, &tagINIFILE_SETUPDATA::KeepVarScreenOpen},
    {6059, engtext::IDS_OPTIONS_IGNOREFUNCCODES, &tagINIFILE_SETUPDATA::SkipCode128FncWhenCopy},
    {1115, engtext::IDS_OPTIONS_LIMITBITMAPSIZE, &tagINIFILE_SETUPDATA::LimitBitmapSize},
    {1185, engtext::IDS_OPTIONS_USEFONTCHARSETS, &tagINIFILE_SETUPDATA::AllowFontCharsets},
};

constexpr FlagControl kLoggingFlags[] = {
    {6031, engtext::IDS_LOGGING_PRINT, &tagINIFILE_SETUPDATA::LogPrint},
    {6032, engtext::IDS_LOGGING_VARFIELDS, &tagINIFILE_SETUPDATA::LogVarFields},
    {6033, engtext::IDS_LOGGING_PRINTER, &tagINIFILE_SETUPDATA::LogPrinter},
    {6034, engtext::IDS_LOGGING_START, &tagINIFILE_SETUPDATA::LogStart},
    {6035, engtext::IDS_LOGGING_STOP, &tagINIFILE_SETUPDATA::LogStop},
};

// Counter reset combos: control, setting, and whether the setting counts from 1.
struct ResetCombo {
  int id;
  Flag value;
  bool fromOne;
};
constexpr ResetCombo kResetCombos[6] = {
    {6048, &tagINIFILE_SETUPDATA::ResetInterval, false}, {6053, &tagINIFILE_SETUPDATA::Hour, false},
    {6052, &tagINIFILE_SETUPDATA::Minute, false},        {6054, &tagINIFILE_SETUPDATA::Weekday, false},
    {6055, &tagINIFILE_SETUPDATA::Day, true},            {6056, &tagINIFILE_SETUPDATA::Month, true}};
constexpr int kIntervalTexts[] = {engtext::IDS_DAILY, engtext::IDS_WEEKLY, engtext::IDS_MONTHLY, engtext::IDS_YEARLY};

using ui::Q;

template <std::size_t N>
void Store(char16_t (&out)[N], const QString& text) {
  ovn::CopyStringW(out, text.left(int(N) - 1).toStdU16String().c_str(), int(N));
}

bool IsFolder(const std::u16string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(plat::PathFromWide(path), ec);
}

QCheckBox* AddFlag(QWidget* page, QVBoxLayout* layout, const FlagControl& f, const DialogHost& host) {
  auto* box = ui::Named(new QCheckBox(host.QText(f.text), page), f.id);
  layout->addWidget(box);
  return box;
}

}  // namespace

// --- Directories ---

namespace {
struct FolderRow {
  int id, button, text;
};
constexpr FolderRow kFolders[] = {{6080, 1093, engtext::IDS_OPTIONS_TXGRAPHICDIR},
                                  {6081, 1094, engtext::IDS_OPTIONS_TXLABELDIR},
                                  {6085, 1095, engtext::IDS_OPTIONS_TXLABELTEMPLATEDIR},
                                  {6087, 1096, engtext::IDS_OPTIONS_TXFORMULADIR},
                                  {6088, 1097, engtext::IDS_SETUP_CONNECTIONSFOLDER}};
}  // namespace

CPrpSetupDirectoriesPage::CPrpSetupDirectoriesPage(DesignerStartup& state, const DialogHost& host,
                                                   std::vector<PendingKey>&)
    : OvnPage(407, ui::ApplyWhen::Always), state_(state), host_(host) {
  auto* form = new QFormLayout(this);
  for (const FolderRow& row : kFolders) {
    auto* line = new QHBoxLayout;
    auto* edit = ui::Named(new QLineEdit(this), row.id);
    edit->setMaxLength(kSetupPathTextChars - 1);
    auto* more = ui::Named(new QPushButton("...", this), row.button);
    line->addWidget(edit, 1);
    line->addWidget(more);
    QString caption = host.QText(row.text);
    if (row.id == 6087) caption = QString("%1 (%2)").arg(caption, "constant.ini");
    form->addRow(caption, line);
    connect(more, &QPushButton::clicked, this, [this, edit] {
      const QString chosen = browse(host_.QText(engtext::IDS_OPTIONS_SELECTFOLDER), edit->text());
      if (!chosen.isEmpty()) edit->setText(chosen);
    });
  }
  auto* settings = ui::Named(new QLineEdit(this), 6089);
  settings->setReadOnly(true);
  form->addRow(host_.QText(engtext::IDS_TXPROGRAMSETTINGS), settings);
  browse = [this](const QString& title, const QString& start) {
    return QFileDialog::getExistingDirectory(this, title, start, QFileDialog::DontUseNativeDialog);
  };
}

QLineEdit* CPrpSetupDirectoriesPage::Entry(int id) const { return ui::Control<QLineEdit>(this, id); }

void CPrpSetupDirectoriesPage::Fill() {
  const tagINIFILE_SETUPDATA& d = state_.setup.Data();
  Entry(6080)->setText(Q(d.GraphicDirectory));
  Entry(6081)->setText(Q(d.LabelDirectory));
  Entry(6085)->setText(Q(d.TemplateLabelDirectory));
  Entry(6087)->setText(Q(d.FormulaPath));
  Entry(6088)->setText(Q(d.DsBridgePath));
  Entry(6089)->setText(QString::fromStdU16String(state_.setupFolder));
  formulaAtOpening_ = d.FormulaPath;
}

std::optional<ui::Refusal> CPrpSetupDirectoriesPage::Apply() {
  const std::u16string formula = Entry(6087)->text().toStdU16String();
  if (!IsFolder(formula)) return ui::Refusal{host_.QText(engtext::IDS_SETUP_NOSUCHFOLDER), Entry(6087)};
  // the counters and constants of constant.ini go with the formula folder: a copy that
  // fails keeps the old folder
  if (ovn::CompareNoCase(formula, formulaAtOpening_) != 0 && IsFolder(formulaAtOpening_)) {
    const fs::path from = plat::PathFromWide(formulaAtOpening_) / "constant.ini";
    const fs::path to = plat::PathFromWide(formula) / "constant.ini";
    std::error_code ec;
    if (fs::exists(from, ec) && !fs::exists(to, ec) && !fs::copy_file(from, to, ec))
      return ui::Refusal{host_.QText(engtext::IDS_SETUP_CONSTANTSNOTCOPIED).arg(QString::fromStdString(ec.message())),
                         Entry(6087)};
  }
  tagINIFILE_SETUPDATA& d = state_.setup.Data();
  Store(d.GraphicDirectory, Entry(6080)->text());
  Store(d.LabelDirectory, Entry(6081)->text());
  Store(d.TemplateLabelDirectory, Entry(6085)->text());
  Store(d.FormulaPath, Entry(6087)->text());
  // a connection settings folder that does not exist keeps the old one
  if (IsFolder(Entry(6088)->text().toStdU16String())) Store(d.DsBridgePath, Entry(6088)->text());
  formulaAtOpening_ = formula;
  return std::nullopt;
}

// --- Options ---

CPrpSetupOptionsPage::CPrpSetupOptionsPage(DesignerStartup& state, const DialogHost& host,
                                           std::vector<PendingKey>& pending)
    : OvnPage(404, ui::ApplyWhen::Always), state_(state), host_(host), pending_(pending) {
  auto* layout = new QVBoxLayout(this);
  for (const FlagControl& f : kOptionFlags) AddFlag(this, layout, f, host_);
  layout->addWidget(ui::Named(new QLabel(host_.QText(engtext::IDS_DLG_DEFAULTBARCODE), this), 6042));
  barcodes_ = ui::Named(new QListWidget(this), 6041);
  layout->addWidget(barcodes_);
  auto* reset = new QFormLayout;
  // the minute, weekday and month combos stand beside the row before them without a caption
  const int captions[6] = {engtext::IDS_OPTIONS_TXRESETINTERVAL,
                           engtext::IDS_OPTIONS_TXHOURMINUTE,
                           0,
                           0,
                           engtext::IDS_OPTIONS_TXDAYOFMONTH,
                           0};
  for (int i = 0; i < 6; ++i) {
    combos_[i] = ui::Named(new QComboBox(this), kResetCombos[i].id);
    const QString caption = captions[i] ? host_.QText(captions[i]) : QString();
    if (i == 4) {
      dayCaption_ = new QLabel(caption, this);
      reset->addRow(dayCaption_, combos_[i]);
    } else {
      reset->addRow(caption, combos_[i]);
    }
  }
  layout->addLayout(reset);
  connect(barcodes_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    for (const auto& e : kDefaultBarcodes)
      if (item->text() == e.name) chosenBarcode_ = e.type;
  });
  connect(combos_[0], &QComboBox::currentIndexChanged, this, [this] { ShowResetControls(); });
}

void CPrpSetupOptionsPage::Fill() {
  const tagINIFILE_SETUPDATA& d = state_.setup.Data();
  for (const FlagControl& f : kOptionFlags) ui::Control<QCheckBox>(this, f.id)->setChecked(d.*f.flag != 0);
  barcodes_->clear();
  int selected = 0;
  for (int i = 0; i < 21; ++i) {
    barcodes_->addItem(kDefaultBarcodes[i].name);
    if (kDefaultBarcodes[i].type == d.DefaultBarcode) selected = i;
  }
  barcodes_->setCurrentRow(selected);
  auto text = [this](int n) { return host_.QText(n); };
  for (int n : kIntervalTexts) combos_[0]->addItem(text(n));
  for (int h = 0; h < 24; ++h) combos_[1]->addItem(QString::asprintf("%02d", h));
  for (int m = 0; m < 60; ++m) combos_[2]->addItem(QString::asprintf("%02d", m));
  // The reset weekday counts from Sunday.
  for (int day = 0; day < 7; ++day) combos_[3]->addItem(text(datenames::kWeekdayTexts[(day + 6) % 7]));
  for (int day = 1; day <= 31; ++day) combos_[4]->addItem(QString::asprintf("%02d", day));
  for (int n : datenames::kMonthTexts) combos_[5]->addItem(text(n));
  for (int i = 0; i < 6; ++i) combos_[i]->setCurrentIndex(d.*kResetCombos[i].value - (kResetCombos[i].fromOne ? 1 : 0));
}

void CPrpSetupOptionsPage::AfterFill() { ShowResetControls(); }

void CPrpSetupOptionsPage::ShowResetControls() {
  const int interval = combos_[0]->currentIndex();
  combos_[3]->setVisible(interval == 1);
  dayCaption_->setVisible(interval == 2 || interval == 3);
  combos_[4]->setVisible(interval == 2 || interval == 3);
  combos_[5]->setVisible(interval == 3);
}

std::optional<ui::Refusal> CPrpSetupOptionsPage::Apply() {
  tagINIFILE_SETUPDATA& d = state_.setup.Data();
  for (const FlagControl& f : kOptionFlags) d.*f.flag = ui::Control<QCheckBox>(this, f.id)->isChecked() ? 1 : 0;
  pending_.push_back({u"VIEW", u"ShowDbFieldMarkers", u"0"});
  if (chosenBarcode_) d.DefaultBarcode = *chosenBarcode_;
  chosenBarcode_.reset();
  for (int i = 0; i < 6; ++i)
    d.*kResetCombos[i].value = std::max(0, combos_[i]->currentIndex()) + (kResetCombos[i].fromOne ? 1 : 0);
  d.ResetTime = static_cast<std::int32_t>(state_.setup.CalcNextTimeCounterShouldReset(0));
  return std::nullopt;
}

// --- Format characters ---

namespace {
using Char = char16_t tagINIFILE_SETUPDATA::*;
struct CharControl {
  int id, text;
  Char c;
};
constexpr CharControl kFormatChars[] = {
    {6020, engtext::IDS_SETUP_MARKANY, &tagINIFILE_SETUPDATA::FORMCHAR_ACCEPTALL},
    {6021, engtext::IDS_SETUP_MARKALPHANUMERIC, &tagINIFILE_SETUPDATA::FORMCHAR_ALPHANUM},
    {6022, engtext::IDS_SETUP_MARKUPPERCASE, &tagINIFILE_SETUPDATA::FORMCHAR_UPPERCASE},
    {6023, engtext::IDS_SETUP_MARKSIGNEDDIGIT, &tagINIFILE_SETUPDATA::FORMCHAR_SIGNEDDECDIGIT},
    {6024, engtext::IDS_SETUP_MARKDIGIT, &tagINIFILE_SETUPDATA::FORMCHAR_DECDIGIT},
};
}  // namespace

CPrpSetupFormatCharsPage::CPrpSetupFormatCharsPage(DesignerStartup& state, const DialogHost& host)
    : OvnPage(406, ui::ApplyWhen::Always), state_(state), host_(host) {
  auto* form = new QFormLayout(this);
  for (const CharControl& c : kFormatChars) {
    auto* edit = ui::Named(new QLineEdit(this), c.id);
    edit->setMaxLength(1);
    form->addRow(host.QText(c.text), edit);
  }
}

void CPrpSetupFormatCharsPage::Fill() {
  const tagINIFILE_SETUPDATA& d = state_.setup.Data();
  for (const CharControl& c : kFormatChars)
    ui::Control<QLineEdit>(this, c.id)->setText(d.*c.c ? QString(QChar(d.*c.c)) : QString());
}

std::optional<ui::Refusal> CPrpSetupFormatCharsPage::Apply() {
  // an input mask needs five distinct marks: an empty one would end the mask text, two
  // alike could not be told apart
  std::u16string seen;
  for (const CharControl& c : kFormatChars) {
    QLineEdit* edit = ui::Control<QLineEdit>(this, c.id);
    const std::u16string text = edit->text().toStdU16String();
    if (text.empty()) return ui::Refusal{host_.QText(engtext::IDS_SETUP_FORMCHARNEEDED), edit};
    if (seen.find(text[0]) != std::u16string::npos || text[0] == state_.setup.Data().FORMCHAR_CURRENCY)
      return ui::Refusal{host_.QText(engtext::IDS_SETUP_FORMCHARSDIFFER), edit};
    seen += text[0];
  }
  tagINIFILE_SETUPDATA& d = state_.setup.Data();
  for (std::size_t i = 0; i < std::size(kFormatChars); ++i) d.*kFormatChars[i].c = seen[i];
  return std::nullopt;
}

// --- Logging ---

CPrpSetupLoggingPage::CPrpSetupLoggingPage(DesignerStartup& state, const DialogHost& host)
    : OvnPage(405, ui::ApplyWhen::Always), state_(state) {
  auto* layout = new QVBoxLayout(this);
  auto* path = ui::Named(new QLineEdit(this), 6030);
  path->setMaxLength(kSetupPathTextChars - 1);
  layout->addWidget(new QLabel(host.QText(engtext::IDS_DLG_LOGFILEPATH), this));
  layout->addWidget(path);
  for (const FlagControl& f : kLoggingFlags) AddFlag(this, layout, f, host);
}

void CPrpSetupLoggingPage::Fill() {
  const tagINIFILE_SETUPDATA& d = state_.setup.Data();
  ui::Control<QLineEdit>(this, 6030)->setText(Q(d.LogFile));
  for (const FlagControl& f : kLoggingFlags) ui::Control<QCheckBox>(this, f.id)->setChecked(d.*f.flag != 0);
}

std::optional<ui::Refusal> CPrpSetupLoggingPage::Apply() {
  tagINIFILE_SETUPDATA& d = state_.setup.Data();
  Store(d.LogFile, ui::Control<QLineEdit>(this, 6030)->text());
  for (const FlagControl& f : kLoggingFlags) d.*f.flag = ui::Control<QCheckBox>(this, f.id)->isChecked() ? 1 : 0;
  return std::nullopt;
}

// --- Label versions ---

CPrpSetupLabelVersionsPage::CPrpSetupLabelVersionsPage(DesignerStartup& state, const DialogHost& host,
                                                       std::vector<PendingKey>& pending)
    : OvnPage(659, ui::ApplyWhen::Always), state_(state), host_(host), pending_(pending) {
  auto* layout = new QVBoxLayout(this);
  enable_ = ui::Named(new QCheckBox(host_.QText(engtext::IDS_DLG_ENABLELABELFILEVERSIONS), this), 1115);
  automatic_ = ui::Named(new QRadioButton(host_.QText(engtext::IDS_DLG_AUTOMATICALLYMAKENEWLABELVER), this), 1262);
  manual_ = ui::Named(new QRadioButton(host_.QText(engtext::IDS_DLG_HANDLELABELVERSIONSMANUALLY), this), 1264);
  maxCaption_ = new QLabel(host_.QText(engtext::IDS_DLG_MAXIMUMNOOFVERSIONSALLOWEDIN), this);
  max_ = ui::Named(new QLineEdit(this), 1105);
  max_->setMaxLength(2);
  warning_ = ui::Named(new QCheckBox(host_.QText(engtext::IDS_DLG_DISPLAYFILECONVERTFROMOLDFIL), this), 1185);
  for (QWidget* w : std::initializer_list<QWidget*>{enable_, automatic_, manual_, maxCaption_, max_, warning_})
    layout->addWidget(w);
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{enable_, automatic_, manual_})
    connect(b, &QAbstractButton::clicked, this, [this] { Refresh(); });
}

void CPrpSetupLabelVersionsPage::Fill() {
  const tagINIFILE_SETUPDATA& d = state_.setup.Data();
  enable_->setChecked(d.EnableLabelVersions != 0);
  (d.ManualLabelVersions ? manual_ : automatic_)->setChecked(true);
  max_->setText(QString::number(d.MaxLabelVersions));
  warning_->setChecked(
      plat::GetPrivateProfileIntW(u"LabelFormat", u"SkipShowWarningScreen", 0, state_.settingsFile.c_str()) == 0);
}

void CPrpSetupLabelVersionsPage::AfterFill() { Refresh(); }

void CPrpSetupLabelVersionsPage::Refresh() {
  const bool on = enable_->isChecked();
  automatic_->setVisible(on);
  manual_->setVisible(on);
  maxCaption_->setVisible(on);
  max_->setVisible(on);
  maxCaption_->setEnabled(automatic_->isChecked());
  max_->setEnabled(automatic_->isChecked());
}

std::optional<ui::Refusal> CPrpSetupLabelVersionsPage::Apply() {
  tagINIFILE_SETUPDATA& d = state_.setup.Data();
  const bool on = enable_->isChecked(), automatic = automatic_->isChecked();
  // only an entry the user can see and change is checked: a hidden one keeps its value
  if (on && automatic) {
    bool ok = false;
    const int n = max_->text().trimmed().toInt(&ok);
    if (!ok || n < 2) return ui::Refusal{host_.QText(engtext::IDS_SETUP_TOOFEWVERSIONS), max_};
    d.MaxLabelVersions = n;
  }
  d.EnableLabelVersions = on ? 1 : 0;
  d.ManualLabelVersions = manual_->isChecked() ? 1 : 0;
  pending_.push_back({u"LabelFormat", u"SkipShowWarningScreen", warning_->isChecked() ? u"0" : u"1"});
  return std::nullopt;
}

// --- The sheet ---

CPrpSetupSheet::CPrpSetupSheet(DesignerStartup& state, const DialogHost& host, QWidget* parent)
    : OvnSheet(parent),
      state_(state),
      host_(host),
      snapshot_(state.setup.Data()),
      fileSnapshot_(plat::ReadFileBytes(plat::PathFromWide(state.settingsFile))) {
  setWindowTitle(host.QText(engtext::IDSR_RIBBON_SETUP));
  auto title = [&host](int n) { return host.QText(n).left(100); };
  directories_ = new CPrpSetupDirectoriesPage(state, host, pending_);
  AddPage(directories_, title(engtext::IDS_SETUP_DIRECTORIES));
  AddPage(new CPrpSetupOptionsPage(state, host, pending_), title(engtext::IDS_OPTIONS));
  if (clsPasswords* store = PasswordsOf(state.workspace)) {
    printPromptAtOpening_ = store->GetPrintPrompt();
    openPromptAtOpening_ = store->GetOpenPrompt();
    passwords_ = new CDlgChangePassword(*store, host);
    AddPage(passwords_, title(engtext::IDS_EDITLABELPASSWORD));
  }
  // pages apply in tab order: the date pages come before the format characters
  AddPage(new CDlgDateChange(state.settingsFile, host), title(engtext::IDS_DATESCHANGE));
  AddPage(new CDlgShiftSetup(state.settingsFile, host), title(engtext::IDS_SHIFTS));
  AddPage(new CPrpSetupFormatCharsPage(state, host), title(engtext::IDS_FIELDFORMATCHARACTERS));
  AddPage(new CPrpSetupLoggingPage(state, host), title(engtext::IDS_SETUP_LOGGING));
  AddPage(new CPrpSetupLabelVersionsPage(state, host, pending_), title(engtext::IDS_FILTER_LABELFILE));
  onHelp = [&host](int dialogId) { host.ShowDialogHelp(dialogId); };
}

CPrpSetupSheet::~CPrpSetupSheet() = default;

bool CPrpSetupSheet::Run() { return Finish(exec() == QDialog::Accepted); }

bool CPrpSetupSheet::Finish(bool accepted) {
  if (!accepted) {
    state_.setup.Data() = snapshot_;
    pending_.clear();
    const std::filesystem::path file = plat::PathFromWide(state_.settingsFile);
    if (fileSnapshot_ && plat::ReadFileBytes(file) != fileSnapshot_) {
      plat::WriteFileAtomic(file, *fileSnapshot_);
      // the date pages loaded what they wrote into the workspace: load the file's again
      InitWorkspaceDates(state_.workspace);
      LoadWorkspaceShiftCodes(state_.workspace);
    }
    clsPasswords* store = passwords_ ? PasswordsOf(state_.workspace) : nullptr;
    if (store && (store->GetPrintPrompt() != printPromptAtOpening_ || store->GetOpenPrompt() != openPromptAtOpening_)) {
      store->SetPrintPrompt(printPromptAtOpening_);
      store->SetOpenPrompt(openPromptAtOpening_);
      store->WritePasswords();
    }
    return false;
  }
  return true;
}

void CPrpSetupSheet::accept() {
  pending_.clear();
  if (!ApplyPages()) return;
  bool written = state_.setup.WriteSetupToFile(state_.settingsFile.c_str()) != 0;
  for (const PendingKey& k : pending_)
    written = plat::WritePrivateProfileStringW(k.section.c_str(), k.key.c_str(), k.value.c_str(),
                                               state_.settingsFile.c_str()) && written;
  pending_.clear();
  if (!written) {
    host_.Error(host_.Text(engtext::IDS_SETUP_NOTWRITTEN), this);
    return;
  }
  QDialog::accept();
}

}  // namespace designer::print
