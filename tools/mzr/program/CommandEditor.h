// A command editor window: a text file of printer commands, one a line, sent as often and
// with as long a pause between the cycles as the user asks; control characters go in
// from a list.
#pragma once
#include <QWidget>
#include <atomic>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace mzr {

class ToolLink;

class CommandEditor : public QWidget {
 public:
  // The n-th editor of the run (from 1) stands 20 x n pixels right of and below the first place.
  CommandEditor(ToolLink& tool, int n);
  QPlainTextEdit* Editor() const { return editor_; }
  QComboBox* Delay() const { return delay_; }
  QComboBox* Cycles() const { return cycles_; }
  QComboBox* ControlCharacters() const { return control_; }
  QLineEdit* Count() const { return count_; }
  QLineEdit* File() const { return file_; }
  QPushButton* RunButton() const { return run_; }
  bool Running() const { return running_; }
  // The file's lines into the editor; false when it cannot be read.
  bool LoadFile(const QString& file);

  void Run();
  void Open();
  void Save();

 private:
  void InsertControl(int index);
  ToolLink& tool_;
  QLineEdit *file_ = nullptr, *count_ = nullptr;
  QPlainTextEdit* editor_ = nullptr;
  QComboBox *delay_ = nullptr, *cycles_ = nullptr, *control_ = nullptr;
  QPushButton *open_ = nullptr, *save_ = nullptr, *run_ = nullptr;
  bool running_ = false;
  std::atomic<bool> cancel_{false};
};

}  // namespace mzr
