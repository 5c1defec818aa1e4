// The viewer in which the user picks the records to print and, when asked, each one's
// label count. The records live in a RecordPicker; the list shows those the search lets
// through, and the list's own column filters narrow them further, so check marks and
// typed counts survive both. The first 600 records show at once, the rest follow in later
// turns of the event loop without blocking it. The window's place is kept in the program
// settings.
#pragma once
#include <QDialog>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "asciisrv/core/DialogServices.h"
#include "asciisrv/core/RecordPicker.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class CListCtrlAuto;
}

namespace asciisrv {

class EnterMovesOn;

class RecordViewer : public QDialog {
 public:
  RecordViewer(ServerSetup& setup, std::u16string programSettingsFile, const std::vector<std::u16string>& lines,
               QuantityFrom quantity, int copies, const TextSource& text, QWidget* parent = nullptr);
  ~RecordViewer() override;

  // After OK: (record index, labels) of every checked record.
  const std::vector<std::pair<int, int>>& Chosen() const { return chosen_; }
  bool Filling() const { return filling_; }
  std::size_t FilledRecords() const { return picker_.Filled(); }

  ui::CListCtrlAuto* List() const { return list_; }
  QLineEdit* SearchEdit() const { return search_; }
  QPushButton* SearchButton() const { return searchButton_; }
  QPushButton* CheckButton() const { return check_; }
  QPushButton* UncheckButton() const { return uncheck_; }
  QPushButton* OkButton() const { return ok_; }
  QLabel* RecordCount() const { return count_; }
  QLabel* ShownCount() const { return shown_; }
  // The list's row of a record; -1 when it is not listed.
  int RowOf(int record) const;
  // The column of the typed label count; -1 without one.
  int CountColumn() const { return picker_.HasCountColumn() ? 1 : -1; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;

 private:
  void AddRows(const std::vector<std::size_t>& records);
  void FillMore();
  void Search();
  void TakeBackFromList();
  void CheckRows(bool on);
  void Update();
  void SavePlace();

  ServerSetup& setup_;
  std::u16string settingsFile_;
  const std::vector<std::u16string>& lines_;
  TextSource text_;
  RecordPicker picker_;
  std::vector<std::pair<int, int>> chosen_;
  bool filling_ = false, stopped_ = false;
  std::u16string searched_;
  ui::CListCtrlAuto* list_ = nullptr;
  QLineEdit *search_ = nullptr, *countEditor_ = nullptr;
  QPushButton *searchButton_ = nullptr, *check_ = nullptr, *uncheck_ = nullptr, *ok_ = nullptr, *cancel_ = nullptr;
  QLabel *count_ = nullptr, *shownCaption_ = nullptr, *shown_ = nullptr;
  EnterMovesOn* enter_ = nullptr;
};

}  // namespace asciisrv
