// An edit box that drops, as they are typed or pasted, the characters a field name, a
// variable name or a number may not hold.
#pragma once
#include <QLineEdit>
#include <functional>

namespace ui {

class CEditFieldName : public QLineEdit {
 public:
  enum Mode { kNoFilter = 0, kName = 1, kVariableName = 2, kNumber = 3 };
  explicit CEditFieldName(QWidget* parent = nullptr);
  int mode = kNoFilter;
  // The user changed the text (not the filter).
  std::function<void()> onChange;
  static QString Filter(const QString& text, int mode);

 private:
  void Changed();
};

}  // namespace ui
