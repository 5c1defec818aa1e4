#include "testsupport/zpl/ZplPrinterPeer.h"

namespace testsupport {

ZplPrinterPeer::ZplPrinterPeer()
    : listener_([this](std::string_view bytes) { stream_.append(bytes); },
                [this] {
                  std::lock_guard lock(lock_);
                  model_.Parse(stream_);
                  stream_.clear();
                }) {}

std::string ZplPrinterPeer::RefusalText() {
  std::lock_guard lock(lock_);
  std::string out;
  for (const std::string& r : model_.refusals) out += r + "\n";
  return out;
}

std::vector<ZplPrintedFormat> ZplPrinterPeer::Printed() {
  std::lock_guard lock(lock_);
  return model_.printed;
}

std::vector<std::string> ZplPrinterPeer::Refusals() {
  std::lock_guard lock(lock_);
  return model_.refusals;
}

bool ZplPrinterPeer::HoldsGraphic(const std::string& name) {
  std::lock_guard lock(lock_);
  return model_.graphics.count(ZplPrinterModel::ObjectName(name)) != 0;
}

}  // namespace testsupport
