// The view's tools behind the frame's one seam: the select tool with the region Edit
// commands, and the text tool. Select All and the hand-back put an open text box in first.
#pragma once
#include "logoeditor/EditorState.h"
#include "logoeditor/SelectionTool.h"
#include "logoeditor/TextTool.h"

namespace logo {

class EditorTools : public ToolSeam {
 public:
  EditorTools(EditorState& state, LogoView& view) : select_(state, view), text_(state, view) {}

  SelectionTool& Select() { return select_; }
  TextTool& Text() { return text_; }

  // an open box's text into the logo (a box that has been committed is left alone)
  void TextSave() override {
    if (text_.TextPending()) text_.TextSave();
  }
  void TextDown(int x, int y, int zf) override { text_.LBDownTextDraw(x, y, zf); }
  void TextMove(int x, int y, int zf) override { text_.LBMouseMoveTextDraw(x, y, zf); }
  void TextUp(int x, int y, int zf) override { text_.LBUpTextDraw(x, y, zf); }
  bool TextBoxOpen() const override { return text_.BoxOpen(); }
  void TextBoxPointer(int x, int y, int zf, bool resizing) override {
    if (resizing)
      text_.SetTextMouseMoveResize(x, y, zf);
    else
      text_.SetTextMouseMoveCursors(x, y);
  }
  void TextBoxReleased(bool resized) override { text_.Released(resized); }
  bool TextBoxKey(QObject* target, QKeyEvent& key) override { return text_.Key(target, key); }

  void UpdateBufferWithSelectedRegion() override { select_.UpdateBufferWithSelectedRegion(); }
  void SelectDown(int x, int y, int zf) override { select_.SelectDown(x, y, zf); }
  void SelectMove(int x, int y, int zf) override { select_.SelectMove(x, y, zf); }
  void SelectUp(int x, int y, int zf) override { select_.SelectUp(x, y, zf); }
  void CopySelectedRegion() override { select_.CopySelectedRegion(); }
  void CutCopySelectedRegion() override { select_.CutCopySelectedRegion(); }
  void PasteSelectedRegion() override { select_.PasteSelectedRegion(); }
  void PasteImage(const QImage& image) override { select_.PasteImage(image); }
  void SelectAll() override {
    text_.CommitFramed();
    select_.SelectAll();
  }
  void DeleteSelectedRegion() override { select_.DeleteSelectedRegion(); }
  void EscapeSelectedRegion() override { select_.EscapeSelectedRegion(); }
  void ClearAll() override { select_.ClearAll(); }

 private:
  SelectionTool select_;
  TextTool text_;
};

}  // namespace logo
