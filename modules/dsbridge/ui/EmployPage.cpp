#include "modules/dsbridge/ui/EmployPage.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include "modules/dsbridge/entry/DbIfSession.h"
#include "modules/dsbridge/source/DBSource.h"
#include "platform/ui/ListSink.h"
#include "ui/sink/WidgetSinks.h"

namespace dsbridge {

CUIPP_Employ::CUIPP_Employ(CUIDSPropSheet& sheet)
    : CUIWizardPage(sheet, "IDD_PP_6_EMPLOY", "DsBridge_SaveDataSource", QStringLiteral("Save Data Source Alias")) {
  nameCaption_ = new QLabel(QStringLiteral("Connection name"), this);
  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("6012"));
  listCaption_ = new QLabel(QStringLiteral("Alias List"), this);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("6009"));
  list_->setSortingEnabled(true);
  folderCaption_ = new QLabel(QStringLiteral("Current Working Directory"), this);
  folderCaption_->hide();
  folder_ = new QLineEdit(this);
  folder_->setObjectName(QStringLiteral("6010"));
  folder_->hide();
  newFolder_ = new QPushButton(QStringLiteral("Set New Working Directory"), this);
  newFolder_->setObjectName(QStringLiteral("6011"));
  save_ = new QPushButton(QStringLiteral("Save Alias Connection"), this);
  save_->setObjectName(QStringLiteral("6013"));
  save_->setEnabled(false);
  save_->hide();
  locate_ = new QPushButton(QStringLiteral(">>"), this);
  locate_->setObjectName(QStringLiteral("6019"));
  auto* layout = new QGridLayout(this);
  layout->addWidget(nameCaption_, 0, 0, 1, 2);
  layout->addWidget(name_, 1, 0, 1, 2);
  layout->addWidget(listCaption_, 2, 0, 1, 2);
  layout->addWidget(list_, 3, 0, 1, 2);
  layout->addWidget(folderCaption_, 4, 0, 1, 2);
  layout->addWidget(folder_, 5, 0, 1, 2);
  layout->addWidget(newFolder_, 6, 0);
  layout->addWidget(locate_, 6, 1);
  layout->addWidget(save_, 7, 0);

  connect(name_, &QLineEdit::textChanged, this, [this] { NameChanged(); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { name_->setText(item->text()); });
  connect(save_, &QPushButton::clicked, this, [this] { Save(); });
  connect(newFolder_, &QPushButton::clicked, this, [this] { UseNewFolder(); });
  connect(locate_, &QPushButton::clicked, this, [this] { Locate(); });
}

void CUIPP_Employ::FillAliases() {
  const plat::ListSinkHandle handle = ui::RegisterListWidget(list_);
  if (const auto sink = plat::FindListSink(handle)) sheet_.Session().EnumAliasNames(*sink);
  plat::UnregisterListSink(handle);
}

void CUIPP_Employ::OnInitDialog() {
  sheet_.ApplyText(nameCaption_, "IDC_STATIC_CONNECTIONNAME");
  sheet_.ApplyText(listCaption_, "IDC_STATIC_ALIAS_LIST");
  sheet_.ApplyText(folderCaption_, "IDC_STATIC_CURRENT_DIR");
  sheet_.ApplyText(newFolder_, "IDC_BUTTON_USE_NEW_DIR");
  sheet_.ApplyText(save_, "IDC_BUTTON_SAVE_ALIAS");
  CDbIfSession& s = sheet_.Session();
  std::u16string folder;
  s.GetWorkingDirectory(folder);
  s.SetWorkingDirectory(folder);
  s.GetWorkingDirectory(folder);
  folder_->setText(QString::fromStdU16String(folder));
  if (s.WorkingFolderLock()) {
    locate_->hide();
    newFolder_->hide();
    folder_->setEnabled(false);
  }
  if (s.IsAliasStoreReady())
    FillAliases();
  else
    name_->setEnabled(false);
}

void CUIPP_Employ::OnSetActive() {
  SetWizardButtons(kWizBack | kWizDisabledFinish);
  if (sheet_.Mode() == CUIDSPropSheet::kAliasMode && !sheet_.aliasName.empty()) {
    const QString name = QString::fromStdU16String(sheet_.aliasName);
    const QList<QListWidgetItem*> found = list_->findItems(name, Qt::MatchFixedString);
    if (!found.isEmpty()) list_->setCurrentItem(found.first());
    name_->setText(name);
  }
  NameChanged();
  name_->setFocus();
}

void CUIPP_Employ::NameChanged() {
  const bool named = !name_->text().isEmpty();
  SetWizardButtons(named ? kWizBack | kWizFinish : kWizBack | kWizDisabledFinish);
  if (save_->isEnabled() != named) save_->setEnabled(named);
}

int CUIPP_Employ::Save() {
  const std::u16string name = name_->text().toStdU16String();
  if (name.empty()) return 0;
  sheet_.aliasName = name;
  CDbIfSession& s = sheet_.Session();
  s.SetAliasName(name);
  s.SetUnicode(sheet_.unicode);
  s.ClearFilter();
  s.SetFilter(sheet_.filter);
  s.ClearSelectList();
  s.SetSelectList(sheet_.selectList);
  s.ClearFilter();
  s.SetFilter(sheet_.filter);
  SourceDefinition& d = s.Source().definition;
  d.decimalsList = sheet_.decimals;
  d.columnAliases = sheet_.columnAliases;
  d.columnFormats = sheet_.columnFormats;
  d.customColumnSettings = sheet_.customSettings;
  d.loadedSelectList = d.selectList = sheet_.selectList;
  const int saved = s.SaveAlias(name);
  if (saved != 1) {
    // the user keeps the page and learns why, never a lost connection
    QString why = sheet_.Text("IDS_SAVE_ALIAS_FAILED");
    const std::u16string reason = s.SaveAliasError();
    if (!reason.empty()) why += QStringLiteral("\n") + QString::fromStdU16String(reason);
    QMessageBox::warning(this, windowTitle().isEmpty() ? title() : windowTitle(), why);
  }
  if (saved == 1) {
    const QString shown = QString::fromStdU16String(name);
    if (list_->findItems(shown, Qt::MatchFixedString).isEmpty()) list_->addItem(shown);
    name_->clear();
    SetWizardButtons(kWizBack | kWizFinish);
  }
  return saved;
}

bool CUIPP_Employ::OnWizardNext() {
  if (name_->text().isEmpty()) return false;
  return Save() == 1;
}

void CUIPP_Employ::UseNewFolder() {
  const std::u16string folder = folder_->text().toStdU16String();
  if (folder.empty()) return;
  CDbIfSession& s = sheet_.Session();
  s.SetWorkingDirectory(folder);
  folder_->setText(QString::fromStdU16String(folder));
  list_->clear();
  FillAliases();
}

void CUIPP_Employ::Locate() {
  CDbIfSession& s = sheet_.Session();
  std::u16string before, after;
  s.GetWorkingDirectory(before);
  if (!s.SetWorkingDirectory(u"")) return;
  s.GetWorkingDirectory(after);
  if (after == before) return;
  folder_->setText(QString::fromStdU16String(after));
  list_->clear();
  if (s.IsAliasStoreReady()) {
    FillAliases();
    name_->setEnabled(true);
    return;
  }
  name_->setEnabled(false);
  save_->setEnabled(false);
  QMessageBox::information(QApplication::focusWidget(), sheet_.Text("IDS_ALDB_MESSAGE"), sheet_.Text("IDS_ALDB_MISSING"));
}

}  // namespace dsbridge
