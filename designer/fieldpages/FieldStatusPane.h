// The field status pane: the rows of the label's current field (property and value, some
// editable in place) in the hosted field status list. Hidden with 12 empty rows while no
// field is current; a field may add rows below them, up to a bound, and the editable flag
// of every row is kept with the row.
#pragma once
#include <QWidget>

#include <functional>
#include <string>

namespace designer {

class CDlgDisplayFieldStatus;
class DialogHost;

class CFieldStatusView : public QWidget {
 public:
  static constexpr int kResetRows = 12;
  static constexpr int kRowLimit = 64;  // rows a field may ask for
  static constexpr int kTypeRow = 11;   // its value may start with "::" and a character set

  // `editLocked`: editing is locked in the main window; `hasCurrentField`: the active label
  // has a current field.
  CFieldStatusView(const DialogHost& host, std::function<bool()> editLocked, std::function<bool()> hasCurrentField,
                   QWidget* parent = nullptr);

  void ResetStatusList();
  void SetStatusItem(int row, const std::u16string& property, const std::u16string& value, bool editable);
  int RowCount() const { return rows_; }
  bool ListShown() const;
  CDlgDisplayFieldStatus* Dialog() const { return dialog_; }

 private:
  std::function<bool()> editLocked_, hasCurrentField_;
  CDlgDisplayFieldStatus* dialog_;
  int rows_ = 0;
};

}  // namespace designer
