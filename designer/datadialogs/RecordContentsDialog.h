// Every column of a database with its value in the current record; "Select" hands the
// chosen value to the owner's target control and selects the column in the owner's column
// box (1570), whose selection handler then runs as after a choice of the user.
#pragma once
#include <QDialog>

class QTreeWidget;

namespace designer {

class DialogHost;
class RecordSource;

class CDlgShowDBData : public QDialog {
 public:
  static constexpr int kDialogId = 376;
  static constexpr int kValueChars = 1000;
  CDlgShowDBData(const DialogHost& host, RecordSource& source, QWidget* parent = nullptr);

  // Set by the opener: the database (0: the owner's database choice), the owner window with
  // its column box 1570, and the number of the owner's control that gets the value.
  int database = 0;
  QWidget* owner = nullptr;
  int target = 0;

  // Fills the list (done on show).
  void Fill();
  QTreeWidget* List() const { return list_; }
  // "Select".
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  const DialogHost& host_;
  RecordSource& source_;
  QTreeWidget* list_;
  bool filled_ = false;
};

// The database an owner's hidden choice 1027 (or number control 1572) names; 0 when none.
int GetDatabaseChoice(QWidget* dialog);

}  // namespace designer
