// The transport module's entry points as a driver binds them: by name, from the driver
// module's own folder, all nine or none. A missing transport leaves the driver working;
// only its network ports fail to open.
#pragma once
#include <filesystem>

#include "modules/comm/SockHub.h"

struct SockHubEntries {
  SockHub_InitServerProc initServer = nullptr;
  SockHub_InitClientProc initClient = nullptr;
  SockHub_ExInitClientProc exInitClient = nullptr;
  SockHub_RegisterCallbackProc registerCallback = nullptr;
  SockHub_DataProcessedProc dataProcessed = nullptr;
  SockHub_ExitServerProc exitServer = nullptr;
  SockHub_ExitClientProc exitClient = nullptr;
  SockHub_SendDataProc sendData = nullptr;
  SockHub_SetAbortFlagProc setAbortFlag = nullptr;
  SockHub_ExitClientExProc exitClientEx = nullptr;  // optional: only one driver family uses it
  SockHub_SendDataExProc sendDataEx = nullptr;      // optional: a transport without it resends whole pieces
  SockHub_ExitClientLeftProc exitClientLeft = nullptr;  // optional: a transport without it cannot tell
};

// Loads "SockHub.so" from `folder` when the file exists and is readable; true when all nine
// entries were bound (else the module is freed and the table cleared).
bool LoadSockHub(const std::filesystem::path& folder);
void ResetSockHubEntries();
const SockHubEntries& BoundSockHub();
bool SockHubBound();

// Each calls the bound entry with the same arguments; without a transport the calls that
// open or send fail (never 0, which would read as success), the others answer 0.
int SafeSockHub_InitServer(std::intptr_t user, int port, HSOCKHUB* out, int trace);
int SafeSockHub_InitClient(std::intptr_t user, const char* host, int port, SockHubCallback callback,
                           std::intptr_t callbackUser, HSOCKHUB* out, std::intptr_t reserved);
int SafeSockHub_ExInitClient(std::intptr_t user, const char* host, int port, SockHubCallback callback,
                             std::intptr_t callbackUser, HSOCKHUB* out, std::intptr_t reserved, int timeoutSeconds);
int SafeSockHub_RegisterCallback(HSOCKHUB h, SockHubCallback callback, std::intptr_t user);
int SafeSockHub_DataProcessed(HSOCKHUB h);
int SafeSockHub_ExitServer(HSOCKHUB h);
int SafeSockHub_ExitClient(HSOCKHUB h);
// As ExitClient; `*left` is what the peer had not taken of the sent bytes, -1 after a
// failed close of a transport that cannot tell.
int SafeSockHub_ExitClientLeft(HSOCKHUB h, std::int64_t* left);
int SafeSockHub_SendData(HSOCKHUB h, const char* data, int length);
// As SendData; `*sent` is what the connection took (0 with a transport that cannot tell).
int SafeSockHub_SendDataEx(HSOCKHUB h, const char* data, int length, int* sent);
int SafeSockHub_SetAbortFlag(HSOCKHUB h, int flag);
