// A transport module with every entry but SockHub_SetAbortFlag: the binding must refuse it
// whole.
#include "modules/comm/SockHub.h"

OVN_EXPORT int SockHub_InitServer(std::intptr_t, int, HSOCKHUB*, int) { return 0; }
OVN_EXPORT int SockHub_InitClient(std::intptr_t, const char*, int, SockHubCallback, std::intptr_t, HSOCKHUB*,
                                  std::intptr_t) {
  return 0;
}
OVN_EXPORT int SockHub_ExInitClient(std::intptr_t, const char*, int, SockHubCallback, std::intptr_t, HSOCKHUB*,
                                    std::intptr_t, int) {
  return 0;
}
OVN_EXPORT int SockHub_RegisterCallback(HSOCKHUB, SockHubCallback, std::intptr_t) { return 0; }
OVN_EXPORT int SockHub_DataProcessed(HSOCKHUB) { return 0; }
OVN_EXPORT int SockHub_ExitServer(HSOCKHUB) { return 0; }
OVN_EXPORT int SockHub_ExitClient(HSOCKHUB) { return 0; }
OVN_EXPORT int SockHub_SendData(HSOCKHUB, const char*, int) { return 0; }
