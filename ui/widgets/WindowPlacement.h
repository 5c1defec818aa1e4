// Where a dialog of its own stands: centred in the screen's work area (the area the panels
// leave free), and above every other window while it waits for an answer.
#pragma once

class QWidget;

namespace ui {

// Centres the window, at its present size, in the work area of the screen it is on (the
// primary screen while it has none); a window larger than the area keeps its top left inside.
void CenterWindowInWorkArea(QWidget* window);
// `onTop`: the window stays above the others and comes to the front; otherwise it is an
// ordinary window again. A shown window is shown again (changing the hint hides it).
void SetWindowOnTop(QWidget* window, bool onTop);

}  // namespace ui
