#include "logoeditor/ColourPickers.h"

#include <QResizeEvent>

#include "logoeditor/EditorTexts.h"

namespace logo {

namespace {
const char* NoColourKey(PickerKind kind) {
  switch (kind) {
    case PickerKind::kLine: return "IDS_NO_LINE";
    case PickerKind::kFill: return "IDS_NO_FILL";
    case PickerKind::kText: return "IDS_NO_TEXT";
    case PickerKind::kTextBack: return "IDS_NO_TEXT_BACK";
  }
  return "";
}
const char* Name(PickerKind kind) {
  switch (kind) {
    case PickerKind::kLine: return "LineColour";
    case PickerKind::kFill: return "FillColour";
    case PickerKind::kText: return "TextColour";
    case PickerKind::kTextBack: return "TextBackColour";
  }
  return "";
}
}  // namespace

EditorColourPicker::EditorColourPicker(EditorState& state, PickerKind kind, QWidget* parent)
    : ui::CColourPicker(parent), state_(state), kind_(kind) {
  setObjectName(Name(kind));
  ShowNoColourCell(true, EditorText(NoColourKey(kind)));
  SetBlackWhite(state_.blackWhite);
  if (kind == PickerKind::kText) {
    setText("A");
    SetCaptionInColour(true);
  }
  onChosen = [this](unsigned) { GetColor(); };
}

COLORREF& EditorColourPicker::ModuleValue() {
  switch (kind_) {
    case PickerKind::kLine: return state_.drawing.lineColor;
    case PickerKind::kFill: return state_.drawing.fillColor;
    case PickerKind::kText: return state_.drawing.textColor;
    case PickerKind::kTextBack: break;
  }
  return state_.drawing.textBack;
}

COLORREF EditorColourPicker::GetColor() {
  COLORREF current = Colour();
  if (firstRead_) {
    firstRead_ = false;
    current = ModuleValue();
    SetColour(current);
    return current;
  }
  if (kind_ == PickerKind::kFill && !storeFill_) {
    storeFill_ = true;
    return current;
  }
  ModuleValue() = current;
  return current;
}

void EditorColourPicker::paintEvent(QPaintEvent* e) {
  GetColor();
  ui::CColourPicker::paintEvent(e);
}

void EditorColourPicker::resizeEvent(QResizeEvent* e) {
  ui::CColourPicker::resizeEvent(e);
  if (kind_ == PickerKind::kFill) storeFill_ = false;
}

}  // namespace logo
