// A number edit whose arrows step by one of the set-up's rules (copies stop at 1, a cut
// interval at 0); typing stays free, so a 0 typed can keep a dialog's OK off.
#pragma once
#include <QSpinBox>

#include <functional>

namespace asciisrv {

class RuleSpin : public QSpinBox {
 public:
  RuleSpin(std::function<int(int, int)> rule, QWidget* parent) : QSpinBox(parent), rule_(std::move(rule)) {
    setRange(0, 9999);
  }
  void stepBy(int steps) override { setValue(rule_(value(), steps)); }

 protected:
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

 private:
  std::function<int(int, int)> rule_;
};

}  // namespace asciisrv
