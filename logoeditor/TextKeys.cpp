// The keys of an open text box: at 100 % they go to the shown control; zoomed, the hidden
// control gets them from the frame and after each one the box is drawn again, grown by a
// line when the text wrapped, or refused when it would run past the logo's last rows.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>

#include "logoeditor/EditorTexts.h"
#include "logoeditor/Guarded.h"
#include "logoeditor/LogoImage.h"
#include "logoeditor/LogoView.h"
#include "logoeditor/TextEditControl.h"
#include "logoeditor/TextTool.h"

namespace logo {

bool TextTool::Key(QObject* target, QKeyEvent& key) {
  // the copy handed to the control below passes the frame again
  if (forwarding_) return false;
  if (target == edit_) {
    PreTranslate(key, true);
    return false;
  }
  // a key the shown control left passes its parents: it was handled there
  if (edit_->isVisible() && edit_->hasFocus()) return true;
  // zoomed, the control is hidden and cannot hold the focus: it gets the key from here
  const bool release = key.type() == QEvent::KeyRelease;
  if (!release) PreTranslate(key, false);
  QKeyEvent copy(key.type(), key.key(), key.modifiers(), key.text(), key.isAutoRepeat(), key.count());
  forwarding_ = true;
  QCoreApplication::sendEvent(edit_, &copy);
  forwarding_ = false;
  if (release) PreTranslate(key, false);
  return true;
}

void TextTool::PreTranslate(QKeyEvent& key, bool toEdit) {
  Guarded(state_.log, "PreTranslateMessage()  failed\n", [&] {
    DragState& d = view_.Drag();
    const int zf = Zoom();
    const bool press = key.type() == QEvent::KeyPress;
    if (!d.buttonDown && edit_->textBox && press && zf > 1) {
      switch (key.key()) {
        case Qt::Key_Left:
          ++caretLeft_;
          break;
        case Qt::Key_Up:
          ++caretUp_;
          break;
        case Qt::Key_Right:
          ++caretRight_;
          break;
        case Qt::Key_Down:
          ++caretDown_;
          break;
        default:
          break;
      }
    }
    if (toEdit && editShown_) {
      // the zoom was raised while the control was shown
      if (zf > 1) {
        edit_->hide();
        view_.setFocus();
        UpdateRichEdit(true, true, false);
        editShown_ = false;
        view_.RedrawView();
      }
      return;
    }
    if (!d.buttonDown && edit_->textBox && !press && edit_->GetFontSize() > 1) UpdateTextInfo();
  });
}

void TextTool::UpdateTextInfo() {
  const int zf = Zoom();
  Guarded(
      state_.log, [&] { return ZoomLine("Update text info of zoom %d failed\n", zf); },
      [&] {
        DragState& d = view_.Drag();
        LogoImage& m = view_.Model();
        RECT& sel = d.selection;
        if (zf > 1) {
          ChangeTextDynamically();
          UpdateRichEdit(true, true, false);
        } else {
          PlaceEdit(sel.left, sel.top, sel.right - sel.left, sel.bottom - sel.top, true);
          edit_->update();
          ChangeTextDynamically();
          editShown_ = true;
        }
        const int n = LineCount(), h = sizeGM_.height(), H = m.Height();
        bool refused = false;
        if (n > boxLines_ && !d.buttonDown && d.dragCurrent.y() + h * zf < (H - 2) * zf) {
          m.CopyImageToWork();
          PlaceEdit(sel.left, sel.top, sel.right - sel.left, sel.bottom - sel.top + h, zf == 1);
          d.dragCurrent.ry() += h * zf;
          boxStart_.setBottom(d.dragCurrent.y());
          sel.bottom = d.dragCurrent.y() / zf;
          edit_->update();
          view_.RedrawView();
          ++boxLines_;
          // the refreshed work image gets the grown box's text back
          if (zf > 1) UpdateRichEdit(true, true, false);
        }
        if (n > boxLines_ && !d.buttonDown && d.dragCurrent.y() + h * zf > (H - 2) * zf) {
          Refuse();
          refused = true;
        }
        if (!refused && h * n + sel.top > H - 2) Refuse();
      });
}

// Text past the logo's last rows: its last character goes and the box takes no more.
void TextTool::Refuse() {
  QTextCursor c(edit_->document());
  c.movePosition(QTextCursor::End);
  c.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
  c.removeSelectedText();
  edit_->setReadOnly(true);
  if (state_.frame) state_.frame->ShowNotice(EditorText("IDS_TEXT_BOX_FULL"));
  if (Zoom() > 1) UpdateRichEdit(true, true, false);
}

}  // namespace logo
