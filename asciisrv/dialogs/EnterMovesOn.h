// Enter in a list's in-place editor moves on as Tab does, to the next row's cell, except
// where the owner says the edit ends there: then Enter ends the edit and stores its text.
#pragma once
#include <QObject>

#include <functional>

namespace ui {
class EditGrid;
}

namespace asciisrv {

class EnterMovesOn : public QObject {
 public:
  EnterMovesOn(QWidget* editor, ui::EditGrid* list, std::function<bool()> endsHere);
  // Call once the list shows the editor (the next turn of the event loop after an edit
  // begins): the filter then comes before the list's own keys.
  void Watch();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* editor_;
  ui::EditGrid* list_;
  std::function<bool()> endsHere_;
};

}  // namespace asciisrv
