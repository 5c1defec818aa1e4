// The card driver driven through the engine's driver host, as a user prints: cards of
// pictures and magnetic stripes to the card printer peer, the user's folders private to the
// test.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "PrinterDrivers/framework/DriverRecords.h"
#include "testsupport/RuntimeFolder.h"
#include "testsupport/cardprint/CardPrinterPeer.h"
#include "testsupport/driver/DriverFileTest.h"
#include "testsupport/driver/TestColourBitmap.h"

namespace cardtest {

// The state and configuration folders of one test (the runtime folder has its own guard).
class UserFolders {
 public:
  UserFolders() {
    Point("XDG_STATE_HOME", folder.path() / "state", saved[0]);
    Point("XDG_CONFIG_HOME", folder.path() / "config", saved[1]);
  }
  ~UserFolders() {
    Restore("XDG_STATE_HOME", saved[0]);
    Restore("XDG_CONFIG_HOME", saved[1]);
  }
  testsupport::TempFolder folder;
  testsupport::RuntimeFolder runtime;

 private:
  static void Point(const char* name, const std::filesystem::path& to, std::optional<std::string>& old) {
    if (const char* value = std::getenv(name)) old = value;
    ::setenv(name, to.c_str(), 1);
  }
  static void Restore(const char* name, const std::optional<std::string>& old) {
    if (old) ::setenv(name, old->c_str(), 1);
    else ::unsetenv(name);
  }
  std::optional<std::string> saved[2];
};

class CardDriverTest : public testsupport::DriverFileTest {
 public:  // the tables of cases reach the fixture from their lambdas
  CardDriverTest() : DriverFileTest(u"DrvCardPrint", "job.card") {}

  void SetUp() override {
    DriverFileTest::SetUp();
    Function(subcode::PaperSize, PrnWord((1016 << 16) | 648));
  }
  int StartOn(const testsupport::CardPrinterPeer& peer, int quantity = 1) {
    const std::string port = peer.PortName();
    return label.printer.IO_StartPrintLabel(std::u16string(port.begin(), port.end()).c_str(), u"/labels/Card.lbl",
                                            (unsigned short)quantity, 648, 1016, 0, 0, 0, 0);
  }
  // A solid picture of one colour (COLORREF: red in the low byte).
  static HBITMAP Solid(int width, int height, COLORREF colour) {
    return TestColourBitmap(width, height, [colour](int, int) { return colour; });
  }
  int Picture(int x, int y, HBITMAP bitmap) {
    const int answer = label.printer.IO_pBitBlt(x, y, bitmap);
    DeleteObject(bitmap);
    return answer;
  }
  // One job of one card to a fresh peer: the printer's model once the connection ended.
  template <class Fields>
  testsupport::CardPrinterModel PrintCard(const char16_t* params, Fields fields, int quantity = 1) {
    testsupport::CardPrinterPeer peer;
    Params(params);
    EXPECT_EQ(StartOn(peer, quantity), 1);
    fields();
    EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    EXPECT_TRUE(peer.WaitForConnectionsEnded(1));
    EXPECT_EQ(peer.RefusalText(), "");
    stream = peer.Received();
    return peer.Model();
  }
  std::string stream;  // of the last PrintCard
  UserFolders user;
};

}  // namespace cardtest
