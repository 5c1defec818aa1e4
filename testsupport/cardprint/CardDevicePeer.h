// A card printer on a loopback TCP port that answers as it reads: each "Sic" (the card moved
// into the encoder) is acknowledged with "OK" and CR once it arrived; the stream of each
// connection goes to the printer model when the connection ends.
#pragma once
#include <mutex>
#include <string>

#include "testsupport/PeerListener.h"
#include "testsupport/cardprint/CardPrinterModel.h"

namespace testsupport {

class CardDevicePeer {
 public:
  CardDevicePeer()
      : listener_([this](std::string_view bytes) { Arrived(bytes); },
                  [this] {
                    std::lock_guard lock(lock_);
                    model_.Feed(stream_);
                    model_.Finish();
                    stream_.clear();
                    seen_ = 0;
                  }) {}
  std::string PortName() const { return listener_.PortName(); }
  bool WaitForConnectionsEnded(int count) { return listener_.WaitForConnectionsEnded(count); }
  int Acknowledged() {
    std::lock_guard lock(lock_);
    return acknowledged_;
  }
  CardPrinterModel Model() {
    std::lock_guard lock(lock_);
    return model_;
  }

 private:
  void Arrived(std::string_view bytes) {
    std::lock_guard lock(lock_);
    stream_.append(bytes);
    static constexpr std::string_view kFeed = "\x1bSic\r";
    for (std::size_t at; (at = stream_.find(kFeed, seen_)) != std::string::npos;) {
      seen_ = at + kFeed.size();
      if (listener_.Send("OK\r")) ++acknowledged_;
    }
  }

  std::mutex lock_;
  std::string stream_;
  std::size_t seen_ = 0;
  int acknowledged_ = 0;
  CardPrinterModel model_;
  PeerListener listener_;  // last: its thread stops before the model goes
};

}  // namespace testsupport
