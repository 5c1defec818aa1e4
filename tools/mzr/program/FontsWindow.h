// The fonts window: the printer's font list read and erased, and font files loaded.
#pragma once
#include <QWidget>

class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace mzr {

class ToolLink;

class FontsWindow : public QWidget {
 public:
  explicit FontsWindow(ToolLink& tool);
  QListWidget* List() const { return list_; }
  QPushButton* ReadButton() const { return read_; }
  QPushButton* EraseButton() const { return erase_; }
  QPushButton* LoadButton() const { return load_; }
  QProgressBar* Progress() const { return progress_; }
  void Read();
  void Erase();
  void ChooseFile();
  void Load();

 private:
  ToolLink& tool_;
  QListWidget* list_ = nullptr;
  QLineEdit* file_ = nullptr;
  QPushButton *read_ = nullptr, *erase_ = nullptr, *load_ = nullptr;
  QProgressBar* progress_ = nullptr;
};

}  // namespace mzr
