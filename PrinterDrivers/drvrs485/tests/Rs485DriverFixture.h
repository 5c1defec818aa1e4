// The labeller driver loaded through the engine's driver host, printing to COM1 mapped to
// the tests' labeller on a pseudo-terminal, with this test's own runtime folder (the
// open-port table, the notice sockets).
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "platform/serial/PortTable.h"
#include "testsupport/RuntimeFolder.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/driver/TestPrinterLabel.h"
#include "testsupport/etipack/LabellerLinePeer.h"

class Rs485DriverTest : public testing::Test {
 public:
  void SetUp() override {
    tables.Write("OvnPorts.ini", "[devices]\nCOM1=" + peer.TerminalPath() + "\n[ports]\nCOM1:=38400,n,8,2\n");
    plat::serial::SetPortTableFile(tables.path() / "OvnPorts.ini");
    label.printer.SetDriverFolder(testsupport::BinDir());
    ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvRs485", nullptr), 1);
  }
  void TearDown() override {
    label.printer.FreeLabelDriver(nullptr);
    plat::serial::SetPortTableFile({});
  }

  PrnWord Function(int subCode, PrnWord parameter = 0) {
    return label.printer.IO_GetPrinterName(parameter, subCode, 0);
  }
  void Text(int subCode, const std::u16string& text) { Function(subCode, reinterpret_cast<PrnWord>(text.c_str())); }
  // The port, then the settings line (which may ask the labeller for its model).
  void Setup(const std::u16string& line, const std::u16string& port = u"COM1") {
    Text(subcode::PortText, port);
    Text(subcode::DriverParameters, line);
  }
  struct JobValues {
    int labels = 1, copies = 1, speed = 0, darkness = 0, repeat = 0, height = 500, width = 400;
    std::u16string port = u"COM1";
  };
  // A job of labels without fields; 1 when every call of it succeeded.
  int Job(const JobValues& v) {
    Function(subcode::PaperSize, PrnWord(v.height));
    if (!label.printer.IO_StartPrintLabel(v.port.c_str(), u"/labels/Sample.lbl", static_cast<unsigned short>(v.copies),
                                          v.height, v.width, 0, static_cast<unsigned char>(v.speed),
                                          static_cast<unsigned char>(v.darkness),
                                          static_cast<unsigned short>(v.repeat)))
      return 0;
    int ok = 1;
    for (int i = 1; i < v.labels; ++i) ok &= label.printer.IO_NextLabel() ? 1 : 0;
    ok &= label.printer.IO_EndPrintLabel(0) ? 1 : 0;
    return ok;
  }
  static std::string Refused(const testsupport::LabellerModel& m) {
    std::string all;
    for (const std::string& r : m.refusals) all += r + "\n";
    return all;
  }

  // the driver's boxes show on the (offscreen) screen, where the tests answer them
  bool screen = (EnsureDialogTestApp(), true);
  testsupport::RuntimeFolder runtime;
  testsupport::TempFolder tables;
  testsupport::LabellerLinePeer peer;
  testsupport::TestPrinterLabel label;
};
