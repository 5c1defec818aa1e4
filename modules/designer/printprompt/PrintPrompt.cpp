// The module's entry points: sessions in sized, checked blocks; the prompt shown modally on
// the caller's thread.
#include "modules/designer/printprompt/PrintPrompt.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "modules/designer/printprompt/PromptDialog.h"
#include "modules/designer/printprompt/PromptOrder.h"
#include "platform/memory/SessionHandles.h"
#include "platform/module/EntryGuard.h"

using namespace printprompt;

namespace {

constexpr char kModule[] = "PrintPrompt";

plat::SessionHandles<PromptSession, kCheckWord, kSessionSize>& Sessions() {
  static plat::SessionHandles<PromptSession, kCheckWord, kSessionSize> sessions;
  return sessions;
}

// The field edit control's class is registered for this module while any session is open.
int g_instance;
std::mutex g_classLock;
int g_openSessions = 0;

void ClassUsed(int delta) {
  std::lock_guard lock(g_classLock);
  if (delta > 0 && g_openSessions++ == 0) LabField_Register(&g_instance);
  if (delta < 0 && --g_openSessions == 0) LabField_Unregister(&g_instance);
}

std::u16string Text(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

}  // namespace

OVN_EXPORT void* PrintPrompt_OpenSession(std::intptr_t userValue, Callback callback) {
  return plat::GuardEntry(kModule, "PrintPrompt_OpenSession", static_cast<void*>(nullptr), [&]() -> void* {
    auto session = std::make_unique<PromptSession>();
    session->userValue = userValue;
    session->callback = callback;
    void* handle = Sessions().Open(session.get());
    if (!handle) return nullptr;
    session.release();
    ClassUsed(+1);
    return handle;
  });
}

OVN_EXPORT int PrintPrompt_PassFormatCharacters(void* handle, char16_t c1, char16_t c2, char16_t c3, char16_t c4,
                                                char16_t c5, char16_t c6) {
  return plat::GuardEntry(kModule, "PrintPrompt_PassFormatCharacters", 0, [&] {
    PromptSession* session = Sessions().Find(handle);
    if (!session) return 0;
    session->formatChars = {c1, c2, c3, c4, c5, c6};
    return 1;
  });
}

OVN_EXPORT int PrintPrompt_EditDataFieldsEx(void* handle, void* parent, Position* position, const char16_t* caption,
                                            const char16_t* okText, const char16_t* cancelText, int sortMode,
                                            int maxRows, int count, VariableRecordEx* records) {
  return plat::GuardEntry(kModule, "PrintPrompt_EditDataFieldsEx", 0, [&] {
    PromptSession* session = Sessions().Find(handle);
    if (!session || count <= 0 || !records) return 0;
    PromptRequest request;
    request.position = position;
    request.caption = Text(caption);
    request.okText = Text(okText);
    request.cancelText = Text(cancelText);
    request.maxRows = maxRows;
    request.records = records;
    request.order = DisplayOrder(records, count, sortMode);
    PromptDialog dialog(static_cast<QWidget*>(parent), *session, request);
    if (dialog.exec() != QDialog::Accepted) return 0;
    const auto& values = dialog.Values();
    for (int i = 0; i < count; ++i) {
      VariableRecordEx& r = records[i];
      r.index = i;
      const std::u16string& v = values[std::size_t(i)];
      const std::size_t n = std::min(v.size(), std::size_t(kValueChars - 1));
      std::copy_n(v.data(), n, r.value);
      std::fill(r.value + n, r.value + kValueChars, u'\0');
    }
    return 1;
  });
}

OVN_EXPORT int PrintPrompt_EditDataFields(void* handle, void* parent, Position* position, const char16_t* caption,
                                          const char16_t* okText, const char16_t* cancelText, int sortMode,
                                          int maxRows, int count, VariableRecord* records) {
  return plat::GuardEntry(kModule, "PrintPrompt_EditDataFields", 0, [&] {
    if (!Sessions().Find(handle) || count <= 0 || !records) return 0;
    std::vector<VariableRecordEx> copies(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      const VariableRecord& r = records[i];
      VariableRecordEx& c = copies[std::size_t(i)];
      c.index = r.index;
      c.sortKey1 = r.sortKey1;
      c.sortKey2 = r.sortKey2;
      std::copy(std::begin(r.prompt), std::end(r.prompt), c.prompt);
      c.maxLength = r.maxLength;
      std::copy(std::begin(r.mask), std::end(r.mask), c.mask);
      std::copy(std::begin(r.value), std::end(r.value), c.value);
      c.passThrough = 1;
    }
    const int result = PrintPrompt_EditDataFieldsEx(handle, parent, position, caption, okText, cancelText, sortMode,
                                                    maxRows, count, copies.data());
    if (result == 1) {
      for (int i = 0; i < count; ++i) {
        records[i].index = copies[std::size_t(i)].index;
        std::copy(std::begin(copies[std::size_t(i)].value), std::end(copies[std::size_t(i)].value), records[i].value);
      }
    }
    return result;
  });
}

OVN_EXPORT int PrintPrompt_CloseSession(void* handle) {
  return plat::GuardEntry(kModule, "PrintPrompt_CloseSession", 0, [&] {
    PromptSession* session = Sessions().Close(handle);
    if (!session) return 0;
    delete session;
    ClassUsed(-1);
    return 1;
  });
}
