// AsciiSrv printing through the real label engine, on the catalogue's ZPL printer whose port
// is the ZPL printer model, with a label the engine saved (a printer-font text and a Code 128
// symbol): over the TCP channel to the print server program, and over the command pipe of
// the designer program that AsciiSrv starts itself. Every record's values must reach its
// labels in the record's quantity; the formats are read back by the printer model, the
// independent ZPL renderer and zxing-cpp.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <thread>
#include <utility>

#include "asciisrv/core/DesignerChannel.h"
#include "asciisrv/core/tests/AsciiInstallation.h"
#include "asciisrv/core/tests/DesignerBeside.h"
#include "asciisrv/core/tests/EngineBoxLabel.h"
#include "engine/labelengine/tests/EngineInstallation.h"
#include "printserver/tests/CatalogueSlots.h"
#include "printserver/tests/ClientFields.h"
#include "printserver/tests/FramedClient.h"
#include "platform/gdi/Dib.h"
#include "printserver/tests/RunningServer.h"
#include "testsupport/PropLines.h"
#include "testsupport/RuntimeFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/barcode/Decoders.h"
#include "testsupport/zpl/ZplPrinterPeer.h"
#include "testsupport/zpl/ZplRender.h"

namespace {

namespace fs = std::filesystem;
using asciitest::AsciiInstallation;
using asciitest::kLength;
using asciitest::kWidth;
using asciitest::Printed;
using asciitest::ReadBack;
using asciitest::SaveBoxLabel;
using asciitest::W;
using printservertest::FramedClient;

// The print server with its ZPL printer and the label, and AsciiSrv set up to reach it.
struct EngineBeside {
  testsupport::RuntimeFolder runtime;
  testsupport::ZplPrinterPeer peer;
  enginetest::Installation engine;
  AsciiInstallation inst;
  std::unique_ptr<printservertest::RunningServer> server;
  int dots = 0;

  // `poked`: the label's fields take the values by their names, else from its data link.
  explicit EngineBeside(bool poked = true) {
    engine.SetSlot(1, "DrvZpl", peer.PortName(), printservertest::CatalogueSlotParameters("ZPL printer 203 dpi"));
    server = std::make_unique<printservertest::RunningServer>(engine);
    SaveBoxLabel(engine.port, poked);
    FramedClient c(engine.port);
    dots = std::atoi(c.Request("GETDOTSPR10MM").value_or("0").c_str());
    inst.WriteOptions("UseIpCommunication=1\nIpAddress=127.0.0.1\nIpPort=" + std::to_string(engine.port) +
                      "\nDoNotStartOVN=1\n");
    asciisrv::ServerSetup s = inst.Orders();
    s.file.labelDir = W(server->Data());
    inst.WriteSetup(s);
  }
};

// "AsciiSrv -A -X" over a waiting file of three records (2, 3 and 0 labels, two copies of
// each): the file is printed and gone, and the printer got 4 labels of the first record
// and 6 of the second. What the program said.
// `window`: the program runs on the offscreen display, in its main window.
std::string ServeOrders(const AsciiInstallation& inst, testsupport::ZplPrinterPeer& peer, int dots,
                        bool window = false) {
  std::ofstream(inst.in / "orders.txt") << "BOLT;4001;2\nNUT;4002;3\nPIN;4003;0\n";
  int status = -1;
  const std::string said = inst.Run("-A -X", &status, window);
  EXPECT_EQ(status, 0) << said;
  EXPECT_FALSE(fs::exists(inst.in / "orders.txt")) << said;
  EXPECT_TRUE(peer.WaitForConnectionsEnded(peer.Connections(), 20000));
  EXPECT_EQ(peer.RefusalText(), "");
  std::map<std::pair<std::string, std::string>, int> labels;
  for (const Printed& p : ReadBack(peer, dots)) labels[{p.text, p.symbol}] += p.quantity;
  const std::map<std::pair<std::string, std::string>, int> expected{{{"BOLT", "4001"}, 4}, {{"NUT", "4002"}, 6}};
  EXPECT_EQ(labels, expected) << said << "\n" << peer.Received();
  return said;
}

}  // namespace

TEST(AsciiSrvEngine, EveryRecordPrintsOnTheEnginesPrinterInItsQuantity) {
  EngineBeside e;
  ASSERT_GT(e.dots, 0);
  ServeOrders(e.inst, e.peer, e.dots);
}

// The label's database fields over TCP: the engine asks the record's values on the session's
// application channel.
TEST(AsciiSrvEngine, TheDataLinkReachesThePrintServerOnItsApplicationChannel) {
  EngineBeside e(false);
  ASSERT_GT(e.dots, 0);
  ServeOrders(e.inst, e.peer, e.dots);
}

// The bitmap's pixels as grey levels, rows top-down.
testsupport::GreyImage Grey(HBITMAP bitmap) {
  plat::gdi::ScreenDC screen;
  const std::vector<std::uint8_t> dib = plat::gdi::PackedDibFromBitmap(screen, bitmap, 24);
  plat::gdi::DibLayout l;
  if (dib.empty() || !plat::gdi::ReadDibLayout(dib.data(), dib.size(), &l) || l.bits != 24) return {};
  testsupport::GreyImage g(l.width, l.height);
  for (int y = 0; y < l.height; ++y) {
    const std::uint8_t* row = dib.data() + l.bitsOffset + l.stride * std::size_t(l.topDown ? y : l.height - 1 - y);
    for (int x = 0; x < l.width; ++x) g.at(x, y) = std::uint8_t((row[3 * x] + row[3 * x + 1] + row[3 * x + 2]) / 3);
  }
  return g;
}

// The picture of the filled label that the server shows, fetched in pieces over the TCP
// channel (its bytes hold zeros): it carries the record's values, fits the size asked and
// has a black frame on all four edges.
TEST(AsciiSrvEngine, ThePictureOfTheFilledLabelCarriesTheRecordsValues) {
  EngineBeside e;
  asciisrv::DesignerChannel channel(fs::path(testsupport::BinDir()) / "CmdLink.so");
  asciisrv::ChannelSettings s;
  s.address = u"127.0.0.1";
  s.port = e.engine.port;
  s.designerPath = u"OVN";
  s.doNotStart = true;
  ASSERT_TRUE(channel.Open(s));
  EXPECT_FALSE(channel.GetLabelImage(500, 800)) << "no label open yet";
  ASSERT_TRUE(channel.Connect(W(e.server->Data() / "Box.lblu"), u""));
  channel.BeginRecord();
  channel.SendValue("ITEM", "BOLT");
  channel.SendValue("CODE", "4711");
  channel.EndRecord();
  ASSERT_TRUE(channel.WaitUntilIdle());
  const plat::gdi::OwnedBitmap picture = channel.GetLabelImage(500, 800);
  ASSERT_TRUE(picture);
  const testsupport::GreyImage g = Grey(picture);
  ASSERT_GT(g.width, 100);
  EXPECT_LE(g.width, 800);
  EXPECT_LE(g.height, 500);
  bool framed = true;
  for (int x = 0; x < g.width; ++x) framed = framed && g.at(x, 0) < 64 && g.at(x, g.height - 1) < 64;
  for (int y = 0; y < g.height; ++y) framed = framed && g.at(0, y) < 64 && g.at(g.width - 1, y) < 64;
  EXPECT_TRUE(framed);
  testsupport::ZxingOptions o;
  o.formats = "Code128";
  const testsupport::Decoded d =
      testsupport::ReadWithZxing(g.Cut(1, 1, g.width - 1, g.height - 1, 0).WithMargin(20), o);
  EXPECT_TRUE(d.ok) << d.error;
  EXPECT_EQ(d.text, "4711");
  // Asked larger than the designer's view, the picture keeps the view's size.
  EXPECT_EQ(Grey(channel.GetLabelImage(2000, 3200)).width, g.width);
  // A size of nothing is no picture.
  EXPECT_FALSE(channel.GetLabelImage(0, 800));
  channel.Close();
}

// A TCP peer that takes the connection and ends it at once: the channel's connection check
// fails, the channel is freed and the program says it cannot reach the designer.
TEST(AsciiSrvEngine, ATcpPeerThatDoesNotAnswerIsNoChannel) {
  testsupport::RuntimeFolder runtime;
  AsciiInstallation inst;
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  socklen_t size = sizeof a;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &size);
  std::atomic<int> accepted{0};
  std::thread peer([&] {
    for (;;) {
      const int c = ::accept(listener, nullptr, nullptr);
      if (c < 0) return;
      ++accepted;
      ::close(c);
    }
  });
  inst.WriteOptions("UseIpCommunication=1\nIpAddress=127.0.0.1\nIpPort=" + std::to_string(ntohs(a.sin_port)) +
                    "\nDoNotStartOVN=1\n");
  std::ofstream(inst.in / "orders.txt") << "Bolt;4001;2\n";
  int status = -1;
  const std::string said = inst.Run("-A -X", &status);
  ::shutdown(listener, SHUT_RDWR);
  ::close(listener);
  peer.join();
  EXPECT_NE(status, 0);
  EXPECT_GE(accepted.load(), 1);
  EXPECT_NE(said.find("No connection to the label designer."), std::string::npos) << said;
  EXPECT_TRUE(fs::exists(inst.in / "orders.txt"));
}


TEST(AsciiSrvEngine, TheDesignerItStartsPrintsEveryRecordFromTheDataLink) {
  asciitest::DesignerBeside d;
  ASSERT_GT(d.dots, 0);
  const std::string said = ServeOrders(d.inst, d.peer, d.dots);
  EXPECT_TRUE(fs::exists(d.started)) << said;
}

// The same from the main window; the server's closing sequence leaves the designer running.
TEST(AsciiSrvEngine, TheDesignerItStartsPrintsTheSameFromTheMainWindow) {
  asciitest::DesignerBeside d;
  ASSERT_GT(d.dots, 0);
  const std::string said = ServeOrders(d.inst, d.peer, d.dots, true);
  std::ifstream in(d.started);
  pid_t pid = 0;
  ASSERT_TRUE(in >> pid) << said;
  EXPECT_EQ(::kill(pid, 0), 0) << said;
}
