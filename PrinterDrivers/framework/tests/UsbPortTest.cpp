// USB printer ports: what the port layer asks of the USB device module and how it moves
// bytes through it, against a stand-in module bound into the entry table. DevLink's own
// tests cover the device search (no printer is attached where the tests run).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "PrinterDrivers/framework/DevLinkEntries.h"
#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/framework/Ports.h"
#include "testsupport/TempFolder.h"

namespace {

constexpr int kVendor = 0x0A5F;

// The stand-in module: the port names it has a device for, the arguments of the last
// search, the bytes written and those waiting to be read.
struct StandIn {
  std::vector<std::string> devices;
  std::string name, interfaceClass;
  int vendor = 0;
  std::vector<std::uint32_t> products;
  std::string written;
  std::deque<char> toRead;
  bool failWrites = false;
  int takeAtMost = 0;       // > 0: each write takes at most this many bytes
  bool stallWrites = false;  // writes wait for their event, as for a printer that takes nothing
  std::atomic<bool> stalled{false};
  int sessions = 0, lastTimeout = 0;
} gUsb;

// The module's sessions are opaque to its callers; the stand-in's are these.
struct FakeSession {
  bool open = false;
};
FakeSession* Fake(HDEVLINK s) { return reinterpret_cast<FakeSession*>(s); }

HDEVLINK Init(std::intptr_t) {
  ++gUsb.sessions;
  return reinterpret_cast<HDEVLINK>(new FakeSession);
}
int Exit(HDEVLINK s) {
  --gUsb.sessions;
  delete Fake(s);
  return DEVLINK_OK;
}
int Close(HDEVLINK s) {
  Fake(s)->open = false;
  return DEVLINK_OK;
}
int OpenEx(HDEVLINK s, const char* name, const char* cls, int vendor, int count, const std::uint32_t* products) {
  gUsb.name = name;
  gUsb.interfaceClass = cls ? cls : "";
  gUsb.vendor = vendor;
  gUsb.products.assign(products, products + count);
  for (const auto& d : gUsb.devices)
    if (d == name) return Fake(s)->open = true, DEVLINK_OK;
  return DEVLINK_NoDevice;
}
int Read(HDEVLINK s, void* event, int timeoutMs, void* buffer, int maximum, int* count) {
  *count = 0;
  if (!Fake(s)->open) return DEVLINK_NotOpen;
  if (!event) return DEVLINK_NoEvent;
  gUsb.lastTimeout = timeoutMs;
  auto* out = static_cast<char*>(buffer);
  while (*count < maximum && !gUsb.toRead.empty()) {
    out[(*count)++] = gUsb.toRead.front();
    gUsb.toRead.pop_front();
  }
  return DEVLINK_OK;
}
int Write(HDEVLINK s, void* event, const void* data, int length, int* count) {
  *count = 0;
  if (!Fake(s)->open) return DEVLINK_NotOpen;
  if (!event) return DEVLINK_NoEvent;
  if (gUsb.failWrites) return DEVLINK_WaitFailed;
  if (gUsb.stallWrites) {
    // the module's wait: only the caller's event ends it, and the event is cleared after
    std::atomic_ref<int> word(*static_cast<int*>(event));
    gUsb.stalled = true;
    while (word.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    word.store(0);
    return DEVLINK_OK;
  }
  if (gUsb.takeAtMost > 0) length = std::min(length, gUsb.takeAtMost);
  gUsb.written.append(static_cast<const char*>(data), static_cast<std::size_t>(length));
  *count = length;
  return DEVLINK_OK;
}

std::vector<int> gUsbNotices;
int RecordNotice(int code, PrnWord) {
  gUsbNotices.push_back(code);
  return 1;
}

class UsbPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gUsb.devices.clear();
    gUsb.name.clear();
    gUsb.interfaceClass.clear();
    gUsb.vendor = 0;
    gUsb.products.clear();
    gUsb.written.clear();
    gUsb.toRead.clear();
    gUsb.failWrites = gUsb.stallWrites = false;
    gUsb.takeAtMost = 0;
    gUsb.stalled = false;
    gUsb.sessions = gUsb.lastTimeout = 0;
    gUsb.devices = {"USB1", "USB3"};
    gUsbNotices.clear();
    BindDevLink({&Close, &Exit, &Init, &OpenEx, &Read, &Write});
    SetPortTableFile(tmp_ / "OvnPorts.ini");
  }
  void TearDown() override {
    ResetDevLinkEntries();
    SetPortTableFile({});
    EXPECT_EQ(gUsb.sessions, 0);  // every session ended with its port
  }
  PORT_RECORD* Open(const char* name, int vendor, int product) {
    return PortOpenByName(name, "job.lbl", 1, nullptr, 0, kDefaultPortTimeoutMs, vendor, product, 0);
  }

  testsupport::TempFolder tmp_;
};

TEST_F(UsbPortTest, TheDriversVendorAndProductFindThePrinter) {
  const struct {
    const char* name;
    int product;
    bool usb;
    std::vector<std::uint32_t> products;
  } cases[] = {
      {"USB1", 0, true, {}},
      {"usb3", 0x0100, false, {0x0100}},  // the module matches names as given: no such device
      {"USB3", 0x0100, true, {0x0100}},
      {"USB2", 0, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gUsb.written.clear();
    PORT_RECORD* port = Open(c.name, kVendor, c.product);
    EXPECT_EQ(gUsb.interfaceClass, kUsbPrinterClass);
    EXPECT_EQ(gUsb.vendor, kVendor);
    EXPECT_EQ(gUsb.products, c.products);
    if (!c.usb) {
      // goes on as the numbered device file, which does not exist here
      EXPECT_EQ(port, nullptr);
      continue;
    }
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(PortGetType(port), PORT_Usb);
    EXPECT_EQ(PortWriteRaw(port, "^XA", 3), 3);
    EXPECT_EQ(gUsb.written, "^XA");
    EXPECT_EQ(PortFinishJob(port), nullptr);
  }
}

TEST_F(UsbPortTest, WithoutAVendorOrTheModuleTheNameIsADeviceFile) {
  tmp_.Write("OvnPorts.ini", "[devices]\nUSB1=" + (tmp_ / "usblp").string() + "\n");
  tmp_.Write("usblp", "");
  PORT_RECORD* port = Open("USB1", 0, 0);
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(PortGetType(port), PORT_Numbered);
  EXPECT_EQ(gUsb.name, "");  // the module was not asked
  PortRelease(port);
  ResetDevLinkEntries();
  port = Open("USB1", kVendor, 0);
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(PortGetType(port), PORT_Numbered);
  ASSERT_EQ(PortWriteRaw(port, "abc", 3), 3);
  PortRelease(port);
  EXPECT_EQ(testsupport::ReadAll(tmp_ / "usblp"), "abc");
}

TEST_F(UsbPortTest, AnswersAreReadAheadAndHandedOutInParts) {
  PORT_RECORD* port = Open("USB1", kVendor, 0);
  ASSERT_NE(port, nullptr);
  const std::string answer = "0123456789abcdefghijklmno";
  gUsb.toRead.assign(answer.begin(), answer.end());
  EXPECT_EQ(PortBytesWaiting(port), 25);  // read ahead with the short time-out
  EXPECT_EQ(gUsb.lastTimeout, 100);
  char buf[32] = {};
  EXPECT_EQ(PortReadData(port, buf, 10), 10);
  EXPECT_EQ(std::string(buf, 10), "0123456789");
  EXPECT_EQ(PortBytesWaiting(port), 15);
  EXPECT_EQ(PortReadData(port, buf, 32), 15);
  EXPECT_EQ(std::string(buf, 15), "abcdefghijklmno");
  gUsb.toRead.assign({'x', 'y'});
  EXPECT_EQ(PortSetParams(port, -1, 50), 1);
  EXPECT_EQ(PortReadData(port, buf, 32), 2);  // straight from the device, with the read time-out
  EXPECT_EQ(gUsb.lastTimeout, -1);
  EXPECT_EQ(PortBytesWaiting(port), 0);
  EXPECT_EQ(gUsb.lastTimeout, 50);
  PortRelease(port);
}

TEST_F(UsbPortTest, AFailedWriteIsCancelledWithoutAScreenAndFailsTheJob) {
  PORT_RECORD* port = Open("USB1", kVendor, 0);
  ASSERT_NE(port, nullptr);
  PortSetCallback(port, &RecordNotice);
  gUsb.failWrites = true;
  EXPECT_EQ(PortWriteRaw(port, "^XA", 3), 0);
  EXPECT_EQ(PortInError(port), 1);
  EXPECT_EQ(gUsbNotices, std::vector<int>{SRV_PrintError});
  EXPECT_EQ(PortWriteRaw(port, "^XA", 3), 0);  // nothing more once in error
  EXPECT_EQ(gUsbNotices.size(), 1u);
  EXPECT_EQ(PortFinishJob(port), nullptr);
}

int gRetries = 0;
int AnswerRetry(const char*, PORT_RECORD*) { return ++gRetries <= 3 ? 1 : 0; }

TEST_F(UsbPortTest, ARetryGoesOnAfterWhatTheDeviceTook) {
  PORT_RECORD* port = Open("USB1", kVendor, 0);
  ASSERT_NE(port, nullptr);
  gRetries = 0;
  volatile int abortFlag = 0;
  PortSetErrorHandler(port, &AnswerRetry, &abortFlag);
  gUsb.takeAtMost = 2;
  EXPECT_EQ(PortWriteRaw(port, "^XA^XZ", 6), 6);
  EXPECT_EQ(gUsb.written, "^XA^XZ");  // nothing sent twice
  EXPECT_EQ(gRetries, 2);
  EXPECT_EQ(PortInError(port), 0);
  PortRelease(port);
}

TEST_F(UsbPortTest, TheAbortFlagEndsAStalledWrite) {
  PORT_RECORD* port = Open("USB1", kVendor, 0);
  ASSERT_NE(port, nullptr);
  PortSetCallback(port, &RecordNotice);
  gRetries = 0;
  volatile int abortFlag = 0;
  PortSetErrorHandler(port, &AnswerRetry, &abortFlag);
  gUsb.stallWrites = true;
  // another thread (a host's stop button) aborts once the write waits on the device
  std::thread stopper([port] {
    while (!gUsb.stalled) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    PortSetAbortFlag(port, 1);
  });
  EXPECT_EQ(PortWriteRaw(port, "^XA", 3), 0);
  stopper.join();
  EXPECT_EQ(gRetries, 0);  // a stop is not asked about
  EXPECT_EQ(PortInError(port), 1);
  // nothing starts while the flag stays set, reads included
  gUsb.stallWrites = false;
  EXPECT_EQ(PortWriteRaw(port, "^XA", 3), 0);
  gUsb.toRead.assign({'x'});
  char b = 0;
  EXPECT_EQ(PortReadData(port, &b, 1), 0);
  EXPECT_EQ(gUsb.written, "");
  EXPECT_EQ(PortFinishJob(port), nullptr);
}

}  // namespace
