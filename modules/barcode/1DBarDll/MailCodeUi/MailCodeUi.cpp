#include "modules/barcode/1DBarDll/MailCodeUi/MailCodeUi.h"

#include <QApplication>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <string>

#include "modules/barcode/1DBarDll/MailCodeEnc/MailCodeEnc.h"
#include "modules/barcode/1DBarDll/MailCodeUi/BarGeometry.h"
#include "modules/barcode/1DBarDll/MailCodeUi/ImbPanel.h"
#include "platform/gdi/Owned.h"
#include "platform/module/EntryGuard.h"

struct ImbUiSession {
  std::uint32_t size = sizeof(ImbUiSession);
  std::uint32_t check = 0x4D435549;  // while the session lives
  ImbSession* encoder = nullptr;
  ImbCallback callback = nullptr;
  std::string data;
  QPointer<mailcodeui::ImbPanel> panel;  // null once its frame is gone
};

namespace {
bool Live(const ImbUiSession* s) { return s && s->size == sizeof(ImbUiSession) && s->check == 0x4D435549; }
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
    delete s->panel.data();
    IMB_ExitSession(s->encoder);
    s->check = 0;
    delete s;
    return 1;
  });
}

int IMB_Activate(ImbUiSession* s, void* frame, const char* data, ImbTextCallback onText, void* context) {
  return plat::GuardEntry("MailCodeUi", __func__, 0, [&] {
    if (!Live(s) || !frame || !qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;
    auto* parent = static_cast<QWidget*>(frame);
    delete s->panel.data();
    s->data = data ? data : "";
    auto* panel = new mailcodeui::ImbPanel(s->encoder, parent);
    if (!parent->layout()) new QVBoxLayout(parent);
    parent->layout()->setContentsMargins(0, 0, 0, 0);
    parent->layout()->addWidget(panel);
    panel->SetData(s->data);
    panel->onEdited = [s, onText, context](const std::string& typed) {
      s->data = typed;
      if (onText) onText(context, s->data.c_str());
    };
    panel->show();
    s->panel = panel;
    return 1;
  });
}

int IMB_Deactivate(ImbUiSession* s) {
  return plat::GuardEntry("MailCodeUi", __func__, 0, [&] {
    if (!Live(s)) return 0;
    delete s->panel.data();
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
    if (s->panel) s->panel->SetData(s->data);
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
