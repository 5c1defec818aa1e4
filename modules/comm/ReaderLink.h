// Entry points of ReaderLink.so: one data link per session to a scanner or similar reader,
// over a serial line (with a listener thread) or TCP/IP through SockHub (client or server).
// Received blocks go to the host's callback; the next block waits for the host's
// acknowledgement. Bound by name or through the ordinal table.
#pragma once
#include <cstdint>

#include "platform/module/Export.h"

struct ReaderLinkSession;
using HREADERLINK = ReaderLinkSession*;

// event 0 connected ("COM3" of a serial link, the peer's address or host name of a TCP
// link), 1 closed (empty text), 2 data (the bytes and their count).
using ReaderLinkCallback = int (*)(int event, const char* data, int length, std::intptr_t user);

enum ReaderLinkResult : int {
  READERLINK_OK = 0,
  READERLINK_Failed = -1,
  READERLINK_NotConnected = -2,
  READERLINK_BadSession = -3,
  READERLINK_SendFailed = -4,
  READERLINK_NoMemory = -5,
  READERLINK_AlreadyConnected = -7,
};

enum ReaderLinkOrdinal : unsigned {
  ORD_ReaderLink_NewSession = 100,
  ORD_ReaderLink_Open = 101,
  ORD_ReaderLink_Close = 102,
  ORD_ReaderLink_EndSession = 103,
  ORD_ReaderLink_DataProcessed = 104,
  ORD_ReaderLink_SendData = 105,
  ORD_ReaderLink_SetDebugFlag = 106,
  ORD_ReaderLink_GetHostAddress = 107,
  ORD_ReaderLink_OpenEx = 108,
};

// The longest port text or host name a session keeps; the address text handed out by
// ReaderLink_GetHostAddress fits in this many bytes with its terminating zero.
inline constexpr int kReaderLinkTextBytes = 260;
// Serial data are handed over in blocks of at most this many bytes.
inline constexpr int kReaderLinkBlockBytes = 2048;

// Module start and stop: called once after loading and before unloading. Start binds the
// TCP/IP transport from the module's own folder; without it TCP/IP links fail to open.
OVN_EXPORT int ReaderLink_ModuleStart();
OVN_EXPORT void ReaderLink_ModuleStop();

OVN_EXPORT int ReaderLink_NewSession(std::intptr_t user, HREADERLINK* out);
// lineSettings: a serial line's settings word in the low 16 bits and its flow control in the
// high 16 bits; for TCP/IP the port in the low 16 bits (0: 1500).
OVN_EXPORT int ReaderLink_Open(HREADERLINK s, const char* port, unsigned lineSettings, int listen,
                               ReaderLinkCallback callback, std::intptr_t callbackUser);
OVN_EXPORT int ReaderLink_OpenEx(HREADERLINK s, const char* port, unsigned lineSettings, int listen,
                                 ReaderLinkCallback callback, std::intptr_t callbackUser, int timeoutSeconds);
OVN_EXPORT int ReaderLink_Close(HREADERLINK s);
OVN_EXPORT int ReaderLink_EndSession(HREADERLINK s);
OVN_EXPORT int ReaderLink_DataProcessed(HREADERLINK s);
OVN_EXPORT int ReaderLink_SendData(HREADERLINK s, const char* data, int length);
OVN_EXPORT int ReaderLink_SetDebugFlag(HREADERLINK s, int flag);
// `out` takes at least kReaderLinkTextBytes bytes.
OVN_EXPORT int ReaderLink_GetHostAddress(HREADERLINK s, char* out);
