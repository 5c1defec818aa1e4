// A refused input is shown beside the control that holds it, in words: most desktops never
// sound the beep the dialogs were written around. The note goes when the control changes
// or the next check passes.
#pragma once
#include <QString>

class QWidget;

namespace ui {

struct Refusal {
  QString message;
  QWidget* control = nullptr;  // the control the note stands beside (and that gets the focus)
};

// Shows the note below the control (replacing an earlier note of the same window) and
// gives the control the focus.
void ShowRefusal(const Refusal& refusal);
// The same note for a check that runs while the user types: the focus and the text stay
// as they are, and the note stays until the page's next check replaces it.
void ShowNote(const Refusal& refusal);
// Removes every note shown inside `window`.
void ClearRefusals(QWidget* window);
// The note shown for `control`, empty when none.
QString RefusalOf(const QWidget* control);

}  // namespace ui
