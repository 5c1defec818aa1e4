// The arrow boxes of the label format pages: a length box whose arrows step 1.0 mm (0.10 in)
// and refuse a step below its floor, and a whole-number box whose steps its page decides
// (driver indexes, ranges that depend on another box).
#pragma once
#include <QAbstractSpinBox>

#include <functional>
#include <optional>

#include "ui/widgets/LengthStepper.h"

namespace designer {

class TenUnitStepper : public ui::LengthStepper {
 public:
  using LengthStepper::LengthStepper;
  void stepBy(int steps) override;
};

class NumberStepper : public QAbstractSpinBox {
 public:
  explicit NumberStepper(QWidget* parent = nullptr);
  // Nothing when the text is not a whole number.
  std::optional<int> Number() const;
  void SetNumber(int n);
  void stepBy(int steps) override;
  using QAbstractSpinBox::lineEdit;
  // Runs for each arrow step, unless the box is disabled.
  std::function<void(int steps)> onStep;

 protected:
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

}  // namespace designer
