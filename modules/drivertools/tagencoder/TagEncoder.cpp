// The entry points of TagEncoder. Each checks its session handle first; a rejected handle
// gives -1 (a null handle from EPC_OpenSession).
#include "modules/drivertools/tagencoder/TagEncoder.h"

#include <QWidget>

#include <cstring>
#include <memory>
#include <string>

#include "modules/drivertools/tagencoder/EpcApp.h"
#include "modules/drivertools/tagencoder/EpcMerge.h"
#include "platform/memory/SessionHandles.h"
#include "platform/module/EntryGuard.h"

namespace {

constexpr const char* kModule = "TagEncoder";
constexpr std::uint32_t kCheckWord = 0x55AA55AA;

// One table shared by all entry points, built on the first call rather than at load time.
plat::SessionHandles<CEpcApp, kCheckWord>& Sessions() {
  static plat::SessionHandles<CEpcApp, kCheckWord> sessions;
  return sessions;
}

// A UTF-16 text read no further than the merge limit: a longer one is refused anyway.
std::u16string_view BoundedText(const char16_t* text) {
  // A null text becomes an empty one, which EpcMergeVariableText refuses.
  if (!text) return {};
  std::size_t n = 0;
  while (n < kEpcVariableTextLimit && text[n]) ++n;
  // A text of 1000 units or more comes back as exactly 1000, which still meets the merge's >=
  // limit and is refused rather than merged in part.
  return {text, n};
}

}  // namespace

OVN_EXPORT EPC_HANDLE EPC_OpenSession(EPC_TEXTCALLBACK callback, std::intptr_t user) {
  return plat::GuardEntry(kModule, "EPC_OpenSession", EPC_HANDLE(nullptr), [&]() -> EPC_HANDLE {
    auto app = std::make_unique<CEpcApp>(callback, user);
    EPC_HANDLE h = Sessions().Open(app.get());
    // Ownership passes to the table only once a handle exists; otherwise the unique_ptr deletes
    // the app and the caller gets null.
    if (h) app.release();
    return h;
  });
}

OVN_EXPORT int EPC_CloseSession(EPC_HANDLE handle) {
  return plat::GuardEntry(kModule, "EPC_CloseSession", kEpcBadHandle, [&] {
    // Takes the app back out of the table, so it is deleted when this scope ends.
    std::unique_ptr<CEpcApp> app(Sessions().Close(handle));
    return app ? 0 : kEpcBadHandle;
  });
}

OVN_EXPORT int EPC_Activate(EPC_HANDLE handle, void* parent, std::int32_t capacityBits, std::int32_t placeholderId,
                            EPC_HOSTDATA* host, std::intptr_t unused) {
  return plat::GuardEntry(kModule, "EPC_Activate", kEpcCannotShow, [&] {
    CEpcApp* app = Sessions().Find(handle);
    if (!app) return kEpcBadHandle;
    // The cast from void* checks nothing: the host must pass a pointer that was converted from
    // QWidget* itself, not from a derived class with another base first.
    return app->Activate(static_cast<QWidget*>(parent), capacityBits, placeholderId, host, unused);
  });
}

OVN_EXPORT int EPC_Deactivate(EPC_HANDLE handle) {
  return plat::GuardEntry(kModule, "EPC_Deactivate", kEpcNotShown, [&] {
    CEpcApp* app = Sessions().Find(handle);
    return app ? app->Deactivate() : kEpcBadHandle;
  });
}

OVN_EXPORT int EPC_GetSettingFromControls(EPC_HANDLE handle, EPC_HOSTDATA* host) {
  return plat::GuardEntry(kModule, "EPC_GetSettingFromControls", kEpcInvalid, [&] {
    CEpcApp* app = Sessions().Find(handle);
    return app ? app->GetSettingFromControls(host) : kEpcBadHandle;
  });
}

OVN_EXPORT int EPC_MergeVariableData(EPC_HANDLE handle, EPC_HOSTDATA* host, const char16_t* text) {
  return plat::GuardEntry(kModule, "EPC_MergeVariableData", kEpcNotMerged, [&] {
    // The session is only checked for existence; the merge works on the host's block alone and
    // needs no panel on screen.
    if (!Sessions().Find(handle)) return kEpcBadHandle;
    if (!host || !host->tagData) return kEpcNotMerged;
    // Reads at most 52 characters, the digits of the longest scheme, even if no terminator
    // follows.
    std::string hex(host->tagData, strnlen(host->tagData, 2 * kEpcMaxBytes));
    const int result = EpcMergeVariableText(hex, host->record[kEpcHostFlagsOffset], BoundedText(text));
    // Written on success only. The longest result is 52 digits plus the terminator, the 53
    // characters tagData must hold.
    if (result == kEpcMergeDone) std::memcpy(host->tagData, hex.c_str(), hex.size() + 1);
    return result;
  });
}

OVN_EXPORT int EPC_ScreenMergeVariableData(EPC_HANDLE handle, const char16_t* text) {
  return plat::GuardEntry(kModule, "EPC_ScreenMergeVariableData", kEpcNotMerged, [&] {
    CEpcApp* app = Sessions().Find(handle);
    return app ? app->ScreenMerge(BoundedText(text)) : kEpcBadHandle;
  });
}
