#include "testsupport/tec/TecPrinterPeer.h"

namespace testsupport {

TecPrinterPeer::TecPrinterPeer(int family, bool brace)
    : model_(family, brace),
      listener_([this](std::string_view bytes) { stream_.append(bytes); },
                [this] {
                  std::lock_guard lock(lock_);
                  model_.Feed(stream_);
                  model_.Finish();
                  stream_.clear();
                }) {}

std::string TecPrinterPeer::RefusalText() {
  std::lock_guard lock(lock_);
  std::string out;
  for (const std::string& r : model_.refusals) out += r + "\n";
  return out;
}

TecPrinterModel TecPrinterPeer::Model() {
  std::lock_guard lock(lock_);
  return model_;
}

}  // namespace testsupport
