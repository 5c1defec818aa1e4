/*
 * Wraps the panels in a scroll area and keeps scrolls_ in step with whether they fit, since the
 * size hints read that flag. A resize of the strip or a layout change of the panels leads to
 * Recheck, which announces the new hints.
 */
#include "ui/ribbon/PanelStrip.h"

#include <QResizeEvent>
#include <QScrollBar>

namespace ui {

PanelStrip::PanelStrip(QWidget* panels, QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setWidget(panels);
}

bool PanelStrip::Scrolls() const { return widget() && widget()->minimumSizeHint().width() > width(); }

QSize PanelStrip::sizeHint() const {
  const QSize panels = widget() ? widget()->sizeHint() : QSize();
  return {panels.width(), minimumSizeHint().height()};
}

// Any width: what does not fit is scrolled to; the height is the panels' own, and the bar's
// while it shows.
QSize PanelStrip::minimumSizeHint() const {
  const int panels = widget() ? widget()->minimumSizeHint().height() : 0;
  return {0, panels + (scrolls_ ? horizontalScrollBar()->sizeHint().height() : 0)};
}

void PanelStrip::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  Recheck();
}

bool PanelStrip::eventFilter(QObject* watched, QEvent* event) {
  const bool taken = QScrollArea::eventFilter(watched, event);
  // QScrollArea installs itself as event filter on its content widget, so the panels' events
  // arrive here without further set-up.
  if (watched == widget() && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize)) Recheck();
  return taken;
}

void PanelStrip::Recheck() {
  // A new layout is asked for only when the flag turns, not on every resize.
  if (Scrolls() == scrolls_) return;
  scrolls_ = !scrolls_;
  updateGeometry();
}

}  // namespace ui
