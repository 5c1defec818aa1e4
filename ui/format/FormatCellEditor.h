// The in-cell editor of a format column: the kind name of the cell's format and a "..."
// button that opens the format popup under it. While the popup runs the editor is busy
// and the list's popup flag holds every edit still; Set takes the popup's record over
// and asks the list to end the edit keeping it.
#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>

#include "ui/format/FormatRecord.h"

class QLabel;
class QPushButton;

namespace ui {

class EditGrid;
class FormatPopup;

class FormatCellEditor : public QWidget {
 public:
  FormatCellEditor(const FormatTexts& texts, QWidget* parent = nullptr);

  // Called when an edit begins: the cell's record and kind name, and the list it edits in.
  void Begin(const FormatRecord& record, const QString& kindName, EditGrid* list);
  const FormatRecord& Record() const { return record_; }
  QString KindName() const;
  bool Busy() const { return busy_; }
  QPushButton* Button() const { return button_; }
  // Called with the popup before it runs (tests drive it from here).
  std::function<void(FormatPopup&)> onPopup;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void OnButton();

  FormatTexts texts_;
  FormatRecord record_;
  QLabel* label_;
  QPushButton* button_;
  QPointer<EditGrid> list_;  // the popup runs its own loop, in which the list may close
  bool busy_ = false;
};

}  // namespace ui
