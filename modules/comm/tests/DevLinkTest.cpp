#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "modules/comm/DevLink.h"
#include "modules/comm/UsbDevices.h"
#include "platform/runtime/ThreadStop.h"

namespace {

// Stand-in devices: each has an id, a queue of bytes to read and what was written to it.
struct FakeState {
  std::map<std::string, std::deque<std::uint8_t>> toRead;
  std::map<std::string, std::string> written;
  std::string opened;
  int takeAtMost = 0;         // > 0: a write step takes at most this many bytes
  int* signalOnCall = nullptr;  // set to 1 by the third transfer step: the caller's abort
  plat::StopSignal* stopOnCall = nullptr;  // raised by the third step: the job's stop
  int steps = 0;
  std::vector<int> stepTimeouts;
};

class FakeDevice : public devlink::UsbDevice {
 public:
  FakeDevice(FakeState* state, std::string path) : state_(state), path_(std::move(path)) {}
  int Read(std::uint8_t* buffer, int maximum, int timeoutMs) override {
    Step(timeoutMs);
    auto& q = state_->toRead[path_];
    int n = 0;
    for (; n < maximum && !q.empty(); ++n) {
      buffer[n] = q.front();
      q.pop_front();
    }
    return n;
  }
  int Write(const std::uint8_t* data, int length, int timeoutMs) override {
    Step(timeoutMs);
    if (state_->signalOnCall || state_->stopOnCall) return 0;  // a printer that takes nothing
    if (state_->takeAtMost > 0) length = std::min(length, state_->takeAtMost);
    state_->written[path_].append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
    return length;
  }

 private:
  void Step(int timeoutMs) {
    state_->stepTimeouts.push_back(timeoutMs);
    if (++state_->steps != 3) return;
    if (state_->signalOnCall) *state_->signalOnCall = 1;
    if (state_->stopOnCall) state_->stopOnCall->Raise();
  }
  FakeState* state_;
  std::string path_;
};

class FakeSource : public devlink::UsbDeviceSource {
 public:
  explicit FakeSource(FakeState* state) : state_(state) {}
  std::vector<devlink::UsbDeviceInfo> devices;
  std::string unopenable;
  std::vector<devlink::UsbDeviceInfo> List(const std::string& cls) override {
    return cls == kUsbPrinterClass ? devices : std::vector<devlink::UsbDeviceInfo>{};
  }
  std::unique_ptr<devlink::UsbDevice> Open(const devlink::UsbDeviceInfo& info) override {
    if (info.path == unopenable) return nullptr;
    return std::make_unique<FakeDevice>(state_, info.path);
  }

 private:
  FakeState* state_;
};

class DevLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source_ = std::make_shared<FakeSource>(&state_);
    devlink::SetUsbDeviceSource(source_);
    session_ = DevLink_InitSession(1);
    ASSERT_TRUE(session_);
  }
  void TearDown() override {
    EXPECT_EQ(DevLink_ExitSession(session_), DEVLINK_OK);
    devlink::SetUsbDeviceSource(nullptr);
  }
  // Writes one byte and says which device took it.
  std::string Which() {
    int event = 0, count = 0;
    state_.written.clear();
    EXPECT_EQ(DevLink_WriteData(session_, &event, "x", 1, &count), DEVLINK_OK);
    EXPECT_EQ(count, 1);
    return state_.written.empty() ? "" : state_.written.begin()->first;
  }

  FakeState state_;
  std::shared_ptr<FakeSource> source_;
  HDEVLINK session_ = nullptr;
};

TEST_F(DevLinkTest, PortNumberPicksTheMatchingDevice) {
  source_->devices = {{"a#vid_0a5f&pid_0100", -1, -1},
                      {"b#VID_1111&PID_0100", -1, -1},  // another vendor
                      {"c", 0x0A5F, 0x0200},
                      {"d#vid_0a5f&pid_0300", -1, -1}};
  const struct {
    const char* port;
    int result;
    const char* device;
  } cases[] = {{"USB1", 0, "a#vid_0a5f&pid_0100"},
               {"USB3", 0, "d#vid_0a5f&pid_0300"},
               {"USB4", DEVLINK_NoDevice, ""},
               {"USB2A", 0, "a#vid_0a5f&pid_0100"},  // digits not at the end: the first match
               {"usb2", 0, "c"}};
  for (const auto& c : cases) {
    EXPECT_EQ(DevLink_OpenDevice(session_, c.port, kUsbPrinterClass, 0x0A5F), c.result) << c.port;
    if (c.result == 0) {
      EXPECT_EQ(Which(), c.device) << c.port;
      EXPECT_EQ(DevLink_CloseDevice(session_), DEVLINK_OK);
    }
  }
  EXPECT_EQ(DevLink_CloseDevice(session_), DEVLINK_NotOpen);
  // devices that cannot be opened are skipped
  source_->unopenable = "a#vid_0a5f&pid_0100";
  EXPECT_EQ(DevLink_OpenDevice(session_, "USB1", kUsbPrinterClass, 0x0A5F), DEVLINK_OK);
  EXPECT_EQ(Which(), "c");
  // the HID class when none is named; no such devices here
  EXPECT_EQ(DevLink_OpenDevice(session_, "USB1", nullptr, 0x0A5F), DEVLINK_NoDevice);
  EXPECT_EQ(DevLink_OpenDevice(session_, "USB1", "not-a-class", 0x0A5F), DEVLINK_NoDevice);
}

TEST_F(DevLinkTest, ProductListCountsTheLowSixteenBits) {
  source_->devices = {{"p#vid_0a5f&pid_1234", -1, -1}};
  const std::uint32_t wanted[] = {0x00011234};
  EXPECT_EQ(DevLink_OpenDeviceEx(session_, "USB1", kUsbPrinterClass, 0x0A5F, 1, wanted), DEVLINK_OK);
  const std::uint32_t other[] = {0x1235, 0x0999};
  EXPECT_EQ(DevLink_OpenDeviceEx(session_, "USB1", kUsbPrinterClass, 0x0A5F, 2, other), DEVLINK_NoDevice);
}

TEST_F(DevLinkTest, ReadsHandOutWhatIsAskedAndKeepTheRest) {
  source_->devices = {{"r#vid_0a5f&pid_0001", -1, -1}};
  ASSERT_EQ(DevLink_OpenDevice(session_, "USB1", kUsbPrinterClass, 0x0A5F), DEVLINK_OK);
  const std::string answer = "0123456789abcdefghijklmno";  // 25 bytes
  state_.toRead["r#vid_0a5f&pid_0001"].assign(answer.begin(), answer.end());
  int event = 0, count = -1;
  char buf[32] = {};
  EXPECT_EQ(DevLink_ReadData(session_, &event, 100, buf, 10, &count), DEVLINK_OK);
  EXPECT_EQ(count, 10);
  EXPECT_EQ(std::string(buf, 10), "0123456789");
  EXPECT_EQ(DevLink_ReadData(session_, &event, 100, buf, 32, &count), DEVLINK_OK);
  EXPECT_EQ(count, 15);
  EXPECT_EQ(std::string(buf, 15), "abcdefghijklmno");
  EXPECT_EQ(DevLink_ReadData(session_, &event, 0, buf, 32, &count), DEVLINK_OK);
  EXPECT_EQ(count, 0);  // time-out 0 and no data
  EXPECT_EQ(DevLink_ReadData(session_, &event, 0, buf, 0, &count), DEVLINK_OK);
  EXPECT_EQ(DevLink_ReadData(session_, nullptr, 0, buf, 32, &count), DEVLINK_NoEvent);
  EXPECT_EQ(DevLink_WriteData(session_, nullptr, "x", 1, &count), DEVLINK_NoEvent);
  EXPECT_EQ(DevLink_CloseDevice(session_), DEVLINK_OK);
  EXPECT_EQ(DevLink_ReadData(session_, &event, 0, buf, 32, &count), DEVLINK_NotOpen);
}

TEST_F(DevLinkTest, WritesGoOnUntilTheDeviceTookAll) {
  source_->devices = {{"w#vid_0a5f&pid_0001", -1, -1}};
  ASSERT_EQ(DevLink_OpenDevice(session_, "USB1", kUsbPrinterClass, 0x0A5F), DEVLINK_OK);
  state_.takeAtMost = 2;
  int event = 0, count = 0;
  EXPECT_EQ(DevLink_WriteData(session_, &event, "^XA^XZ", 6, &count), DEVLINK_OK);
  EXPECT_EQ(count, 6);
  EXPECT_EQ(state_.written["w#vid_0a5f&pid_0001"], "^XA^XZ");
  EXPECT_EQ(state_.steps, 3);
  for (int t : state_.stepTimeouts) EXPECT_LE(t, 100);  // short steps, so an abort is seen
}

TEST_F(DevLinkTest, TheCallersEventEndsAWaitingTransfer) {
  source_->devices = {{"s#vid_0a5f&pid_0001", -1, -1}};
  ASSERT_EQ(DevLink_OpenDevice(session_, "USB1", kUsbPrinterClass, 0x0A5F), DEVLINK_OK);
  int event = 0, count = -1;
  state_.signalOnCall = &event;
  // a write the printer does not take ends at the event (not after 30 s) with nothing taken
  EXPECT_EQ(DevLink_WriteData(session_, &event, "^XA", 3, &count), DEVLINK_OK);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(state_.steps, 3);
  EXPECT_EQ(event, 0);  // cleared for the next transfer
  // a read without a time limit ends the same way
  state_.steps = 0;
  char buf[8];
  EXPECT_EQ(DevLink_ReadData(session_, &event, -1, buf, 8, &count), DEVLINK_OK);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(state_.steps, 3);
  EXPECT_EQ(event, 0);
}

TEST_F(DevLinkTest, TheJobsStopEndsAWaitingTransfer) {
  source_->devices = {{"s#vid_0a5f&pid_0001", -1, -1}};
  ASSERT_EQ(DevLink_OpenDevice(session_, "USB1", kUsbPrinterClass, 0x0A5F), DEVLINK_OK);
  int event = 0, count = -1;
  char buf[8];
  {
    plat::StopSignal stop;
    plat::ThreadStopScope scope(stop);
    state_.stopOnCall = &stop;
    // a stalled printer's write and an endless read end at the stop, not after 30 s
    EXPECT_EQ(DevLink_WriteData(session_, &event, "^XA", 3, &count), DEVLINK_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(state_.steps, 3);
    EXPECT_EQ(DevLink_ReadData(session_, &event, -1, buf, 8, &count), DEVLINK_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(state_.steps, 4);
  }
  // once the job's scope is gone the next transfer waits as before
  state_.stopOnCall = nullptr;
  state_.steps = 0;
  state_.toRead["s#vid_0a5f&pid_0001"] = {'O', 'K'};
  EXPECT_EQ(DevLink_ReadData(session_, &event, 100, buf, 8, &count), DEVLINK_OK);
  EXPECT_EQ(count, 2);
}

TEST(DevLink, BadSessionsAndPortNumbers) {
  int event = 0, count = 0;
  EXPECT_EQ(DevLink_CloseDevice(nullptr), DEVLINK_BadSession);
  EXPECT_EQ(DevLink_ReadData(nullptr, &event, 0, nullptr, 1, &count), DEVLINK_BadSession);
  EXPECT_EQ(devlink::DeviceIndexFromPortName("USB2"), 1);
  EXPECT_EQ(devlink::DeviceIndexFromPortName("USB2A"), 0);
  EXPECT_EQ(devlink::DeviceIndexFromPortName("USB"), 0);
  EXPECT_EQ(devlink::DeviceIndexFromPortName("USB12"), 11);
  EXPECT_EQ(devlink::IdFromPath("\\\\?\\usb#VID_04F9&PID_2042#x", "vid_"), 0x04F9);
  EXPECT_EQ(devlink::IdFromPath("no ids", "pid_"), -1);
}

}  // namespace
