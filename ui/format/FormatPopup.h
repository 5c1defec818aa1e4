// The format popup: the kind (none, number, text) and the settings of that kind. Set ends
// it accepted with the record built from the controls; a click outside it, Escape or
// closing it leave the record as it was (a Qt::Popup window closes on an outside click
// by itself).
#pragma once
#include <QDialog>

#include "ui/format/FormatRecord.h"

class QComboBox;
class QPushButton;

namespace ui {

class NumberFormatPanel;
class TextFormatPanel;

class FormatPopup : public QDialog {
 public:
  // The anchor is where the popup's top right corner goes (screen coordinates); a negative
  // coordinate leaves the popup where the window system puts it.
  FormatPopup(const FormatRecord& record, const FormatTexts& texts, QPoint anchorTopRight, QWidget* parent = nullptr);

  const FormatRecord& Record() const { return record_; }
  QString KindName() const { return texts_.KindName(record_.kind); }

  QComboBox* kind;
  QPushButton* setButton;
  NumberFormatPanel* number;
  TextFormatPanel* text;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void OnKindChanged();
  void OnSet();

  FormatRecord record_;
  FormatTexts texts_;
  QPoint anchor_;
};

}  // namespace ui
