// The one form every driver dialog follows: opening runs the dialog's initialisation
// handler, and each control reports to its command handler with the control's id and a
// notification code. Controls carry their numeric id as their object name, so that hosts
// and tests find them the same way in every driver.
#pragma once
#include <QDialog>
#include <QString>

class QWidget;

// Notification codes a command carries.
enum DriverNotify : int {
  kNotifyClicked = 0,       // a button or check box was pressed
  kNotifySelChange = 1,     // a list's selection changed
  kNotifyEditChange = 0x300,  // an edit's text changed
};

class DriverDialog : public QDialog {
 public:
  // `name` is the dialog's template name (its object name), e.g. "DRIVERPARAMS".
  DriverDialog(QWidget* parent, const QString& name);

  // Runs the initialisation handler once the controls exist; its result is returned.
  // Commands flow from then on.
  bool Start();

  // The control with this id, or null.
  template <class T>
  T* Control(int id) const {
    return findChild<T*>(QString::number(id));
  }

 protected:
  // Names the control with its id and routes its changes to OnCommand: buttons and check
  // boxes by a click, lists by a selection change, edits by a change of text.
  template <class T>
  T* Add(T* control, int id) {
    Register(control, id);
    return control;
  }

  virtual bool OnInitDialog() { return true; }
  virtual void OnCommand(int /*id*/, int /*notify*/) {}

  // While the dialog fills its own controls, their changes are not commands.
  class Filling {
   public:
    explicit Filling(DriverDialog* d) : d_(d), was_(d->filling_) { d_->filling_ = true; }
    ~Filling() { d_->filling_ = was_; }
    Filling(const Filling&) = delete;
    Filling& operator=(const Filling&) = delete;

   private:
    DriverDialog* d_;
    bool was_;
  };
  bool IsFilling() const { return filling_; }

 private:
  void Register(QWidget* control, int id);
  void Command(int id, int notify);

  bool filling_ = true;  // until initialised: building the controls issues no commands
};
