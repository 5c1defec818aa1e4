#include "PrinterDrivers/framework/SockHubEntries.h"

#include <unistd.h>

#include <memory>

#include "platform/module/Module.h"

namespace {

// One per driver module: the frame is linked statically into each.
std::unique_ptr<plat::Module> gSockHub;
SockHubEntries gSockHubEntries;

template <class F>
bool Bind(const plat::Module& m, const char* name, F* out) {
  *out = m.Get<F>(name);
  return *out != nullptr;
}

}  // namespace

bool LoadSockHub(const std::filesystem::path& folder) {
  ResetSockHubEntries();
  const std::filesystem::path file = folder / plat::ModuleFileName("SockHub.dll");
  if (::access(file.c_str(), R_OK) != 0) return false;
  auto module = plat::Module::Open(file);
  if (!module) return false;
  SockHubEntries e;
  bool all = Bind(*module, "SockHub_InitServer", &e.initServer) & Bind(*module, "SockHub_InitClient", &e.initClient) &
             Bind(*module, "SockHub_ExInitClient", &e.exInitClient) &
             Bind(*module, "SockHub_RegisterCallback", &e.registerCallback) &
             Bind(*module, "SockHub_DataProcessed", &e.dataProcessed) &
             Bind(*module, "SockHub_ExitServer", &e.exitServer) & Bind(*module, "SockHub_ExitClient", &e.exitClient) &
             Bind(*module, "SockHub_SendData", &e.sendData) & Bind(*module, "SockHub_SetAbortFlag", &e.setAbortFlag);
  if (!all) return false;
  Bind(*module, "SockHub_ExitClientEx", &e.exitClientEx);
  Bind(*module, "SockHub_SendDataEx", &e.sendDataEx);
  Bind(*module, "SockHub_ExitClientLeft", &e.exitClientLeft);
  // the transport's start is an explicit call, never work done while loading
  if (auto start = module->Get<int (*)()>("SockHub_ModuleStart"); start && start() != 0) return false;
  gSockHubEntries = e;
  gSockHub = std::move(module);
  return true;
}

void ResetSockHubEntries() {
  gSockHubEntries = SockHubEntries{};
  if (gSockHub) {
    if (auto stop = gSockHub->Get<void (*)()>("SockHub_ModuleStop")) stop();
    gSockHub.reset();
  }
}

const SockHubEntries& BoundSockHub() { return gSockHubEntries; }
bool SockHubBound() { return gSockHubEntries.initServer != nullptr; }

int SafeSockHub_InitServer(std::intptr_t user, int port, HSOCKHUB* out, int trace) {
  return gSockHubEntries.initServer ? gSockHubEntries.initServer(user, port, out, trace) : SOCKHUB_ServerFailed;
}
int SafeSockHub_InitClient(std::intptr_t user, const char* host, int port, SockHubCallback callback,
                           std::intptr_t callbackUser, HSOCKHUB* out, std::intptr_t reserved) {
  return gSockHubEntries.initClient
             ? gSockHubEntries.initClient(user, host, port, callback, callbackUser, out, reserved)
             : SOCKHUB_NotConnected;
}
int SafeSockHub_ExInitClient(std::intptr_t user, const char* host, int port, SockHubCallback callback,
                             std::intptr_t callbackUser, HSOCKHUB* out, std::intptr_t reserved, int timeoutSeconds) {
  return gSockHubEntries.exInitClient
             ? gSockHubEntries.exInitClient(user, host, port, callback, callbackUser, out, reserved, timeoutSeconds)
             : SOCKHUB_NotConnected;
}
int SafeSockHub_RegisterCallback(HSOCKHUB h, SockHubCallback callback, std::intptr_t user) {
  return gSockHubEntries.registerCallback ? gSockHubEntries.registerCallback(h, callback, user) : 0;
}
int SafeSockHub_DataProcessed(HSOCKHUB h) {
  return gSockHubEntries.dataProcessed ? gSockHubEntries.dataProcessed(h) : 0;
}
int SafeSockHub_ExitServer(HSOCKHUB h) { return gSockHubEntries.exitServer ? gSockHubEntries.exitServer(h) : 0; }
int SafeSockHub_ExitClient(HSOCKHUB h) { return gSockHubEntries.exitClient ? gSockHubEntries.exitClient(h) : 0; }
int SafeSockHub_ExitClientLeft(HSOCKHUB h, std::int64_t* left) {
  *left = 0;
  if (gSockHubEntries.exitClientLeft) return gSockHubEntries.exitClientLeft(h, left);
  const int result = SafeSockHub_ExitClient(h);
  if (result != 0) *left = -1;
  return result;
}
int SafeSockHub_SendData(HSOCKHUB h, const char* data, int length) {
  return gSockHubEntries.sendData ? gSockHubEntries.sendData(h, data, length) : SOCKHUB_NotConnected;
}
int SafeSockHub_SendDataEx(HSOCKHUB h, const char* data, int length, int* sent) {
  *sent = 0;
  if (gSockHubEntries.sendDataEx) return gSockHubEntries.sendDataEx(h, data, length, sent);
  return SafeSockHub_SendData(h, data, length);
}
int SafeSockHub_SetAbortFlag(HSOCKHUB h, int flag) {
  return gSockHubEntries.setAbortFlag ? gSockHubEntries.setAbortFlag(h, flag) : 0;
}
