#include "designer/datadialogs/database/ConnectionDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/DialogTexts.h"
#include "designer/datadialogs/database/InternalDB.h"
#include "engine/core/language/EngineTextIds.h"
#include "platform/text/WideStrings.h"
#include "engine/label/model/Label.h"
#include "platform/WinMath.h"
#include "platform/trace/Clock.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnSheet.h"

namespace designer {
namespace {

constexpr int kNameChars = 14;
constexpr int kAliasNameChars = 100;
constexpr tagDIALOGTEXT kConnectionDialogTexts[] = {
    {ui::kIdOk, engtext::IDS_OK}, {ui::kIdCancel, engtext::IDS_CANCEL}, {0, 0}};

std::u16string TrimRight(std::u16string text) {
  while (!text.empty() && text.back() == u' ') text.pop_back();
  return text;
}

}  // namespace

CDlgOdbcConnection::CDlgOdbcConnection(const DialogHost& host, CLabel& label, CInternalDB& db,
                                       std::function<void()> panesInLine, QWidget* parent)
    : QDialog(parent), host_(host), label_(label), db_(db), panesInLine_(std::move(panesInLine)) {
  setWindowTitle(host.QText(engtext::IDS_DLG_SETUPODBCDATABASECONNECTION));
  auto* layout = new QVBoxLayout(this);

  // the database server program's names: kept, never shown
  auto* external = ui::Named(new QGroupBox(host_.QText(engtext::IDS_DLG_EXTERNALPROGRAM), this), kExternalGroup);
  auto* ex = new QGridLayout(external);
  ex->addWidget(ui::Named(new QLabel(host_.QText(engtext::IDS_TXNAME), external), 1013), 0, 0);
  server_ = ui::Named(new QLineEdit(external), kServer);
  ex->addWidget(server_, 0, 1);
  auto* serverDefault = ui::Named(new QLabel(host_.QText(engtext::IDS_STANDARDVALUE), external), 1015);
  ex->addWidget(serverDefault, 0, 2);
  ex->addWidget(ui::Named(new QLabel(host_.QText(engtext::IDS_DLG_TOPIC), external), 1014), 1, 0);
  topic_ = ui::Named(new QLineEdit(external), kTopic);
  ex->addWidget(topic_, 1, 1);
  auto* topicDefault = ui::Named(new QLabel(host_.QText(engtext::IDS_STANDARDVALUE), external), 1016);
  ex->addWidget(topicDefault, 1, 2);
  layout->addWidget(external);
  external->hide();

  auto* internal = ui::Named(new QGroupBox(host_.QText(engtext::IDS_DLG_INTERNALODBCCONNECTION), this), kInternalGroup);
  auto* in = new QGridLayout(internal);
  in->addWidget(ui::Named(new QLabel(host_.QText(engtext::IDS_DLG_CONNECTIONNAME), internal), 1012), 0, 0);
  aliases_ = ui::Named(new QComboBox(internal), kAliases);
  in->addWidget(aliases_, 0, 1, 1, 2);
  auto* create = ui::Named(new QPushButton(host_.QText(engtext::IDS_DLG_NEWCONNECTION), internal), kNew);
  edit_ = ui::Named(new QPushButton(host_.QText(engtext::IDS_DLG_EDITCONNECTION), internal), kEdit);
  delete_ = ui::Named(new QPushButton(host_.QText(engtext::IDS_DLG_DELETECONNECTION), internal), kDelete);
  in->addWidget(create, 1, 0);
  in->addWidget(edit_, 1, 1);
  in->addWidget(delete_, 1, 2);
  columnLabel_ =
      ui::Named(new QLabel(host_.QText(engtext::IDS_DLG_COLUMNPOSITIONFORLABELSFIELD), internal), kColumnLabel);
  columns_ = ui::Named(new QComboBox(internal), kColumns);
  in->addWidget(columnLabel_, 2, 0, 1, 2);
  in->addWidget(columns_, 2, 2);
  layout->addWidget(internal);

  QDialogButtonBox* buttons = ui::OkCancelButtons(this);
  layout->addWidget(buttons);
  disconnect(buttons, &QDialogButtonBox::accepted, this, nullptr);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOk(); });
  connect(create, &QPushButton::clicked, this, [this] { OnNew(); });
  connect(edit_, &QPushButton::clicked, this, [this] { OnEdit(); });
  connect(delete_, &QPushButton::clicked, this, [this] { OnDelete(); });

  SetDialogItemTexts(this, kConnectionDialogTexts, host_);
  serverDefault->setText(serverDefault->text().left(79) + ": LABELSERVER");
  topicDefault->setText(topicDefault->text().left(79) + ": LABELDATA");
  openedAtStart_ = db_.Connected() ? db_.AliasName() : std::u16string();
  recordAtStart_ = db_.GetCurRecord();
  FillAliasList();
  server_->setMaxLength(kNameChars);
  topic_->setMaxLength(kNameChars);
  char16_t server[kServerNameChars + 1] = {}, topic[kServerNameChars + 1] = {};
  label_.GetExternalDbConnectionNamesFromLabel(server, topic, nullptr);
  server_->setText(server[0] ? QString::fromStdU16String(server) : QString("LABELSERVER"));
  topic_->setText(topic[0] ? QString::fromStdU16String(topic) : QString("LABELDATA"));
  connect(aliases_, &QComboBox::currentIndexChanged, this, [this] { UpdateColumnChoice(); });
  InstallDialogHelp(this, kDialogId, host_);
}

std::u16string CDlgOdbcConnection::SelectedName() const {
  return aliases_->currentIndex() < 0 ? std::u16string() : TrimRight(aliases_->currentText().toStdU16String());
}

void CDlgOdbcConnection::SelectFirstBeginningWith(const std::u16string& name) {
  const QSignalBlocker quiet(aliases_);
  aliases_->setCurrentIndex(-1);
  if (name.empty()) return;
  for (int i = 0; i < aliases_->count(); ++i) {
    if (ovn::CompareNoCase(aliases_->itemText(i).toStdU16String().substr(0, name.size()), name) == 0) {
      aliases_->setCurrentIndex(i);
      return;
    }
  }
}

void CDlgOdbcConnection::FillAliasList() {
  char16_t name[kAliasNameChars + 1] = {};
  label_.GetOdbcConnectionNameFromLabel(name, nullptr);
  std::vector<std::u16string> names = db_.AliasNames();
  names.emplace_back();
  // the list is sorted: an exact name comes before longer ones that begin with it
  std::sort(names.begin(), names.end(),
            [](const std::u16string& a, const std::u16string& b) { return plat::LstrCmpI(a, b) < 0; });
  {
    const QSignalBlocker quiet(aliases_);
    aliases_->clear();
    for (const std::u16string& n : names) aliases_->addItem(QString::fromStdU16String(n));
  }
  SelectFirstBeginningWith(name);
  UpdateColumnChoice();
}

void CDlgOdbcConnection::UpdateColumnChoice() {
  const std::u16string name = SelectedName();
  edit_->setEnabled(!name.empty());
  delete_->setEnabled(!name.empty());
  int column = -1;
  if (!name.empty()) {
    // the alias open already is not read again (an edit reads it itself), and keeps the
    // label's record
    const bool open = db_.Connected() && ovn::CompareNoCase(db_.AliasName(), name) == 0;
    if (open || db_.OpenDatabaseSource(name)) column = db_.GetNoLabelColumn();
  }
  if (column < 0) {
    columnLabel_->hide();
    columns_->hide();
    return;
  }
  columns_->clear();
  for (int i = 1; i <= label_.Db_GetNoFields(); ++i) columns_->addItem(QString::number(i));
  columns_->setCurrentIndex(columns_->findText(QString::number(column + 1), Qt::MatchExactly));
  columnLabel_->show();
  columns_->show();
}

void CDlgOdbcConnection::OnNew() {
  std::u16string name;
  if (!db_.CreateAlias(name, host_.Text(engtext::IDS_NOLABELS), host_.Text(engtext::IDS_COUNTRYNAME))) return;
  FillAliasList();
  SelectFirstBeginningWith(name);
  if (panesInLine_) panesInLine_();
  UpdateColumnChoice();
  label_.SetLastChangeTime(plat::TickCount());
}

void CDlgOdbcConnection::OnEdit() {
  const std::u16string name = SelectedName();
  if (name.empty()) return;
  if (!db_.EditAlias(name, host_.Text(engtext::IDS_NOLABELS), host_.Text(engtext::IDS_COUNTRYNAME))) return;
  if (panesInLine_) panesInLine_();
  UpdateColumnChoice();
  label_.SetLastChangeTime(plat::TickCount());
}

void CDlgOdbcConnection::OnDelete() {
  const std::u16string name = SelectedName();
  if (name.empty()) return;
  const TaskMessage ask{host_.Text(engtext::IDS_DELETE) + u" " + name, u"?", kIconWarning, kButtonsYesNo};
  if (host_.Message(ask, this) != kResultYes) return;
  db_.DeleteAlias(name);
  if (openedAtStart_ == name) openedAtStart_.clear();
  FillAliasList();
  if (panesInLine_) panesInLine_();
}

void CDlgOdbcConnection::OnOk() {
  const std::u16string name = SelectedName();
  if (!name.empty() && db_.Connected()) {
    const int c = db_.GetNoLabelColumn();
    const int d = columns_->isVisibleTo(this) ? columns_->currentIndex() : -1;
    if (c >= 0 && d >= 0 && c != d) {
      db_.MoveColumn(c, d);
      db_.CloseSource();
      db_.OpenDatabaseSource(name);
    }
  }
  label_.PutOdbcConnectionNameIntoLabel(name.c_str(), nullptr);
  // a label that names no alias reads and prints no records of one
  if (name.empty()) db_.CloseSource();
  label_.PutExternalDbConnectionNamesIntoLabel(server_->text().left(300).toStdU16String().c_str(),
                                               topic_->text().left(300).toStdU16String().c_str(), nullptr);
  okDone_ = true;
  if (panesInLine_) panesInLine_();
  accept();
}

void CDlgOdbcConnection::done(int result) {
  if (result != QDialog::Accepted && !okDone_) {
    // the label keeps the alias it had: an alias chosen meanwhile is closed again
    if (db_.AliasName() != openedAtStart_ || !db_.Connected() != openedAtStart_.empty()) {
      db_.CloseSource();
      if (!openedAtStart_.empty()) db_.OpenDatabaseSource(openedAtStart_);
    }
    // an alias opened again starts at its first record: the label goes back to its own
    if (db_.Connected() && db_.GetCurRecord() != recordAtStart_) db_.ReadGivenRecord(recordAtStart_);
  }
  QDialog::done(result);
}

}  // namespace designer
