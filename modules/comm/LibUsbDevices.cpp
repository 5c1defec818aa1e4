// USB devices through libusb: the interface class ids the callers name map to USB
// interface classes (printer 7, HID 3); bulk or interrupt endpoints carry the bytes.
#include <libusb-1.0/libusb.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>

#include "modules/comm/DevLink.h"
#include "modules/comm/UsbDevices.h"

namespace devlink {
namespace {

int UsbClassOf(const std::string& text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto same = [&](const char* id) {
    std::string l(id);
    for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return l == lower;
  };
  if (same(kUsbPrinterClass)) return LIBUSB_CLASS_PRINTER;
  if (same(kHidClass)) return LIBUSB_CLASS_HID;
  return -1;
}

class LibUsbDevice : public UsbDevice {
 public:
  LibUsbDevice(libusb_device_handle* h, int interface, unsigned char in, unsigned char out)
      : h_(h), interface_(interface), in_(in), out_(out) {}
  ~LibUsbDevice() override {
    libusb_release_interface(h_, interface_);
    libusb_close(h_);
  }
  int Read(std::uint8_t* buffer, int maximum, int timeoutMs) override {
    if (!in_) return 0;
    int got = 0;
    const int rc = libusb_bulk_transfer(h_, in_, buffer, maximum, &got, timeoutMs < 0 ? 0 : std::max(1, timeoutMs));
    return rc == 0 || rc == LIBUSB_ERROR_TIMEOUT ? got : -1;
  }
  int Write(const std::uint8_t* data, int length, int timeoutMs) override {
    int sent = 0;
    const int rc = libusb_bulk_transfer(h_, out_, const_cast<std::uint8_t*>(data), length, &sent, timeoutMs);
    return rc == 0 || rc == LIBUSB_ERROR_TIMEOUT ? sent : -1;
  }

 private:
  libusb_device_handle* h_;
  int interface_;
  unsigned char in_, out_;
};

class LibUsbSourceImpl : public UsbDeviceSource {
 public:
  LibUsbSourceImpl() { ok_ = libusb_init(&ctx_) == 0; }
  ~LibUsbSourceImpl() override {
    if (ok_) libusb_exit(ctx_);
  }
  std::vector<UsbDeviceInfo> List(const std::string& interfaceClass) override {
    std::vector<UsbDeviceInfo> out;
    const int cls = UsbClassOf(interfaceClass);
    if (!ok_ || cls < 0) return out;
    libusb_device** list = nullptr;
    const ssize_t n = libusb_get_device_list(ctx_, &list);
    for (ssize_t i = 0; i < n; ++i) {
      libusb_device_descriptor d{};
      if (libusb_get_device_descriptor(list[i], &d) != 0) continue;
      libusb_config_descriptor* config = nullptr;
      if (libusb_get_active_config_descriptor(list[i], &config) != 0) continue;
      for (int f = 0; f < config->bNumInterfaces; ++f) {
        const auto& alt = config->interface[f].altsetting[0];
        if (alt.bInterfaceClass != cls) continue;
        char path[96];
        std::snprintf(path, sizeof path, "usb:%u:%u:%d#vid_%04x&pid_%04x", libusb_get_bus_number(list[i]),
                      libusb_get_device_address(list[i]), f, d.idVendor, d.idProduct);
        out.push_back({path, d.idVendor, d.idProduct});
        break;
      }
      libusb_free_config_descriptor(config);
    }
    if (n >= 0) libusb_free_device_list(list, 1);
    return out;
  }
  std::unique_ptr<UsbDevice> Open(const UsbDeviceInfo& info) override {
    unsigned bus = 0, address = 0;
    int interface = 0;
    if (!ok_ || std::sscanf(info.path.c_str(), "usb:%u:%u:%d", &bus, &address, &interface) != 3) return nullptr;
    libusb_device** list = nullptr;
    const ssize_t n = libusb_get_device_list(ctx_, &list);
    std::unique_ptr<UsbDevice> result;
    for (ssize_t i = 0; i < n && !result; ++i) {
      if (libusb_get_bus_number(list[i]) != bus || libusb_get_device_address(list[i]) != address) continue;
      libusb_config_descriptor* config = nullptr;
      if (libusb_get_active_config_descriptor(list[i], &config) != 0) break;
      unsigned char in = 0, out = 0;
      const auto& alt = config->interface[interface].altsetting[0];
      for (int e = 0; e < alt.bNumEndpoints; ++e) {
        const auto& ep = alt.endpoint[e];
        if ((ep.bEndpointAddress & LIBUSB_ENDPOINT_IN) && !in) in = ep.bEndpointAddress;
        if (!(ep.bEndpointAddress & LIBUSB_ENDPOINT_IN) && !out) out = ep.bEndpointAddress;
      }
      libusb_free_config_descriptor(config);
      libusb_device_handle* h = nullptr;
      if (!out || libusb_open(list[i], &h) != 0) break;
      libusb_set_auto_detach_kernel_driver(h, 1);
      if (libusb_claim_interface(h, interface) != 0) {
        libusb_close(h);
        break;
      }
      result = std::make_unique<LibUsbDevice>(h, interface, in, out);
    }
    if (n >= 0) libusb_free_device_list(list, 1);
    return result;
  }

 private:
  libusb_context* ctx_ = nullptr;
  bool ok_ = false;
};

}  // namespace

std::shared_ptr<UsbDeviceSource> LibUsbSource() {
  static std::mutex lock;
  static std::shared_ptr<UsbDeviceSource> source;
  std::lock_guard g(lock);
  if (!source) source = std::make_shared<LibUsbSourceImpl>();
  return source;
}

}  // namespace devlink
