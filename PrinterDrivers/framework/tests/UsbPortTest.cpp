// USB printer ports through DevLink's code, with stand-in devices fed through its
// enumeration interface (no printer is attached where the tests run).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrinterDrivers/framework/DevLinkEntries.h"
#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/framework/Ports.h"
#include "testsupport/TempFolder.h"
#include "testsupport/comm/FakeUsb.h"

namespace {

constexpr int kVendor = 0x0A5F;

class UsbPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source_ = std::make_shared<testsupport::FakeUsbSource>(&state_);
    source_->devices = {{"a#vid_0a5f&pid_0100", -1, -1},
                        {"b#vid_1111&pid_0100", -1, -1},  // another maker's
                        {"c#vid_0a5f&pid_0200", -1, -1},
                        {"d#vid_0a5f&pid_0100", -1, -1}};
    devlink::SetUsbDeviceSource(source_);
    BindDevLink({&DevLink_CloseDevice, &DevLink_ExitSession, &DevLink_InitSession, &DevLink_OpenDeviceEx,
                 &DevLink_ReadData, &DevLink_WriteData});
  }
  void TearDown() override {
    ResetDevLinkEntries();
    devlink::SetUsbDeviceSource(nullptr);
  }
  PORT_RECORD* Open(const char* name, int vendor, int product) {
    return PortOpenByName(name, "job.lbl", 1, nullptr, 0, kDefaultPortTimeoutMs, vendor, product, 0);
  }

  testsupport::FakeUsbState state_;
  std::shared_ptr<testsupport::FakeUsbSource> source_;
};

TEST_F(UsbPortTest, PortNumberPicksAmongTheDriversDevices) {
  const struct {
    const char* name;
    int product;
    const char* device;  // empty: the port does not open through DevLink
  } cases[] = {
      {"USB1", 0, "a#vid_0a5f&pid_0100"}, {"USB3", 0, "d#vid_0a5f&pid_0100"}, {"usb2", 0, "c#vid_0a5f&pid_0200"},
      {"USB2", 0x0100, "d#vid_0a5f&pid_0100"},  // the second of that product
      {"USB3", 0x0100, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state_.written.clear();
    PORT_RECORD* port = Open(c.name, kVendor, c.product);
    if (!*c.device) {
      // goes on as the numbered device file, which does not exist here
      EXPECT_NE(PortGetType(port), PORT_Usb);
      if (port) PortRelease(port);
      continue;
    }
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(PortGetType(port), PORT_Usb);
    EXPECT_EQ(PortWriteRaw(port, "^XA", 3), 3);
    EXPECT_EQ(state_.written[c.device], "^XA");
    EXPECT_EQ(state_.written.size(), 1u);
    EXPECT_EQ(PortFinishJob(port), nullptr);
  }
}

TEST_F(UsbPortTest, WithoutAVendorOrDevLinkTheNameIsADeviceFile) {
  testsupport::TempFolder tmp;
  SetPortTableFile(tmp / "OvnPorts.ini");
  tmp.Write("OvnPorts.ini", "[devices]\nUSB1=" + (tmp / "usblp").string() + "\n");
  tmp.Write("usblp", "");
  PORT_RECORD* port = Open("USB1", 0, 0);
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(PortGetType(port), PORT_Numbered);
  PortRelease(port);
  ResetDevLinkEntries();
  port = Open("USB1", kVendor, 0);
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(PortGetType(port), PORT_Numbered);
  PortRelease(port);
  SetPortTableFile({});
  EXPECT_TRUE(state_.written.empty());
}

TEST_F(UsbPortTest, AnswersAreReadAheadAndHandedOutInParts) {
  PORT_RECORD* port = Open("USB1", kVendor, 0);
  ASSERT_NE(port, nullptr);
  const std::string answer = "0123456789abcdefghijklmno";
  state_.toRead["a#vid_0a5f&pid_0100"].assign(answer.begin(), answer.end());
  EXPECT_EQ(PortBytesWaiting(port), 25);  // read ahead with the short time-out
  char buf[32] = {};
  EXPECT_EQ(PortReadData(port, buf, 10), 10);
  EXPECT_EQ(std::string(buf, 10), "0123456789");
  EXPECT_EQ(PortBytesWaiting(port), 15);
  EXPECT_EQ(PortReadData(port, buf, 32), 15);
  EXPECT_EQ(std::string(buf, 15), "abcdefghijklmno");
  EXPECT_EQ(PortBytesWaiting(port), 0);
  EXPECT_EQ(PortReadData(port, buf, 32), 0);
  EXPECT_EQ(PortSetParams(port, -1, 50), 1);
  PortRelease(port);
}

std::vector<int> gNotices;
int RecordNotice(int code, PrnWord) {
  gNotices.push_back(code);
  return 1;
}

TEST_F(UsbPortTest, AFailedWriteIsCancelledWithoutAScreenAndFailsTheJob) {
  PORT_RECORD* port = Open("USB1", kVendor, 0);
  ASSERT_NE(port, nullptr);
  gNotices.clear();
  PortSetCallback(port, &RecordNotice);
  state_.failWrites = true;
  EXPECT_EQ(PortWriteRaw(port, "^XA", 3), 0);
  EXPECT_EQ(PortInError(port), 1);
  EXPECT_EQ(gNotices, std::vector<int>{SRV_PrintError});
  EXPECT_EQ(PortWriteRaw(port, "^XA", 3), 0);  // nothing more once in error
  EXPECT_EQ(gNotices.size(), 1u);
  EXPECT_EQ(PortFinishJob(port), nullptr);
}

}  // namespace
