#include "modules/barcode/1DBarDll/MailCodeUi/MailCodeUi.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

#include "modules/barcode/1DBarDll/MailCodeEnc/MailCodeEnc.h"
#include "modules/barcode/1DBarDll/MailCodeUi/BarGeometry.h"
#include "modules/barcode/1DBarDll/MailCodeUi/PanelCalls.h"
#include "platform/gdi/Owned.h"
#include "platform/module/EntryGuard.h"

struct ImbUiSession {
  std::uint32_t size = sizeof(ImbUiSession);
  std::uint32_t check = 0x4D435549;  // while the session lives
  ImbSession* encoder = nullptr;
  ImbCallback callback = nullptr;
  std::string data;
  void* panel = nullptr;  // the shown panel, through the panel's calls
  ImbTextCallback onText = nullptr;
  void* context = nullptr;
};

namespace mailcodeui {
namespace {
std::atomic<const PanelCalls*> g_calls{nullptr};
std::atomic<const PanelCalls* (*)()> g_loader{nullptr};
std::once_flag g_loaded;
}  // namespace

void SetPanelCalls(const PanelCalls* calls) { g_calls = calls; }
void SetPanelLoader(const PanelCalls* (*loader)()) { g_loader = loader; }

const PanelCalls* GetPanelCalls() {
  if (const PanelCalls* calls = g_calls.load()) return calls;
  std::call_once(g_loaded, [] {
    if (const auto loader = g_loader.load()) {
      const PanelCalls* loaded = loader();
      const PanelCalls* none = nullptr;
      if (loaded) g_calls.compare_exchange_strong(none, loaded);
    }
  });
  return g_calls.load();
}

}  // namespace mailcodeui

namespace {
bool Live(const ImbUiSession* s) { return s && s->size == sizeof(ImbUiSession) && s->check == 0x4D435549; }

void ClosePanel(ImbUiSession* s) {
  if (!s->panel) return;
  if (const mailcodeui::PanelCalls* calls = mailcodeui::GetPanelCalls()) calls->close(s->panel);
  s->panel = nullptr;
}

void Edited(void* owner, const char* typed) {
  auto* s = static_cast<ImbUiSession*>(owner);
  s->data = typed ? typed : "";
  if (s->onText) s->onText(s->context, s->data.c_str());
}
}  // namespace

ImbUiSession* IMB_OpenSession(ImbCallback callback) {
  return plat::GuardEntry("MailCodeUi", __func__, static_cast<ImbUiSession*>(nullptr), [&]() -> ImbUiSession* {
    ImbSession* encoder = IMB_InitSession();
    if (!encoder) return nullptr;
    auto* s = new ImbUiSession;
    s->encoder = encoder;
    s->callback = callback;
    return s;
  });
}

int IMB_CloseSession(ImbUiSession* s) {
  return plat::GuardEntry("MailCodeUi", __func__, 0, [&] {
    if (!Live(s)) return 0;
    ClosePanel(s);
    IMB_ExitSession(s->encoder);
    s->check = 0;
    delete s;
    return 1;
  });
}

int IMB_Activate(ImbUiSession* s, void* frame, const char* data, ImbTextCallback onText, void* context) {
  return plat::GuardEntry("MailCodeUi", __func__, 0, [&] {
    if (!Live(s) || !frame) return 0;
    const mailcodeui::PanelCalls* calls = mailcodeui::GetPanelCalls();
    if (!calls) return 0;
    ClosePanel(s);
    s->data = data ? data : "";
    s->onText = onText;
    s->context = context;
    s->panel = calls->show(s->encoder, frame, s->data.c_str(), &Edited, s);
    return s->panel ? 1 : 0;
  });
}

int IMB_Deactivate(ImbUiSession* s) {
  return plat::GuardEntry("MailCodeUi", __func__, 0, [&] {
    if (!Live(s)) return 0;
    ClosePanel(s);
    return 1;
  });
}

int IMB_GetImbData(ImbUiSession* s, char* out, int capacity) {
  return plat::GuardEntry("MailCodeUi", __func__, 0, [&] {
    if (!Live(s) || !out || capacity < 1) return 0;
    const std::size_t n = std::min<std::size_t>(s->data.size(), std::size_t(capacity) - 1);
    std::memcpy(out, s->data.data(), n);
    out[n] = 0;
    return int(n);
  });
}

int IMB_UpdateData(ImbUiSession* s, const char* data) {
  return plat::GuardEntry("MailCodeUi", __func__, 0, [&] {
    if (!Live(s) || !data) return 0;
    s->data = data;
    if (s->panel)
      if (const mailcodeui::PanelCalls* calls = mailcodeui::GetPanelCalls()) calls->setData(s->panel, s->data.c_str());
    return 1;
  });
}

int IMB_CheckifOkBarcodeData(ImbUiSession* s, const char* data) {
  return plat::GuardEntry("MailCodeUi", __func__, 0, [&] {
    if (!Live(s) || !data) return 0;
    // the whole encoding: the lengths of tracking and routing digits count as well
    const char* bars = IMB_mailBarcode(s->encoder, data);
    return bars && IMB_getErrorCode(s->encoder) == 0 ? 1 : 0;
  });
}

HBITMAP IMB_GetBitmapFromData(ImbUiSession* s, const char* data, int barHeight, int spacing, int moduleWidth,
                              int* error) {
  return plat::GuardEntry("MailCodeUi", __func__, static_cast<HBITMAP>(nullptr), [&]() -> HBITMAP {
    if (error) *error = 0;
    if (!Live(s) || !data || barHeight < 3 || moduleWidth < 1 || spacing < 0) {
      if (error) *error = -1;
      return nullptr;
    }
    const char* bars = IMB_mailBarcode(s->encoder, data);
    if (!bars || IMB_getErrorCode(s->encoder) != 0) {
      if (error) *error = IMB_getErrorCode(s->encoder) ? IMB_getErrorCode(s->encoder) : -2;
      return nullptr;
    }
    const int unit = barHeight / 3, step = moduleWidth + spacing;
    const int width = step * 65 - spacing, height = 3 * unit;
    HDC memory = CreateCompatibleDC(nullptr);
    plat::gdi::BitmapCanvas picture;
    if (!picture.Hold(memory, CreateCompatibleBitmap(memory, width, height))) {
      if (error) *error = -3;
      return nullptr;
    }
    PatBlt(memory, 0, 0, width, height, WHITENESS);
    mailcodeui::ForEachBar(bars, unit, step, moduleWidth,
                           [memory](int x, int y, int w, int h) { PatBlt(memory, x, y, w, h, BLACKNESS); });
    return picture.Take();
  });
}
