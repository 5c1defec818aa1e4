/*
 * Centres a window by its outer size and switches its stay-on-top hint without losing its
 * visibility. Both functions do nothing for a null window.
 */
#include "ui/widgets/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace ui {

void CenterWindowInWorkArea(QWidget* window) {
  if (!window) return;
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // the frame is known once the window exists on the screen
  window->winId();
  const QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
  // move() places the frame's corner, so the frame counts in the size: 600 framed pixels in an
  // area of 1000 leave 200 on the left.
  const QSize size = window->size().grownBy(frame);
  const int x = area.left() + std::max(0, (area.width() - size.width()) / 2);
  const int y = area.top() + std::max(0, (area.height() - size.height()) / 2);
  window->move(x, y);
}

void SetWindowOnTop(QWidget* window, bool onTop) {
  if (!window) return;
  // Read before the flag changes, because afterwards the window is hidden and isVisible() would be
  // false.
  const bool shown = window->isVisible();
  window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  if (shown) window->show();
  if (onTop && shown) {
    window->raise();
    window->activateWindow();
  }
}

}  // namespace ui
