// AsciiSrv printing through the real label engine: the print server program (the engine's
// TCP server on a loopback port) holds a label the engine saved, with a printer-font text
// and a Code 128 field, on the catalogue's ZPL printer whose port is the ZPL printer model.
// The server program, started as a user starts it, must get every record's values onto its
// labels in the record's quantity; the formats are read back by the printer model, the
// independent ZPL renderer and zxing-cpp.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <thread>
#include <utility>

#include "asciisrv/core/tests/AsciiInstallation.h"
#include "engine/labelengine/tests/EngineInstallation.h"
#include "printserver/tests/CatalogueSlots.h"
#include "printserver/tests/ClientFields.h"
#include "printserver/tests/FramedClient.h"
#include "printserver/tests/RunningServer.h"
#include "testsupport/PropLines.h"
#include "testsupport/RuntimeFolder.h"
#include "testsupport/barcode/Decoders.h"
#include "testsupport/zpl/ZplPrinterPeer.h"
#include "testsupport/zpl/ZplRender.h"

namespace {

namespace fs = std::filesystem;
using asciitest::AsciiInstallation;
using asciitest::W;
using printservertest::FramedClient;

constexpr int kWidth = 800, kLength = 500;  // the label (0.1 mm)

// "Box.lblu" in the engine's label folder: ITEM a text in the printer's first font, CODE a
// Code 128 symbol below it.
void SaveBoxLabel(int port) {
  FramedClient c(port);
  ASSERT_TRUE(c.Connected());
  ASSERT_EQ(c.Request("CREATELABEL Box.lblu 1 DrvZpl 1 " + std::to_string(kWidth) + " " + std::to_string(kLength) +
                      " 1 1 0 0 0 0"),
            "1");
  printservertest::AddFields(c, {"ADDNEWFIELD 1 20 20 500 90 ITEM 1 x", "SETFIELDCONTENT ITEM PRINTER x"});
  const std::string block = c.Request("STRINGGETLABELFIELD ITEM").value_or("");
  ASSERT_EQ(block.substr(0, 1), "1") << block;
  printservertest::AddFields(
      c, {"STRINGSETFIELDPROPS " + testsupport::WithPropLines(block.substr(1), {{"TEXTFONTID", "101"}}),
          "ADDNEWFIELD 2 20 150 780 400 CODE 1 - 0000", "DEFINE1DBARCODE CODE 9 100 2 1 0 0 0 0"});
  ASSERT_EQ(c.Request("SAVELABELWAIT 0 Box.lblu"), "1");
}

// The print server with its ZPL printer and the label, and AsciiSrv set up to reach it.
struct EngineBeside {
  testsupport::RuntimeFolder runtime;
  testsupport::ZplPrinterPeer peer;
  enginetest::Installation engine;
  AsciiInstallation inst;
  std::unique_ptr<printservertest::RunningServer> server;
  int dots = 0;

  EngineBeside() {
    engine.SetSlot(1, "DrvZpl", peer.PortName(), printservertest::CatalogueSlotParameters("ZPL printer 203 dpi"));
    server = std::make_unique<printservertest::RunningServer>(engine);
    SaveBoxLabel(engine.port);
    FramedClient c(engine.port);
    dots = std::atoi(c.Request("GETDOTSPR10MM").value_or("0").c_str());
    inst.WriteOptions("UseIpCommunication=1\nIpAddress=127.0.0.1\nIpPort=" + std::to_string(engine.port) +
                      "\nDoNotStartOVN=1\n");
    asciisrv::ServerSetup s = inst.Orders();
    s.file.labelDir = W(server->Data());
    inst.WriteSetup(s);
  }
};

// What one printed format carries: the text's data (the printer font has capitals only), the symbol as zxing-cpp reads
// it from the renderer's drawing, and its quantity.
struct Printed {
  std::string text, symbol;
  int quantity = 0;
};

std::vector<Printed> ReadBack(testsupport::ZplPrinterPeer& peer, int dots) {
  std::vector<Printed> out;
  for (const testsupport::ZplPrintedFormat& f : peer.Printed()) {
    Printed p;
    p.quantity = f.quantity;
    for (const std::string& d : f.fieldData)
      if (p.text.empty() && d.rfind('>', 0) != 0) p.text = d;  // the symbol's data opens with its subset
    const testsupport::ZplRendering r = testsupport::RenderZpl(f.renderable, kWidth / 10.0, kLength / 10.0, dots / 10);
    EXPECT_TRUE(r.ok) << r.error;
    testsupport::ZxingOptions o;
    o.formats = "Code128";
    const testsupport::Decoded d = testsupport::ReadWithZxing(r.image, o);
    EXPECT_TRUE(d.ok) << d.error << "\n" << f.received;
    p.symbol = d.text;
    out.push_back(p);
  }
  return out;
}

}  // namespace

TEST(AsciiSrvEngine, EveryRecordPrintsOnTheEnginesPrinterInItsQuantity) {
  EngineBeside e;
  ASSERT_GT(e.dots, 0);
  std::ofstream(e.inst.in / "orders.txt") << "BOLT;4001;2\nNUT;4002;3\nPIN;4003;0\n";
  int status = -1;
  const std::string said = e.inst.Run("-A -X", &status);
  EXPECT_EQ(status, 0) << said;
  EXPECT_FALSE(fs::exists(e.inst.in / "orders.txt")) << said;
  ASSERT_TRUE(e.peer.WaitForConnectionsEnded(e.peer.Connections(), 20000));
  EXPECT_EQ(e.peer.RefusalText(), "");
  std::map<std::pair<std::string, std::string>, int> labels;
  for (const Printed& p : ReadBack(e.peer, e.dots)) labels[{p.text, p.symbol}] += p.quantity;
  const std::map<std::pair<std::string, std::string>, int> expected{{{"BOLT", "4001"}, 4}, {{"NUT", "4002"}, 6}};
  EXPECT_EQ(labels, expected) << said << "\n" << e.peer.Received();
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
