// What the tests of the designer channel and of server mode share: the CmdLink module
// beside the tests, a designer that already runs, a tick clock that moves only when told,
// a data folder with one label, and an event loop.
#pragma once
#include <QCoreApplication>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>

#include "asciisrv/core/DesignerChannel.h"
#include "asciisrv/core/tests/AsciiTestSupport.h"
#include "platform/trace/Clock.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

namespace asciitest {

// The event loop the watcher's notices come through, for tests without windows.
inline void EnsureCoreApp() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char arg0[] = "asciisrv_tests";
  static char* argv[] = {arg0, nullptr};
  new QCoreApplication(argc, argv);
}

// Ticks that move only when the channel pauses or the test says.
struct InjectedTicks {
  std::atomic<std::uint32_t> now{0};
  std::atomic<int> pauses{0};
  InjectedTicks() {
    plat::SetTickSource([this] { return now.load(); });
  }
  ~InjectedTicks() { plat::SetTickSource({}); }
  std::function<void(int)> Pause() {
    return [this](int ms) {
      ++pauses;
      now += static_cast<std::uint32_t>(ms);
    };
  }
};

inline std::filesystem::path Module() { return std::filesystem::path(testsupport::BinDir()) / "CmdLink.so"; }

inline asciisrv::ChannelSettings Running(int idleSeconds = 30) {
  asciisrv::ChannelSettings s;
  s.designerPath = u"/nowhere/OVN";
  s.doNotStart = true;
  s.idleTimeoutSeconds = idleSeconds;
  return s;
}

// "in" holds the data files "*.txt" of item, count and label; "labels" the label Box.
struct ServerFolders {
  testsupport::TempFolder tmp;
  asciisrv::ServerSetup setup;
  ServerFolders() {
    using namespace asciisrv;
    std::filesystem::create_directories(tmp / "in");
    std::filesystem::create_directories(tmp / "labels");
    std::ofstream(tmp / "labels" / "Box.lblu") << "label";
    setup.file.dataDir = W(tmp / "in");
    setup.file.dataFile = u"*.txt";
    setup.file.labelDir = W(tmp / "labels");
    setup.file.fields = {FieldSetup{u"Item"}, FieldSetup{u"Count", FieldKind::NoLabels},
                         FieldSetup{u"Label", FieldKind::LabelName}};
    setup.file.dataFieldCount = 3;
    setup.file.labelCopies = 2;
    setup.file.charEncoding = static_cast<std::int32_t>(CharEncoding::Utf8);
  }
};

}  // namespace asciitest
