// The program MZR started as a user starts it: it comes up with its windows and opens its
// request server on this machine only, on the port its settings name.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "testsupport/ChildProcess.h"
#include "testsupport/Eventually.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

namespace {

int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof a;
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
  ::close(fd);
  return ntohs(a.sin_port);
}

TEST(MzrProgram, StartsAndServesRequestsOnTheLoopbackAddress) {
  testsupport::TempFolder tmp;
  const auto config = tmp / "orvane";
  std::filesystem::create_directories(config);
  ::chmod(config.c_str(), 0700);
  const int port = FreePort();
  std::ofstream(config / "MZR.ini") << "[Remote]\nPort=" << port << "\n";
  testsupport::ChildProcess mzr({"/usr/bin/env", "QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + tmp.path().string(),
                                 testsupport::BinDir() + "/MZR"});
  ASSERT_TRUE(mzr.Started());
  const std::string query = "ss -Hltn sport = :" + std::to_string(port) + " | awk '{print $4}'";
  std::string listening;
  EXPECT_TRUE(testsupport::Eventually(
      [&] { return (listening = testsupport::RunCommand(query)).find("127.0.0.1:") != std::string::npos; },
      std::chrono::seconds(60), std::chrono::milliseconds(200)))
      << listening;
  EXPECT_EQ(listening.find("0.0.0.0:"), std::string::npos) << listening;
  EXPECT_TRUE(mzr.Signal(SIGTERM));
  mzr.Wait();
}

}  // namespace
