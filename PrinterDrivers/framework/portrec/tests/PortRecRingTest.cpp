// The receive ring of a TCP/IP port, filled by the transport's thread while the caller
// reads. Also built alone under ThreadSanitizer (scripts/tsan.sh).
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "PrinterDrivers/framework/SockHubEntries.h"
#include "PrinterDrivers/framework/portrec/PortRec.h"
#include "testsupport/LoopbackCapture.h"
#include "testsupport/TestPaths.h"

namespace {

std::string Pattern(std::size_t size, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(size, '\0');
  for (char& c : s) c = static_cast<char>(gen());
  return s;
}

class PortRecIpRing : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadSockHub(testsupport::BinDir())); }
  void TearDown() override { ResetSockHubEntries(); }
  std::string Name() const { return "IP:127.0.0.1:" + std::to_string(capture_.Port()); }
  testsupport::LoopbackCapture capture_;
};

// A thread plays the transport's receive callback while the caller reads: every byte
// arrives once and in order; a block the ring cannot hold is dropped whole.
TEST_F(PortRecIpRing, ReceiveRingUnderLoad) {
  PortRec* r = PortRecOpenDefault(Name().c_str(), "job", 0, nullptr);
  ASSERT_TRUE(r);
  ASSERT_TRUE(PortRecRing(r));
  const std::string data = Pattern(1 << 20, 11);
  std::atomic<bool> done{false};
  std::thread feeder([&] {
    std::mt19937 gen(4);
    std::size_t at = 0;
    while (at < data.size()) {
      const std::size_t n = std::min<std::size_t>(data.size() - at, 1 + gen() % 3000);
      // the transport holds a block back until the ring takes it whole
      while (PortRecBytesWaiting(r) + static_cast<int>(n) > kRingBytes) std::this_thread::yield();
      SockHubReceiveCallback(2, data.data() + at, static_cast<int>(n), reinterpret_cast<std::intptr_t>(r));
      at += n;
    }
    done = true;
  });
  std::string got;
  std::vector<char> buffer(5000);
  std::mt19937 gen(8);
  while (got.size() < data.size()) {
    if (PortRecBytesWaiting(r) == 0) {
      if (done && PortRecBytesWaiting(r) == 0) break;
      std::this_thread::yield();
      continue;
    }
    const int n = PortRecRead(r, buffer.data(), 1 + static_cast<int>(gen() % buffer.size()));
    got.append(buffer.data(), static_cast<std::size_t>(n));
  }
  feeder.join();
  EXPECT_EQ(got.size(), data.size());
  EXPECT_TRUE(got == data) << "bytes lost, doubled or out of order";

  // a block that does not fit is dropped whole
  const std::string fill(kRingBytes - 10, 'f');
  SockHubReceiveCallback(2, fill.data(), static_cast<int>(fill.size()), reinterpret_cast<std::intptr_t>(r));
  SockHubReceiveCallback(2, "0123456789A", 11, reinterpret_cast<std::intptr_t>(r));
  EXPECT_EQ(PortRecBytesWaiting(r), kRingBytes - 10);
  SockHubReceiveCallback(2, "0123456789", 10, reinterpret_cast<std::intptr_t>(r));
  EXPECT_EQ(PortRecBytesWaiting(r), kRingBytes);
  EXPECT_EQ(PortRecClose(r), 1);
}

TEST(PortRecRing, RingOperations) {
  std::vector<std::uint8_t> bytes(kRingBytes);
  ReceiveRing ring;
  ring.data = bytes.data();
  EXPECT_EQ(PortRingPut(&ring, "abc", 3), 3);
  EXPECT_EQ(PortRingPut(&ring, "", 0), 3);
  EXPECT_EQ(PortRingGetByte(&ring), 'a');
  EXPECT_EQ(PortRingCount(&ring), 2);
  const std::string big(kRingBytes - 1, 'x');
  EXPECT_EQ(PortRingPut(&ring, big.data(), static_cast<int>(big.size())), -1);
  EXPECT_EQ(PortRingCount(&ring), 2);
  PortRingReset(&ring);
  EXPECT_EQ(PortRingGetByte(&ring), -1);
}

}  // namespace
