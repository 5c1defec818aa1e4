// A combo box of field data types, each entry carrying its data type code.
#pragma once
#include <QComboBox>

namespace ui {

class CCmbDataType : public QComboBox {
 public:
  using QComboBox::QComboBox;
  void AddDataType(const QString& name, int code) { addItem(name, code); }
  // Selects the first entry with the code, or entry 0 when none has it.
  void SelectDataType(int code) {
    const int i = findData(code);
    setCurrentIndex(i >= 0 ? i : (count() > 0 ? 0 : -1));
  }
  int SelectedDataType() const { return currentData().toInt(); }
};

}  // namespace ui
