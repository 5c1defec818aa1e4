// The panel's callback over a ZE4000 printer model in the test's own process: what the
// panel sends is fed to the model, what the model answers waits to be received, one byte
// a call; texts are "T" and their number. The tick clock moves on by itself on each look,
// so that the panel's waits pass without real time; a pace holds each reply byte back for
// that many ticks after the one before.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "PrinterDrivers/svcconsole/PanelChannel.h"
#include "platform/trace/Clock.h"
#include "testsupport/ze4000/Ze4000PrinterModel.h"

namespace svctest {

struct ModelLink {
  testsupport::Ze4000PrinterModel model;
  std::string sent, pending;
  std::uint32_t pace = 0, nextByte = 0;
  int reopens = 0;
  std::string port = "COM1";

  static std::intptr_t Callback(void* context, int operation, void* record) {
    auto* l = static_cast<ModelLink*>(context);
    switch (operation) {
      case panelio::Text: {
        auto* r = static_cast<panelio::TextRecord*>(record);
        const std::string t = "T" + std::to_string(r->number);
        std::snprintf(r->buffer, std::size_t(r->size), "%s", t.c_str());
        return std::intptr_t(t.size());
      }
      case panelio::Send: {
        auto* r = static_cast<panelio::SendRecord*>(record);
        l->sent.append(r->bytes, std::size_t(r->count));
        l->model.Feed(std::string_view(r->bytes, std::size_t(r->count)));
        l->pending += l->model.replies;
        l->model.replies.clear();
        return 1;
      }
      case panelio::Receive: {
        auto* r = static_cast<panelio::ReceiveRecord*>(record);
        if (l->pending.empty() || plat::TickCount() < l->nextByte) return 0;
        r->buffer[0] = l->pending[0];
        l->pending.erase(0, 1);
        l->nextByte = plat::TickCount() + l->pace;
        return 1;
      }
      case panelio::Reopen:
        ++l->reopens;
        return 1;
      case panelio::PortName:
        std::snprintf(static_cast<char*>(record), panelio::kPortNameSize, "%s", l->port.c_str());
        return std::intptr_t(l->port.size());
      default:
        return 0;
    }
  }
  svc::PanelChannel Channel() { return svc::PanelChannel(this, &Callback); }
};

// A tick clock that moves `step` ms (2 unless told) on each look, for as long as it lives.
class SteppingTicks {
 public:
  explicit SteppingTicks(std::uint32_t step = 2) {
    plat::SetTickSource([this, step] { return now_ += step; });
  }
  ~SteppingTicks() { plat::SetTickSource({}); }
  SteppingTicks(const SteppingTicks&) = delete;
  SteppingTicks& operator=(const SteppingTicks&) = delete;

 private:
  std::uint32_t now_ = 1000;
};

}  // namespace svctest
