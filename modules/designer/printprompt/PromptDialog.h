// The prompt dialog of one PrintPrompt_EditDataFieldsEx call: rows of prompt and input over
// a window of the records in display order, scrolling by one record; OK is enabled only
// once every record has been in view. Values are kept per caller record until OK hands
// them back.
#pragma once
#include <QDialog>
#include <string>
#include <vector>

#include "modules/designer/fieldctl/FieldCtl.h"
#include "modules/designer/printprompt/PrintPrompt.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace printprompt {

struct PromptSession {
  std::intptr_t userValue = 0;
  Callback callback = nullptr;
  fieldctl::FormatChars formatChars = fieldctl::kDefaultFormatChars;
};

struct PromptRequest {
  Position* position = nullptr;
  std::u16string caption, okText, cancelText;
  int maxRows = 0;
  const VariableRecordEx* records = nullptr;
  std::vector<int> order;  // display row k shows records[order[k]]
};

class PromptDialog final : public QDialog {
 public:
  PromptDialog(QWidget* parent, const PromptSession& session, const PromptRequest& request);
  // The entered values by caller index (read back from the rows at OK).
  const std::vector<std::u16string>& Values() const { return values_; }
  int VisibleRows() const { return int(rows_.size()); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  struct Row {
    QLabel* prompt;
    QLineEdit* edit;
    fieldctl::LabFieldControl* mask;  // null when the class is not registered
  };
  void Layout();
  void Fill(bool focusLast);
  void ReadBack();
  // Shows the rows from the record first on (what was typed in the others kept).
  void ShowFrom(int first);
  // Sets the scroll position: shows the rows there, and OK once the end was reached.
  void ScrollTo(int first);
  QWidget* Input(int row) const;
  std::u16string RowText(int row) const;
  int RecordIndex(int displayRow) const { return request_.order[std::size_t(displayRow)]; }
  void Announce(int displayRow, const std::u16string* text);
  bool RowKey(int row, int key, bool shift);

  const PromptSession& session_;
  const PromptRequest& request_;
  std::vector<std::u16string> values_;
  std::vector<Row> rows_;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QScrollBar* scroll_ = nullptr;
  int first_ = 0;
  int count_ = 0;
};

}  // namespace printprompt
