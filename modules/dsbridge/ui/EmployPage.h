// The last page: the name the definition is stored under as an alias, the stored aliases,
// and the alias store's folder. Finish saves.
#pragma once
#include <memory>

#include "modules/dsbridge/ui/DsWizard.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace dsbridge {

class CUIPP_Employ : public CUIWizardPage {
 public:
  explicit CUIPP_Employ(CUIDSPropSheet& sheet);

  void OnInitDialog() override;
  void OnSetActive() override;
  // Finish: refused with an empty name; otherwise saves and lets the wizard end.
  bool OnWizardNext() override;

  // Saves the sheet's definition under the name in the edit: the store's result, 0 for an
  // empty name.
  int Save();

  QLineEdit* NameEdit() const { return name_; }
  QListWidget* AliasList() const { return list_; }
  QLineEdit* FolderEdit() const { return folder_; }
  QPushButton* NewFolderButton() const { return newFolder_; }
  QPushButton* LocateButton() const { return locate_; }
  QPushButton* SaveButton() const { return save_; }

 private:
  void NameChanged();
  void FillAliases();
  void UseNewFolder();
  void Locate();

  QLabel* nameCaption_;
  QLineEdit* name_;
  QLabel* listCaption_;
  QListWidget* list_;
  QLabel* folderCaption_;
  QLineEdit* folder_;
  QPushButton* newFolder_;
  QPushButton* save_;
  QPushButton* locate_;
};

}  // namespace dsbridge
