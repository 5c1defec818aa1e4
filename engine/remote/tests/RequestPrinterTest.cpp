// Printer requests against the recording test driver, in process and over the command pipe.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/pages/ColRow.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/remote/tests/RequestTest.h"
#include "testsupport/RuntimeFolder.h"

namespace {

using remotetest::RemoteFixture;
using remotetest::Request;

int Calls(const testsupport::TestDriver& d, int subCode) {
  int n = 0;
  for (const auto& call : d.calls) n += call.first == subCode;
  return n;
}

TEST(RequestPrinter, RangesGoThroughTheDriversPhysicalValues) {
  RemoteFixture f;
  f.driver.answers[subcode::SpeedSteps] = 0x0A02;  // logical speeds 2 to 10
  f.driver.handlers[103] = [](char16_t*, std::intptr_t p) {
    *reinterpret_cast<int*>(p) *= 25;
    return 1;
  };
  EXPECT_EQ(Request(f.ep, "SPEEDRANGE").reply, "50 250 25");
  EXPECT_EQ(Request(f.ep, "LOGSPEEDTOPHYS 4").reply, "100");
  EXPECT_EQ(Request(f.ep, "DENSITYRANGE").reply, "0 0 1");
  f.ep.SetLabelContext(nullptr);
  EXPECT_EQ(Request(f.ep, "SPEEDRANGE").reply, "0 0 1");
  EXPECT_EQ(Request(f.ep, "LOGSPEEDTOPHYS 4").reply, "4");
  EXPECT_EQ(Request(f.ep, "GETDOTSPR10MM").reply, "100 100");
}

TEST(RequestPrinter, OperationsCarryTheirRecord) {
  RemoteFixture f;
  EXPECT_EQ(Request(f.ep, "PRN_GETLABELSPRINTED").reply, "-1");
  std::vector<std::intptr_t> seen;
  f.driver.handlers[185] = [&seen](char16_t*, std::intptr_t p) {
    auto* words = reinterpret_cast<std::intptr_t*>(p);
    seen.assign(words, words + 5);
    if (words[0] == 3) words[1] = 42;
    return 7;
  };
  EXPECT_EQ(Request(f.ep, "PRN_GETLABELSPRINTED").reply, "42");
  EXPECT_EQ(Request(f.ep, "PRN_CUTLABEL").reply, "7");
  EXPECT_EQ(seen[0], 9);
  f.workspace.printedLabels = 5;
  EXPECT_EQ(Request(f.ep, "PREPARECUTTER 3").reply, "7");
  EXPECT_EQ(seen[0], 18);
  EXPECT_EQ(seen[1], 3);
  EXPECT_EQ(f.workspace.printedLabels, 5);
  EXPECT_EQ(Request(f.ep, "EJECTCARD").reply, "7");
  EXPECT_EQ(f.workspace.printedLabels, 0);
  f.ep.SetLabelContext(nullptr);
  EXPECT_EQ(Request(f.ep, "PRN_CUTLABEL").reply, "0");
  EXPECT_EQ(Request(f.ep, "PRN_GETREMAININGLABELSTOPRINT").reply, "-1");
}

TEST(RequestPrinter, RawCommandsAndParameterChangesNeedTheSetting) {
  RemoteFixture f;
  std::string received;
  f.driver.handlers[185] = [&received](char16_t*, std::intptr_t p) {
    auto* words = reinterpret_cast<std::intptr_t*>(p);
    received = reinterpret_cast<const char*>(words[2]);
    std::strcpy(reinterpret_cast<char*>(words[2]), "OK");
    return 1;
  };
  auto r = Request(f.ep, "PRN_SENDCOMMANDTOPRINTER 0 \"~JA now\"");
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(Calls(f.driver, 185), 0);
  ASSERT_TRUE(remotetest::OpenPrinterStore(f, u"DRVTEST"));
  EXPECT_EQ(Request(f.ep, "CHANGECONFIGPRNPARAM \"\" 0 \"\" newparams").reply, "0");
  EXPECT_EQ(PrintersOf(f.workspace)->GetPrinterByIndex(0)->DriverParameters(), u"");

  f.workspace.remotePrinterCommands = 1;
  r = Request(f.ep, "PRN_SENDCOMMANDTOPRINTER 0 \"~JA now\"");
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(received, "~JA now");
  EXPECT_EQ(r.reply, "1 ");  // number 0: the answer text is not passed on
  EXPECT_EQ(Request(f.ep, "PRN_SENDCOMMANDTOPRINTER 2 ~HS").reply, "1 OK");
  EXPECT_EQ(Request(f.ep, "PRN_SENDCOMMANDTOPRINTER x ~HS").result, 0);
  EXPECT_EQ(Request(f.ep, "PRN_SENDCOMMANDTOPRINTER 2 \"" + std::string(300, 'A') + "\"").result, 0);
  EXPECT_EQ(Request(f.ep, "CHANGECONFIGPRNPARAM \"\" 0 OTHERDRV newparams").reply, "0");
  EXPECT_EQ(Request(f.ep, "CHANGECONFIGPRNPARAM \"\" 0 drvtest newparams").reply, "1");
  EXPECT_EQ(PrintersOf(f.workspace)->GetPrinterByIndex(0)->DriverParameters(), u"newparams");
}

TEST(RequestPrinter, PortsFromOutsideMustBeConfiguredOrPlainDevices) {
  RemoteFixture f;
  f.driver.answers[subcode::ServiceOperation] = 1;
  f.driver.answers[subcode::RibbonLength] = 9;
  EXPECT_EQ(Request(f.ep, "PRN_OPENOUTPUTDEVICE /etc/passwd").reply, "0");
  EXPECT_EQ(Request(f.ep, "XGETRIBBONLENGTH ../../dev/sda").reply, "0");
  // a device of this machine that no configuration names only where the settings let
  // clients change printers; another machine only when the settings name it
  EXPECT_EQ(Request(f.ep, "PRN_OPENOUTPUTDEVICE COM1").reply, "0");
  EXPECT_EQ(Request(f.ep, "XGETRIBBONLENGTH COM2").reply, "0");
  EXPECT_EQ(Calls(f.driver, 185) + Calls(f.driver, 183), 0);
  f.workspace.remotePrinterChanges = 1;
  EXPECT_EQ(Request(f.ep, "PRN_OPENOUTPUTDEVICE COM1").reply, "1");
  EXPECT_EQ(Request(f.ep, "XGETRIBBONLENGTH COM2").reply, "9");
  EXPECT_EQ(Request(f.ep, "XGETRIBBONLENGTH IP:10.0.0.5:9100").reply, "0");
  f.workspace.remotePrinterPorts = {u"IP:10.0.0.5:9100"};
  EXPECT_EQ(Request(f.ep, "XGETRIBBONLENGTH IP:10.0.0.5:9100").reply, "9");
}

TEST(RequestPrinter, ColourTableBlock) {
  RemoteFixture f;
  auto r = Request(f.ep, "GETCOLORTABLE");
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.block, std::string("\1\0\0\0\0\0\0\0", 8));
  f.driver.SetColors({0, 0, 0, 255, 0, 0});
  r = Request(f.ep, "GETCOLORTABLE");
  EXPECT_EQ(r.block, std::string("\2\0\0\0\0\0\0\0\xff\0\0\0", 12));
}

TEST(RequestPrinter, PrintHeadPositionRepliesTheDigitsRead) {
  RemoteFixture f;
  EXPECT_EQ(Request(f.ep, "SETPRINTHEADPOS 250").reply, "3");
  EXPECT_EQ(f.label->ColRow().ColRow_GetPrintHeadPos(), 250);
  EXPECT_EQ(Request(f.ep, "SETPRINTHEADPOS x").reply, "0");
  EXPECT_EQ(Request(f.ep, "GETPRINTHEADPOS").reply, "250");
  EXPECT_EQ(Request(f.ep, "SETSTARTSUBLABEL 7").reply, "1");
  EXPECT_EQ(Request(f.ep, "GETSTARTSUBLABEL").reply, "7");
  EXPECT_EQ(Request(f.ep, "GETLABELWIDTH").reply, "800");
  EXPECT_EQ(Request(f.ep, "GETLABELLENGTH").reply, "600");
}

TEST(RequestPrinter, GroupsAndStatusMode) {
  RemoteFixture f;
  std::u16string group;
  f.driver.handlers[202] = [&group](char16_t*, std::intptr_t p) {
    auto* words = reinterpret_cast<std::intptr_t*>(p);
    group = reinterpret_cast<const char16_t*>(words + 1);
    return int(words[0]) + 10;
  };
  EXPECT_EQ(Request(f.ep, "MF_CREATEGROUP Morning run").reply, "11");
  EXPECT_EQ(group, u"Morning run");
  EXPECT_EQ(Request(f.ep, "MF_ABORTGROUP").reply, "13");
  EXPECT_EQ(Request(f.ep, "PRNSTATPROPERTY 2").reply, "0");
  EXPECT_EQ(Request(f.ep, "PRNSTATPROPERTY x").reply, "2");
}

TEST(RequestPrinter, ColourTableOverThePipe) {
  testsupport::RuntimeFolder runtime;
  RemoteFixture f(false);
  ASSERT_EQ(f.ep.OpenNamedPipe(), 1);
  int status = -1;
  const std::string out = remotetest::RunPipeClient(
      runtime.Sockets() / f.ep.PipeName(),
      {remotetest::RequestStep("GETCOLORTABLE"), remotetest::RequestStep("SETPRINTHEADPOS 250")}, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "0100000000000000\n" + remotetest::Hex(std::string("3\0", 2)) + "\n");
  f.ep.CloseNamedPipe();
}

}  // namespace
