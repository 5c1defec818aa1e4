// The password gate's windows: asking for a password (three wrong entries give up) and
// setting the user password, kept only as its salted hash in the setup file.
#pragma once
#include <QDialog>

class QLineEdit;

namespace etipack {

class Panel;

class PasswordDialog : public QDialog {
 public:
  // `set`: the window that takes a new user password instead of checking one.
  PasswordDialog(QWidget* owner, Panel& panel, bool set);
  QLineEdit* Field() const { return field_; }
  void Ok();

 private:
  Panel& panel_;
  bool set_;
  QLineEdit* field_;
  int wrong_ = 0;
  bool toldShut_ = false;
};

// 1 accepted (now or before), 0 cancelled, -1 three wrong entries.
int RequirePassword(QWidget* owner, Panel& panel);
// Forgets an accepted user password, asks for one and, when accepted, lets a new user
// password be set and saved; three wrong entries end the program.
void ChangeUserPassword(QWidget* owner, Panel& panel);

}  // namespace etipack
