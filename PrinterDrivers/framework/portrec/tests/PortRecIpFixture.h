// What the port record tests over TCP/IP share: random bytes to send, and a fixture with the
// transport module bound and a loopback listener to send them to.
#pragma once
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "PrinterDrivers/framework/SockHubEntries.h"
#include "testsupport/LoopbackCapture.h"
#include "testsupport/TestPaths.h"

namespace portrectest {

inline std::string Pattern(std::size_t size, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(size, '\0');
  for (char& c : s) c = static_cast<char>(gen());
  return s;
}

class PortRecIpTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadSockHub(testsupport::BinDir())); }
  void TearDown() override { ResetSockHubEntries(); }
  std::string Name() const { return "IP:127.0.0.1:" + std::to_string(capture_.Port()); }
  testsupport::LoopbackCapture capture_;
};

}  // namespace portrectest
