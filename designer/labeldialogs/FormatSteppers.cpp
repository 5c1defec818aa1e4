#include "designer/labeldialogs/FormatSteppers.h"

#include <QLineEdit>

namespace designer {

void TenUnitStepper::stepBy(int steps) {
  constexpr int kStep = 10;
  // a step that would pass the floor is refused, not cut short
  if (steps < 0 && Value().value_or(0) + steps * kStep < 0) return;
  LengthStepper::stepBy(steps * kStep);
}

NumberStepper::NumberStepper(QWidget* parent) : QAbstractSpinBox(parent) {
  setWrapping(false);
  lineEdit()->setMaxLength(6);
}

std::optional<int> NumberStepper::Number() const {
  bool ok = false;
  const int n = text().trimmed().toInt(&ok);
  return ok ? std::optional<int>(n) : std::nullopt;
}

void NumberStepper::SetNumber(int n) { lineEdit()->setText(QString::number(n)); }

void NumberStepper::stepBy(int steps) {
  if (isEnabled() && onStep) onStep(steps);
}

}  // namespace designer
