#include "PrinterDrivers/framework/DevLinkEntries.h"

#include <unistd.h>

#include <memory>

#include "platform/module/Module.h"

namespace {

// One per driver module: the frame is linked statically into each.
std::unique_ptr<plat::BoundModule> gDevLink;
DevLinkEntries gEntries;

}  // namespace

bool LoadDevLink(const std::filesystem::path& folder) {
  ResetDevLinkEntries();
  const std::filesystem::path file = folder / plat::ModuleFileName("DevLink.dll");
  if (::access(file.c_str(), R_OK) != 0) return false;
  auto bound = plat::OpenWithOrdinals(file, {ORD_DevLink_CloseDevice, ORD_DevLink_ExitSession, ORD_DevLink_InitSession,
                                             ORD_DevLink_OpenDeviceEx, ORD_DevLink_ReadData, ORD_DevLink_WriteData});
  if (!bound) return false;
  DevLinkEntries e;
  const auto& s = bound->symbols;
  e.closeDevice = reinterpret_cast<decltype(e.closeDevice)>(s[0]);
  e.exitSession = reinterpret_cast<decltype(e.exitSession)>(s[1]);
  e.initSession = reinterpret_cast<decltype(e.initSession)>(s[2]);
  e.openDeviceEx = reinterpret_cast<decltype(e.openDeviceEx)>(s[3]);
  e.readData = reinterpret_cast<decltype(e.readData)>(s[4]);
  e.writeData = reinterpret_cast<decltype(e.writeData)>(s[5]);
  gEntries = e;
  gDevLink = std::move(bound);
  return true;
}

void BindDevLink(const DevLinkEntries& entries) {
  ResetDevLinkEntries();
  gEntries = entries;
}

void ResetDevLinkEntries() {
  gEntries = DevLinkEntries{};
  gDevLink.reset();
}

const DevLinkEntries& BoundDevLink() { return gEntries; }
bool DevLinkBound() { return gEntries.initSession != nullptr; }
