// The serial port window: the ports of this machine, the ones the search may write to
// (checked, kept in the settings), and a port opened by hand at a chosen rate.
#pragma once
#include <QWidget>
#include <filesystem>
#include <functional>

class QComboBox;
class QListWidget;
class QPushButton;

namespace mzr {

class ToolLink;

class SerialSetupWindow : public QWidget {
 public:
  SerialSetupWindow(ToolLink& tool, std::filesystem::path portTable);
  QListWidget* Ports() const { return ports_; }
  QComboBox* Rate() const { return rate_; }
  QPushButton* OpenButton() const { return open_; }
  // A port opened by hand.
  std::function<void()> opened;

  void Refill();
  void KeepCandidates();
  void OpenChosen();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  ToolLink& tool_;
  std::filesystem::path portTable_;
  QListWidget* ports_ = nullptr;
  QComboBox* rate_ = nullptr;
  QPushButton *keep_ = nullptr, *open_ = nullptr;
};

}  // namespace mzr
