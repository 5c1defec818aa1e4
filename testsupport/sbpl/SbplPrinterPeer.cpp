#include "testsupport/sbpl/SbplPrinterPeer.h"

namespace testsupport {

SbplPrinterPeer::SbplPrinterPeer()
    : listener_([this](std::string_view bytes) { stream_.append(bytes); },
                [this] {
                  std::lock_guard lock(lock_);
                  model_.Feed(stream_);
                  model_.Finish();
                  stream_.clear();
                }) {}

}  // namespace testsupport
