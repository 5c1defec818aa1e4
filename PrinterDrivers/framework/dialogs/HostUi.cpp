#include "PrinterDrivers/framework/dialogs/HostUi.h"

#include <mutex>
#include <string>

#include "PrinterDrivers/framework/dialogs/DialogsModule.h"
#include "PrinterDrivers/framework/dialogs/HostScreen.h"
#include "platform/trace/Trace.h"

namespace {

std::mutex gLock;
HostResponder gResponder;
HostScreen gScreen;

// The boxes need Qt Widgets: they come from a module beside the driver, loaded the first
// time a question is shown, so that a driver that only prints never maps Widgets.
// Null without a screen (asked of the application object by its class name: only QtCore
// is needed to tell) or without the boxes module.
HostScreen Screen() {
  if (!DriverHasScreen()) return nullptr;
  {
    std::lock_guard lock(gLock);
    if (gScreen) return gScreen;
  }
  return reinterpret_cast<HostScreen>(DriverDialogsEntry(kHostBoxesModule, kHostBoxesEntry));
}

}  // namespace

int HostAsk(const HostQuestion& q) {
  HostResponder responder;
  {
    std::lock_guard lock(gLock);
    responder = gResponder;
  }
  if (responder) return responder(q);
  if (const HostScreen screen = Screen()) return screen(q);
  const int answer = q.buttons == HostButtons::Ok ? -1 : 0;
  plat::Trace("hostui", std::string("no screen for \"") + std::string(q.title) + "\": " + std::string(q.text) +
                            (q.detail.empty() ? "" : " " + std::string(q.detail)) +
                            (answer < 0 ? " (not shown)" : " (answered no)"));
  return answer;
}

void SetHostScreen(HostScreen screen) {
  std::lock_guard lock(gLock);
  gScreen = screen;
}

void SetHostResponder(HostResponder responder) {
  std::lock_guard lock(gLock);
  gResponder = std::move(responder);
}

HostAnswerTable::HostAnswerTable(std::vector<std::pair<std::string, int>> rows) : rows_(std::move(rows)) {
  SetHostResponder([this](const HostQuestion& q) {
    asked_.push_back({std::string(q.id), std::string(q.title), std::string(q.text), std::string(q.detail)});
    for (auto it = rows_.begin(); it != rows_.end(); ++it) {
      if (it->first != q.id) continue;
      const int answer = it->second;
      rows_.erase(it);
      return answer;
    }
    return 0;
  });
}

HostAnswerTable::~HostAnswerTable() { SetHostResponder({}); }
