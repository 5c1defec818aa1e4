// The customer configuration window: a customer's list of files, checked to be all there,
// and loaded into the printer in one sequence that waits for the printer's progress lines.
#pragma once
#include <QWidget>
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/mzr/core/CustomerConfig.h"

class QGroupBox;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace mzr {

class ToolLink;

class CustomerWindow : public QWidget {
 public:
  explicit CustomerWindow(ToolLink& tool);
  QListWidget* List() const { return list_; }
  QGroupBox* Group() const { return group_; }
  QPushButton* LoadButton() const { return load_; }
  QPushButton* CancelButton() const { return cancel_; }
  const std::vector<std::string>& Lines() const { return lines_; }

  // What the load does besides the printer: the main history emptied, the serial number
  // window shown, the parameters window showing the file sent.
  std::function<void()> clearHistory;
  std::function<void()> serialNumbers;
  std::function<void(const std::filesystem::path&)> parametersSent;

  void Choose();
  // A list named by a request: its files looked for in `folders`.
  void OpenRequested(const std::filesystem::path& list, const CustomerFolders& folders);
  void Load();

 private:
  void Show(const std::filesystem::path& list, const CustomerFolders& folders, const QString& caption);
  void Check();
  ToolLink& tool_;
  QGroupBox* group_ = nullptr;
  QListWidget* list_ = nullptr;
  QPushButton *choose_ = nullptr, *load_ = nullptr, *cancel_ = nullptr;
  QProgressBar* progress_ = nullptr;
  std::vector<std::string> lines_;
  std::filesystem::path listFile_;
  CustomerFolders folders_;
  std::atomic<bool> cancelled_{false};
};

}  // namespace mzr
