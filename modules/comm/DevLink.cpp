#include "modules/comm/DevLink.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <cstring>
#include <mutex>
#include <string>

#include "modules/comm/UsbDevices.h"
#include "platform/module/EntryGuard.h"
#include "platform/runtime/ThreadStop.h"
#include "platform/trace/Trace.h"

namespace {

constexpr std::uint32_t kSizeTag = 1368;
constexpr std::uint32_t kCheck = 0x5A5A5A5A;
constexpr int kReadBuffer = 1024;
// A write the device does not take within this time fails instead of hanging the job.
constexpr int kWriteLimitMs = 30000;
// Transfers wait in steps of this length, so that the caller's event ends them early.
constexpr int kStepMs = 100;

// The caller's event is an int word, set non-zero from any thread to end a wait; a stop of
// the calling thread's job (a server cancelling a stalled job) ends it the same way.
bool Signalled(void* event) {
  return std::atomic_ref<int>(*static_cast<int*>(event)).load() != 0 || plat::ThreadStopRaised();
}
void Reset(void* event) { std::atomic_ref<int>(*static_cast<int*>(event)).store(0); }

int MsSince(std::chrono::steady_clock::time_point start) {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

std::mutex gSourceLock;
std::shared_ptr<devlink::UsbDeviceSource> gSource;

std::shared_ptr<devlink::UsbDeviceSource> Source() {
  std::lock_guard lock(gSourceLock);
  return gSource ? gSource : devlink::LibUsbSource();
}

bool ValidClassText(const std::string& text) {
  static constexpr int groups[] = {8, 4, 4, 4, 12};
  std::size_t at = 0;
  for (int g = 0; g < 5; ++g) {
    for (int i = 0; i < groups[g]; ++i, ++at)
      if (at >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[at]))) return false;
    if (g < 4 && (at >= text.size() || text[at++] != '-')) return false;
  }
  return at == text.size();
}

}  // namespace

struct DevLinkSession {
  std::uint32_t sizeTag = kSizeTag;
  std::uint32_t check = kCheck;
  std::intptr_t user = 0;
  std::unique_ptr<devlink::UsbDevice> device;
  std::string portName;
  int index = 0;
  int buffered = 0;
  std::uint8_t buffer[kReadBuffer] = {};
};

namespace devlink {

void SetUsbDeviceSource(std::shared_ptr<UsbDeviceSource> source) {
  std::lock_guard lock(gSourceLock);
  gSource = std::move(source);
}

int DeviceIndexFromPortName(const char* portName) {
  if (!portName) return 0;
  const char* p = portName;
  while (*p && !std::isdigit(static_cast<unsigned char>(*p))) ++p;
  if (!*p) return 0;
  const char* end = p;
  while (std::isdigit(static_cast<unsigned char>(*end))) ++end;
  if (*end || end - p > 6) return 0;  // the digits must end the name
  return std::max(0, std::atoi(p) - 1);
}

int IdFromPath(const std::string& path, const char* key) {
  std::string lower(path);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::size_t at = lower.find(key);
  if (at == std::string::npos) return -1;
  int value = 0, digits = 0;
  for (std::size_t i = at + std::strlen(key);
       i < lower.size() && digits < 4 && std::isxdigit(static_cast<unsigned char>(lower[i])); ++i, ++digits)
    value = value * 16 + (std::isdigit(static_cast<unsigned char>(lower[i])) ? lower[i] - '0' : lower[i] - 'a' + 10);
  return digits ? value : -1;
}

}  // namespace devlink

namespace {
bool Valid(const DevLinkSession* s) { return s && s->sizeTag == kSizeTag && s->check == kCheck; }
}  // namespace

OVN_EXPORT HDEVLINK DevLink_InitSession(std::intptr_t user) {
  return plat::GuardEntry("DevLink", "DevLink_InitSession", static_cast<HDEVLINK>(nullptr), [&] {
    auto* s = new DevLinkSession;
    s->user = user;
    return s;
  });
}

OVN_EXPORT int DevLink_CloseDevice(HDEVLINK s) {
  if (!Valid(s)) return DEVLINK_BadSession;
  if (!s->device) return DEVLINK_NotOpen;
  s->device.reset();
  s->buffered = 0;
  return DEVLINK_OK;
}

OVN_EXPORT int DevLink_ExitSession(HDEVLINK s) {
  if (!Valid(s)) return DEVLINK_BadSession;
  s->device.reset();
  s->check = 0;
  delete s;
  return DEVLINK_OK;
}

OVN_EXPORT int DevLink_OpenDeviceEx(HDEVLINK s, const char* portName, const char* interfaceClass, int vendorId,
                                    int productCount, const std::uint32_t* productIds) {
  return plat::GuardEntry("DevLink", "DevLink_OpenDeviceEx", static_cast<int>(DEVLINK_NoDevice), [&]() -> int {
    if (!Valid(s)) return DEVLINK_BadSession;
    const std::string cls = interfaceClass ? interfaceClass : kHidClass;
    if (!ValidClassText(cls)) return DEVLINK_NoDevice;
    s->device.reset();
    s->buffered = 0;
    s->portName = portName ? std::string(portName).substr(0, 259) : std::string();
    s->index = devlink::DeviceIndexFromPortName(portName);
    auto source = Source();
    if (!source) return DEVLINK_NoDevice;
    int matches = 0;
    for (const auto& info : source->List(cls)) {
      auto device = source->Open(info);
      if (!device) continue;
      const int vendor = info.vendorId >= 0 ? info.vendorId : devlink::IdFromPath(info.path, "vid_");
      const int product = info.productId >= 0 ? info.productId : devlink::IdFromPath(info.path, "pid_");
      char line[80];
      std::snprintf(line, sizeof line, "Found vendor ID=%x, device ID=%x", vendor, product);
      plat::Trace("DevLink", line);
      bool match = vendor == (vendorId & 0xFFFF);
      if (match && productCount > 0 && productIds) {
        match = false;
        for (int i = 0; i < productCount; ++i)
          if (static_cast<int>(productIds[i] & 0xFFFF) == product) match = true;
      }
      if (!match) continue;
      if (matches++ == s->index) {
        s->device = std::move(device);
        return DEVLINK_OK;
      }
    }
    return DEVLINK_NoDevice;
  });
}

OVN_EXPORT int DevLink_OpenDevice(HDEVLINK s, const char* portName, const char* interfaceClass, int vendorId) {
  return DevLink_OpenDeviceEx(s, portName, interfaceClass, vendorId, 0, nullptr);
}

OVN_EXPORT int DevLink_ReadData(HDEVLINK s, void* event, int timeoutMs, void* buffer, int maximum, int* count) {
  return plat::GuardEntry("DevLink", "DevLink_ReadData", static_cast<int>(DEVLINK_ReadFailed), [&]() -> int {
    if (count) *count = 0;
    if (!Valid(s)) return DEVLINK_BadSession;
    if (!s->device) return DEVLINK_NotOpen;
    if (!event) return DEVLINK_NoEvent;
    if (maximum <= 0) return DEVLINK_OK;
    if (s->buffered < kReadBuffer) {
      const auto start = std::chrono::steady_clock::now();
      for (;;) {
        const int left = timeoutMs < 0 ? kStepMs : timeoutMs - MsSince(start);
        const int n = s->device->Read(s->buffer + s->buffered, kReadBuffer - s->buffered,
                                      std::clamp(left, 0, kStepMs));
        if (n < 0) {
          Reset(event);
          return DEVLINK_ReadFailed;
        }
        s->buffered += n;
        if (n > 0 || Signalled(event) || (timeoutMs >= 0 && MsSince(start) >= timeoutMs)) break;
      }
      Reset(event);
    }
    const int n = std::min(maximum, s->buffered);
    std::memcpy(buffer, s->buffer, static_cast<std::size_t>(n));
    std::memmove(s->buffer, s->buffer + n, static_cast<std::size_t>(s->buffered - n));
    s->buffered -= n;
    if (count) *count = n;
    return DEVLINK_OK;
  });
}

OVN_EXPORT int DevLink_WriteData(HDEVLINK s, void* event, const void* data, int length, int* count) {
  return plat::GuardEntry("DevLink", "DevLink_WriteData", static_cast<int>(DEVLINK_WaitFailed), [&]() -> int {
    if (count) *count = 0;
    if (!Valid(s)) return DEVLINK_BadSession;
    if (!s->device) return DEVLINK_NotOpen;
    if (!event) return DEVLINK_NoEvent;
    if (length <= 0) return DEVLINK_OK;
    // the event ends the wait with what the device took so far
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    const auto start = std::chrono::steady_clock::now();
    int done = 0;
    while (done < length && !Signalled(event)) {
      const int left = kWriteLimitMs - MsSince(start);
      if (left <= 0) break;
      const int n = s->device->Write(bytes + done, length - done, std::min(left, kStepMs));
      if (n < 0) {
        done = -1;
        break;
      }
      done += n;
    }
    const bool ended = Signalled(event);
    Reset(event);
    if (done < 0 || (done == 0 && !ended)) return DEVLINK_WaitFailed;
    if (count) *count = done;
    return DEVLINK_OK;
  });
}
