// The column filter drop-down of the auto list: the distinct values of a column among the
// rows the other filters let through, an "Exact match" box and three ways out. A pop-up
// window, so a click anywhere outside closes it as "Quit" (but not while its value list is
// open, which takes that click itself).
#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace ui {

class CListCtrlAuto;

class dlgFilterDialog : public QDialog {
 public:
  // Results.
  static constexpr int kQuitAndSearch = 1;
  static constexpr int kQuit = 2;
  // "Quit, Clear Filter" has its own code: the original's -1 was also the code of a dialog
  // that could not be shown, so a failure cleared the user's filter.
  static constexpr int kQuitClearFilter = 3;
  // Control ids (object names) and the owner's text codes.
  enum { kTitle = 1008, kColumnData = 1006, kItemCount = 1007, kValues = 1003, kExact = 1004, kClear = 1005 };

  dlgFilterDialog(CListCtrlAuto* list, int column, QRect headerCell);

  QString filterText;
  bool exactMatch = false;

  QComboBox* Values() const { return values_; }
  QCheckBox* Exact() const { return exact_; }
  QPushButton* SearchButton() const { return search_; }
  QPushButton* QuitButton() const { return quit_; }
  QPushButton* ClearButton() const { return clear_; }
  QLabel* CountLabel() const { return count_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void Fill();
  void UpdateSearchState();
  void Close(int result);

  CListCtrlAuto* list_;
  int column_;
  QRect headerCell_;
  QLabel *title_, *data_, *count_;
  QComboBox* values_;
  QCheckBox* exact_;
  QPushButton *clear_, *search_, *quit_;
};

}  // namespace ui
