/*
 * Lets the user pick a connection from a sorted list and create, edit, copy or delete the file
 * behind it. Run calls Prepare, which sets captions, fills the list and selects the caller's
 * connection, and then shows the dialog. The button handlers work on the selected row and its
 * name, and FilePath turns that name into a path. OnNew creates a file and hands over to OnEdit,
 * with newFlag_ telling it to remove the file again if the wizard is cancelled. On OK, accept
 * reads the selection once more and stores the log switch.
 */
#include "modules/dblink/ui/ConnectionListDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QStyle>
#include <QVBoxLayout>
#include <filesystem>

#include "modules/dblink/entry/DbConSession.h"
#include "modules/dblink/services/DbLinkTexts.h"
#include "modules/dblink/settings/ConnectionFileStore.h"
#include "modules/dblink/ui/ConnectionWizard.h"
#include "modules/dblink/ui/DbInfoDialog.h"
#include "modules/dblink/ui/DialogHelpers.h"
#include "modules/dblink/ui/NewConnectionNameDialog.h"
#include "modules/dblink/ui/WizardConnection.h"
#include "platform/file/FileIO.h"
#include "platform/ini/Profile.h"
#include "ui/widgets/ButtonBitmap.h"

namespace dblink {

namespace {

// One side button: its caption from the start, the number of the session text that Prepare looks
// up for it, and its picture. The table is indexed like buttons_, so its rows must keep the order
// of the Button enum.
struct ButtonRow {
  const char* caption;
  dblinktext::Id text;
  QStyle::StandardPixmap picture;
};

// New, Edit, "Save AS", Info, Delete.
const ButtonRow kButtons[] = {
    {"New", dblinktext::IDS_NEW, QStyle::SP_FileIcon},
    {"Edit", dblinktext::IDS_EDIT, QStyle::SP_FileDialogDetailedView},
    {"Save AS", dblinktext::IDS_SAVEAS, QStyle::SP_DialogSaveButton},
    {"Info", dblinktext::IDS_INFORMATION, QStyle::SP_MessageBoxInformation},
    {"Delete", dblinktext::IDC_BUTTON_DELETE_LINE, QStyle::SP_TrashIcon},
};

// The list orders its names as the user reads them: without regard to case.
class NameItem : public QListWidgetItem {
 public:
  explicit NameItem(const std::u16string& name) : QListWidgetItem(QString::fromStdU16String(name)) {}
  // QListWidget calls this when it sorts, so "alpha" comes before "Beta". Names that differ only
  // in case count as equal for the order; the lookups by text elsewhere still tell them apart.
  bool operator<(const QListWidgetItem& other) const override {
    return text().compare(other.text(), Qt::CaseInsensitive) < 0;
  }
};

}  // namespace

CDlgConnections::CDlgConnections(DbConSession& session, std::u16string name, QWidget* parent)
    : DbDialog(session, 0, parent), currentName(std::move(name)) {
  label_ = new QLabel(QStringLiteral("Exisiting Connections"), this);
  list_ = new QListWidget(this);
  list_->setSortingEnabled(true);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  auto* side = new QVBoxLayout;
  for (int i = 0; i < kButtonCount; ++i) {
    buttons_[i] = new ui::CButtonBitmap(this);
    buttons_[i]->setText(QString::fromLatin1(kButtons[i].caption));
    // Push buttons in a QDialog are auto-default unless told otherwise, and would take the Enter
    // key when focused. Turned off here, so that Enter stays with OK.
    buttons_[i]->setAutoDefault(false);
    side->addWidget(buttons_[i]);
  }
  unselect_ = new QPushButton(QStringLiteral("Unselect"), this);
  unselect_->setAutoDefault(false);
  unselect_->hide();
  side->addWidget(unselect_);
  side->addStretch();
  log_ = new QCheckBox(QStringLiteral("Log Activities to File"), this);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  ok_->setDefault(true);
  auto* top = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(label_);
  left->addWidget(list_);
  top->addLayout(left, 1);
  top->addLayout(side);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(log_);
  bottom->addStretch();
  bottom->addWidget(ok_);
  bottom->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(bottom);
  resize(520, 360);

  QObject::connect(buttons_[kNew], &QPushButton::clicked, this, [this] { OnNew(); });
  QObject::connect(buttons_[kEdit], &QPushButton::clicked, this, [this] { OnEdit(); });
  QObject::connect(buttons_[kSaveAs], &QPushButton::clicked, this, [this] { OnSaveAs(); });
  QObject::connect(buttons_[kInfo], &QPushButton::clicked, this, [this] { OnInfo(); });
  QObject::connect(buttons_[kDelete], &QPushButton::clicked, this, [this] { OnDelete(); });
  QObject::connect(unselect_, &QPushButton::clicked, this, [this] { OnUnselect(); });
  QObject::connect(ok_, &QPushButton::clicked, this, [this] { accept(); });
  QObject::connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
  // A current item can remain after its selection is cleared, hence the isSelected test. When
  // nothing is selected currentName keeps the last name; accept replaces it with the real
  // selection.
  QObject::connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
    if (auto* item = list_->currentItem(); item && item->isSelected()) currentName = item->text().toStdU16String();
    UpdateButtons();
  });
  QObject::connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnEdit(); });
}

QPushButton* CDlgConnections::NewButton() const { return buttons_[kNew]; }
QPushButton* CDlgConnections::EditButton() const { return buttons_[kEdit]; }
QPushButton* CDlgConnections::SaveAsButton() const { return buttons_[kSaveAs]; }
QPushButton* CDlgConnections::InfoButton() const { return buttons_[kInfo]; }
QPushButton* CDlgConnections::DeleteButton() const { return buttons_[kDelete]; }

// FillList must come before UpdateButtons, which enables the buttons by the selection that
// FillList makes. The captions set in the constructor are passed along with each text number.
void CDlgConnections::Prepare() {
  setWindowTitle(Text(dblinktext::IDS_DBCONNECTIONS, QStringLiteral("Database Connections")));
  label_->setText(Text(dblinktext::IDS_EXISTINGCONNECTIONNAMES, label_->text()));
  for (int i = 0; i < kButtonCount; ++i) {
    buttons_[i]->setText(Text(kButtons[i].text, buttons_[i]->text()));
    buttons_[i]->SetBitmap(style()->standardIcon(kButtons[i].picture).pixmap(16, 16).toImage(), 6);
  }
  unselect_->setText(Text(dblinktext::IDS_UNSELECT, unselect_->text()));
  log_->setText(Text(dblinktext::IDS_LOGTOFILE, log_->text()));
  ok_->setText(Text(dblinktext::IDC_OK, ok_->text()));
  cancel_->setText(Text(dblinktext::IDC_CANCEL, cancel_->text()));
  log_->setChecked(Session().logSwitch != 0);
  unselect_->setVisible(Session().wizardFlag != 0);
  FillList();
  UpdateButtons();
}

int CDlgConnections::Run() {
  Prepare();
  return exec();
}

void CDlgConnections::FillList() {
  list_->clear();
  // Sorting is on, so an item's row is not known when it is added. The wanted name is therefore
  // searched by its exact text once all items are in.
  for (const std::u16string& n : Session().ConnectionFileNames()) list_->addItem(new NameItem(n));
  const QString wanted = QString::fromStdU16String(currentName);
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i)->text() == wanted) list_->setCurrentRow(i);
}

void CDlgConnections::UpdateButtons() {
  const bool selected = !list_->selectedItems().isEmpty();
  // The loop starts after kNew, the first entry of the enum, so New can be used without a
  // selection. A new button that needs no selection must not be placed after it without changing
  // this.
  for (int i = kEdit; i < kButtonCount; ++i) buttons_[i]->setEnabled(selected);
  unselect_->setEnabled(selected);
}

QStringList CDlgConnections::ListedNames() const {
  QStringList names;
  for (int i = 0; i < list_->count(); ++i) names << list_->item(i)->text();
  return names;
}

// Uses the selection and not the current item, since Unselect and OK depend on "nothing selected"
// giving an empty name.
std::u16string CDlgConnections::SelectedName() const {
  auto items = list_->selectedItems();
  return items.isEmpty() ? std::u16string() : items.front()->text().toStdU16String();
}

// Empty when the session has no store or the name is not a valid connection name. Callers must
// test for that before they touch the file system, and they do so in OnEdit, OnSaveAs and
// OnDelete.
std::string CDlgConnections::FilePath(const std::u16string& name) const {
  ConnectionFileStore* store = Session().dispatch.Store();
  if (!store || !IsConnectionName(name)) return {};
  return plat::PathFromWide(store->ConnectionFilePath(name)).string();
}

// Sorting may place the new item anywhere: "beta" added to "Alpha" and "Gamma" lands in row 1. So
// the row is found by its text, and selecting it triggers the handler that updates currentName and
// the buttons.
void CDlgConnections::AddAndSelect(const QString& name) {
  list_->addItem(new NameItem(name.toStdU16String()));
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i)->text() == name) list_->setCurrentRow(i);
}

void CDlgConnections::OnNew() {
  NewConnectionNameDialog names(Session(), ListedNames(), this);
  if (names.Run() != QDialog::Accepted) return;
  ConnectionFileStore* store = Session().dispatch.Store();
  // The name dialog takes only names that stay in the connection folder.
  if (!store || !IsConnectionName(names.name) || !store->CreateEmptyConnectionFile(names.name, true)) DbBeep();
  // OnEdit works on the selected row and reads newFlag_, so the name must be selected and the flag
  // set before the call.
  AddAndSelect(QString::fromStdU16String(names.name));
  newFlag_ = true;
  OnEdit();
}

void CDlgConnections::OnEdit() {
  const std::u16string name = SelectedName();
  if (name.empty()) {
    DbBeep();
    return;
  }
  QString title = Text(dblinktext::IDS_OVNCONNECTIONWIZARD, QStringLiteral("Orvane Database Connection Setup")) +
                  QStringLiteral("  -  ") + QString::fromStdU16String(name);
  {
    // The session points to this local wizard only while it runs. The pointer is reset before the
    // block ends, as the wizard is destroyed there.
    CDbLink_Wizard wizard(title, Session(), this);
    wizard.Connection().Load(name);
    Session().wizard = &wizard;
    // The connection is saved only after the wizard finished; a cancelled edit of an existing
    // connection leaves its file untouched.
    if (wizard.Run() == 1) {
      if (!wizard.Connection().Save()) DbBeep();
    } else if (newFlag_) {
      // A connection that New made exists only once the wizard finished.
      std::error_code ec;
      std::string path = FilePath(name);
      if (!path.empty()) std::filesystem::remove(path, ec);
      // Deleting a QListWidgetItem also takes it out of its list. findItems returns a separate
      // list of pointers, so deleting inside the loop is allowed.
      for (QListWidgetItem* item : list_->findItems(QString::fromStdU16String(name), Qt::MatchExactly))
        delete item;
    }
    Session().wizard = nullptr;
  }
  // Must be reset after every run. If it stayed set, cancelling a later edit of an existing
  // connection would delete that connection's file.
  newFlag_ = false;
  UpdateButtons();
}

void CDlgConnections::OnSaveAs() {
  const std::u16string old = SelectedName();
  if (old.empty()) {
    DbBeep();
    return;
  }
  NewConnectionNameDialog names(Session(), ListedNames(), this);
  // Both members are set before Run, so that the name dialog starts in copy mode with the old
  // name.
  names.copyMode = true;
  names.name = old;
  if (names.Run() != QDialog::Accepted) return;
  const std::string from = FilePath(old);
  const std::string to = FilePath(names.name);
  // The overloads that take an error code report a failure through it and do not throw, so a
  // failed copy ends in the warning sound.
  std::error_code ec;
  // The copy never replaces a file, also one the list does not show.
  if (from.empty() || to.empty() ||
      !std::filesystem::copy_file(from, to, std::filesystem::copy_options::none, ec) || ec) {
    DbBeep();
  } else {
    // Replaces the permissions taken over from the source: the owner can read and write the copy
    // even if the original was read-only. A failure here is ignored, and the copy is listed all
    // the same.
    std::filesystem::permissions(to, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
    AddAndSelect(QString::fromStdU16String(names.name));
    currentName = names.name;
  }
  UpdateButtons();
}

void CDlgConnections::OnDelete() {
  const std::u16string name = SelectedName();
  if (name.empty()) {
    DbBeep();
    return;
  }
  QMessageBox box(QMessageBox::Critical, Text(dblinktext::IDS_WARNING, QStringLiteral("Warning")),
                  Text(dblinktext::IDS_DELETEDBCONNECTION) + QStringLiteral(": \"") + QString::fromStdU16String(name) +
                      QStringLiteral("\""),
                  QMessageBox::Yes | QMessageBox::No, this);
  // Any answer but Yes, including closing the box, leaves file and list as they are.
  if (box.exec() != QMessageBox::Yes) return;
  std::error_code ec;
  const std::string path = FilePath(name);
  // remove also returns false when the file does not exist. The row is then kept, as it is after
  // any other failure, and goes only when a file was really deleted.
  if (path.empty() || !std::filesystem::remove(path, ec)) {
    DbBeep();
  } else {
    for (QListWidgetItem* item : list_->findItems(QString::fromStdU16String(name), Qt::MatchExactly)) delete item;
    currentName.clear();
  }
  UpdateButtons();
}

void CDlgConnections::OnInfo() {
  const std::u16string name = SelectedName();
  if (name.empty()) return;
  DbInfoDialog info(Session(), name, this);
  info.Run();
}

void CDlgConnections::OnUnselect() {
  // clearSelection alone would leave the current item in place, so that is reset too. OK then
  // hands back an empty name.
  list_->clearSelection();
  list_->setCurrentItem(nullptr);
  UpdateButtons();
}

// The selection is read afresh because currentName can still hold a name that was unselected
// since. The log switch reaches session and settings file only here, so Cancel drops a changed
// check box.
void CDlgConnections::accept() {
  currentName = SelectedName();
  DbConSession& s = Session();
  s.logSwitch = log_->isChecked() ? 1 : 0;
  plat::WritePrivateProfileStringW(u"Settings", u"Log", s.logSwitch ? u"1" : u"0", s.settingsPath.c_str());
  DbDialog::accept();
}

int RunConnectionListDialog(DbConSession& session, void* parent, std::u16string& name) {
  // Widgets need a QApplication. The cast gives null both when there is no application object and
  // when the host has only a QCoreApplication, and the dialog is then not built.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;
  // parent must be null or point to a QWidget, since the cast does not check it. The caller's name
  // changes only after OK.
  CDlgConnections dialog(session, name, static_cast<QWidget*>(parent));
  if (dialog.Run() != QDialog::Accepted) return 0;
  name = dialog.currentName;
  return 1;
}

void RegisterConnectionListDialog() { SetDbConConnectionDialog(&RunConnectionListDialog); }

}  // namespace dblink
