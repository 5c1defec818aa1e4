#include "logoeditor/LogoView.h"

#include <QCloseEvent>
#include <QCursor>
#include <QMessageBox>
#include <QDialog>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QTimerEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "logoeditor/EditorTexts.h"
#include "logoeditor/Guarded.h"
#include "logoeditor/PresetShapes.h"
#include "logoeditor/ZoomPicture.h"
#include "platform/gdi/QtBridge.h"

namespace logo {

namespace {
std::string WithZoom(const char* format, int zf) {
  char line[96];
  std::snprintf(line, sizeof line, format, zf);
  return line;
}
}  // namespace

LogoView::LogoView(EditorState& state, QWidget* parent) : QAbstractScrollArea(parent), state_(state), model_(state) {
  setFrameShape(QFrame::StyledPanel);  // the client edge
  viewport()->setCursor(Qt::CrossCursor);
  // the pointer shapes and the eraser's square follow moves without a button too
  viewport()->setMouseTracking(true);
  // the painter covers the whole view: nothing is erased first
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int action) { OnBarAction(kHorizontal, action); });
  connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int action) { OnBarAction(kVertical, action); });
  OnCreate();
}

LogoView::~LogoView() {
  state_.Trace("~CChildView() called\n");
  // closing without Save and Return hands nothing back
  if (!saveAndReturn_) state_.DropLogoBitmap();
  if (state_.view == this) state_.view = nullptr;
}

int LogoView::OnCreate() {
  Guarded(state_.log, "OnCreate failed\n", [&] {
    scroller_.AttachWnd(this);
    state_.view = this;
    if (!state_.logoSize) {
      state_.AdoptOwnSizeRecord();
      int w = 0, h = 0;
      if (state_.askLogoSize && state_.askLogoSize(w, h)) {
        state_.logoSize[0] = w;
        state_.logoSize[1] = h;
      }
    }
    InitializeBitmapInfo();
    state_.ReadStoredSettings();
  });
  return 0;
}

void LogoView::InitializeBitmapInfo() {
  state_.Trace("InitializeBitmapInfo() called\n");
  Guarded(state_.log, "InitializeBitmapInfo failed\n", [&] {
    model_.Build();
    for (int i = 0; i < state_.presetCount; ++i) {
      model_.CopyImageToWork();
      DrawPresetShape(model_, state_.presets[i]);
      SaveBitmapInfo();
    }
    if (state_.frame) state_.frame->ShowLogoSize(model_.Height(), model_.LogoWidth());
  });
}

double LogoView::DisplayScale() const {
  const double p = state_.drawing.zoomPercent;
  if (p == 0) return 1.0;
  if (p <= 100) return p / 100;
  return GetZoomFactor();
}

void LogoView::SaveBitmapInfo() {
  state_.Trace("SaveBitmapInfo() called\n");
  Guarded(state_.log, [&] { return WithZoom("SaveBitmapInfo of zoom %d failed\n", GetZoomFactor()); }, [&] {
    model_.CopyWorkToImage();
    if (!zoomWork_.isNull()) zoomBits_ = zoomWork_;
    model_.LoadLogoBitmap(std::as_const(model_).Image());
    RedrawView();
  });
}

void LogoView::RedrawView() { viewport()->update(); }

void LogoView::InvalidateAll() { viewport()->update(); }

void LogoView::SaveCurrImage() {
  state_.Trace("SaveCurrImage()  called\n");
  Guarded(state_.log, [&] { return WithZoom("Save Current Image of zoom %d failed", GetZoomFactor()); }, [&] {
    saveAndReturn_ = true;
    if (state_.tools && state_.drawing.currentTool == kToolText && GetZoomFactor() == 1) state_.tools->TextSave();
    if (state_.tools && state_.drawing.currentTool == kToolSelect) state_.tools->UpdateBufferWithSelectedRegion();
    drag_.marquee = false;
    model_.PrepareHandBack();
    RedrawView();
  });
}

// ---- painting ----

void LogoView::paintEvent(QPaintEvent*) {
  state_.Trace("OnPaint() called\n");
  Guarded(state_.log, "OnPaint failed\n", [&] {
    QPainter painter(viewport());
    const ScrollPoint at = scroller_.GetScrollPosition();
    scroll_ = QPoint(at.x, at.y);
    painting_ = true;
    UpdateImage(painter);
    painting_ = false;
  });
  painting_ = false;
}

void LogoView::UpdateImage(QPainter& painter) {
  const QRect rc = viewport()->rect();
  const double s = DisplayScale();
  state_.Trace("UpdateImage() called\n");
  Guarded(state_.log, "UpdateImage failed", [&] {
    if (state_.frame) state_.frame->SetZoomSlider(s >= 1 ? int(s) : int(s * 10 - 10));
    const int shownW = int(model_.LogoWidth() * s), shownH = int(model_.Height() * s);
    // the surround right of and below the logo, whatever the scroll position
    painter.fillRect(QRect(QPoint(shownW, rc.top()), QPoint(rc.right(), rc.bottom())), QColor(kSurroundGrey));
    painter.fillRect(QRect(QPoint(0, shownH), QPoint(shownW - 1, rc.bottom())), QColor(kSurroundGrey));
    if (grid_ != 0 && s > 2.0) {
      PreviewTones();
      AddGridPicture(painter);
      if (model_.BlackWhite() && drag_.textFrame) {
        // the text typed into the shown bitmap shows through the grid
        painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        PaintPlain(painter, s);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
      }
    } else {
      if (state_.frame && state_.frame->GreyPaneShown()) PreviewTones();
      PaintPlain(painter, s);
    }
    if (s != lastZoom_) {
      // the text being typed goes into the logo before another zoom shows it
      if (lastZoom_ == 1 && state_.drawing.currentTool == kToolText && s >= 1 && state_.tools) state_.tools->TextSave();
      lastZoom_ = int(s);
      scroller_.SetDisplaySize(int(model_.Width() * s), int(model_.Height() * s));
      if (state_.frame) state_.frame->SetZoomText(std::to_string(int(s * 100)));
    }
    PaintFrames(painter, s);
    PaintCaret(painter);
    PaintEraserBox(painter);
  });
}

// The eraser's square pointer: T image pixels a side, white with a black edge.
void LogoView::PaintEraserBox(QPainter& painter) {
  if (!eraserBox_ || state_.drawing.currentTool != kToolEraser) return;
  const int side = int(state_.drawing.thickness) * std::max(GetZoomFactor(), 1);
  const QRect box(eraserBox_->x() - side / 2, eraserBox_->y() - side / 2, side, side);
  painter.setPen(QColor(0, 0, 0));
  painter.setBrush(QColor(255, 255, 255));
  painter.drawRect(box);
  painter.setBrush(Qt::NoBrush);
}

// The caret of a zoomed text box, inverting what lies under it as a system caret does.
void LogoView::PaintCaret(QPainter& painter) {
  if (!drag_.caretShown || drag_.caretHeight <= 0) return;
  painter.setCompositionMode(QPainter::RasterOp_NotDestination);
  painter.fillRect(QRect(drag_.caretAt, QSize(1, drag_.caretHeight)), Qt::black);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// The dotted blue frames of the selection (sized by its region) and of the text box, which
// at 100 % carries red handle marks pointing outward.
void LogoView::PaintFrames(QPainter& painter, double s) {
  if (!drag_.marquee && !drag_.textFrame) return;
  QPen dotted(QColor(0, 0, 255));
  dotted.setCosmetic(true);
  dotted.setWidth(1);
  dotted.setDashPattern({3, 3});
  painter.setPen(dotted);
  const int sx = scroll_.x(), sy = scroll_.y();
  const RECT& sel = drag_.selection;
  auto outline = [&](int l, int t, int r, int b) {
    const QPoint corners[] = {{l, t}, {l, b}, {r, b}, {r, t}, {l, t}};
    painter.drawPolyline(corners, 5);
  };
  if (drag_.marquee) {
    const int l = int(sel.left * s) - sx, t = int(sel.top * s) - sy;
    outline(l, t, l + int(drag_.regionWidth * s), t + int(drag_.regionHeight * s));
  }
  if (!drag_.textFrame) return;
  const int l = sel.left, t = sel.top, r = sel.right, b = sel.bottom;
  if (s != 1) {
    const int x = int(l * s) - sx, y = int(t * s) - sy;
    outline(x, y, x + int((r - l) * s), y + int((b - t) * s));
    return;
  }
  outline(l - 1 - sx, t - 1 - sy, r - sx, b - sy);
  painter.setPen(QColor(255, 0, 0));
  const int m = (t + b - 2 * sy) / 2, c = (l + r - 2 * sx) / 2;
  for (int i = 0; i < 3; ++i) {
    const QPoint marks[] = {{r + i - sx, m},          {l - i - sx, m},          {c, t - i - sy},
                            {c, b + i - sy},          {l - i - sx, t - i - sy}, {r + i - sx, t - i - sy},
                            {r + i - sx, b + i - sy}, {l - i - sx, b + i - sy}};
    painter.drawPoints(marks, 8);
  }
}

void LogoView::ConvertIntoGrayToneImage() {
  state_.Trace("ConvertIntoGrayToneImage() called\n");
  Guarded(state_.log, "ConvertIntoGrayToneImage failed\n", [&] {
    GreyToneIntoWork(model_, state_.drawing.greyLevel);
    model_.LoadLogoBitmap(std::as_const(model_).Work());
  });
}

// The grey-tone preview while it is on; the colours back once it was closed.
void LogoView::PreviewTones() {
  if (greyScale) ConvertIntoGrayToneImage();
  if (restoreColors) {
    model_.LoadLogoBitmap(std::as_const(model_).Image());
    model_.CopyImageToWork();
    restoreColors = false;
  }
}

// The shown bitmap stretched onto the view, point-sampled: from the top-left at 100 % and
// below, from the scroll position above.
void LogoView::PaintPlain(QPainter& painter, double s) {
  if (model_.ShownVersion() != shownVersion_) {
    shown_ = plat::gdi::ImageFromBitmap(state_.LogoBitmap());
    shownVersion_ = model_.ShownVersion();
  }
  const int w0 = model_.LogoWidth(), h = model_.Height();
  if (shown_.isNull() || w0 == 0 || h == 0) return;
  const QImage logo = shown_.copy(0, 0, w0, h);
  if (s <= 1) {
    painter.drawImage(QPoint(0, 0),
                      s == 1 ? logo : logo.scaled(int(w0 * s), int(h * s), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    return;
  }
  const int zf = int(s);
  if (plainVersion_ != shownVersion_ || plainScale_ != s) {
    plain_ = EnlargeImage(logo, zf);
    plainVersion_ = shownVersion_;
    plainScale_ = s;
  }
  const int ox = int(scroll_.x() / s), oy = int(scroll_.y() / s);
  painter.drawImage(QPoint(0, 0), plain_, QRect(ox * zf, oy * zf, w0 * zf, h * zf));
}

// The enlarged picture with grid: built once per zoom, refreshed near the drag while a
// plain drag lasts (the committed picture kept), put on the view from the scroll position.
void LogoView::AddGridPicture(QPainter& painter) {
  const int zf = GetZoomFactor();
  const bool bw = model_.BlackWhite();
  state_.Trace(bw ? "AddGridToBWImage() called\n" : "AddGridToColorImage() called\n");
  if (!bw) state_.Trace(WithZoom("Grid To Image of zoom %d started\n", zf));
  const char* failed = bw ? "AddGridToBWImage of zoom %d failed\n" : "AddGridToColorImage of zoom %d failed\n";
  Guarded(state_.log, [&] { return WithZoom(failed, zf); }, [&] {
    const bool plainDrag =
        drag_.buttonDown && !drag_.regionNotLifted && !drag_.regionPending && (bw || !drag_.textFrame);
    const bool fresh = zoomBits_.isNull() || zf != lastZoom_ || zf != zoomFactor_ || rezoom;
    zoomWork_ = zoomBits_;
    if (!bw && restoreColors) {
      model_.CopyImageToWork();
      restoreColors = false;
    }
    const bool fromWork = drag_.regionPending || (!bw && drag_.textFrame);
    // Outside a plain drag the picture is built again only when its source may have
    // changed: a repaint of unchanged pixels (scrolling) puts the cached picture up.
    const bool stale = model_.ContentVersion() != zoomVersion_ || fromWork != zoomFromWork_;
    if (fresh || (!plainDrag && stale)) {
      const LogoImage& source = model_;
      zoomBits_ = EnlargeBuffer(model_, fromWork ? source.Work() : source.Image(), zf, true);
      zoomWork_ = zoomBits_;
      zoomVersion_ = model_.ContentVersion();
      zoomFromWork_ = fromWork;
      zoomFactor_ = zf;
    } else if (plainDrag) {
      QRect area;
      if (drag_.selectionActive) {
        const int left = ((drag_.dragCurrent.x() - drag_.dragStart.x()) / zf + drag_.selection.left) * zf;
        const int top = ((drag_.dragCurrent.y() - drag_.dragStart.y()) / zf + drag_.selection.top) * zf;
        area = QRect(QPoint(left, top), QPoint(left + drag_.regionWidth * zf, top + drag_.regionHeight * zf));
      } else {
        area = QRect(drag_.dragStart, drag_.dragCurrent).normalized();
      }
      area.adjust(-2 * zf, -2 * zf, 2 * zf, 2 * zf);
      // every cell the area touches, its last row and column included
      const LogoImage& source = model_;
      RewriteCells(zoomWork_, model_, source.Work(), zf, true, area.left() / zf, area.top() / zf, area.right() / zf,
                   area.bottom() / zf);
    }
    const int shownW = (bw ? model_.LogoWidth() : model_.Width()) * zf;
    painter.drawImage(QPoint(-scroll_.x(), -scroll_.y()), zoomWork_, QRect(0, 0, shownW, model_.Height() * zf));
  });
}

// ---- scrolling ----

namespace {
// Where the view's own position stands after a bar message until the next paint takes the
// helper's: `span` is the logo's enlarged extent, `window` the client extent.
int ProvisionalPosition(int code, int bar, int pos, int span, int window, int current) {
  switch (code) {
    case kLineUp:
    case kLineDown: return bar;
    case kPageUp: return std::max(bar - span / 3, 0);
    case kPageDown: {
      const int v = bar + span / 3;
      return v + window > (2 * span) / 3 ? (2 * span) / 3 : v;
    }
    case kThumbTrack: return pos;
    case kToTop: return 0;
    case kToBottom: return 0x7FFFFFFF;
    default: return current;
  }
}
}  // namespace

void LogoView::OnHScroll(int code, int pos) { OnScroll(kHorizontal, code, pos); }
void LogoView::OnVScroll(int code, int pos) { OnScroll(kVertical, code, pos); }

void LogoView::OnScroll(ScrollBar bar, int code, int pos) {
  const bool across = bar == kHorizontal;
  state_.Trace(across ? "OnHScroll()  called\n" : "OnVScroll()  called\n");
  Guarded(state_.log, across ? "Horizantal scroll failed\n" : "Vertical scroll failed\n", [&] {
    const int span = (across ? model_.Width() : model_.Height()) * GetZoomFactor();
    const QSize client = viewport()->size();
    int& v = across ? scroll_.rx() : scroll_.ry();
    v = ProvisionalPosition(code, BarPosition(bar), pos, span, across ? client.width() : client.height(), v);
    if (across)
      scroller_.HandleHScroll(code, v);
    else
      scroller_.HandleVScroll(code, v);
  });
}

// A user's action on a bar, as the bar message the handlers expect; the helper's position
// then stands on the bar.
void LogoView::OnBarAction(ScrollBar bar, int action) {
  static constexpr struct {
    int action, code;
  } kCodes[] = {
      {QAbstractSlider::SliderSingleStepSub, kLineUp}, {QAbstractSlider::SliderSingleStepAdd, kLineDown},
      {QAbstractSlider::SliderPageStepSub, kPageUp},   {QAbstractSlider::SliderPageStepAdd, kPageDown},
      {QAbstractSlider::SliderMove, kThumbTrack},      {QAbstractSlider::SliderToMinimum, kToTop},
      {QAbstractSlider::SliderToMaximum, kToBottom},
  };
  QScrollBar* sb = bar == kHorizontal ? horizontalScrollBar() : verticalScrollBar();
  for (const auto& c : kCodes) {
    if (c.action != action) continue;
    if (bar == kHorizontal)
      OnHScroll(c.code, sb->sliderPosition());
    else
      OnVScroll(c.code, sb->sliderPosition());
    const ScrollPoint at = scroller_.GetScrollPosition();
    sb->setSliderPosition(bar == kHorizontal ? at.x : at.y);
    return;
  }
}

void LogoView::closeEvent(QCloseEvent* e) {
  e->ignore();
  state_.Trace("OnClose() called\n");
  Guarded(state_.log, "OnClose failed\n", [&] {
    if (!model_.modified) return;
    QMessageBox box(QMessageBox::NoIcon, EditorText("IDR_TITLE"), EditorText("IDS_SAVE_CHANGES_UNTITLED"),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName("LogoSaveQuestion");
    box.setDefaultButton(QMessageBox::Yes);
    if (box.exec() != QMessageBox::Yes) return;
    if (state_.files) state_.files->OnFileSave();
    e->accept();
  });
}

void LogoView::moveEvent(QMoveEvent* e) {
  QAbstractScrollArea::moveEvent(e);
  if (state_.drawing.currentTool == kToolEraser && (e->pos().x() < 1 || e->pos().y() < 1))
    viewport()->setCursor(Qt::CrossCursor);
}

void LogoView::timerEvent(QTimerEvent*) {
  const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
  const QSize client = viewport()->size();
  if (at.x() < 0 || at.y() < 0 || at.x() > client.width() || at.y() > client.height()) {
    RedrawView();  // takes the eraser's square away
    viewport()->setCursor(Qt::ArrowCursor);
  }
}

// The view itself does not scroll on the wheel: the event goes on to the parent.
void LogoView::wheelEvent(QWheelEvent* e) { e->ignore(); }

void LogoView::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  // the page follows the window; bars appearing resize it again within the update
  if (!updatingBars_) scroller_.UpdateScrollInfo();
}

ScrollSize LogoView::ClientSizeWithBars() const {
  QSize sz = viewport()->size();
  if (verticalScrollBar()->isVisibleTo(this)) sz.rwidth() += verticalScrollBar()->width();
  if (horizontalScrollBar()->isVisibleTo(this)) sz.rheight() += horizontalScrollBar()->height();
  return {sz.width(), sz.height()};
}

int LogoView::BarPosition(ScrollBar bar) const {
  return (bar == kHorizontal ? horizontalScrollBar() : verticalScrollBar())->value();
}

int LogoView::TrackPosition(ScrollBar bar) const {
  return (bar == kHorizontal ? horizontalScrollBar() : verticalScrollBar())->sliderPosition();
}

void LogoView::SetBar(ScrollBar bar, int last, int page, int pos) {
  QScrollBar* sb = bar == kHorizontal ? horizontalScrollBar() : verticalScrollBar();
  const bool was = updatingBars_;
  updatingBars_ = true;
  {
    QSignalBlocker block(sb);
    // a bar over 0 ... last showing `page` of it stops at last - page + 1
    sb->setRange(0, page > 0 ? std::max(last - page + 1, 0) : 0);
    sb->setPageStep(std::max(page, 1));
    sb->setSingleStep(CScrollAssist::kLineStep);
    sb->setValue(pos);
  }
  updatingBars_ = was;
}

void LogoView::SetBarPosition(ScrollBar bar, int pos) {
  QScrollBar* sb = bar == kHorizontal ? horizontalScrollBar() : verticalScrollBar();
  QSignalBlocker block(sb);
  sb->setValue(pos);
}

void LogoView::ScrollContent(int dx, int dy) {
  // inside a paint the moved content is painted again instead
  if (painting_)
    QMetaObject::invokeMethod(viewport(), qOverload<>(&QWidget::update), Qt::QueuedConnection);
  else
    viewport()->scroll(dx, dy);
}

void LogoView::RepaintParent() {
  if (painting_) return;
  if (QWidget* p = parentWidget()) p->update();
  viewport()->update();
}

}  // namespace logo
