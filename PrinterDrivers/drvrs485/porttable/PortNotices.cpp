#include "PrinterDrivers/drvrs485/porttable/PortNotices.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>

#include "platform/pipe/PipeClient.h"
#include "platform/pipe/PipeServer.h"

namespace rs485 {
namespace {
constexpr auto kConnectWait = std::chrono::milliseconds(1000);
constexpr int kKnown[] = {kNoticeGiveUp, kNoticeFreeAgain, kNoticeStop};
}  // namespace

bool SendPortNotice(const std::string& socketName, int notice) {
  if (socketName.empty()) return false;
  auto client = plat::PipeClient::Connect(socketName, kConnectWait);
  if (!client) return false;
  const bool sent = client->SendCommand(std::to_string(notice)) == 0;
  client->Close();
  return sent;
}

std::unique_ptr<PortNoticeListener> PortNoticeListener::Open(std::function<void(int)> handler) {
  static std::atomic<int> serial{0};
  std::unique_ptr<PortNoticeListener> l(new PortNoticeListener);
  l->name_ = "DrvRs485-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
  plat::PipeHandlers h;
  h.execute = [handler = std::move(handler)](const char* text) {
    const int notice = text ? std::atoi(text) : 0;
    for (int known : kKnown)
      if (notice == known) handler(notice);
    return 1;
  };
  l->server_ = plat::PipeServer::Open(l->name_, std::move(h));
  if (!l->server_) return nullptr;
  return l;
}

PortNoticeListener::~PortNoticeListener() {
  if (server_) server_->Close();
}

}  // namespace rs485
