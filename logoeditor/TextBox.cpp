// The text box: dragged open, sized to whole lines, widened by handles, grown by a line when
// the text wraps, and committed into the logo by a press outside it.
#include <QApplication>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "logoeditor/Guarded.h"
#include "logoeditor/LogoImage.h"
#include "logoeditor/LogoView.h"
#include "logoeditor/Raster.h"
#include "logoeditor/TextEditControl.h"
#include "logoeditor/TextTool.h"

namespace logo {

TextTool::TextTool(EditorState& state, LogoView& view)
    : beep([] { QApplication::beep(); }), state_(state), view_(view), edit_(new TextEditControl(view.viewport())) {
  edit_->setGeometry(0, 0, 100, 100);
  edit_->hide();
  fontName_ = edit_->font().family();
  fontSize_ = (11 * view_.logicalDpiY() + 36) / 72;
}

TextTool::~TextTool() = default;

int TextTool::Zoom() const { return view_.GetZoomFactor(); }

bool TextTool::BoxOpen() const { return edit_->textBox; }

void TextTool::ShowWork() {
  LogoImage& m = view_.Model();
  m.LoadLogoBitmap(std::as_const(m).Work());
  view_.RedrawView();
}

void TextTool::ShowImage() {
  LogoImage& m = view_.Model();
  m.LoadLogoBitmap(std::as_const(m).Image());
  view_.RedrawView();
}

void TextTool::PlaceEdit(int x, int y, int w, int h, bool show) {
  edit_->setGeometry(x, y, std::max(w, 1), std::max(h, 1));
  // a hidden control lays its text out only once shown: the document follows its width now
  edit_->document()->setTextWidth(std::max(w - TextEditControl::kTextLeft, 1));
  if (show) edit_->show();
}

void TextTool::LBDownTextDraw(int x, int y, int zf) {
  Guarded(
      state_.log, [&] { return ZoomLine("LBDownTextDraw zoom %d failed\n", zf); },
      [&] {
        DragState& d = view_.Drag();
        d.marquee = false;
        if (d.buttonDown || view_.greyScale) return;
        const ScrollPoint sc = view_.Scroller().GetScrollPosition();
        auto start = [&](bool away) {
          QPoint p(x + sc.x, y + sc.y);
          if (zf > 1) p -= QPoint(p.x() % zf, p.y() % zf);
          // a box never starts in the logo's first row or column
          if (away) p = QPoint(p.x() == 0 ? zf : p.x(), p.y() == 0 ? zf : p.y());
          d.dragStart = p;
          d.buttonDown = true;
          edit_->setFocus();
        };
        if (!edit_->textBox) {
          textPending_ = true;
          view_.RedrawView();
          start(true);
          return;
        }
        if (x >= d.dragStart.x() - 4 && x <= d.dragCurrent.x() + 4 && y >= d.dragStart.y() - 4 &&
            y <= d.dragCurrent.y() + 4)
          return;
        LogoImage& m = view_.Model();
        if (zf > 1) {
          UpdateRichEdit(false, true, false);
          edit_->textBox = false;
          d.textFrame = false;
          textPending_ = false;
          view_.setFocus();
          if (!edit_->document()->isEmpty()) m.CopyWorkToImage();
          ShowImage();
          start(true);
          return;
        }
        edit_->textBox = false;
        d.textFrame = false;
        textPending_ = false;
        view_.setFocus();
        TextSave();
        edit_->hide();
        editShown_ = false;
        view_.RedrawView();
        start(false);
      });
}

void TextTool::LBMouseMoveTextDraw(int x, int y, int zf) {
  Guarded(
      state_.log, [&] { return ZoomLine("LBMouseMoveTextDraw zoom %d failed\n", zf); },
      [&] {
        DragState& d = view_.Drag();
        LogoImage& m = view_.Model();
        textPending_ = true;
        const ScrollPoint sc = view_.Scroller().GetScrollPosition();
        QPoint p(x + sc.x, y + sc.y);
        if (zf > 1) p -= QPoint(p.x() % zf, p.y() % zf);
        d.dragCurrent = QPoint(std::min(p.x(), (m.Width() - 1) * zf), std::min(p.y(), (m.Height() - 1) * zf));
        const QRect box = QRect(d.dragStart, d.dragCurrent).normalized();
        Raster(m, zf).Rectangle(box.left(), box.top(), box.right(), box.bottom(), kBlack, kBlack, 0, 1.0, false);
        ShowWork();
        d.buttonDown = true;
      });
}

void TextTool::LBUpTextDraw(int x, int y, int zf) {
  Guarded(
      state_.log, [&] { return ZoomLine("LBUpTextDraw zoom %d failed", zf); },
      [&] {
        DragState& d = view_.Drag();
        LogoImage& m = view_.Model();
        const int w = m.Width(), h = m.Height();
        caretLeft_ = caretRight_ = caretUp_ = caretDown_ = 0;
        edit_->clear();
        ApplyTextFormat(true);
        edit_->setReadOnly(false);
        m.CopyImageToWork();
        const ScrollPoint sc = view_.Scroller().GetScrollPosition();
        QPoint p(x + sc.x, y + sc.y);
        if (zf > 1) p -= QPoint(p.x() % zf, p.y() % zf);
        if (p.x() > (w - 1) * zf) p.setX((w - 2) * zf);
        if (p.y() > (h - 1) * zf) p.setY((h - 2) * zf);
        int l = std::min(d.dragStart.x(), p.x()), t = std::min(d.dragStart.y(), p.y());
        int r = std::max(d.dragStart.x(), p.x()), b = std::max(d.dragStart.y(), p.y());
        if (!MeasureLines(LineFont(fontName_))) throw std::runtime_error("no line height");
        if (r - l < sizeGM_.width() * zf) {
          r = l + (sizeGM_.width() + 1) * zf;
          if (r > (w - 1) * zf) {
            l -= r - (w - 1) * zf;
            r = (w - 1) * zf;
          }
        }
        d.dragStart = QPoint(l, t);
        d.dragCurrent = QPoint(r, b);
        const int line = sizeGM_.height() * zf;
        const int lines = (b - t) / line, rem = (b - t) % line;
        boxLines_ = lines;
        if (lines == 0) {
          // a box lower than one line; a mere click stays silent
          if (r - l > 4 && b - t > 4 && beep) beep();
          d.textFrame = false;
          ShowImage();
          d.buttonDown = false;
          return;
        }
        edit_->textBox = true;
        if (l == r || t == b) {
          edit_->textBox = false;
          d.textFrame = false;
        } else {
          d.textFrame = true;
          // whole lines: one more when it fits above the logo's last rows, else one less
          int bottom = rem == 0 ? b : b + (line - rem);
          if (bottom > (h - 2) * zf) bottom = b - rem;
          PlaceEdit(l, t, (r - l) / zf, (bottom - t) / zf, true);
          d.dragCurrent.setY(bottom);
          edit_->update();
          boxStart_ = QRect(QPoint(l, t), QPoint(r, bottom));
          d.selection = RECT{l / zf, t / zf, r / zf, bottom / zf};
          if (zf == 1) {
            edit_->show();
            editShown_ = true;
            FillBackground();
          } else {
            edit_->hide();
            UpdateRichEdit(true, true, true);
            editShown_ = false;
          }
        }
        ShowWork();
        d.buttonDown = false;
        if (edit_->isVisible()) edit_->setFocus();
        if (caretPending_) {
          d.caretShown = true;
          d.caretAt = caretAt_;
          d.caretHeight = caretHeight_;
          caretPending_ = false;
          view_.RedrawView();
        }
      });
}

// The box's place in the work image in its background: the colour's red, green and blue, in
// black and white black only for a grey of 0. A transparent background keeps the logo.
void TextTool::FillBackground() {
  if (transparent_) return;
  const RECT& s = view_.Drag().selection;
  Raster raster(view_.Model(), 1);
  for (int y = s.top; y < s.bottom; ++y)
    for (int x = s.left; x < s.right; ++x) raster.Pixel(x, y, state_.drawing.textBack & 0x00FFFFFF);
}

void TextTool::SetTextMouseMoveCursors(int x, int y) {
  Guarded(state_.log, "SetTextMouseMoveCursors failed\n", [&] {
    DragState& d = view_.Drag();
    const LogoImage& m = view_.Model();
    const int W = m.Width(), H = m.Height();
    const int L = d.dragStart.x(), T = d.dragStart.y(), R = d.dragCurrent.x(), B = d.dragCurrent.y();
    const int midX = (L + R) / 2, midY = (T + B) / 2;
    struct Handle {
      bool pre;
      int cx, cy;
      Qt::CursorShape shape;
      bool left, right, top, bottom;
    };
    const Handle handles[] = {
        {x >= R && y == midY && x < W, R, midY, Qt::SizeHorCursor, false, true, false, false},
        {x <= L && y == midY && x >= 0, L, midY, Qt::SizeHorCursor, true, false, false, false},
        {y >= B && x == midX && y < H, midX, B, Qt::SizeVerCursor, false, false, false, true},
        {y <= T && x == midX && y >= 0, midX, T, Qt::SizeVerCursor, false, false, true, false},
        {x >= R && x < W && y <= T && y >= 0, R, T, Qt::SizeBDiagCursor, false, true, true, false},
        {x >= R && x < W && y >= B && y < H, R, B, Qt::SizeFDiagCursor, false, true, false, true},
        {x <= L && x > 0 && y >= B && y < H, L, B, Qt::SizeBDiagCursor, true, false, false, true},
        {x <= L && x > 0 && y <= T && y > 0, L, T, Qt::SizeFDiagCursor, true, false, true, false},
    };
    for (const Handle& h : handles) {
      if (!h.pre || x < h.cx - 5 || x >= h.cx + 5 || y < h.cy - 5 || y >= h.cy + 5) continue;
      view_.viewport()->setCursor(h.shape);
      sizeLeft_ = h.left, sizeRight_ = h.right, sizeTop_ = h.top, sizeBottom_ = h.bottom;
      d.buttonDown = true;
    }
  });
}

void TextTool::SetTextMouseMoveResize(int x, int y, int zf) {
  Guarded(state_.log, "SetTextMouseMoveResize failed\n", [&] {
    DragState& d = view_.Drag();
    const LogoImage& m = view_.Model();
    const int W = m.Width(), H = m.Height();
    const int L0 = boxStart_.left(), T0 = boxStart_.top(), R0 = boxStart_.right(), B0 = boxStart_.bottom();
    const int edges = (sizeLeft_ ? 1 : 0) | (sizeRight_ ? 2 : 0) | (sizeTop_ ? 4 : 0) | (sizeBottom_ ? 8 : 0);
    RECT& sel = d.selection;
    auto left = [&](bool ok) {
      if (ok) d.dragStart.setX(x), sel.left = x / zf;
    };
    auto right = [&](bool ok) {
      if (ok) d.dragCurrent.setX(x), sel.right = x / zf;
    };
    auto top = [&](bool ok) {
      if (ok) d.dragStart.setY(y), sel.top = y / zf;
    };
    auto bottom = [&](bool ok) {
      if (ok) d.dragCurrent.setY(y), sel.bottom = y / zf;
    };
    Qt::CursorShape shape = Qt::CrossCursor;
    bool matched = true;
    if (edges == 2 && x >= R0) {
      shape = Qt::SizeHorCursor, right(x < W);
    } else if (edges == 1 && x <= L0) {
      shape = Qt::SizeHorCursor, left(x >= 0);
    } else if (edges == 8 && y >= B0) {
      shape = Qt::SizeVerCursor, bottom(y < H);
    } else if (edges == 4 && y <= T0) {
      shape = Qt::SizeVerCursor, top(y >= 0);
    } else if (edges == (2 | 8) && x >= R0 && y >= B0) {
      shape = Qt::SizeFDiagCursor, right(x < W), bottom(y < H);
    } else if (edges == (2 | 4) && x >= R0 && y <= T0) {
      shape = Qt::SizeBDiagCursor, right(x < W), top(y > 0);
    } else if (edges == (1 | 4) && x <= L0 && y <= T0) {
      shape = Qt::SizeFDiagCursor, left(x > 0), top(y > 0);
    } else if (edges == (1 | 8) && x <= L0 && y >= B0) {
      shape = Qt::SizeBDiagCursor, left(x > 0), bottom(y < H);
    } else {
      matched = false;
    }
    if (!matched) return;
    view_.viewport()->setCursor(shape);
    const int l = std::min(d.dragStart.x(), d.dragCurrent.x()), t = std::min(d.dragStart.y(), d.dragCurrent.y());
    const int w = std::abs(d.dragCurrent.x() - d.dragStart.x()), h = std::abs(d.dragCurrent.y() - d.dragStart.y());
    // the control keeps one pixel per image pixel, as the box was opened with
    PlaceEdit(l, t, w / std::max(zf, 1), h / std::max(zf, 1), zf == 1);
    edit_->update();
  });
}

void TextTool::Released(bool resized) {
  if (resized) sizeLeft_ = sizeRight_ = sizeTop_ = sizeBottom_ = false;
  // the dispatcher refreshed the work image from the committed one: the zoomed text again
  if (edit_->textBox && !editShown_ && Zoom() > 1) UpdateRichEdit(true, true, false);
}

void TextTool::CommitFramed() {
  DragState& d = view_.Drag();
  if (!d.textFrame || !edit_->textBox) return;
  UpdateRichEdit(false, false, false);
  view_.SaveBitmapInfo();
  d.textFrame = false;
  edit_->textBox = false;
  textPending_ = false;
  edit_->hide();
  editShown_ = false;
}

}  // namespace logo
