// The devices DevLink searches: an enumeration interface with libusb behind it in the
// module, and a list of stand-in devices in tests.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace devlink {

struct UsbDeviceInfo {
  std::string path;   // as the device's path would show it: ".../vid_04f9&pid_2042..."
  int vendorId = -1;  // -1: unknown, read from the path
  int productId = -1;
};

class UsbDevice {
 public:
  virtual ~UsbDevice() = default;
  // Bytes read (0 at the time-out; -1 no limit), or -1 when the device failed.
  virtual int Read(std::uint8_t* buffer, int maximum, int timeoutMs) = 0;
  // Bytes written (0 when the device took nothing within the time-out), or -1.
  virtual int Write(const std::uint8_t* data, int length, int timeoutMs) = 0;
};

class UsbDeviceSource {
 public:
  virtual ~UsbDeviceSource() = default;
  // The present devices with an interface of the class (the text form of its id).
  virtual std::vector<UsbDeviceInfo> List(const std::string& interfaceClass) = 0;
  // Null when the device cannot be opened (it is then skipped).
  virtual std::unique_ptr<UsbDevice> Open(const UsbDeviceInfo& device) = 0;
};

// The source of every session (empty: libusb).
void SetUsbDeviceSource(std::shared_ptr<UsbDeviceSource> source);
std::shared_ptr<UsbDeviceSource> LibUsbSource();

// The 0-based index of the wanted device: the number that ends the port name, minus one.
int DeviceIndexFromPortName(const char* portName);
// Vendor or product id from the hexadecimal digits after `key` ("vid_", "pid_") in a path.
int IdFromPath(const std::string& path, const char* key);

}  // namespace devlink
