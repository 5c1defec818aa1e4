// The RING printer model at the end of a stream: a picture or command cut short is refused
// once the stream ends, never waited for.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "testsupport/ring/RingPrinterModel.h"
#include "testsupport/ring/RingPrinterPeer.h"

namespace {

using testsupport::RingPrinterModel;
using namespace std::string_literals;

const std::string kFormat = "FMT(1,600d,800d,0,0,1)\r\nSFM(1)\r\n";

TEST(RingPrinterModel, WhatIsCutShortIsRefusedAtTheEndOfTheStream) {
  const struct {
    const char* what;
    std::string tail;
    const char* refusal;
  } cases[] = {
      {"a whole picture", "BIM(1,10d,10d,2,2)\xFF\x00\x0F\xF0"s, nullptr},
      {"rows missing", "BIM(1,10d,10d,2,3)\xFF\x00\x0F"s, "picture cut short: BIM(1,10d,10d,2,3)"},
      {"hex rows missing", "BTG(1,10d,10d,4,2)FF00", "picture cut short: BTG(1,10d,10d,4,2)"},
      {"no closing parenthesis", "BIF(1, 10d", "picture cut short: BIF(1, 10d"},
      {"a command without CR LF", "PRT(1,0,1)", "command cut short: PRT(1,0,1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RingPrinterModel p;
    p.Feed(kFormat + c.tail);
    p.EndOfStream();
    EXPECT_TRUE(p.Idle());
    if (!c.refusal) {
      EXPECT_TRUE(p.refusals.empty()) << p.refusals.front();
      continue;
    }
    ASSERT_EQ(p.refusals.size(), 1u);
    EXPECT_EQ(p.refusals[0].rfind(c.refusal, 0), 0u) << p.refusals[0];
  }
}

TEST(RingPrinterModel, ATextMagnificationIsNoSizeCode) {
  RingPrinterModel p;
  p.Feed(kFormat + "CFL(1,10d,10d,1,2,2)\r\nCFL(2,10d,40d,1,1,16062)\r\n");
  ASSERT_EQ(p.refusals.size(), 1u);
  EXPECT_NE(p.refusals[0].find("16062"), std::string::npos) << p.refusals[0];
}

// Over TCP: the printer's end of the connection ends the picture's wait.
TEST(RingPrinterPeer, APictureCutByTheConnectionsEndIsRefused) {
  testsupport::RingPrinterPeer peer;
  const std::string name = peer.PortName();
  const int port = std::stoi(name.substr(name.rfind(':') + 1));
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(std::uint16_t(port));
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  const std::string bytes = kFormat + "BIM(1,10d,10d,2,100)\xFF\x00"s;
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  ::close(fd);
  ASSERT_TRUE(peer.WaitForConnectionsEnded(1, 20000));
  EXPECT_NE(peer.RefusalText().find("picture cut short"), std::string::npos) << peer.RefusalText();
}

}  // namespace
