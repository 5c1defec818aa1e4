// The lengths of the fixed-length fields, typed one per row and written into the data-file
// set-up's lengths as each edit ends, its preview cut again at once; the first line shows
// how far the fields up to the one being typed reach. Whether the lengths stay is the
// data-file set-up's decision.
#pragma once
#include <QDialog>

#include "asciisrv/core/DialogServices.h"

class QLineEdit;

namespace ui {
class CListCtrlAuto;
}

namespace asciisrv {

class DataFileSetupDialog;
class EnterMovesOn;

class FixedLengthsDialog : public QDialog {
 public:
  FixedLengthsDialog(DataFileSetupDialog& owner, const TextSource& text);

  ui::CListCtrlAuto* List() const { return list_; }
  QLineEdit* Editor() const { return editor_; }

 private:
  void Highlight();
  void TakeLengths();

  DataFileSetupDialog& owner_;
  ui::CListCtrlAuto* list_ = nullptr;
  QLineEdit* editor_ = nullptr;
  EnterMovesOn* enter_ = nullptr;
  int row_ = -1;
};

}  // namespace asciisrv
