// The name of a new connection, or of a copy of one (copy mode). The name becomes the
// connection's file name, so only names that stay in the connection folder are taken.
#pragma once
#include <QStringList>
#include <string>

#include "modules/dblink/ui/DbDialog.h"

class QLineEdit;
class QLabel;
class QPushButton;

namespace dblink {

class NewConnectionNameDialog : public DbDialog {
 public:
  NewConnectionNameDialog(DbConSession& session, QStringList existingNames, QWidget* parent = nullptr);

  // In copy mode the caller puts the current name in before the run; after OK it holds
  // the accepted name.
  std::u16string name;
  bool copyMode = false;

  // Captions, the start name and the OK state; Run does this, then runs modally.
  void Prepare();
  int Run();

  QLineEdit* NameEdit() const { return edit_; }
  QPushButton* OkButton() const { return ok_; }

 private:
  void UpdateOkButton();
  void OnOkClicked();

  QStringList existing_;
  QLineEdit* edit_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QLabel* label_;
};

}  // namespace dblink
