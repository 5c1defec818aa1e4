#include "modules/comm/ReaderLink.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include "modules/comm/ReaderLinkSession.h"
#include "platform/module/EntryGuard.h"
#include "platform/module/Module.h"
#include "platform/serial/PortTable.h"
#include "platform/trace/Trace.h"

namespace {

constexpr std::uint32_t kSizeTag = 2672;
constexpr std::uint32_t kCheck = 0x5A5A5A5A;
constexpr int kDefaultTcpPort = 1500;

// The transport, bound by ordinal at module start from this module's own folder.
struct Transport {
  std::unique_ptr<plat::BoundModule> module;
  SockHub_InitServerProc initServer = nullptr;
  SockHub_ExitServerProc exitServer = nullptr;
  SockHub_RegisterCallbackProc registerCallback = nullptr;
  SockHub_SendDataProc sendData = nullptr;
  SockHub_DataProcessedProc dataProcessed = nullptr;
  SockHub_ExitClientProc exitClient = nullptr;
  SockHub_ExInitClientProc exInitClient = nullptr;
};
std::mutex gTransportLock;
Transport gTransport;

Transport Bound() {
  std::lock_guard lock(gTransportLock);
  Transport t;
  t.initServer = gTransport.initServer;
  t.exitServer = gTransport.exitServer;
  t.registerCallback = gTransport.registerCallback;
  t.sendData = gTransport.sendData;
  t.dataProcessed = gTransport.dataProcessed;
  t.exitClient = gTransport.exitClient;
  t.exInitClient = gTransport.exInitClient;
  return t;
}

bool Valid(const ReaderLinkSession* s) { return s && s->sizeTag == kSizeTag && s->check == kCheck; }

std::filesystem::path OwnFile() { return plat::ModuleFileContaining(reinterpret_cast<const void*>(&OwnFile)); }

// "COM" (any case) and only digits, at least 1: the 0-based index; else -1.
int SerialIndex(const std::string& port) {
  if (port.size() < 4 || port.size() > 9) return -1;
  for (int i = 0; i < 3; ++i)
    if (std::toupper(static_cast<unsigned char>(port[static_cast<std::size_t>(i)])) != "COM"[i]) return -1;
  for (std::size_t i = 3; i < port.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(port[i]))) return -1;
  const int n = std::atoi(port.c_str() + 3);
  return n >= 1 ? n - 1 : -1;
}

int TransportCallback(int event, const char* data, int length, std::intptr_t user) {
  auto* s = reinterpret_cast<ReaderLinkSession*>(user);
  if (!Valid(s)) return 0;
  if (event == 3) return 1;  // the peer's reading pace: nothing for a scanner's host
  if (event == 0) {
    std::lock_guard lock(s->peerLock);
    s->tcpPeer = true;
    s->peerAddress = data ? data : "";
  }
  const int result = CallHost(s, event, data, length);
  if (event == 1) {
    std::lock_guard lock(s->peerLock);
    s->tcpPeer = false;
  }
  return event == 2 ? result : 1;
}

bool TcpOpen(ReaderLinkSession* s, const Transport& t) {
  const int port = (s->lineSettings & 0xFFFF) ? static_cast<int>(s->lineSettings & 0xFFFF) : kDefaultTcpPort;
  HSOCKHUB h = nullptr;
  if (s->listen) {
    ReaderTrace(s, "Starting TCP/IP listen mode");
    if (!t.initServer || t.initServer(s->user, port, &h, s->debug ? 1 : 0) != 0 || !h) return false;
    t.registerCallback(h, &TransportCallback, reinterpret_cast<std::intptr_t>(s));
  } else {
    ReaderTrace(s, "Starting TCP/IP client mode");
    if (!t.exInitClient ||
        t.exInitClient(s->user, s->port.c_str(), port, &TransportCallback, reinterpret_cast<std::intptr_t>(s), &h,
                       s->debug ? 1 : 0, s->timeoutSeconds) != 0 ||
        !h)
      return false;
  }
  s->transport = h;
  return true;
}

int CloseLink(ReaderLinkSession* s) {
  ReaderTrace(s, "ReaderLink_Close: Closing port");
  if (s->serial) {
    SerialLinkClose(s);
  } else {
    const Transport t = Bound();
    if (s->listen && t.exitServer)
      t.exitServer(s->transport);
    else if (t.exitClient)
      t.exitClient(s->transport);
    s->transport = nullptr;
    std::lock_guard lock(s->peerLock);
    s->tcpPeer = false;
  }
  s->connected = false;
  return READERLINK_OK;
}

}  // namespace

void ReaderTrace(const ReaderLinkSession* s, const std::string& text) {
  if (s->debug) plat::Trace("READERLINK", text);
}

int CallHost(ReaderLinkSession* s, int event, const char* data, int length) {
  return s->callback ? s->callback(event, data, length, s->callbackUser) : 0;
}

OVN_EXPORT int ReaderLink_ModuleStart() {
  return plat::GuardEntry("ReaderLink", "ReaderLink_ModuleStart", -1, [] {
    std::lock_guard lock(gTransportLock);
    if (gTransport.module) return 0;
    // the transport only from this module's folder, never from the current one
    const auto file = OwnFile().parent_path() / plat::ModuleFileName("SockHub.dll");
    auto bound = plat::OpenWithOrdinals(file, {ORD_SockHub_InitServer, ORD_SockHub_ExitServer,
                                               ORD_SockHub_RegisterCallback, ORD_SockHub_SendData,
                                               ORD_SockHub_DataProcessed, ORD_SockHub_ExitClient,
                                               ORD_SockHub_ExInitClient});
    if (!bound) return 0;  // serial links still work
    if (auto start = bound->module->Get<int (*)()>("SockHub_ModuleStart"); start && start() != 0) return 0;
    const auto& f = bound->symbols;
    gTransport.initServer = reinterpret_cast<SockHub_InitServerProc>(f[0]);
    gTransport.exitServer = reinterpret_cast<SockHub_ExitServerProc>(f[1]);
    gTransport.registerCallback = reinterpret_cast<SockHub_RegisterCallbackProc>(f[2]);
    gTransport.sendData = reinterpret_cast<SockHub_SendDataProc>(f[3]);
    gTransport.dataProcessed = reinterpret_cast<SockHub_DataProcessedProc>(f[4]);
    gTransport.exitClient = reinterpret_cast<SockHub_ExitClientProc>(f[5]);
    gTransport.exInitClient = reinterpret_cast<SockHub_ExInitClientProc>(f[6]);
    gTransport.module = std::move(bound);
    return 0;
  });
}

OVN_EXPORT void ReaderLink_ModuleStop() {
  std::lock_guard lock(gTransportLock);
  if (gTransport.module)
    if (auto stop = gTransport.module->module->Get<void (*)()>("SockHub_ModuleStop")) stop();
  gTransport = Transport{};
}

OVN_EXPORT int ReaderLink_NewSession(std::intptr_t user, HREADERLINK* out) {
  return plat::GuardEntry("ReaderLink", "ReaderLink_NewSession", static_cast<int>(READERLINK_NoMemory), [&]() -> int {
    if (!out) return READERLINK_NoMemory;
    auto* s = new ReaderLinkSession;
    s->sizeTag = kSizeTag;
    s->check = kCheck;
    s->user = user;
    *out = s;
    return READERLINK_OK;
  });
}

OVN_EXPORT int ReaderLink_OpenEx(HREADERLINK s, const char* port, unsigned lineSettings, int listen,
                                 ReaderLinkCallback callback, std::intptr_t callbackUser, int timeoutSeconds) {
  return plat::GuardEntry("ReaderLink", "ReaderLink_OpenEx", static_cast<int>(READERLINK_Failed), [&]() -> int {
    if (!Valid(s)) return READERLINK_BadSession;
    char text[kReaderLinkTextBytes + 80];
    std::snprintf(text, sizeof text, "ReaderLink_Open: Port=%.259s, lParam=%x, Listen mode=%d", port ? port : "",
                  lineSettings, listen);
    ReaderTrace(s, text);
    if (s->connected) {
      ReaderTrace(s, "ReaderLink_Open: Already connected");
      return READERLINK_AlreadyConnected;
    }
    const std::string name = port ? port : "";
    if (name.size() >= kReaderLinkTextBytes) return READERLINK_Failed;  // longer than a session keeps
    s->port = name;
    s->lineSettings = lineSettings;
    s->listen = listen != 0;
    s->callback = callback;
    s->callbackUser = callbackUser;
    s->timeoutSeconds = timeoutSeconds > 0 ? timeoutSeconds : 20;
    s->serialIndex = SerialIndex(name);
    s->serial = s->serialIndex >= 0;
    bool open;
    if (s->serial) {
      const std::string com = "COM" + std::to_string(s->serialIndex + 1);
      open = SerialLinkOpen(s, plat::serial::DevicePath(plat::serial::PortTableFor(OwnFile()), com.c_str()));
    } else {
      open = TcpOpen(s, Bound());
    }
    s->connected = open;
    return open ? READERLINK_OK : READERLINK_Failed;
  });
}

OVN_EXPORT int ReaderLink_Open(HREADERLINK s, const char* port, unsigned lineSettings, int listen,
                               ReaderLinkCallback callback, std::intptr_t callbackUser) {
  return ReaderLink_OpenEx(s, port, lineSettings, listen, callback, callbackUser, 20);
}

OVN_EXPORT int ReaderLink_Close(HREADERLINK s) {
  return plat::GuardEntry("ReaderLink", "ReaderLink_Close", static_cast<int>(READERLINK_Failed), [&]() -> int {
    if (!Valid(s)) return READERLINK_BadSession;
    if (!s->connected) {
      ReaderTrace(s, "ReaderLink_Close: ERR: Not connected");
      return READERLINK_NotConnected;
    }
    return CloseLink(s);
  });
}

OVN_EXPORT int ReaderLink_EndSession(HREADERLINK s) {
  return plat::GuardEntry("ReaderLink", "ReaderLink_EndSession", static_cast<int>(READERLINK_Failed), [&]() -> int {
    if (!Valid(s)) return READERLINK_BadSession;
    ReaderTrace(s, "ReaderLink_EndSession: Ending ReaderLink session");
    if (s->connected) CloseLink(s);
    s->check = 0;
    delete s;
    return READERLINK_OK;
  });
}

OVN_EXPORT int ReaderLink_DataProcessed(HREADERLINK s) {
  if (!Valid(s)) return READERLINK_BadSession;
  if (s->serial) {
    s->dataPending = false;
  } else if (s->transport) {
    if (auto processed = Bound().dataProcessed) processed(s->transport);
  }
  return READERLINK_OK;
}

OVN_EXPORT int ReaderLink_SendData(HREADERLINK s, const char* data, int length) {
  return plat::GuardEntry("ReaderLink", "ReaderLink_SendData", static_cast<int>(READERLINK_SendFailed), [&]() -> int {
    if (!Valid(s)) return READERLINK_BadSession;
    if (!s->connected) return READERLINK_NotConnected;
    if (length < 0 || (length > 0 && !data)) return READERLINK_SendFailed;
    if (s->debug) {
      const auto* b = reinterpret_cast<const unsigned char*>(data);
      char text[64];
      if (length == 0)
        std::snprintf(text, sizeof text, "Sending ZERO data");
      else if (length == 1)
        std::snprintf(text, sizeof text, "Sending data: %02x", b[0]);
      else if (length == 2)
        std::snprintf(text, sizeof text, "Sending data: %02x,%02x", b[0], b[1]);
      else if (length == 3)
        std::snprintf(text, sizeof text, "Sending data: %02x,%02x,%02x", b[0], b[1], b[2]);
      else if (length == 4)
        std::snprintf(text, sizeof text, "Sending data: %02x,%02x,%02x,%02x", b[0], b[1], b[2], b[3]);
      else
        std::snprintf(text, sizeof text, "Sending data: %02x,%02x,%02x,%02x, ...", b[0], b[1], b[2], b[3]);
      ReaderTrace(s, text);
    }
    if (length == 0) return READERLINK_OK;
    bool ok;
    if (s->serial) {
      ok = SerialLinkSend(s, data, length);
    } else {
      auto send = Bound().sendData;
      ok = send && send(s->transport, data, length) == 0;
    }
    return ok ? READERLINK_OK : READERLINK_SendFailed;
  });
}

OVN_EXPORT int ReaderLink_SetDebugFlag(HREADERLINK s, int flag) {
  if (!Valid(s)) return READERLINK_BadSession;
  s->debug = flag != 0;
  ReaderTrace(s, "ReaderLink_SetDebugFlag: Debug flag turned ON");
  return READERLINK_OK;
}

OVN_EXPORT int ReaderLink_GetHostAddress(HREADERLINK s, char* out) {
  if (!Valid(s)) return READERLINK_BadSession;
  if (!s->connected) return READERLINK_NotConnected;
  if (!out) return READERLINK_Failed;
  std::string text;
  if (s->serial) {
    text = s->port;
  } else {
    std::lock_guard lock(s->peerLock);
    text = s->tcpPeer ? s->peerAddress : s->port;
  }
  std::snprintf(out, kReaderLinkTextBytes, "%s", text.c_str());
  return READERLINK_OK;
}
