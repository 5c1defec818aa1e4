#include "testsupport/ze4000/Ze4000PrinterPeer.h"

namespace testsupport {

Ze4000PrinterPeer::Ze4000PrinterPeer()
    : listener_(
          [this](std::string_view bytes) {
            std::string answer;
            {
              std::lock_guard lock(lock_);
              model_.Feed(bytes);
              answer.swap(model_.replies);
            }
            // what the printer answers goes back on the same connection
            if (!answer.empty()) listener_.Send(answer);
          },
          [this] {
            std::lock_guard lock(lock_);
            model_.Finish();
          }) {}

void Ze4000PrinterPeer::WithModel(const std::function<void(Ze4000PrinterModel&)>& use) {
  std::lock_guard lock(lock_);
  use(model_);
}

}  // namespace testsupport
