// FILLPRINTMODECOMBO and FILLSENSORCOMBO: the driver fills a hidden list, and its entries
// come back one a line (carriage returns between them).
#include <atomic>

#include "engine/label/model/Label.h"
#include "engine/remote/DriverLists.h"
#include "engine/remote/RequestHandlers.h"

namespace {

std::atomic<const DriverListHooks*> g_hooks{nullptr};

constexpr int kSubPrintModes = 124;
constexpr int kSubSensors = 126;

// The driver's answer; `entries` gets what it put in the list (nothing when it answered 0).
int FillList(CommandCall& c, int subCode, std::vector<std::u16string>& entries) {
  const DriverListHooks* hooks = g_hooks.load();
  const bool usable = hooks && hooks->create && hooks->entries && hooks->destroy;
  void* list = usable ? hooks->create() : nullptr;
  const int answer = c.label->GetPrinterName(nullptr, subCode, reinterpret_cast<std::intptr_t>(list));
  if (list) {
    if (!answer && hooks->clear) hooks->clear(list);
    if (answer) entries = hooks->entries(list);
    hooks->destroy(list);
  }
  return answer;
}

int ListRequest(CommandCall& c, int subCode, bool resultWithoutLabel) {
  if (!c.label) return resultWithoutLabel ? 1 : 0;
  std::vector<std::u16string> entries;
  const int answer = FillList(c, subCode, entries);
  std::u16string text = answer ? u"1" : u"0";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i) text += u'\r';
    text += entries[i];
  }
  remotereq::ReplyWide(c, text);
  return answer;
}

}  // namespace

void SetDriverListHooks(const DriverListHooks* hooks) { g_hooks.store(hooks); }
const DriverListHooks* GetDriverListHooks() { return g_hooks.load(); }

namespace remotereq {

int FillPrintModeCombo(CommandCall& c) { return ListRequest(c, kSubPrintModes, false); }
int FillSensorCombo(CommandCall& c) { return ListRequest(c, kSubSensors, true); }

}  // namespace remotereq
