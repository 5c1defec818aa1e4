// The designer program itself beside AsciiSrv, with the engine's installation, its ZPL
// printer model and a label the engine saved.
#pragma once
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "asciisrv/core/tests/AsciiInstallation.h"
#include "asciisrv/core/tests/EngineBoxLabel.h"
#include "engine/labelengine/tests/EngineInstallation.h"
#include "printserver/tests/CatalogueSlots.h"
#include "printserver/tests/FramedClient.h"
#include "printserver/tests/RunningServer.h"
#include "testsupport/RuntimeFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/zpl/ZplPrinterPeer.h"

namespace asciitest {

namespace fs = std::filesystem;

// The designer program itself beside AsciiSrv, which starts it from OVPath with the instance
// prefix. A start script there gives it the engine installation's setup folder, a home of
// its own and Qt's offscreen platform; it prints to the ZPL printer model and fills the
// label's database fields from the data link AsciiSrv serves.
struct DesignerBeside {
  testsupport::RuntimeFolder runtime;
  testsupport::ZplPrinterPeer peer;
  enginetest::Installation engine;
  AsciiInstallation inst;
  fs::path started = engine.tmp / "designer.pid";
  int dots = 0;
  fs::path folder = engine.tmp / "designer";  // OVN here is the start script

  DesignerBeside() {
    // the databases of a new set-up, as the designer's installation makes them
    fs::remove(engine.tmp / "setup" / "OvnPrinters.dta");
    int made = -1;
    testsupport::RunCommand(
        testsupport::ShellQuote((fs::path(testsupport::BinDir()).parent_path() / "tools" / "OvnNewSetup").string()) +
            " " + testsupport::ShellQuote((engine.tmp / "setup").string()),
        &made);
    EXPECT_EQ(made, 0);
    engine.SetSlot(1, "DrvZpl", peer.PortName(), printservertest::CatalogueSlotParameters("ZPL printer 203 dpi"));
    {
      printservertest::RunningServer server(engine);
      SaveBoxLabel(engine.port, false);
      printservertest::FramedClient c(engine.port);
      dots = std::atoi(c.Request("GETDOTSPR10MM").value_or("0").c_str());
    }
    const fs::path home = engine.tmp / "home";
    fs::create_directories(folder);
    fs::create_directories(home);
    engine.tmp.Write("lsan.supp", "leak:libfontconfig\nleak:libQt6\nleak:libdbus\n");
    const auto q = [](const fs::path& p) { return testsupport::ShellQuote(p.string()); };
    std::ofstream(folder / "OVN") << "#!/bin/sh\necho $$ > " << q(started) << "\nexec /usr/bin/env HOME=" << q(home)
                                  << " XDG_CONFIG_HOME=" << q(home / ".config")
                                  << " XDG_DATA_HOME=" << q(engine.DataHome())
                                  << " QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions="
                                  << q(engine.tmp / "lsan.supp") << " " << q(fs::path(testsupport::BinDir()) / "OVN")
                                  << " -W" << q(engine.tmp / "setup") << " \"$@\" >" << q(engine.tmp / "designer.log")
                                  << " 2>&1\n";
    fs::permissions(folder / "OVN", fs::perms::owner_all);
    std::ofstream(inst.prog / "DqMaster.ini")
        << "[Orvane]\nSetupFiles=" << inst.setup.string() << "\nOVPath=" << folder.string() << "\n";
    inst.WriteOptions("DoNotStartOVN=0\n");
    asciisrv::ServerSetup s = inst.Orders();
    s.file.labelDir = W(engine.DataHome() / "orvane");
    inst.WriteSetup(s);
  }

  // The designer is AsciiSrv's, which leaves it running: it is ended here. (Its output goes to
  // a file of its own: the pipe of AsciiSrv's output ends only when no one holds it.)
  ~DesignerBeside() {
    std::ifstream in(started);
    pid_t pid = 0;
    if (!(in >> pid) || pid <= 0) return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 500 && ::kill(pid, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ::kill(pid, SIGKILL);
  }
};


}  // namespace asciitest
