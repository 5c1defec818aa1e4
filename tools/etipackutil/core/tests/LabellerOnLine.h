// The panel's link as the program builds it: the labeller driver loaded from the build's
// program folder, its port COM1 mapped to the labeller model on a pseudo-terminal, opened
// for the panel with a window of the test as owner.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "platform/event/MessagePump.h"
#include "platform/serial/PortTable.h"
#include "testsupport/RuntimeFolder.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/etipack/LabellerLinePeer.h"
#include "tools/etipackutil/core/DriverLink.h"
#include "tools/etipackutil/core/LabellerLink.h"
#include "tools/etipackutil/program/QtMessagePump.h"

class LabellerOnLine : public testing::Test {
 public:
  void SetUp() override {
    // waits dispatch the window events, as in the program
    etipack::InstallQtMessagePump();
    tables.Write("OvnPorts.ini", "[devices]\nCOM1=" + peer.TerminalPath() + "\n");
    plat::serial::SetPortTableFile(tables.path() / "OvnPorts.ini");
    driver = etipack::DriverLink::Load(std::filesystem::path(testsupport::BinDir()) / "DrvRs485.d32");
    ASSERT_TRUE(driver);
    port = std::make_unique<etipack::PrinterPort>(*driver, reinterpret_cast<etipack::DriverLink::Word>(&owner));
    ASSERT_TRUE(port->Open("COM1:", etipack::DefaultLineWord()));
  }
  void TearDown() override {
    port.reset();
    driver.reset();
    plat::serial::SetPortTableFile({});
    plat::SetMessagePump({});
  }
  // The command lines the labeller received.
  std::vector<std::string> Lines() { return peer.Model().lines; }

  // the one application of the test program, made before any window
  static bool App() {
    static int argc = 1;
    static char arg0[] = "etipack_tests";
    static char* argv[] = {arg0, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    return true;
  }

  bool screen = App();
  testsupport::RuntimeFolder runtime;
  testsupport::TempFolder tables;
  testsupport::LabellerLinePeer peer;
  QWidget owner;
  std::unique_ptr<etipack::DriverLink> driver;
  std::unique_ptr<etipack::PrinterPort> port;
};
