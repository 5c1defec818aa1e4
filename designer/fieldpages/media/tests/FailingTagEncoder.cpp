// A tag encoder module with every entry point whose panel cannot be shown: activating and
// reading answer -3, so that a host page's failure path runs against a real module.
#include "modules/drivertools/tagencoder/TagEncoder.h"

namespace {
int session;
}

OVN_EXPORT EPC_HANDLE EPC_OpenSession(EPC_TEXTCALLBACK, std::intptr_t) { return &session; }
OVN_EXPORT int EPC_CloseSession(EPC_HANDLE) { return 0; }
OVN_EXPORT int EPC_Activate(EPC_HANDLE, void*, std::int32_t, std::int32_t, EPC_HOSTDATA*, std::intptr_t) {
  return kEpcCannotShow;
}
OVN_EXPORT int EPC_Deactivate(EPC_HANDLE) { return kEpcNotShown; }
OVN_EXPORT int EPC_GetSettingFromControls(EPC_HANDLE, EPC_HOSTDATA*) { return kEpcInvalid; }
OVN_EXPORT int EPC_MergeVariableData(EPC_HANDLE, EPC_HOSTDATA*, const char16_t*) { return kEpcMergeRefused; }
OVN_EXPORT int EPC_ScreenMergeVariableData(EPC_HANDLE, const char16_t*) { return kEpcNotShown; }
