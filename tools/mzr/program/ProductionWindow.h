// The production window: a port picked by hand owned while the window is open, boot
// firmware loaded without the load command, and the production test ticket.
#pragma once
#include <QDialog>
#include <filesystem>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace mzr {

class ToolLink;

class ProductionWindow : public QDialog {
 public:
  ProductionWindow(ToolLink& tool, std::filesystem::path portTable, QWidget* parent = nullptr);
  QComboBox* Ports() const { return ports_; }
  QLineEdit* File() const { return file_; }
  QPushButton* LoadButton() const { return load_; }
  QPushButton* TestButton() const { return test_; }
  // The main window hears when the port was taken or given back.
  std::function<void(bool open)> portChanged;

  void ChoosePort(int index);
  void ChooseFile();
  void Load();
  void Test();

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;

 private:
  void EnableFile(bool open);
  ToolLink& tool_;
  std::filesystem::path portTable_;
  QComboBox* ports_ = nullptr;
  QLineEdit* file_ = nullptr;
  QPushButton *choose_ = nullptr, *load_ = nullptr, *test_ = nullptr;
};

}  // namespace mzr
