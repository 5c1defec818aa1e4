// A length box with up and down arrows: the text is a length in display units (one decimal
// for tenths of a millimetre, two for hundredths of an inch, "-" before a negative value),
// each arrow step adds or takes one display unit, and a step past the floor or ceiling is
// refused: the value never wraps. A typed text the box cannot read steps from 0.
#pragma once
#include <QAbstractSpinBox>

#include <functional>
#include <optional>

namespace ui {

class LengthStepper : public QAbstractSpinBox {
 public:
  explicit LengthStepper(QWidget* parent = nullptr);

  void SetDecimals(int decimals);  // 1 or 2
  int Decimals() const { return decimals_; }
  // Limits of the arrows in display units; typed values outside are left to the owner.
  void SetFloor(std::optional<int> floor) { floor_ = floor; }
  void SetCeiling(std::optional<int> ceiling) { ceiling_ = ceiling; }

  void SetValue(int displayUnits);
  // Nothing when the text is not a length of the box's form.
  std::optional<int> Value() const;

  void stepBy(int steps) override;
  using QAbstractSpinBox::lineEdit;
  // After an arrow step changed the value.
  std::function<void()> onStep;

 protected:
  StepEnabled stepEnabled() const override;

 private:
  int decimals_ = 1;
  std::optional<int> floor_, ceiling_;
};

}  // namespace ui
