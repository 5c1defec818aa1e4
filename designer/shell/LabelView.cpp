#include "designer/shell/LabelView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "designer/shell/LabelDocument.h"
#include "designer/shell/LabelDocuments.h"
#include "designer/shell/LabelViewMouse.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/DesignerStartup.h"
#include "designer/shell/LabelViewDrop.h"
#include "engine/label/model/Label.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/QtBridge.h"

namespace designer {
namespace {

constexpr QRgb kKeyColour = qRgb(107, 148, 135);
constexpr double kSelectedOpacity = 0.85;  // 15 percent transparency
constexpr int kPageLines = 80;

}  // namespace

bool ShowsBothSides(const CLabel& label) { return label.IsBackSideView() && label.IsFrontSideView(); }
bool ShowsBackOnly(const CLabel& label) { return label.IsBackSideView() && !label.IsFrontSideView(); }

COVNView::COVNView(COVNDoc& doc, QWidget* parent) : QAbstractScrollArea(parent), doc_(doc) {
  setObjectName("labelView");
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAttribute(Qt::WA_NoSystemBackground);
  const auto& setup = doc.Hub().State().setup.Data();
  metric_ = setup.Metric != 0;
  ruler_.ResetMetrics(setup.ShowRuler != 0, fontMetrics());
  timer_.start(100, this);
  editing_ = new LabelViewEditing(*this);
}

COVNView::~COVNView() { timer_.stop(); }

void COVNView::BindLabel(CLabel* label) {
  label_ = label;
  if (label_) label_->View().viewWindow = this;
  editing_->Bind(label_);
  LabelChanged();
}

RECT COVNView::ClientRect() const {
  const QSize s = viewport()->size();
  return RECT{0, 0, std::max(0, s.width() - ruler_.LeftWidth()), std::max(0, s.height() - ruler_.TopHeight())};
}

double COVNView::PixelsPerTenth() const {
  const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
  return dpi / 254.0 * (zoom_ > 0 ? zoom_ : 1);
}

void COVNView::LabelChanged() {
  cacheValid_ = false;
  layerValid_ = false;
  // unbound while its windows go: the documents may be gone already
  if (label_) Document().Hub().FollowLabelEdge(&Document());
  if (label_) {
    const tagLABEL_VIEW& v = label_->View();
    const bool rotated = (v.viewFlags & kViewRotated) != 0;
    int w = rotated ? label_->Record().height : label_->Record().width;
    const int h = rotated ? label_->Record().width : label_->Record().height;
    if (ShowsBothSides(*label_)) w = 2 * w + 100;
    const double ppt = PixelsPerTenth();
    labelPixels_ = QSize(static_cast<int>(std::ceil(w * ppt)) + 2 * kMargin, static_cast<int>(std::ceil(h * ppt)) + 2 * kMargin);
  } else {
    labelPixels_ = QSize();
  }
  UpdateScrollRanges();
  viewport()->update();
}

void COVNView::SelectionChanged() {
  layerValid_ = false;
  viewport()->update();
  // the panes show what this view shows while it is the active one
  if (!label_) return;
  LabelDocuments& hub = Document().Hub();
  if (hub.Active() == &Document() && hub.Panes().selectionChanged) hub.Panes().selectionChanged(Label());
  hub.FollowLabelEdge(&Document());
}

void COVNView::DrawSelectedNow() {
  DrawSelectedLayer();
  viewport()->update();
}

void COVNView::TitleChanged(const std::u16string& title) {
  const QString t = QString::fromStdU16String(title);
  setWindowTitle(t);
  if (parentWidget()) parentWidget()->setWindowTitle(t);
}

void COVNView::SetZoom(int factor) {
  zoom_ = std::clamp(factor, 0, 8);
  if (label_) {
    label_->View().viewMode = zoom_ > 0 ? kViewModeZoom : kViewModeActual;
    label_->View().zoomFactor = std::max(1, zoom_);
  }
  LabelChanged();
}

void COVNView::SetViewRotation(int quarterTurns) {
  if (!label_) return;
  label_->Extra().viewRotation = static_cast<std::uint8_t>(((quarterTurns % 4) + 4) % 4);
  label_->NewLabelSizeExEx(1, 0, 0);
  LabelChanged();
}

void COVNView::SetRuler(bool shown, bool metric) {
  metric_ = metric;
  ruler_.ResetMetrics(shown, fontMetrics());
  UpdateScrollRanges();
  viewport()->update();
}

// The bars as the label needs them: the horizontal one when the label is wider than the
// area, the vertical one when it is higher, or higher than what the horizontal bar leaves.
void COVNView::UpdateScrollRanges() {
  const QSize area = maximumViewportSize();
  const int w = labelPixels_.width() + ruler_.LeftWidth();
  const int h = labelPixels_.height() + ruler_.TopHeight();
  const int barH = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  bool needH = w > area.width();
  bool needV = h > area.height();
  if (needH && !needV) needV = h > area.height() - barH;
  if (needV && !needH) needH = w > area.width() - barH;
  setHorizontalScrollBarPolicy(needH ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(needV ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  const int visibleW = area.width() - (needV ? barH : 0);
  const int visibleH = area.height() - (needH ? barH : 0);
  const int line = std::max(1, static_cast<int>(std::lround(10 * PixelsPerTenth())));  // one millimetre
  horizontalScrollBar()->setRange(0, needH ? w - visibleW : 0);
  verticalScrollBar()->setRange(0, needV ? h - visibleH : 0);
  horizontalScrollBar()->setSingleStep(line);
  verticalScrollBar()->setSingleStep(line);
  horizontalScrollBar()->setPageStep(std::min(kPageLines * line, std::max(line, visibleW)));
  verticalScrollBar()->setPageStep(std::min(kPageLines * line, std::max(line, visibleH)));
}

QImage COVNView::DrawLabel(int unselected, int selected, QRgb background) {
  const QSize size = labelPixels_;
  if (!label_ || size.isEmpty() || size.width() > 16384 || size.height() > 16384) return {};
  const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
  plat::gdi::EnsureGuiApplication();
  HDC dc = plat::gdi::CreateMemoryDC(dpi, dpi);
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, size.width(), size.height());
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  HBRUSH brush = CreateSolidBrush(RGB(qRed(background), qGreen(background), qBlue(background)));
  const RECT all{0, 0, size.width(), size.height()};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  label_->Draw2(dc, all, unselected, selected, 0);
  SelectObject(dc, old);
  DeleteDC(dc);
  QImage image = plat::gdi::ImageFromBitmap(bitmap);
  DeleteObject(bitmap);
  return image;
}

void COVNView::DrawCache() {
  const QColor surroundings = doc_.Hub().Frame().Surroundings();
  cache_ = DrawLabel(1, 0, surroundings.rgb());
  cacheValid_ = true;
  ++cacheDrawings_;
}

void COVNView::DrawSelectedLayer() {
  layerValid_ = true;
  layer_ = QImage();
  if (!label_ || label_->Data().selectionCount <= 0) return;
  QImage drawn = DrawLabel(0, 1, kKeyColour);
  if (drawn.isNull()) return;
  // the key colour stays fully transparent
  layer_ = drawn.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < layer_.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(layer_.scanLine(y));
    for (int x = 0; x < layer_.width(); ++x)
      if ((row[x] & 0xFFFFFF) == (kKeyColour & 0xFFFFFF)) row[x] = 0;
  }
}

const QImage& COVNView::CachedPicture() {
  if (!cacheValid_) DrawCache();
  return cache_;
}

void COVNView::paintEvent(QPaintEvent*) {
  if (!cacheValid_) DrawCache();
  if (!layerValid_) DrawSelectedLayer();
  QPainter p(viewport());
  const QColor surroundings = doc_.Hub().Frame().Surroundings();
  const QRect client = viewport()->rect();
  p.fillRect(client, surroundings);
  const QPoint origin(ruler_.LeftWidth() - horizontalScrollBar()->value(), ruler_.TopHeight() - verticalScrollBar()->value());
  p.setClipRect(QRect(ruler_.LeftWidth(), ruler_.TopHeight(), client.width(), client.height()));
  if (!cache_.isNull()) p.drawImage(origin, cache_);
  if (!layer_.isNull()) {
    p.setOpacity(kSelectedOpacity);
    p.drawImage(origin, layer_);
    p.setOpacity(1);
  }
  editing_->PaintHandles(p);
  p.setClipping(false);
  if (label_) {
    LabelRuler::Layout l;
    l.client = client;
    l.labelOrigin = origin + QPoint(kMargin, kMargin);
    l.pixelsPerTenth = PixelsPerTenth();
    l.labelEndX = label_->Record().width;
    l.labelEndY = label_->Record().height;
    if (ShowsBothSides(*label_)) l.backStartX = label_->Record().width + 100;
    l.metric = metric_;
    l.background = surroundings;
    ruler_.Draw(p, l);
  }
}

void COVNView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollRanges();
}

// Scrolling copies the cached picture: the label is not drawn again.
void COVNView::scrollContentsBy(int, int) { viewport()->update(); }

void COVNView::wheelEvent(QWheelEvent* event) {
  if (event->modifiers() & Qt::ControlModifier) {
    const int steps = event->angleDelta().y() / 120;
    if (steps) SetZoom(std::max(0, (zoom_ > 0 ? zoom_ : 1) + steps));
    event->accept();
    return;
  }
  QAbstractScrollArea::wheelEvent(event);
}

void COVNView::timerEvent(QTimerEvent* event) {
  if (event->timerId() == timer_.timerId()) {
    doc_.AutoSaveTick();
    return;
  }
  QAbstractScrollArea::timerEvent(event);
}

void COVNView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  doc_.Hub().ActiveChanged();
}

void COVNView::keyPressEvent(QKeyEvent* event) { QAbstractScrollArea::keyPressEvent(event); }

POINT COVNView::ViewToLabel(QPoint p) const {
  const QPoint corner(ruler_.LeftWidth() - horizontalScrollBar()->value() + kMargin,
                      ruler_.TopHeight() - verticalScrollBar()->value() + kMargin);
  const double ppt = PixelsPerTenth();
  return POINT{static_cast<LONG>(std::lround((p.x() - corner.x()) / ppt)),
               static_cast<LONG>(std::lround((p.y() - corner.y()) / ppt))};
}

QImage COVNView::LabelImage() {
  const QImage drawn = DrawLabel(1, 1, qRgb(255, 255, 255));
  if (drawn.isNull()) return drawn;
  return drawn.copy(kMargin, kMargin, labelPixels_.width() - 2 * kMargin, labelPixels_.height() - 2 * kMargin);
}

void COVNView::dragEnterEvent(QDragEnterEvent* event) {
  if (AcceptsDrop(*this, event->mimeData())) event->acceptProposedAction();
}

void COVNView::dragMoveEvent(QDragMoveEvent* event) {
  if (AcceptsDrop(*this, event->mimeData())) event->acceptProposedAction();
}

void COVNView::dropEvent(QDropEvent* event) {
  Drop(*this, event->mimeData(), event->position().toPoint());
  event->acceptProposedAction();
}

}  // namespace designer
