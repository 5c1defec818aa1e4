// The USB device module's entry points as a driver binds them: through its ordinal table,
// from the driver module's own folder, all or none. Without it USB printers found by their
// interface cannot open; the numbered USB device files still can.
#pragma once
#include <cstdint>
#include <filesystem>

#include "modules/comm/DevLink.h"

struct DevLinkEntries {
  int (*closeDevice)(HDEVLINK) = nullptr;
  int (*exitSession)(HDEVLINK) = nullptr;
  HDEVLINK (*initSession)(std::intptr_t) = nullptr;
  int (*openDeviceEx)(HDEVLINK, const char*, const char*, int, int, const std::uint32_t*) = nullptr;
  int (*readData)(HDEVLINK, void*, int, void*, int, int*) = nullptr;
  int (*writeData)(HDEVLINK, void*, const void*, int, int*) = nullptr;
};

// Loads "DevLink.so" from `folder` when the file exists and is readable.
bool LoadDevLink(const std::filesystem::path& folder);
// Binds entries the caller already has (a program or test that links the module's code).
void BindDevLink(const DevLinkEntries& entries);
void ResetDevLinkEntries();
const DevLinkEntries& BoundDevLink();
bool DevLinkBound();
