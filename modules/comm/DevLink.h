// Entry points of DevLink.so: finds a USB device by its interface class, vendor id and
// product ids, opens the n-th match and moves bytes with a time-out. Bound by ordinal.
#pragma once
#include <cstdint>

#include "platform/module/Export.h"

struct DevLinkSession;
using HDEVLINK = DevLinkSession*;

enum DevLinkResult : int {
  DEVLINK_OK = 0,
  DEVLINK_NoDevice = -1,  // no matching device
  DEVLINK_NotOpen = -2,   // no device open
  DEVLINK_BadSession = -3,
  DEVLINK_ReadFailed = -4,  // the read could not start (device gone)
  DEVLINK_NoEvent = -5,
  DEVLINK_WaitFailed = -6,
};

enum DevLinkOrdinal : unsigned {
  ORD_DevLink_CloseDevice = 1,
  ORD_DevLink_ExitSession = 2,
  ORD_DevLink_InitSession = 3,
  ORD_DevLink_OpenDevice = 4,
  ORD_DevLink_OpenDeviceEx = 5,
  ORD_DevLink_ReadData = 6,
  ORD_DevLink_WriteData = 7,
};

// Interface classes as their usual text form.
inline constexpr const char* kUsbPrinterClass = "28d78fad-5a12-11d1-ae5b-0000f803a8c2";
inline constexpr const char* kHidClass = "4D1E55B2-F16F-11CF-88CB-001111000030";

// `event` is the caller's wait object, an int word: set non-zero from any thread, it ends a
// read or write early (a write then counts what the device took); the module clears it when
// the transfer ends. A call without one is refused.
OVN_EXPORT int DevLink_CloseDevice(HDEVLINK session);
OVN_EXPORT int DevLink_ExitSession(HDEVLINK session);
OVN_EXPORT HDEVLINK DevLink_InitSession(std::intptr_t user);
OVN_EXPORT int DevLink_OpenDevice(HDEVLINK session, const char* portName, const char* interfaceClass, int vendorId);
OVN_EXPORT int DevLink_OpenDeviceEx(HDEVLINK session, const char* portName, const char* interfaceClass, int vendorId,
                                    int productCount, const std::uint32_t* productIds);
OVN_EXPORT int DevLink_ReadData(HDEVLINK session, void* event, int timeoutMs, void* buffer, int maximum, int* count);
OVN_EXPORT int DevLink_WriteData(HDEVLINK session, void* event, const void* data, int length, int* count);
