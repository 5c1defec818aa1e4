#include "designer/labeldialogs/print/PrintSetupDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <sys/stat.h>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/DialogTexts.h"
#include "designer/labeldialogs/FormatSteppers.h"
#include "designer/labeldialogs/print/PasswordDialogs.h"
#include "designer/shell/DesignerStartup.h"
#include "engine/core/language/EngineTextIds.h"
#include "platform/text/WideStrings.h"
#include "engine/core/util/WideText.h"
#include "engine/label/content/NewDb.h"
#include "engine/label/model/Label.h"
#include "engine/label/printer/PrintJobState.h"
#include "engine/printing/stores/PrinterConfig.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "platform/file/FileIO.h"
#include "platform/ini/Profile.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnSheet.h"
#include "ui/sheet/Refusal.h"
#include "ui/QtText.h"

namespace designer::print {
namespace {

constexpr tagDIALOGTEXT kPrintSetupDialogTexts[] = {
    {0, engtext::IDS_PRINTSETUP_HEADING}, {ui::kIdOk, engtext::IDS_OK}, {ui::kIdCancel, engtext::IDS_CANCEL}, {0, 0}};
constexpr int kPathChars = 260;

// Driver names compared without regard to case, each cut at its first ".".
bool SameDriverName(const std::u16string& a, const std::u16string& b) {
  return ovn::CompareNoCase(a.substr(0, a.find(u'.')), b.substr(0, b.find(u'.'))) == 0;
}

std::u16string Text(const clsPrinterConfig& c, void (clsPrinterConfig::*get)(char16_t*, int) const) {
  char16_t buffer[kPathChars + 1] = {};
  (c.*get)(buffer, kPathChars);
  return buffer;
}

int IniInt(const std::u16string& file, const char16_t* section, const char16_t* key, int def) {
  return plat::GetPrivateProfileIntW(section, key, def, file.c_str());
}

std::u16string IniText(const std::u16string& file, const char16_t* section, const char16_t* key) {
  char16_t buffer[kPathChars + 1] = {};
  plat::GetPrivateProfileStringW(section, key, u"", buffer, kPathChars, file.c_str());
  return buffer;
}

using ui::Q;

}  // namespace

CDlgPrintSetup::CDlgPrintSetup(PrintSetupContext context, QWidget* parent) : QDialog(parent), c_(std::move(context)) {
  setObjectName("printsetup");
  setWindowTitle(c_.host.QText(engtext::IDS_PRINTSETUP_HEADING));
  BuildControls();
  SetDialogItemTexts(this, kPrintSetupDialogTexts, c_.host);
  InstallDialogHelp(this, kDialogId, c_.host);

  const std::u16string& ini = c_.host.State().settingsFile;
  const tagINIFILE_SETUPDATA& setup = c_.host.State().setup.Data();
  selectionChoice_ = IniInt(ini, u"PRINT", u"DatabaseSelect", 0);
  quantityChoice_ = IniInt(ini, u"PRINT", u"DatabaseQuantity", 0);
  FillCut();
  FillDatabase();

  const tagLABEL_NEW& rec = c_.label.Record();
  const bool multiUp = rec.columns > 1 || rec.rows > 1;
  skipEdit_->setText("0");
  skipCaption_->setVisible(multiUp);
  skipEdit_->setVisible(multiUp);

  FillPrinters();
  caps_ = unsigned(c_.label.Printer().Capabilities());
  spooler_ = (caps_ & prncap::kWindowsPrinter) != 0;
  if (spooler_) {
    // a spooler printer prints through the spooler only: no print file
    file_->setEnabled(false);
    append_->setEnabled(false);
    folder_->setEnabled(false);
    c_.view.printToFile = false;
  }

  // copies
  if (c_.view.copyPreset) {
    copies_ = c_.view.copyPreset;
    c_.view.copyPreset = 0;
  } else if (setup.DoNotRememberPrintQty) {
    std::int32_t quantity = 1;
    c_.label.Printer().Quantity(reinterpret_cast<std::intptr_t>(&quantity));
    copies_ = quantity;
  } else {
    copies_ = c_.view.rememberedCopies;
  }
  blanksEdit_->SetNumber(rec.noEmptyLabels);

  // cuts
  cutCount_ = c_.job.cutAfterNo;
  cutAfterEach_ = c_.job.cutAfterEach != 0;
  cutAtEnd_ = c_.job.cutAfterPrint != 0;
  cutAfterRecord_ = c_.job.cutAfterRecord != 0;
  if (cutAfterEach_) cutAtEnd_ = false;
  if (cutAtEnd_) cutCount_ = c_.view.rememberedCopies;
  cut_->setCurrentIndex(
      CutOptionAtOpening({c_.view.lastCut, cutCount_, cutAfterEach_, cutAtEnd_, cutAfterRecord_}, cut_->count()));
  cutCountEdit_->SetNumber(cutCount_);

  // printer choice
  std::fill(rowChecked_.begin(), rowChecked_.end(), false);
  if (c_.view.printToFile) {
    file_->setChecked(true);
  } else {
    PrinterMask mask{};
    if (setup.PrintToMany) mask = ParsePrinterMask(IniText(ini, u"PRINT", u"PrinterMask"));
    for (std::size_t r = 0; r < rowSlots_.size(); ++r) rowChecked_[r] = setup.PrintToMany && mask[rowSlots_[r]];
    if (std::find(rowChecked_.begin(), rowChecked_.end(), true) == rowChecked_.end() && !rowSlots_.empty()) {
      auto own = std::find(rowSlots_.begin(), rowSlots_.end(), int(c_.label.Data().printerIndex));
      rowChecked_[own == rowSlots_.end() ? 0 : own - rowSlots_.begin()] = true;
    }
  }
  for (std::size_t r = 0; r < rowSlots_.size(); ++r)
    printers_->topLevelItem(int(r))->setCheckState(0, rowChecked_[r] ? Qt::Checked : Qt::Unchecked);

  append_->setChecked(c_.view.appendToFile);
  const std::u16string folder = IniText(ini, u"DIRECTORIES", u"PRINTFILE");
  std::u16string path = c_.view.printFile.empty()
                            ? DefaultPrintFileName(c_.label.GetLabelFileName(), c_.host.Text(engtext::IDS_UNTITLED), folder)
                            : JoinPath(folder, FileNamePart(c_.view.printFile));
  c_.view.printFile = path;
  path_->setText(Q(path));
  path_->setEnabled(c_.view.printToFile);

  // no part of the job or driver takes a sub printer number: the entry is not offered
  subCaption_->setVisible(false);
  subEdit_->setVisible(false);

  c_.view.maximumCopies = 0;
  std::int32_t defaultQuantity = 1;
  const int rule114 = c_.label.Printer().Query114();
  if (rule114) c_.label.Printer().Quantity(reinterpret_cast<std::intptr_t>(&defaultQuantity));
  const QuantityRule rule = QuantityRuleOf(rule114, defaultQuantity);
  if (rule.fixedCopies) copies_ = *rule.fixedCopies;
  c_.view.maximumCopies = rule.maximumCopies;
  copiesCaption_->setEnabled(rule.copiesEnabled);
  copiesEdit_->setEnabled(rule.copiesEnabled);
  blanksCaption_->setEnabled(rule.blanksEnabled);
  blanksEdit_->setEnabled(rule.blanksEnabled);
  copiesEdit_->SetNumber(copies_);

  initialising_ = false;
  RefreshVisible();
}

CDlgPrintSetup::~CDlgPrintSetup() = default;

void CDlgPrintSetup::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  auto* printerGroup = new QGroupBox(c_.host.QText(engtext::IDS_GRP_PRINTER), this);
  auto* pl = new QVBoxLayout(printerGroup);
  printers_ = ui::Named(new QTreeWidget(printerGroup), 1170);
  printers_->setRootIsDecorated(false);
  printers_->setColumnCount(3);
  printers_->setHeaderLabels({c_.host.QText(engtext::IDS_ALIASNAME), c_.host.QText(engtext::IDS_PRINTERPORT),
                              c_.host.QText(engtext::IDS_DRIVERPARAMETERS)});
  printers_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  pl->addWidget(printers_);
  reason_ = new QLabel(printerGroup);
  reason_->setObjectName("okReason");
  reason_->setWordWrap(true);
  pl->addWidget(reason_);
  auto* fileRow = new QHBoxLayout;
  file_ = ui::Named(new QCheckBox(c_.host.QText(engtext::IDS_PORTFILE), printerGroup), 2552);
  path_ = ui::Named(new QLineEdit(printerGroup), 2553);
  path_->setMaxLength(kPathChars);
  append_ = ui::Named(new QCheckBox(c_.host.QText(engtext::IDS_DLG_APPENDTOFILE), printerGroup), 2554);
  folder_ = ui::Named(new QPushButton(c_.host.QText(engtext::IDS_DLG_SELECTFOLDER), printerGroup), 1116);
  fileRow->addWidget(file_);
  fileRow->addWidget(path_, 1);
  fileRow->addWidget(append_);
  fileRow->addWidget(folder_);
  pl->addLayout(fileRow);
  layout->addWidget(printerGroup);

  auto* form = new QFormLayout;
  auto row = [&](QLabel*& caption, int captionId, int text, QWidget* field) {
    caption = ui::Named(new QLabel(c_.host.QText(text), this), captionId);
    form->addRow(caption, field);
  };
  copiesEdit_ = ui::Named(new NumberStepper(this), 2300);
  row(copiesCaption_, 2309, engtext::IDS_DLG_NOLABELS, copiesEdit_);
  blanksEdit_ = ui::Named(new NumberStepper(this), 2302);
  row(blanksCaption_, 2312, engtext::IDS_DLG_NOBLANKLABELSAFTERPRINTJOB, blanksEdit_);
  skipEdit_ = ui::Named(new QLineEdit(this), 2314);
  row(skipCaption_, 2313, engtext::IDS_DLG_NOLABELSTOSKIP, skipEdit_);
  cut_ = ui::Named(new QComboBox(this), 1122);
  row(cutCaption_, 1121, engtext::IDS_DLG_CUTOPTIONS, cut_);
  cutCountEdit_ = ui::Named(new NumberStepper(this), 2304);
  row(cutCountCaption_, 2306, engtext::IDS_DLG_CUTAFTERNOPRINTED, cutCountEdit_);
  subEdit_ = ui::Named(new QLineEdit(this), 2555);
  row(subCaption_, 2556, engtext::IDS_DLG_SUBPRINTERNUMBER, subEdit_);
  layout->addLayout(form);

  database_ = ui::Named(new QGroupBox(c_.host.QText(engtext::IDS_DLG_DATABASEPRINTING), this), 1123);
  auto* dl = new QFormLayout(database_);
  selection_ = ui::Named(new QComboBox(database_), 1124);
  dl->addRow(ui::Named(new QLabel(c_.host.QText(engtext::IDS_DLG_PRINTSELECTION), database_), 1125), selection_);
  quantity_ = ui::Named(new QComboBox(database_), 1128);
  quantityCaption_ = ui::Named(new QLabel(c_.host.QText(engtext::IDS_DLG_RECORDQUANTITY), database_), 1127);
  dl->addRow(quantityCaption_, quantity_);
  fieldsEdit_ = ui::Named(new QLineEdit(database_), 1176);
  fieldsCaption_ = ui::Named(new QLabel(c_.host.QText(engtext::IDS_DLG_NOOFDATABASEFIELDSTODISPLAY0), database_), 1212);
  dl->addRow(fieldsCaption_, fieldsEdit_);
  total_ = ui::Named(new QLineEdit(database_), 1105);
  total_->setReadOnly(true);
  totalCaption_ = ui::Named(new QLabel(c_.host.QText(engtext::IDS_DLG_TOTALNUMBEROFLABELS), database_), 1126);
  dl->addRow(totalCaption_, total_);
  layout->addWidget(database_);

  auto* buttons = ui::OkCancelButtons(this);
  ok_ = ui::Control<QPushButton>(buttons, ui::kIdOk);
  layout->addWidget(buttons);

  connect(printers_, &QTreeWidget::itemChanged, this,
          [this](QTreeWidgetItem* item) { PrinterChanged(printers_->indexOfTopLevelItem(item)); });
  connect(file_, &QCheckBox::clicked, this, &CDlgPrintSetup::FileClicked);
  connect(path_, &QLineEdit::textEdited, this, [this] { RefreshVisible(); });
  connect(skipEdit_, &QLineEdit::textEdited, this, [this] { RefreshVisible(); });
  connect(folder_, &QPushButton::clicked, this, &CDlgPrintSetup::SelectFolder);
  copiesEdit_->onStep = [this](int steps) { CopiesStep(steps); };
  connect(copiesEdit_->lineEdit(), &QLineEdit::textChanged, this, [this] {
    if (initialising_) return;
    if (cutAtEnd_) {
      cutCount_ = copiesEdit_->Number().value_or(0);
      cutCountEdit_->SetNumber(cutCount_);
    }
    RefreshVisible();
  });
  auto down = [](NumberStepper* box) {
    return [box](int steps) { box->SetNumber(std::max(0, box->Number().value_or(0) + steps)); };
  };
  blanksEdit_->onStep = down(blanksEdit_);
  cutCountEdit_->onStep = down(cutCountEdit_);
  connect(cut_, &QComboBox::activated, this, &CDlgPrintSetup::CutChosen);
  connect(selection_, &QComboBox::activated, this, [this] { SelectionChosen(); });
  connect(quantity_, &QComboBox::activated, this, [this] { RefreshVisible(); });
}

void CDlgPrintSetup::FillCut() {
  cut_->addItem(c_.host.QText(engtext::IDS_NOCUT));
  cut_->addItem(c_.host.QText(engtext::IDS_TXT_CUTAFTEREACH));
  cut_->addItem(c_.host.QText(engtext::IDS_TXT_CUTAFTERPRINT));
  cut_->addItem(c_.host.QText(engtext::IDS_TXT_CUTAFTERNUMBER));
  if (c_.databaseLabel) cut_->addItem(c_.host.QText(engtext::IDS_TXT_CUTAFTERRECORD));
}

void CDlgPrintSetup::FillDatabase() {
  database_->setVisible(c_.databaseLabel);
  if (!c_.databaseLabel) return;
  CRecordSet& db = c_.label.Records();
  recordCount_ = db.GetNoRecords();
  selection_->addItem(c_.host.QText(engtext::IDS_PRINTCURRENT));
  selection_->addItem(c_.host.QText(engtext::IDS_PRINTALL));
  selection_->addItem(c_.host.QText(engtext::IDS_PRINTSELECTED));
  selection_->setCurrentIndex(selectionChoice_ >= 0 && selectionChoice_ < 3 ? selectionChoice_ : 0);
  const int column = db.GetNoLabelColumn();
  if (column >= 0) {
    const int current = db.GetCurRecord();
    std::vector<std::u16string> texts;
    for (int i = 0, ok = db.ReadFirstRecord(0); ok && i < recordCount_; ++i, ok = db.ReadNextRecord()) {
      texts.clear();
      if (db.GetTextRecord(texts) && column < int(texts.size()))
        noLabelsSum_ += LabelCountOf(texts[column]);
    }
    db.ReadGivenRecord(current);
  }
  fieldsEdit_->setText(QString::number(c_.label.Data().file.dbFieldsToDisplay));
  SelectionChosen();
}

void CDlgPrintSetup::SelectionChosen() {
  const int keep = quantity_->currentIndex() >= 0 ? quantity_->currentData().toInt() : quantityChoice_;
  quantity_->clear();
  if (c_.label.Records().GetNoLabelColumn() >= 0)
    quantity_->addItem(c_.host.QText(engtext::IDS_USEQUANTITYFIELD), kQuantityFromColumn);
  if (selection_->currentIndex() == kSelectSelected)
    quantity_->addItem(c_.host.QText(engtext::IDS_SPECIFIEDPERRECORD), kQuantityPerSelectedRecord);
  quantity_->addItem(c_.host.QText(engtext::IDS_GLOBALRECORDQUANTITY), kQuantityEveryRecord);
  const int found = quantity_->findData(keep);
  quantity_->setCurrentIndex(found >= 0 ? found : quantity_->count() - 1);
  RefreshVisible();
}

void CDlgPrintSetup::FillPrinters() {
  clsPrinters* printers = PrintersOf(c_.host.State().workspace);
  if (!printers) return;
  c_.label.GetDefaultPrinterPortEx(c_.label.Record());
  const int own = c_.label.Data().printerIndex;
  const clsPrinterConfig* ownConfig = printers->GetPrinterByIndex(own);
  const std::u16string driver = c_.label.Record().printerName;
  const std::u16string ownParameters = ownConfig ? Text(*ownConfig, &clsPrinterConfig::GetDriverParameters) : u"";
  const bool anyParameters = c_.host.State().setup.Data().AllowPrintToDiffPrinters != 0;
  QSignalBlocker block(printers_);
  for (int n = 0; n < kPrinterSlots; ++n) {
    const clsPrinterConfig* p = printers->GetPrinterByIndex(n);
    if (!p || !p->IsValid()) continue;
    const std::u16string name = Text(*p, &clsPrinterConfig::GetDriverName);
    const std::u16string parameters = Text(*p, &clsPrinterConfig::GetDriverParameters);
    if (!SameDriverName(name, driver)) continue;
    if (!anyParameters && n != own && parameters != ownParameters) continue;
    auto* item = new QTreeWidgetItem(printers_, {Q(Text(*p, &clsPrinterConfig::GetPrinterDescription)),
                                                 Q(Text(*p, &clsPrinterConfig::GetPort)), Q(parameters)});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    rowSlots_.push_back(n);
    rowChecked_.push_back(false);
  }
}

int CDlgPrintSetup::CheckedRows() const {
  int n = 0;
  for (int r = 0; r < printers_->topLevelItemCount(); ++r) n += printers_->topLevelItem(r)->checkState(0) == Qt::Checked;
  return n;
}

QString CDlgPrintSetup::DisabledReason() const { return ok_->isEnabled() ? QString() : reason_->text(); }

void CDlgPrintSetup::RefreshVisible() {
  if (initialising_) return;
  const bool cutter = (caps_ & prncap::kCutter) != 0;
  cutCaption_->setVisible(cutter);
  cut_->setVisible(cutter);
  cutCountCaption_->setVisible(cutter && cut_->currentIndex() == 3);
  cutCountEdit_->setVisible(cutter && cut_->currentIndex() == 3);

  if (c_.databaseLabel) {
    const int selection = selection_->currentIndex();
    quantityCaption_->setVisible(selection != kSelectCurrent);
    quantity_->setVisible(selection != kSelectCurrent);
    fieldsCaption_->setVisible(selection == kSelectSelected);
    fieldsEdit_->setVisible(selection == kSelectSelected);
    const int value = quantity_->isVisibleTo(this) ? quantity_->currentData().toInt() : 0;
    copiesCaption_->setText(c_.host.QText(value == kQuantityEveryRecord ? engtext::IDS_RECORDCOPIES : engtext::IDS_COPIES));
    const auto total = TotalLabels(selection, value, copiesEdit_->Number().value_or(0), noLabelsSum_, recordCount_,
                                   ParseWholeNumber(skipEdit_->text().toStdU16String()).value_or(0));
    total_->setText(total ? QString::number(*total) : QString());
    totalCaption_->setVisible(total.has_value());
    total_->setVisible(total.has_value());
  }

  const int checked = CheckedRows();
  if (checked) {
    file_->setChecked(false);
    c_.view.printToFile = false;
  }
  const bool toFile = file_->isChecked();
  path_->setVisible(toFile);
  append_->setVisible(toFile);
  folder_->setVisible(toFile);
  path_->setEnabled(toFile);
  QString why;
  if (toFile && path_->text().isEmpty())
    why = c_.host.QText(engtext::IDS_PRINTFILENEEDSNAME);
  else if (!toFile && checked == 0)
    why = c_.host.QText(engtext::IDS_CHOOSEPRINTERORFILE);
  ok_->setEnabled(why.isEmpty());
  reason_->setText(why);
  reason_->setVisible(!why.isEmpty());
  for (int r = 0; r < printers_->topLevelItemCount(); ++r)
    rowChecked_[r] = printers_->topLevelItem(r)->checkState(0) == Qt::Checked;
}

void CDlgPrintSetup::PrinterChanged(int row) {
  if (initialising_ || row < 0) return;
  QSignalBlocker block(printers_);  // the changes made here raise no further handling
  const bool now = printers_->topLevelItem(row)->checkState(0) == Qt::Checked;
  if (now == rowChecked_[row]) return;
  if (!c_.host.State().setup.Data().PrintToMany) {
    for (int r = 0; r < printers_->topLevelItemCount(); ++r) printers_->topLevelItem(r)->setCheckState(0, Qt::Unchecked);
    printers_->topLevelItem(row)->setCheckState(0, now ? Qt::Checked : Qt::Unchecked);
  }
  if (CheckedRows()) {
    file_->setChecked(false);
    c_.view.printToFile = false;
  }
  RefreshVisible();
}

void CDlgPrintSetup::FileClicked(bool checked) {
  c_.view.printToFile = checked;
  path_->setEnabled(checked);
  if (checked) {
    QSignalBlocker block(printers_);
    for (int r = 0; r < printers_->topLevelItemCount(); ++r) printers_->topLevelItem(r)->setCheckState(0, Qt::Unchecked);
  }
  RefreshVisible();
}

void CDlgPrintSetup::CopiesStep(int steps) {
  const int value = copiesEdit_->Number().value_or(0);
  const int maximum = c_.view.maximumCopies;
  if (steps > 0 && maximum && value >= maximum) return;
  copiesEdit_->SetNumber(std::max(0, value + (steps > 0 ? 1 : -1)));
}

void CDlgPrintSetup::CutChosen(int index) {
  cutAfterEach_ = cutAtEnd_ = cutAfterRecord_ = false;
  cutCount_ = 0;
  switch (index) {
    case 1: cutAfterEach_ = true; cutCount_ = 1; break;
    case 2: cutAtEnd_ = true; break;
    case 3: cutAtEnd_ = true; cutCount_ = 1; break;
    case 4: cutAfterRecord_ = true; cutCount_ = 1; break;
    default: break;
  }
  cutCountEdit_->SetNumber(cutCount_);
  RefreshVisible();
}

void CDlgPrintSetup::SelectFolder() {
  std::u16string path = path_->text().toStdU16String();
  std::u16string name = FileNamePart(path);
  if (name.empty())
    name = FileNamePart(DefaultPrintFileName(c_.label.GetLabelFileName(), c_.host.Text(engtext::IDS_UNTITLED), u""));
  QFileDialog dialog(this, c_.host.QText(engtext::IDS_OPTIONS_SELECTFOLDER), Q(FolderPart(path)));
  dialog.setObjectName("printFolderDialog");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const std::u16string folder = dialog.selectedFiles().front().toStdU16String();
  plat::WritePrivateProfileStringW(u"DIRECTORIES", u"PRINTFILE", folder.c_str(), c_.host.State().settingsFile.c_str());
  path_->setText(Q(JoinPath(folder, name)));
  RefreshVisible();
}

bool CDlgPrintSetup::Refuse(QWidget* control, const QString& why) {
  ui::ShowRefusal({why, control});
  return false;
}

void CDlgPrintSetup::accept() {
  ui::ClearRefusals(this);
  // print only: the label password first (a refusal keeps the dialog open)
  if (AskPrintPassword(c_.host, this) < 1) return;
  const std::u16string& ini = c_.host.State().settingsFile;
  tagLABEL_FILE_SETTINGS& extra = c_.label.Data().file;

  std::optional<long long> fields;
  if (c_.databaseLabel && fieldsEdit_->isVisibleTo(this)) {
    fields = ParseWholeNumber(fieldsEdit_->text().toStdU16String());
    if (!fields || *fields < 0 || *fields > 255) return void(Refuse(fieldsEdit_, "0 - 255"));
  }
  const auto copies = ParseWholeNumber(copiesEdit_->text().toStdU16String());
  if (!copies) return void(Refuse(copiesEdit_, c_.host.QText(engtext::IDS_COPIESNOTWHOLE)));
  // a negative number of labels is refused rather than printed as none
  if (*copies < 0) return void(Refuse(copiesEdit_, c_.host.QText(engtext::IDS_COPIESNEGATIVE)));
  long long skip = 0;
  const tagLABEL_NEW& rec = c_.label.Record();
  if (rec.columns > 1 || rec.rows > 1) {
    const auto typed = ParseWholeNumber(skipEdit_->text().toStdU16String());
    const int perSheet = std::max(1, int(rec.columns)) * std::max(1, int(rec.rows));
    if (!typed || !SkipAccepted(*typed, rec.columns, rec.rows))
      return void(Refuse(skipEdit_, QString("0 - %1").arg(perSheet - 1)));
    skip = *typed;
  }
  const auto blanks = blanksEdit_->isEnabled() ? ParseWholeNumber(blanksEdit_->text().toStdU16String())
                                               : std::optional<long long>(0);
  if (!blanks || *blanks < 0 || *blanks > 32767) return void(Refuse(blanksEdit_, "0 - 32767"));
  const bool toFile = file_->isChecked();
  const std::u16string path = path_->text().left(kPathChars).toStdU16String();
  if (toFile) {
    // the file is asked about whenever something is there, readable or not
    struct stat info{};
    if (::stat(plat::PathFromWide(path).c_str(), &info) == 0) {
      const std::u16string text = c_.host.Text(engtext::IDS_FILEALREADYEXISTS) + u"\n\n" + path + u"\n\n" +
                                  c_.host.Text(engtext::IDS_CLICKOKTOOVERWRITE);
      if (c_.host.Message({text, c_.host.Text(engtext::IDS_WARNING), kIconError, kButtonsOkCancel}, this) != kResultOk)
        return;
    }
  }

  // everything checked: the job and the view take the choices
  if (fields && *fields != extra.dbFieldsToDisplay) {
    extra.dbFieldsToDisplay = static_cast<std::uint8_t>(*fields);
    c_.label.SetLabelModified(1);
  }
  copies_ = static_cast<int>(*copies);
  c_.label.Printer().Query127(copies_);
  c_.job.skipCount = static_cast<int>(skip);
  c_.view.labelsToSkip = static_cast<int>(skip);
  c_.job.blankLabels = static_cast<std::int16_t>(*blanks);
  c_.job.cutAfterEach = c_.job.cutAfterPrint = c_.job.cutAfterRecord = c_.job.cutAfterNo = 0;
  if (cut_->isVisibleTo(this)) {
    const int option = cut_->currentIndex();
    c_.view.lastCut = option + 1;
    if (option == 1) c_.job.cutAfterEach = 1, c_.job.cutAfterNo = 1;
    if (option == 2) c_.job.cutAfterPrint = 1, c_.job.cutAfterNo = copies_;
    if (option == 3) c_.job.cutAfterPrint = 1, c_.job.cutAfterNo = cutCountEdit_->Number().value_or(0);
    if (option == 4) c_.job.cutAfterRecord = 1;
  }
  c_.view.appendToFile = append_->isChecked();
  c_.view.printToFile = toFile;
  c_.view.printFile = path;
  c_.view.aborted = false;
  c_.job.appendToFile = toFile && append_->isChecked();
  c_.job.portOverride = toFile ? 1 : 0;
  ovn::CopyStringW(c_.job.overridePort, toFile ? path.c_str() : u"", kPrintTextChars);

  PrinterMask mask{};
  std::fill(std::begin(c_.job.printerSet), std::end(c_.job.printerSet), 0);
  if (!toFile)
    for (int r = 0; r < printers_->topLevelItemCount(); ++r)
      if (printers_->topLevelItem(r)->checkState(0) == Qt::Checked) {
        const int slot = rowSlots_[r];
        mask[slot] = true;
        c_.job.printerSet[slot / 8] |= std::uint8_t(1u << (slot % 8));
      }
  plat::WritePrivateProfileStringW(u"PRINT", u"PrinterMask", FormatPrinterMask(mask).c_str(), ini.c_str());

  selectionChoice_ = quantityChoice_ = -1;
  if (c_.databaseLabel) {
    selectionChoice_ = selection_->currentIndex();
    plat::WritePrivateProfileStringW(u"PRINT", u"DatabaseSelect", QString::number(selectionChoice_).toStdU16String().c_str(),
                                     ini.c_str());
    if (quantity_->isVisibleTo(this)) {
      quantityChoice_ = quantity_->currentData().toInt();
      plat::WritePrivateProfileStringW(u"PRINT", u"DatabaseQuantity",
                                       QString::number(quantityChoice_).toStdU16String().c_str(), ini.c_str());
    }
  }
  QDialog::accept();
}

void CDlgPrintSetup::reject() {
  c_.view.printerChosen = false;
  QDialog::reject();
}

}  // namespace designer::print
