#include "asciisrv/core/ServerMode.h"

namespace asciisrv {

ServedFile ServerMode::Tick() {
  if (!on_ || inTick_) return {};
  inTick_ = true;
  RunHooks hooks;
  hooks.serverStopped = [this] { return !on_ || (stopAsked && stopAsked()); };
  hooks.printing = [this](int line, int count, int quantity) {
    status_.Set(true, line, count, quantity);
    if (statusChanged) statusChanged();
  };
  hooks.problem = problem;
  status_.NewRun();
  ServedFile served = ServeDataFile(setup_, link_, designerMajor_, std::move(hooks), &settle_);
  inTick_ = false;
  if (served.file.empty()) return served;
  ++served_;
  status_.Idle();
  if (statusChanged) statusChanged();
  return served;
}

}  // namespace asciisrv
