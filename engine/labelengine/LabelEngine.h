// The plain entry points of LabelEngine.so. A host either drives the engine classes itself
// or starts the engine as a print server without a user interface: the TCP server then
// serves remote clients on its own threads until the host stops it. Start and stop are
// explicit calls; nothing runs when the library is loaded.
#pragma once
#include <cstdint>

#include "platform/module/Export.h"

class CSetupData;
class CWorkspace;

// The host's start-up callback: code 1 with the address of an 8-bit text (a failure or a
// trace message), code 0 with the number of connected TCP clients.
using OvnStartCallback = void (*)(int code, std::intptr_t value, std::intptr_t user);

// 1 when the server runs, 0 when it does not (the reason went to the callback) or already runs.
OVN_EXPORT int OVNDLL_StartIpListener(OvnStartCallback callback, std::intptr_t user);
// 1 when a running server was stopped and everything the start made undone, else 0.
OVN_EXPORT int OVNDLL_StopIpListener();
OVN_EXPORT CSetupData* OVNDLL_GetSetupDataClass();
OVN_EXPORT CWorkspace* OVNDLL_GetWorkspaceClass();
