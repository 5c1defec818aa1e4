// The four colour buttons of the tool bars, each on the shared colour picker with its own
// "no colour" cell: the line (and outline) colour, the fill, the text and the text
// background. The module's colour follows the button: the first read after the button is
// made loads the module's colour into it, every later read stores the button's colour. The
// fill button skips the store of the first read after each resize of it.
#pragma once
#include "logoeditor/EditorState.h"
#include "ui/widgets/ColourPicker.h"

namespace logo {

enum class PickerKind { kLine, kFill, kText, kTextBack };

class EditorColourPicker : public ui::CColourPicker {
 public:
  EditorColourPicker(EditorState& state, PickerKind kind, QWidget* parent);
  PickerKind Kind() const { return kind_; }
  // The button's colour read (see above).
  COLORREF GetColor();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  COLORREF& ModuleValue();
  EditorState& state_;
  PickerKind kind_;
  bool firstRead_ = true, storeFill_ = true;
};

}  // namespace logo
