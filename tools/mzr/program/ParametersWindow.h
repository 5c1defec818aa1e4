// The parameters window: the printer's 50 parameters on three pages, each with its choice
// list and "Default" button; read from, set in and stored by the printer, and kept in
// parameter files.
#pragma once
#include <QWidget>
#include <array>
#include <filesystem>

#include "tools/mzr/core/ParameterSet.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace mzr {

class ToolLink;

class ParametersWindow : public QWidget {
 public:
  explicit ParametersWindow(ToolLink& tool);
  // The list of parameter n (1 to 50); its entry 0 is the empty one.
  QComboBox* Choice(int number) const { return choices_[std::size_t(number - 1)]; }
  QPushButton* DefaultButton(int number) const { return defaults_[std::size_t(number - 1)]; }
  QTabWidget* Pages() const { return pages_; }
  QPushButton* ReadButton() const { return read_; }
  const ParameterSet& Set() const { return set_; }
  // A parameter file's values into the lists (the customer load shows what it sent).
  bool ShowFile(const std::filesystem::path& file);

  void Read();
  void SendToPrinter();
  void Store();
  void Open();
  void Save();
  void DefaultAll();

 private:
  void Refresh();
  ToolLink& tool_;
  ParameterSet set_;
  std::array<QComboBox*, kParameterCount> choices_{};
  std::array<QPushButton*, kParameterCount> defaults_{};
  QTabWidget* pages_ = nullptr;
  QLineEdit* file_ = nullptr;
  QPushButton *read_ = nullptr, *setButton_ = nullptr, *store_ = nullptr;
};

}  // namespace mzr
