// Stand-in USB devices for DevLink's enumeration interface: each has a path, a queue of
// bytes to read and what was written to it. Tests of DevLink and of the drivers' USB ports
// hand these to devlink::SetUsbDeviceSource.
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modules/comm/DevLink.h"
#include "modules/comm/UsbDevices.h"

namespace testsupport {

struct FakeUsbState {
  std::map<std::string, std::deque<std::uint8_t>> toRead;
  std::map<std::string, std::string> written;
  bool failWrites = false;
};

class FakeUsbDevice : public devlink::UsbDevice {
 public:
  FakeUsbDevice(FakeUsbState* state, std::string path) : state_(state), path_(std::move(path)) {}
  int Read(std::uint8_t* buffer, int maximum, int) override {
    auto& q = state_->toRead[path_];
    int n = 0;
    for (; n < maximum && !q.empty(); ++n) {
      buffer[n] = q.front();
      q.pop_front();
    }
    return n;
  }
  int Write(const std::uint8_t* data, int length, int) override {
    if (state_->failWrites) return -1;
    state_->written[path_].append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
    return length;
  }

 private:
  FakeUsbState* state_;
  std::string path_;
};

// Lists its devices for the USB printer class only.
class FakeUsbSource : public devlink::UsbDeviceSource {
 public:
  explicit FakeUsbSource(FakeUsbState* state) : state_(state) {}
  std::vector<devlink::UsbDeviceInfo> devices;
  std::string unopenable;
  std::vector<devlink::UsbDeviceInfo> List(const std::string& cls) override {
    return cls == kUsbPrinterClass ? devices : std::vector<devlink::UsbDeviceInfo>{};
  }
  std::unique_ptr<devlink::UsbDevice> Open(const devlink::UsbDeviceInfo& info) override {
    if (info.path == unopenable) return nullptr;
    return std::make_unique<FakeUsbDevice>(state_, info.path);
  }

 private:
  FakeUsbState* state_;
};

}  // namespace testsupport
