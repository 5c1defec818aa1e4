#include "testsupport/ring/RingPrinterPeer.h"

namespace testsupport {

RingPrinterPeer::RingPrinterPeer(int maxWidthDots)
    : model_(maxWidthDots),
      listener_(
          [this](std::string_view bytes) {
            std::lock_guard lock(lock_);
            model_.Feed(bytes);
          },
          [this] {
            std::lock_guard lock(lock_);
            model_.EndOfStream();
          }) {}

std::vector<RingPrintedLabel> RingPrinterPeer::Printed() {
  std::lock_guard lock(lock_);
  return model_.printed;
}

std::string RingPrinterPeer::RefusalText() {
  std::lock_guard lock(lock_);
  std::string out;
  for (const std::string& r : model_.refusals) out += r + "\n";
  return out;
}

}  // namespace testsupport
