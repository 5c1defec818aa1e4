// OvnPrintServer starts without a display: what it maps once it answers, and once it has
// printed through its drivers, as the kernel lists it in /proc/<pid>/maps, holds none of the
// libraries only dialogs need, and no spooler client while no spooler queue was used.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/labelengine/tests/EngineInstallation.h"
#include "printserver/tests/CatalogueSlots.h"
#include "printserver/tests/FramedClient.h"
#include "printserver/tests/RunningServer.h"
#include "testsupport/PeerListener.h"
#include "testsupport/dpl/DplPrinterModel.h"
#include "testsupport/ring/RingPrinterPeer.h"
#include "testsupport/zpl/ZplPrinterPeer.h"

namespace {

using enginetest::Installation;
using printservertest::FramedClient;
using printservertest::RunningServer;

// The names of the files the process maps.
std::set<std::string> MappedFiles(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::set<std::string> files;
  std::string line;
  while (std::getline(maps, line)) {
    const auto slash = line.find('/');
    if (slash != std::string::npos) files.insert(std::filesystem::path(line.substr(slash)).filename().string());
  }
  return files;
}

// Name beginnings of what only a dialog needs: the widget toolkit, the shared list
// controls on it, and the dialog modules of the engine's own modules.
constexpr const char* kDialogOnly[] = {"libQt6Widgets.so", "OvnUi.so", "BarcodeViewer.so", "DbLinkDialogs.so",
                                        "ZplDialogs.so", "DplDialogs.so", "WinDialogs.so", "RingDialogs.so",
                                        "DriverBoxes.so"};
// The spooler's client library, needed only where a job goes to a spooler queue.
constexpr const char* kSpoolerOnly[] = {"libcups.so"};

template <std::size_t N>
std::string LibrariesIn(const std::set<std::string>& files, const char* const (&names)[N]) {
  std::string found;
  for (const std::string& f : files)
    for (const char* name : names)
      if (f.rfind(name, 0) == 0) found += f + " ";
  return found;
}
std::string DialogLibrariesIn(const std::set<std::string>& files) { return LibrariesIn(files, kDialogOnly); }

}  // namespace

TEST(PrintServerHeadless, MapsNoDialogLibraryOnceItAnswers) {
  Installation inst;
  RunningServer server(inst);
  FramedClient client(inst.port);
  ASSERT_TRUE(client.Connected());
  EXPECT_EQ(client.Request("GETLABELDIR"), server.Data().string());
  const std::set<std::string> files = MappedFiles(server.process->Pid());
  // the reading works: the engine and its modules are listed
  for (const char* module : {"LabelEngine.so", "DbLink.so", "BarcodeEngine.so"})
    EXPECT_TRUE(files.count(module)) << module << " is not in the maps of " << server.process->Pid();
  EXPECT_EQ(DialogLibrariesIn(files), "");
  EXPECT_EQ(LibrariesIn(files, kSpoolerOnly), "");
  client.Close();
}

// A frame printed on slot 0 to a ZPL printer peer, on slot 1 to a DPL one and on slot 2 to
// a RING one, all on loopback: each printer reads one whole label, and then the server
// still maps neither a dialog's library nor the spooler's client.
TEST(PrintServerHeadless, MapsNoDialogOrSpoolerLibraryOnceItPrintedToZplDplAndRing) {
  testsupport::ZplPrinterPeer zpl;
  std::mutex dplLock;
  std::string dplStream;
  testsupport::PeerListener dpl(
      [&](std::string_view bytes) {
        std::lock_guard lock(dplLock);
        dplStream.append(bytes);
      },
      [] {});
  testsupport::RingPrinterPeer ring;
  Installation inst;
  std::filesystem::create_directories(inst.DataHome() / "orvane");
  inst.SetSlot(0, "DrvZpl", zpl.PortName(), printservertest::CatalogueSlotParameters("ZPL printer 203 dpi"));
  inst.SetSlot(1, "DrvDpl", dpl.PortName(), printservertest::CatalogueSlotParameters("DPL printer 203 dpi", "DrvDpl.d32"));
  inst.SetSlot(2, "DrvAutonics", ring.PortName());
  RunningServer server(inst);
  FramedClient client(inst.port);
  ASSERT_TRUE(client.Connected());
  struct Case {
    const char* driver;
    int slot;
  };
  for (const Case& c : {Case{"DrvZpl", 0}, Case{"DrvDpl", 1}, Case{"DrvAutonics", 2}}) {
    SCOPED_TRACE(c.driver);
    ASSERT_EQ(client.Request(std::string("CREATELABEL headless.lblu 1 ") + c.driver + " " + std::to_string(c.slot) +
                             " 1000 500 1 1 0 0 0 0"),
              "1");
    EXPECT_NE(client.Request("ADDNEWFIELD 8 100 100 900 400 Frame 1 x"), "-1");
    ASSERT_EQ(client.Execute("OPENPRINT"), "1");
    EXPECT_EQ(client.Execute("PRINT 1"), "1");
    // while the label's driver is loaded
    const std::set<std::string> files = MappedFiles(server.process->Pid());
    EXPECT_TRUE(files.count(std::string(c.driver) + ".d32")) << c.driver << " is not in the maps";
    EXPECT_EQ(DialogLibrariesIn(files), "");
    EXPECT_EQ(LibrariesIn(files, kSpoolerOnly), "");
    EXPECT_TRUE(client.Execute("CLOSEPRINT").has_value());
  }
  ASSERT_TRUE(zpl.WaitForConnectionsEnded(1, 60000));
  ASSERT_TRUE(dpl.WaitForConnectionsEnded(1, 60000));
  ASSERT_TRUE(ring.WaitForConnectionsEnded(1, 60000));
  EXPECT_EQ(ring.RefusalText(), "");
  EXPECT_EQ(ring.Printed().size(), 1u);
  EXPECT_EQ(zpl.RefusalText(), "");
  EXPECT_EQ(zpl.Printed().size(), 1u) << zpl.Received();
  testsupport::DplPrinterModel dplPrinter;
  {
    std::lock_guard lock(dplLock);
    dplPrinter.Feed(dplStream);
  }
  dplPrinter.Finish();
  EXPECT_TRUE(dplPrinter.refusals.empty()) << dplPrinter.refusals.front();
  EXPECT_EQ(dplPrinter.printed.size(), 1u) << dpl.Received();
  client.Close();
}
