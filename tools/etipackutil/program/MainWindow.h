// The panel's first window: the labellers of the configuration, the current one's name,
// and the ways to its status, its parameters, the port set-up and out of the program.
#pragma once
#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace etipack {

class Panel;

class MainWindow : public QDialog {
 public:
  explicit MainWindow(Panel& panel);

  QListWidget* List() const { return list_; }
  QLabel* NameLabel() const { return name_; }
  QPushButton* StatusButton() const { return status_; }
  QPushButton* QuitButton() const { return quit_; }
  QPushButton* PortSetupButton() const { return portSetup_; }
  QPushButton* PasswordButton() const { return password_; }
  QPushButton* ConfigButton() const { return config_; }
  void OpenSetup();
  void SaveSetup();
  void SaveSetupAs();
  void ChangePassword();
  void About();
  void Quit();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void Fill();
  void Select(int row);
  // The unsaved-changes question; true to go on.
  bool AskSaveChanges();
  // Runs the setup folder's configuration program on its port list and reads the labellers again.
  void PortSetup();
  Panel& panel_;
  QListWidget* list_;
  QLabel* name_;
  QPushButton *status_, *config_, *quit_, *portSetup_, *password_;
  std::vector<int> rows_;  // record index of each line
};

}  // namespace etipack
