// The view's mouse dispatch and the strokes of the drawing tools. Every stroke runs the same
// way: the press fixes an anchor, each move redraws on a fresh copy of the image, the
// release draws the final shape on a fresh copy and commits it. The brush and eraser commit
// at every step instead.
#include <QMouseEvent>
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "logoeditor/Guarded.h"
#include "logoeditor/LogoView.h"
#include "logoeditor/Raster.h"

namespace logo {

namespace {
// The trace and failure texts of one tool. Each format that is filled in takes exactly one int,
// the zoom factor.
struct ToolLines {
  const char* started;  // %d: the zoom factor
  const char* completed;
  const char* downFailed;
  const char* moveFailed;
  const char* upFailed;
};

// The tool number is the row index, so the rows must follow the numbering of the tools. The clamp
// keeps an unknown number inside the table: -1 gives the line's texts and 9 the eraser's.
const ToolLines& LinesOf(int tool) {
  static const ToolLines lines[] = {
      {"Line Draw of zoom %d Started\n", "Line draw of zoom %d completed\n", "LBDownLineDraw zoom %d failed\n",
       "LBMouseMoveLineDraw zoom %d failed\n", "LBUpLineDraw zoom %d failed\n"},
      {"Rectangle Draw of zoom %d Started\n", "Rectangle draw of zoom %d completed\n",
       "LBDownRectangleDraw zoom %d failed\n", "LBMouseMoveRectangleDraw zoom %d failed\n",
       "LBUpRectangleDraw zoom %d failed\n"},
      {"Ellipse Draw of zoom %d Started\n", "Ellipse draw of zoom %d completed\n", "LBDownEllipseDraw zoom %d failed\n",
       "LBMouseMoveEllipseDraw zoom %d failed\n", "LBUpEllipseDraw zoom %d failed\n"},
      {"Text Draw of zoom %d Started\n", "Text draw of zoom %d completed\n", "", "", ""},
      {"Brush Draw of zoom %d Started\n", "Brush draw of zoom %d completed\n", "LBDownBrushDraw zoom %d failed\n",
       "LBMouseMoveBrushDraw zoom %d failed\n", "LBUpBrushDraw zoom %d failed"},
      {"Select Draw of zoom %d Started\n", "Select draw of zoom %d completed\n", "", "", ""},
      {"Eraser Draw of zoom %d Started\n", "Eraser draw of zoom %d completed\n", "LBDownEraseDraw zoom %d failed\n",
       "LBMouseMoveEraseImage zoom %d failed\n", "LBUpEraseImage of zoom %d failed\n"},
  };
  return lines[std::clamp(tool, 0, 6)];
}

// snprintf cuts a longer text at 95 characters and still ends it with a null, so a new message
// cannot overrun the buffer.
std::string Zoomed(const char* format, int zf) {
  char line[96];
  std::snprintf(line, sizeof line, format, zf);
  return line;
}

// The tools drawn by this class itself. Text and select are passed on to state_.tools instead.
bool IsStrokeTool(int tool) {
  return tool == kToolLine || tool == kToolRectangle || tool == kToolEllipse || tool == kToolBrush ||
         tool == kToolEraser;
}

// The corners of a drag, left and top first.
struct DragBox {
  int left, top, right, bottom;
};
// A drag from (40, 10) to (8, 30) gives left 8, top 10, right 40, bottom 30, so the user may drag
// in any direction.
DragBox Ordered(QPoint a, QPoint b) {
  return {std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()), std::max(a.y(), b.y())};
}
}  // namespace

// Other buttons start nothing, but their events are accepted too and do not travel on to the
// parent widget.
void LogoView::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) OnLButtonDown(e->position().toPoint());
  e->accept();
}

// Moves are passed on whatever the buttons, because the pointer shape and the eraser box also
// follow a hovering mouse.
void LogoView::mouseMoveEvent(QMouseEvent* e) {
  OnMouseMove(e->position().toPoint(), e->buttons(), e->modifiers());
  e->accept();
}

void LogoView::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) OnLButtonUp(e->position().toPoint());
  e->accept();
}

// The zoomed point of a client position, on the top-left corner of its image pixel.
QPoint LogoView::Snapped(QPoint at, int zf) const {
  const ScrollPoint scroll = scroller_.GetScrollPosition();
  // At zoom 4 with a scroll of 10, client x 37 becomes 47 and then 47 - 3 = 44, the left edge of
  // image pixel 11. The remainder takes the sign of x, so -3 snaps to 0 and not to -4.
  int x = at.x() + scroll.x, y = at.y() + scroll.y;
  if (zf > 1) {
    x -= x % zf;
    y -= y % zf;
  }
  return {x, y};
}

// Caps the right and bottom sides at the last pixel: with a width of 100 at zoom 4, x is at most
// 396. Negative coordinates pass through unchanged.
QPoint LogoView::Limited(QPoint p, int zf) const {
  return {std::min(p.x(), (model_.Width() - 1) * zf), std::min(p.y(), (model_.Height() - 1) * zf)};
}

// Puts the work image on screen without committing it; the image itself stays as it was.
void LogoView::ShowWork() {
  model_.LoadLogoBitmap(std::as_const(model_).Work());
  RedrawView();
}

// The image counts as modified from any left press, even one that then draws nothing.
void LogoView::OnLButtonDown(QPoint at) {
  model_.modified = true;
  rezoom = false;
  const int tool = state_.drawing.currentTool, zf = GetZoomFactor();
  const bool inside = at.x() < model_.LogoWidth() * zf && at.y() < model_.Height() * zf;
  // A press beside the logo drops the frame that Select All put up.
  if (drag_.selectAll && !inside) {
    drag_.marquee = false;
    RedrawView();
  }
  if (tool != kToolSelect && drag_.marquee && drag_.clipPending) {
    // a pasted region goes into the image before another tool draws
    if (state_.tools) state_.tools->UpdateBufferWithSelectedRegion();
    // The region must reach the image itself, because strokes start from a copy of the image and
    // would otherwise wipe it. Clearing clipPending below keeps it from being put in twice.
    model_.CopyWorkToImage();
    drag_.marquee = false;
    model_.LoadLogoBitmap(std::as_const(model_).Image());
    RedrawView();
    drag_.clipPending = false;
  }
  if (IsStrokeTool(tool)) {
    // A press while a stroke is still under way is ignored, so the anchor of that stroke survives.
    if (!inside || drag_.buttonDown || greyScale) return;
    state_.Trace(Zoomed(LinesOf(tool).started, zf));
    StrokeDown(tool, at, zf);
    if (tool == kToolEraser) ShowEraser(at);
  } else if (tool == kToolText) {
    if (!inside) return;
    state_.Trace(Zoomed(LinesOf(tool).started, zf));
    if (state_.tools) state_.tools->TextDown(at.x(), at.y(), zf);
  } else if (tool == kToolSelect && zf >= 1) {
    state_.Trace(Zoomed(LinesOf(tool).started, zf));
    if (state_.tools) state_.tools->SelectDown(at.x(), at.y(), zf);
  }
}

void LogoView::OnMouseMove(QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  const int tool = state_.drawing.currentTool, zf = GetZoomFactor();
  // The scroll offset turns the client position into zoomed image coordinates, which the logo's
  // size is compared with.
  const ScrollPoint scroll = scroller_.GetScrollPosition();
  const int zx = at.x() + scroll.x, zy = at.y() + scroll.y;
  const int logoW = model_.LogoWidth() * zf, logoH = model_.Height() * zf;
  Qt::CursorShape pointer = zx > logoW || zy > logoH ? Qt::ArrowCursor : Qt::CrossCursor;
  if (tool == kToolEraser) {
    const bool over = zx < logoW && zy < logoH && at.x() > 0 && at.y() > 0;
    // An empty point takes the eraser box off the screen once the mouse leaves the logo.
    ShowEraser(over ? std::optional<QPoint>(at) : std::nullopt);
    pointer = over ? Qt::BlankCursor : Qt::ArrowCursor;
  }
  if (drag_.selectionActive) {
    const RECT& r = drag_.selection;
    // The selection's right and bottom are exclusive, while a QRect made from two points includes
    // both, hence the - 1. With left 2 and right 5 at zoom 4, unscrolled, the area spans 8 to 19.
    const QRect client(QPoint(r.left * zf - scroll.x, r.top * zf - scroll.y),
                       QPoint(r.right * zf - scroll.x - 1, r.bottom * zf - scroll.y - 1));
    // Tested last, so the move cursor wins over the shapes chosen above.
    if (client.contains(at)) pointer = Qt::SizeAllCursor;
  }
  viewport()->setCursor(pointer);
  // The comparison is exact: a second button held down, or Shift or Ctrl, stops the drawing for
  // that move.
  const bool leftOnly = buttons == Qt::LeftButton && !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier));
  const bool textBox = state_.tools && state_.tools->TextBoxOpen();
  // Called for hovering as well, with the last argument telling whether the move is a drag with
  // the button down.
  if (textBox) state_.tools->TextBoxPointer(at.x(), at.y(), zf, leftOnly && drag_.buttonDown);
  // Stands for the tools without a style setting of their own; the brush and eraser steps do not
  // use this argument.
  int style = 7;
  if (tool == kToolLine) style = state_.GetLineStyle();
  if (tool == kToolRectangle || tool == kToolEllipse) style = state_.GetRectStyle();
  if (!leftOnly) return;
  // Wipes the shape drawn by the previous move. It comes after the leftOnly test, so hovering
  // leaves the work image alone.
  model_.CopyImageToWork();
  if (IsStrokeTool(tool)) {
    if (drag_.buttonDown && !greyScale) StrokeMove(tool, at, zf, style);
  } else if (tool == kToolText) {
    // With a box open, the drag has already gone to TextBoxPointer and must not stretch a new box.
    if (drag_.buttonDown && !greyScale && !textBox && state_.tools) state_.tools->TextMove(at.x(), at.y(), zf);
  } else if (tool == kToolSelect) {
    if (state_.tools) state_.tools->SelectMove(at.x(), at.y(), zf);
  }
}

void LogoView::OnLButtonUp(QPoint at) {
  const int tool = state_.drawing.currentTool, zf = GetZoomFactor();
  int style = 7;
  if (tool == kToolLine) style = state_.GetLineStyle();
  if (tool == kToolRectangle || tool == kToolEllipse) style = state_.GetRectStyle();
  // Must come before TextBoxReleased and StrokeUp, which both draw on the work image; the last
  // move's preview would otherwise be committed along with the final shape.
  model_.CopyImageToWork();
  // Read once, before the box hears of the release, so that the text branch below judges by the
  // state at the start.
  const bool textBox = state_.tools && state_.tools->TextBoxOpen();
  if (textBox) {
    const bool resized = drag_.buttonDown;
    if (resized) {
      drag_.buttonDown = false;
      viewport()->setCursor(Qt::CrossCursor);
    }
    // the box ends its resize, and a zoomed box shows its text again on the refreshed work image
    state_.tools->TextBoxReleased(resized);
  }
  if (IsStrokeTool(tool)) {
    // No press began a stroke here, for instance when it fell outside the logo.
    if (!drag_.buttonDown || greyScale) return;
    StrokeUp(tool, at, zf, style);
    state_.Trace(Zoomed(LinesOf(tool).completed, zf));
    if (tool == kToolEraser) ShowEraser(at);
  } else if (tool == kToolText) {
    // A release that belonged to an open box is finished by now and does not create another.
    if (!drag_.buttonDown || greyScale || textBox) return;
    if (state_.tools) state_.tools->TextUp(at.x(), at.y(), zf);
    state_.Trace(Zoomed(LinesOf(tool).completed, zf));
  } else if (tool == kToolSelect) {
    if (state_.tools) state_.tools->SelectUp(at.x(), at.y(), zf);
    state_.Trace(Zoomed(LinesOf(tool).completed, zf));
  }
}

// ---- the strokes ----

void LogoView::LineDown(QPoint at, int zf, bool resetCurrent) {
  drag_.marquee = false;
  drag_.textFrame = false;
  if (resetCurrent) drag_.dragCurrent = QPoint();
  drag_.dragStart = QPoint();
  RedrawView();
  drag_.dragStart = Snapped(at, zf);
  drag_.buttonDown = true;
}

// Reached only with the press inside the logo, no stroke under way and the view not in grey scale.
void LogoView::StrokeDown(int tool, QPoint at, int zf) {
  Guarded(
      state_.log, [&] { return Zoomed(LinesOf(tool).downFailed, zf); },
      [&] {
        switch (tool) {
          case kToolLine:
            LineDown(at, zf, true);
            break;
          case kToolRectangle:
            LineDown(at, zf, false);
            break;
          case kToolEllipse:
            drag_.marquee = false;
            drag_.textFrame = false;
            RedrawView();
            drag_.dragStart = Snapped(at, zf);
            drag_.buttonDown = true;
            break;
          case kToolBrush:
            FreehandDown(at, zf, state_.drawing.fillColor);
            break;
          case kToolEraser:
            FreehandDown(at, zf, kWhite);
            break;
        }
      });
}

// Expects the work image to be a fresh copy of the image, which OnMouseMove makes just before.
void LogoView::StrokeMove(int tool, QPoint at, int zf, int style) {
  const DrawingSettings& d = state_.drawing;
  Guarded(
      state_.log, [&] { return Zoomed(LinesOf(tool).moveFailed, zf); },
      [&] {
        Raster raster(model_, zf);
        switch (tool) {
          case kToolLine:
            drag_.dragCurrent = Limited(Snapped(at, zf), zf);
            // Back at the anchor no line is drawn, yet ShowWork still runs and so clears the line
            // shown before.
            if (drag_.dragCurrent != drag_.dragStart)
              raster.ThickLine(drag_.dragStart.x(), drag_.dragStart.y(), drag_.dragCurrent.x(), drag_.dragCurrent.y(),
                               d.lineColor, style, d.thickness);
            ShowWork();
            drag_.dragCurrent = QPoint();
            break;
          case kToolRectangle: {
            drag_.dragCurrent = Limited(Snapped(at, zf), zf);
            // A drag with no width or no height is not a rectangle and is not drawn.
            if (drag_.dragCurrent.x() != drag_.dragStart.x() && drag_.dragCurrent.y() != drag_.dragStart.y()) {
              const DragBox b = Ordered(drag_.dragStart, drag_.dragCurrent);
              raster.Rectangle(b.left, b.top, b.right, b.bottom, d.lineColor, d.fillColor, style, d.thickness, true);
              model_.LoadLogoBitmap(std::as_const(model_).Work());
            }
            drag_.buttonDown = true;
            RedrawView();
            break;
          }
          case kToolEllipse: {
            drag_.dragCurrent = Limited(Snapped(at, zf), zf);
            const DragBox b = Ordered(drag_.dragStart, drag_.dragCurrent);
            // The work image is loaded only when Ellipse reports success.
            if (raster.Ellipse(b.left, b.top, b.right, b.bottom, d.lineColor, d.fillColor, style, d.thickness))
              ShowWork();
            drag_.buttonDown = true;
            RedrawView();
            break;
          }
          case kToolBrush:
            FreehandStep(at, zf, d.fillColor, false);
            break;
          case kToolEraser:
            FreehandStep(at, zf, kWhite, false);
            break;
        }
      });
}

// Ends the stroke and commits it. SaveBitmapInfo has to follow the drawing, since it stores what
// the work image then holds.
void LogoView::StrokeUp(int tool, QPoint at, int zf, int style) {
  const DrawingSettings& d = state_.drawing;
  Raster raster(model_, zf);
  switch (tool) {
    case kToolLine:
      // a failure keeps the stroke's points and its button state
      Guarded(
          state_.log, [&] { return Zoomed(LinesOf(tool).upFailed, zf); },
          [&] {
            RedrawView();
            drag_.dragCurrent = Limited(Snapped(at, zf), zf);
            // Unlike in a move, there is no test for equal points, so a plain click also passes
            // through here and is committed.
            raster.ThickLine(drag_.dragStart.x(), drag_.dragStart.y(), drag_.dragCurrent.x(), drag_.dragCurrent.y(),
                             d.lineColor, style, d.thickness);
            SaveBitmapInfo();
            drag_.dragStart = drag_.dragCurrent = QPoint();
            drag_.buttonDown = false;
            RedrawView();
          });
      break;
    case kToolRectangle:
    case kToolEllipse:
      Guarded(
          state_.log, [&] { return Zoomed(LinesOf(tool).upFailed, zf); },
          [&] {
            RedrawView();
            drag_.dragCurrent = Limited(Snapped(at, zf), zf);
            const DragBox b = Ordered(drag_.dragStart, drag_.dragCurrent);
            if (tool == kToolEllipse)
              raster.Ellipse(b.left, b.top, b.right, b.bottom, d.lineColor, d.fillColor, style, d.thickness);
            else if (b.right != b.left && b.bottom != b.top)
              raster.Rectangle(b.left, b.top, b.right, b.bottom, d.lineColor, d.fillColor, style, d.thickness, true);
            SaveBitmapInfo();
          });
      // Outside the guarded block, unlike for the line: a failed rectangle or ellipse still ends
      // its stroke, and the next press can start a new one.
      drag_.buttonDown = false;
      break;
    case kToolBrush:
    case kToolEraser:
      Guarded(
          state_.log, [&] { return Zoomed(LinesOf(tool).upFailed, zf); },
          [&] { FreehandStep(at, zf, tool == kToolBrush ? d.fillColor : kWhite, true); });
      break;
  }
}

// The brush passes its fill colour and the eraser white; beyond that the two tools share the same
// path.
void LogoView::FreehandDown(QPoint at, int zf, COLORREF c) {
  drag_.marquee = false;
  drag_.textFrame = false;
  RedrawView();
  drag_.dragStart = Snapped(at, zf);
  // Commits straight away, so the copy made by the first move already contains this pixel.
  model_.CopyImageToWork();
  // the press pixel alone, whatever the thickness; outside the image it is dropped
  Raster(model_, zf).Pixel(drag_.dragStart.x(), drag_.dragStart.y(), c);
  SaveBitmapInfo();
  drag_.buttonDown = true;
}

// One step of the brush or eraser: the stamp at the point and, after a jump, a stroke from
// the previous point so that a fast drag leaves no gaps. Committed at once.
void LogoView::FreehandStep(QPoint at, int zf, COLORREF c, bool last) {
  if (last) RedrawView();
  const double t = state_.drawing.thickness;
  drag_.dragCurrent = Limited(Snapped(at, zf), zf);
  Raster raster(model_, zf);
  const QPoint from = drag_.dragStart, to = drag_.dragCurrent;
  raster.Stamp(to.x(), to.y(), c, t);
  // Neighbouring pixels lie exactly zf apart and need no joining stroke. At zoom 4, going from x 8
  // to 12 just stamps, while going from 8 to 20 also draws the line between.
  if (std::abs(to.x() - from.x()) > zf || std::abs(to.y() - from.y()) > zf)
    raster.ThickLine(from.x(), from.y(), to.x(), to.y(), c, 7, t);
  SaveBitmapInfo();
  if (last) {
    drag_.buttonDown = false;
    return;
  }
  RedrawView();
  // The end of this step is the start of the next; without this, each joining stroke would run
  // from the press point.
  drag_.dragStart = drag_.dragCurrent;
}

// The box takes the place of the pointer, which is therefore blanked. The redraw also runs for an
// empty point, to remove the old box.
void LogoView::ShowEraser(std::optional<QPoint> at) {
  eraserBox_ = at;
  if (at) viewport()->setCursor(Qt::BlankCursor);
  RedrawView();
}

}  // namespace logo
