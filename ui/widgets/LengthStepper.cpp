/*
 * A spin box that keeps its value only as text: SetValue formats into the edit line and Value
 * parses it again at each call. Stepping and arrow enabling thus start from whatever was typed
 * last.
 */
#include "ui/widgets/LengthStepper.h"

#include <QLineEdit>

#include "platform/text/UnitText.h"

namespace ui {

LengthStepper::LengthStepper(QWidget* parent) : QAbstractSpinBox(parent) {
  setWrapping(false);
  setAccelerated(false);
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  setKeyboardTracking(true);
  lineEdit()->setMaxLength(20);
  SetValue(0);
}

// Any number but 2 counts as 1. The shown text is not rewritten, so call this before SetValue.
void LengthStepper::SetDecimals(int decimals) { decimals_ = decimals == 2 ? 2 : 1; }

void LengthStepper::SetValue(int displayUnits) {
  lineEdit()->setText(QString::fromStdU16String(plat::FormatUnits(displayUnits, decimals_)));
}

std::optional<int> LengthStepper::Value() const {
  return plat::ParseUnits(lineEdit()->text().toStdU16String(), decimals_);
}

void LengthStepper::stepBy(int steps) {
  // Wider than int, so adding the steps cannot overflow before the limits are applied.
  long long v = Value().value_or(0);
  if (steps < 0 && floor_ && v <= *floor_) return;   // a value typed below the floor stays
  if (steps > 0 && ceiling_ && v >= *ceiling_) return;
  v += steps;
  // With floor 0 and value 3, a step of -10 gives -7 and is cut to 0. A value below the floor may
  // still step up gradually.
  if (floor_ && steps < 0 && v < *floor_) v = *floor_;
  if (ceiling_ && steps > 0 && v > *ceiling_) v = *ceiling_;
  SetValue(static_cast<int>(v));
  if (onStep) onStep();
}

QAbstractSpinBox::StepEnabled LengthStepper::stepEnabled() const {
  const int v = Value().value_or(0);
  StepEnabled e = StepNone;
  if (!ceiling_ || v < *ceiling_) e |= StepUpEnabled;
  if (!floor_ || v > *floor_) e |= StepDownEnabled;
  return e;
}

}  // namespace ui
