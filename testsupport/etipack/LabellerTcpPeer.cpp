#include "testsupport/etipack/LabellerTcpPeer.h"

namespace testsupport {

LabellerTcpPeer::LabellerTcpPeer()
    : listener_(
          [this](std::string_view bytes) {
            const std::string answer = Feed(bytes);
            if (!answer.empty()) listener_.Send(answer);
          },
          [] {}) {}

}  // namespace testsupport
