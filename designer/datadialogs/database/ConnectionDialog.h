// The database set-up of a label while [Options] NewDbIf is off: binds the label to one of
// the stored data-source aliases, makes, edits and deletes aliases through the module's
// wizards, and chooses the column that holds the number of labels per record. The label
// keeps its binding unless the dialog ends with OK: an alias chosen and then cancelled is
// closed again and the one the label had is opened again.
#pragma once
#include <QDialog>

#include <functional>
#include <string>

class CLabel;
class QComboBox;
class QLineEdit;
class QPushButton;
class QLabel;

namespace designer {

class CInternalDB;
class DialogHost;

class CDlgOdbcConnection : public QDialog {
 public:
  static constexpr int kDialogId = 320;
  static constexpr int kServer = 1006, kTopic = 1007, kAliases = 1008, kNew = 1009, kEdit = 1010, kDelete = 1011,
                       kColumnLabel = 1117, kColumns = 1118, kExternalGroup = 1017, kInternalGroup = 1018;

  // `panesInLine` brings the main window's panes in line with the label (the database pane
  // refilled); it runs after every change of the stored aliases and on OK.
  CDlgOdbcConnection(const DialogHost& host, CLabel& label, CInternalDB& db, std::function<void()> panesInLine,
                     QWidget* parent = nullptr);

  void done(int result) override;

 private:
  void FillAliasList();
  void SelectFirstBeginningWith(const std::u16string& name);
  void UpdateColumnChoice();
  std::u16string SelectedName() const;
  void OnNew();
  void OnEdit();
  void OnDelete();
  void OnOk();

  const DialogHost& host_;
  CLabel& label_;
  CInternalDB& db_;
  std::function<void()> panesInLine_;
  std::u16string openedAtStart_;
  int recordAtStart_ = 0;
  bool okDone_ = false;
  QComboBox* aliases_;
  QComboBox* columns_;
  QLabel* columnLabel_;
  QLineEdit* server_;
  QLineEdit* topic_;
  QPushButton* edit_;
  QPushButton* delete_;
};

}  // namespace designer
