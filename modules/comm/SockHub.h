// Entry points of SockHub.so: one TCP connection per handle, as a client of a printer or
// device or as a server waiting for one peer. Bound by name (printer drivers) or through
// the ordinal table (ReaderLink).
#pragma once
#include <cstdint>

#include "platform/module/Export.h"

struct SockHubRecord;
using HSOCKHUB = SockHubRecord*;

// event 0 connected or ready to write (data: host name or peer address), 1 closed (empty
// text), 2 data received (zero-terminated, length the byte count), 3 a client's peer
// stopped taking bytes while a send or the close waits on it (data "1": for half the
// write time-out) or takes them again ("0").
using SockHubCallback = int (*)(int event, const char* data, int length, std::intptr_t user);

enum SockHubResult : int {
  SOCKHUB_OK = 0,
  SOCKHUB_NoMemory = -1,
  SOCKHUB_BadHandle = -2,
  SOCKHUB_ServerFailed = -4,
  SOCKHUB_NotConnected = -5,
  SOCKHUB_Aborted = -6,
  SOCKHUB_Closing = -8,
};

enum SockHubOrdinal : unsigned {
  ORD_SockHub_InitServer = 100,
  ORD_SockHub_ExitServer = 101,
  ORD_SockHub_RegisterCallback = 102,
  ORD_SockHub_SendData = 103,
  ORD_SockHub_DataProcessed = 104,
  ORD_SockHub_InitClient = 105,
  ORD_SockHub_ExitClient = 106,
  ORD_SockHub_SetAbortFlag = 107,
  ORD_SockHub_ExInitClient = 108,
  ORD_SockHub_ExitClientEx = 109,
  ORD_SockHub_InitClientNP = 110,
  ORD_SockHub_ReceiveData = 111,
  ORD_SockHub_SetLogFile = 112,
  ORD_SockHub_SendDataEx = 113,
  ORD_SockHub_ExitClientLeft = 114,
};

using SockHub_InitServerProc = int (*)(std::intptr_t user, int port, HSOCKHUB* out, int trace);
using SockHub_ExitServerProc = int (*)(HSOCKHUB h);
using SockHub_RegisterCallbackProc = int (*)(HSOCKHUB h, SockHubCallback callback, std::intptr_t user);
using SockHub_SendDataProc = int (*)(HSOCKHUB h, const char* data, int length);
// As SendData, and `*sent` is the count of bytes the connection took, also after a failure.
using SockHub_SendDataExProc = int (*)(HSOCKHUB h, const char* data, int length, int* sent);
using SockHub_DataProcessedProc = int (*)(HSOCKHUB h);
using SockHub_InitClientProc = int (*)(std::intptr_t user, const char* host, int port, SockHubCallback callback,
                                       std::intptr_t callbackUser, HSOCKHUB* out, std::intptr_t reserved);
// Closes a client after the peer took every byte: the close waits while the peer takes
// bytes and fails (-8) once it took none for the write time-out, or on a reset.
using SockHub_ExitClientProc = int (*)(HSOCKHUB h);
using SockHub_SetAbortFlagProc = int (*)(HSOCKHUB h, int flag);
using SockHub_ExInitClientProc = int (*)(std::intptr_t user, const char* host, int port, SockHubCallback callback,
                                         std::intptr_t callbackUser, HSOCKHUB* out, std::intptr_t reserved,
                                         int timeoutSeconds);
// With a wait (ms): the peer must close its side within it.
using SockHub_ExitClientExProc = int (*)(HSOCKHUB h, int gracefulWaitMs);
using SockHub_InitClientNPProc = HSOCKHUB (*)(std::intptr_t user, const char* host, int port, SockHubCallback callback,
                                              std::intptr_t callbackUser, std::intptr_t reserved);
using SockHub_ReceiveDataProc = int (*)(HSOCKHUB h, char* buffer, int maximum);
using SockHub_SetLogFileProc = void (*)(const char* path);
// As ExitClient, and `*left` is the count of sent bytes the peer had not taken when the
// connection ended (0 after a clean close).
using SockHub_ExitClientLeftProc = int (*)(HSOCKHUB h, std::int64_t* left);

// Module start and stop: called once after loading and before unloading.
OVN_EXPORT int SockHub_ModuleStart();
OVN_EXPORT void SockHub_ModuleStop();

OVN_EXPORT int SockHub_InitServer(std::intptr_t user, int port, HSOCKHUB* out, int trace);
OVN_EXPORT int SockHub_ExitServer(HSOCKHUB h);
OVN_EXPORT int SockHub_RegisterCallback(HSOCKHUB h, SockHubCallback callback, std::intptr_t user);
OVN_EXPORT int SockHub_SendData(HSOCKHUB h, const char* data, int length);
OVN_EXPORT int SockHub_SendDataEx(HSOCKHUB h, const char* data, int length, int* sent);
OVN_EXPORT int SockHub_DataProcessed(HSOCKHUB h);
OVN_EXPORT int SockHub_InitClient(std::intptr_t user, const char* host, int port, SockHubCallback callback,
                                  std::intptr_t callbackUser, HSOCKHUB* out, std::intptr_t reserved);
OVN_EXPORT int SockHub_ExitClient(HSOCKHUB h);
OVN_EXPORT int SockHub_SetAbortFlag(HSOCKHUB h, int flag);
OVN_EXPORT int SockHub_ExInitClient(std::intptr_t user, const char* host, int port, SockHubCallback callback,
                                    std::intptr_t callbackUser, HSOCKHUB* out, std::intptr_t reserved,
                                    int timeoutSeconds);
OVN_EXPORT int SockHub_ExitClientEx(HSOCKHUB h, int gracefulWaitMs);
OVN_EXPORT int SockHub_ExitClientLeft(HSOCKHUB h, std::int64_t* left);
OVN_EXPORT HSOCKHUB SockHub_InitClientNP(std::intptr_t user, const char* host, int port, SockHubCallback callback,
                                         std::intptr_t callbackUser, std::intptr_t reserved);
OVN_EXPORT int SockHub_ReceiveData(HSOCKHUB h, char* buffer, int maximum);
OVN_EXPORT void SockHub_SetLogFile(const char* path);
