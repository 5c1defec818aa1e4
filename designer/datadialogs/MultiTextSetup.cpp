#include "designer/datadialogs/MultiTextSetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstring>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/DialogTexts.h"
#include "designer/datadialogs/RecordContentsDialog.h"
#include "designer/datadialogs/RecordSource.h"
#include "designer/shell/WindowUtils.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/content/MultiLineData.h"
#include "engine/label/model/Field.h"
#include "platform/text/WideStrings.h"
#include "platform/file/FileIO.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnSheet.h"
#include "ui/sheet/Refusal.h"

namespace designer {
namespace {
using ui::Named;
constexpr std::uint8_t kColumnIsData = 0x10;
constexpr int kColumnNameChars = 99, kDataChars = 65535;
constexpr tagDIALOGTEXT kSetupTexts[] = {{ui::kIdOk, engtext::IDS_OK}, {ui::kIdCancel, engtext::IDS_CANCEL}, {0, 0}};
}  // namespace

std::u16string CompleteTextFileName(const std::u16string& name, const std::filesystem::path& folder) {
  if (name.empty()) return name;
  const std::filesystem::path path = plat::PathFromWide(name);
  if (path.has_extension()) return name;
  const std::u16string stem = plat::WideFromPath(path.filename());
  std::error_code ec;
  const std::filesystem::path where = path.has_parent_path() ? (path.is_absolute() ? path.parent_path() : folder / path.parent_path()) : folder;
  if (!where.empty())
    for (std::filesystem::directory_iterator it(where, ec), end; !ec && it != end; it.increment(ec)) {
      const std::filesystem::path found = it->path().filename();
      if (ovn::CompareNoCase(plat::WideFromPath(found.stem()), stem) == 0 &&
          ovn::CompareNoCase(plat::WideFromPath(found.extension()), u".txt") == 0)
        return name + plat::WideFromPath(found.extension());
    }
  return name + u".TXT";
}

CDlgDBMultiTextSetup::CDlgDBMultiTextSetup(CField& field, int database, const DialogHost& host, RecordSource& source,
                                           std::filesystem::path textFolder, QWidget* owner)
    : QDialog(owner), field_(field), database_(database), host_(host), source_(source), textFolder_(std::move(textFolder)) {
  setWindowTitle(host.QText(engtext::IDS_DLG_MULTITEXTDATABASESETUP));
  auto* layout = new QVBoxLayout(this);
  databaseGroup_ = Named(new QGroupBox(host_.QText(engtext::IDS_DLG_DATABASEPARAMETERS), this), kDatabaseGroup);
  auto* db = new QFormLayout(databaseGroup_);
  // the database choice: the server program (1) or the label's own connection (2), filled
  // by the main window's helper
  type_ = Named(new QComboBox(databaseGroup_), 1027);
  type_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  db->addRow(host_.QText(engtext::IDS_TXTYPE), type_);
  columns_ = Named(new QComboBox(databaseGroup_), 1570);
  db->addRow(host_.QText(engtext::IDS_FIELDNAME), columns_);
  auto* getData = Named(new QPushButton(host_.QText(engtext::IDS_DATABASEGETDATA), databaseGroup_), 1573);
  db->addRow(getData);
  textDataLabel_ = Named(new QLabel(host_.QText(engtext::IDS_DLG_TEXTFILEDATA), databaseGroup_), kTextDataLabel);
  textData_ = Named(new QLineEdit(databaseGroup_), kTextData);
  textData_->setReadOnly(true);
  db->addRow(textDataLabel_, textData_);
  isData_ = Named(new QCheckBox(host_.QText(engtext::IDS_DLG_DBFIELDISDATA), databaseGroup_), 1597);
  db->addRow(isData_);
  auto* utf8 = Named(new QCheckBox(host_.QText(engtext::IDS_CHKUTF8UNICODE), databaseGroup_), kUtf8);
  utf8->hide();
  skip_ = Named(new QSpinBox(databaseGroup_), kSkip);
  paragraphs_ = Named(new QSpinBox(databaseGroup_), kParagraphs);
  for (QSpinBox* s : {skip_, paragraphs_}) {
    s->setRange(0, 255);  // the arrows never go below 0
    s->setWrapping(false);
  }
  db->addRow(host_.QText(engtext::IDS_DBMULTI_TXNOSKIPPARAGRAPH), skip_);
  db->addRow(host_.QText(engtext::IDS_SELECTPARAGRAPH_HEADING), paragraphs_);
  layout->addWidget(databaseGroup_);
  // kept hidden: the stored flag passes through
  ansi_ = Named(new QCheckBox(host_.QText(engtext::IDS_DLG_ANSICODING), this), kAnsi);
  ansi_->hide();
  layout->addWidget(ansi_);
  paragraphGroup_ = Named(new QGroupBox(host_.QText(engtext::IDS_DLG_PARAGRAPHFORMAT), this), kParagraphGroup);
  auto* para = new QFormLayout(paragraphGroup_);
  limit_ = Named(new QCheckBox(host_.QText(engtext::IDS_DLG_LIMITNOOFLINECHARACTERS), paragraphGroup_), kLimit);
  para->addRow(limit_);
  lineChars_ = Named(new QSpinBox(paragraphGroup_), kLineChars);
  lineChars_->setRange(1, 9999);  // no upper stop while spinning; OK keeps at most 250
  lineChars_->setWrapping(false);
  auto* lineCharsLabel = Named(new QLabel(host.QText(engtext::IDS_TXTMAXLINECHAR), paragraphGroup_), kLineCharsLabel);
  para->addRow(lineCharsLabel, lineChars_);
  wholeParagraph_ = Named(new QCheckBox(host.QText(engtext::IDS_CHKWHOLEPARAGRAPH), paragraphGroup_), kWholeParagraph);
  para->addRow(wholeParagraph_);
  layout->addWidget(paragraphGroup_);
  layout->addWidget(ui::OkCancelButtons(this));
  SetDialogItemTexts(this, kSetupTexts, host);
  InstallDialogHelp(this, kDialogId, host);

  connect(isData_, &QCheckBox::clicked, this, [this] { ShowDataLabel(); });
  connect(limit_, &QCheckBox::clicked, this, [this] { ShowLimitControls(); });
  connect(columns_, &QComboBox::activated, this, [this] { FetchColumnValue(); });
  connect(getData, &QPushButton::clicked, this, [this] { GetData(); });

  // the record as the field keeps it
  tagMULTILINE_DB record{};
  field_.GetDBData(&record);
  record.databaseNumber = static_cast<std::uint8_t>(database_);
  fileName_ = record.textFileName ? record.textFileName : u"";
  if (!database_) {
    databaseGroup_->hide();  // the layout closes the gap
  } else {
    InitDatabaseChoice(this, database_, [this](int n) { return host_.QText(n); });
    filling_ = true;
    for (const std::u16string& c : source_.Columns(database_)) columns_->addItem(QString::fromStdU16String(c));
    const int at = columns_->findText(QString::fromStdU16String(record.dbFieldName));
    columns_->setCurrentIndex(at);
    filling_ = false;
    isData_->setChecked(record.flags & kColumnIsData);
    if (!columns_->currentText().isEmpty()) {
      if (isData_->isChecked())
        FetchColumnValue();
      else
        textData_->setText(QString::fromStdU16String(CompleteTextFileName(fileName_, textFolder_)));
    } else {
      fileName_.clear();
    }
  }
  ansi_->setChecked(record.ansiFlag != 0);
  paragraphs_->setValue(std::max<int>(record.paragraphsToInclude, 1));
  skip_->setValue(record.paragraphsToSkip);
  const bool limited = record.limitLineChars != 0;
  limit_->setChecked(limited);
  wholeParagraph_->setChecked(limited && record.ignoreFormat);
  lineChars_->setValue(limited ? std::max<int>(record.maxLineChars, 1) : 1);
  ShowDataLabel();
  ShowLimitControls();
}

void CDlgDBMultiTextSetup::ShowDataLabel() {
  const QString text = host_.QText(isData_->isChecked() ? engtext::IDS_DATA : engtext::IDS_TEXTFILE);
  if (!text.isEmpty()) textDataLabel_->setText(text);
}

void CDlgDBMultiTextSetup::ShowLimitControls() {
  const bool on = limit_->isChecked();
  for (int id : {kLineChars, kLineCharsLabel, kWholeParagraph})
    if (QWidget* w = ui::Control(this, id)) w->setVisible(on);
}

void CDlgDBMultiTextSetup::FetchColumnValue() {
  if (filling_ || columns_->currentText().isEmpty()) return;
  const int db = GetDatabaseChoice(this);
  const auto value = source_.Value(db, columns_->currentText().toStdU16String(), kDataChars);
  textData_->setText(value ? QString::fromStdU16String(*value) : QString());
}

void CDlgDBMultiTextSetup::GetData() {
  const int db = GetDatabaseChoice(this);
  database_ = db;
  CDlgShowDBData contents(host_, source_, this);
  contents.database = db;
  contents.owner = this;
  contents.target = kTextData;
  contents.exec();
}

void CDlgDBMultiTextSetup::accept() {
  tagMULTILINE_DB record{};
  field_.GetDBData(&record);
  record.ansiFlag = ansi_->isChecked() ? 1 : 0;
  if (database_) record.flags = static_cast<std::uint8_t>((record.flags & ~kColumnIsData) | (isData_->isChecked() ? kColumnIsData : 0));
  if (limit_->isChecked()) {
    record.limitLineChars = 1;
    record.ignoreFormat = wholeParagraph_->isChecked() ? 1 : 0;
    record.maxLineChars = static_cast<std::uint16_t>(std::min(lineChars_->value(), kMaxLineChars));
  } else {
    record.limitLineChars = 0;
    record.ignoreFormat = 0;
    record.maxLineChars = 0;
  }
  char16_t fileName[kMtFileNameChars] = {};
  if (database_) {
    record.databaseNumber = static_cast<std::uint8_t>(GetDatabaseChoice(this));
    const std::u16string column = columns_->currentText().left(kColumnNameChars).toStdU16String();
    if (column.empty()) {
      ui::ShowRefusal({host_.QText(engtext::IDS_DB_WRONGFIELDNAME), columns_});
      return;
    }
    std::fill(std::begin(record.dbFieldName), std::end(record.dbFieldName), u'\0');
    std::copy(column.begin(), column.end(), record.dbFieldName);
    if (!isData_->isChecked()) {
      const std::u16string name = CompleteTextFileName(fileName_, textFolder_);
      std::copy_n(name.begin(), std::min<std::size_t>(name.size(), kMtFileNameChars - 1), fileName);
      record.textFileName = fileName;
    }
  } else {
    record.databaseNumber = 0;
  }
  record.paragraphsToInclude = static_cast<std::uint8_t>(std::max(paragraphs_->value(), 1));
  record.paragraphsToSkip = static_cast<std::uint8_t>(skip_->value());
  field_.SetDBData(&record);
  QDialog::accept();
}

}  // namespace designer
