// "Database Connections": the named connections of the session's connection folder, one
// ".dbset" file each. New names and creates one and runs the wizard on it, Edit runs the
// wizard, "Save AS" copies one under a new name, Delete removes one, Info shows one; OK
// hands back the chosen name. Failed file operations and operations without a selection
// answer with the warning sound only.
#pragma once
#include <string>

#include "modules/dblink/ui/DbDialog.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace ui {
class CButtonBitmap;
}

namespace dblink {

class CDlgConnections : public DbDialog {
 public:
  CDlgConnections(DbConSession& session, std::u16string currentName, QWidget* parent = nullptr);

  // In: the caller's connection; after OK: the chosen one (empty when none is selected).
  std::u16string currentName;

  // Captions, pictures, the list and the button state; Run does this, then runs modally.
  void Prepare();
  int Run();

  void OnNew();
  void OnEdit();
  void OnSaveAs();
  void OnDelete();
  void OnInfo();
  void OnUnselect();
  void accept() override;

  QListWidget* List() const { return list_; }
  QPushButton* NewButton() const;
  QPushButton* EditButton() const;
  QPushButton* SaveAsButton() const;
  QPushButton* InfoButton() const;
  QPushButton* DeleteButton() const;
  QPushButton* UnselectButton() const { return unselect_; }
  QCheckBox* LogBox() const { return log_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

 private:
  enum Button { kNew, kEdit, kSaveAs, kInfo, kDelete, kButtonCount };

  void FillList();
  void UpdateButtons();
  void AddAndSelect(const QString& name);
  QStringList ListedNames() const;
  std::u16string SelectedName() const;
  std::string FilePath(const std::u16string& name) const;

  QListWidget* list_;
  ui::CButtonBitmap* buttons_[kButtonCount];
  QPushButton* unselect_;
  QCheckBox* log_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QLabel* label_;
  bool newFlag_ = false;
};

// Runs the dialog modally for DbCon_StartWizard: 1 after OK (with the chosen name), else
// 0; 0 also when the host has no widget application to show it in.
int RunConnectionListDialog(DbConSession& session, void* parent, std::u16string& name);
// Makes DbCon_StartWizard open the dialog (the module does this when it is loaded).
void RegisterConnectionListDialog();

}  // namespace dblink
