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

// The model's rules of form, a row each. No public reference of the language could be
// found (testsupport/ring/README.md): these rows hold what the model itself says it reads.
TEST(RingPrinterModel, ReadsWellFormedCommandsAndRefusesTheRest) {
  const struct {
    const char* what;
    bool format;  // after a format of 600 x 800 dots
    std::string commands;
    bool accepted;
  } cases[] = {
      {"a text, its data and a print", true, "CFL(1,10d,10d,1,2,2)\r\nDAT(1,ORVANE)\r\nPRT(1,0,1)\r\n", true},
      {"positions in millimetres", true, "CFL(1,2.5,-1.0,1,1,1)\r\nDAT(1,A)\r\n", true},
      {"a box and a Code 128", true, "BOX(2,10d,10d,100d,50d,0,2,0)\r\nBFL(3,10d,40d,2,8,80d)\r\nDAT(3,ORV/0128)\r\n",
       true},
      {"escaped reserved characters", true, "CFL(1,10d,10d,1,1,1)\r\nDAT(1,a//(b//)c)\r\n", true},
      {"the held format selected again", true, "SFM(1)\r\nCLS()\r\n", true},
      {"a picture of hex rows", true, "BTG(1,10d,10d,2,1)F0", true},
      {"an unknown command", true, "XYZ(1)\r\n", false},
      {"too many arguments", true, "SFM(1,2)\r\n", false},
      {"a position without its unit", true, "CFL(1,10,10d,1,1,1)\r\n", false},
      {"a text magnification of 0", true, "CFL(1,10d,10d,1,0,1)\r\n", false},
      {"a box line wider than 15 dots", true, "BOX(2,10d,10d,100d,50d,0,16,0)\r\n", false},
      {"a barcode code outside 1 to 28", true, "BFL(3,10d,40d,2,29,80d)\r\n", false},
      {"data for a field the format lacks", true, "DAT(9,A)\r\n", false},
      {"an unescaped parenthesis in data", true, "CFL(1,10d,10d,1,1,1)\r\nDAT(1,A(B)\r\n", false},
      {"a lone slash in text", true, "CFL(1,10d,10d,1,1,1)\r\nDAT(1,A/B)\r\n", false},
      {"a letter in a digits-only OCR font", true, "CFL(1,10d,10d,40,1,1)\r\nDAT(1,A1)\r\n", false},
      {"a format not held selected", true, "SFM(3)\r\n", false},
      {"hex rows of an odd length", true, "BTG(1,10d,10d,3,1)FFF", false},
      {"hex rows that are not hex", true, "BTG(1,10d,10d,2,1)GG", false},
      {"an adjustment out of range", true, "ADJ(1,31,0)\r\n", false},
      {"a field without a format", false, "CFL(1,10d,10d,1,1,1)\r\n", false},
      {"a print without a format", false, "PRT(1,0,1)\r\n", false},
      {"a format wider than the head", false, "FMT(1,900d,800d,0,0,1)\r\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RingPrinterModel p(800);
    p.Feed((c.format ? kFormat : std::string()) + c.commands);
    p.EndOfStream();
    std::string why;
    for (const std::string& r : p.refusals) why += r + "\n";
    EXPECT_EQ(p.refusals.empty(), c.accepted) << why;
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
