// The road of a label through the print server: labels designed and saved by the engine,
// opened and printed by TCP clients of LabelEngine.so in a host program, the ZPL streams
// caught on loopback ports, drawn by an independent renderer and read back by zxing-cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/label/barcode/BarTypes.h"
#include "engine/barcodefields/FldBarcode.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/fields/FldText.h"
#include "engine/label/model/Label.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/printing/driver/PrinterBinding.h"
#include "engine/labelengine/tests/EngineInstallation.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "platform/file/FileIO.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/zpl/ZplPrinterPeer.h"
#include "testsupport/barcode/Decoders.h"
#include "testsupport/driver/TestPrinterLabel.h"
#include "testsupport/host/RecordingHost.h"
#include "testsupport/zpl/ZplFormats.h"
#include "testsupport/zpl/ZplRender.h"
#include "testsupport/TestPaths.h"

namespace {

using testsupport::ChildProcess;
using namespace bartypes;

constexpr int kDotsPerMm = 6;
constexpr int kWidth = 800, kHeight = 500;  // 0.1 mm

// The label side of the design's driver host: symbols measured with the barcode module.
struct MeasuringHost : testsupport::TestPrinterLabel {
  int BarcodeLength(int type, int moduleWidth, int value, int, int, const std::u16string& data) override {
    const BarType* t = Find(type);
    if (!t) return 0;
    const std::string narrow(data.begin(), data.end());
    return OVBar_CalcBarcodeLength(unsigned(t->family), value, moduleWidth, narrow.c_str(), 0, 0, 0, 0);
  }
};

// A label of a printer-font title and a Code 128, bound to the ZPL driver for printer slot
// `slot`, saved to `file`.
void DesignAndSave(const std::filesystem::path& file, int slot, const std::u16string& title,
                   const std::u16string& code) {
  RegisterLinearBarcodeFields();
  RegisterTextFieldTypes();
  testsupport::RecordingHost appHost, guiHost;
  CAppIf app(nullptr, nullptr, testsupport::RecordingHost::Function(), appHost.UserValue());
  MeasuringHost host;
  CPrinterBinding binding(host.printer);
  host.printer.SetDriverFolder(testsupport::BinDir());
  ASSERT_EQ(host.printer.LoadLabelDriver(u"DrvZpl", nullptr), 1);
  {
    CLabel label(new CGuiIf(testsupport::RecordingHost::Function(), guiHost.UserValue()), &app, nullptr, nullptr);
    label.SetDriver(&binding);
    label.Record().width = kWidth;
    label.Record().height = kHeight;
    label.Record().printerNumber = std::uint8_t(slot);
    std::copy_n(u"DrvZpl", 7, label.Record().printerName);
    label.Data().formatDefined = 1;
    auto* text = new CFldText(&label);
    text->SetFieldName(u"Title");
    text->Text().fontId = 102;
    text->Text().sizeWidth = 303;
    text->Text().sizeHeight = 354;
    ASSERT_EQ(text->SetFieldContent(title.c_str(), nullptr), 1);
    text->Record().box = RECT{60, 380, 700, 470};
    label.AddFieldEx(text, 0, 0);
    auto* bar = new CFldBarcode(&label);
    bar->SetFieldName(u"Order");
    bar->SetBarType(WORD(kCode128));
    bar->Bar().moduleWidth = 302;
    bar->Bar().ratio = kRatio3to1;
    bar->Bar().barHeight = 120;
    ASSERT_EQ(bar->SetFieldContent(code.c_str(), u""), 1);
    bar->Record().box = RECT{60, 60, 70, 70};
    label.AddFieldEx(bar, 0, 0);
    ASSERT_EQ(bar->ResizeModifiedBarField(1, nullptr), 1);
    ASSERT_EQ(label.FileIO().SaveLabelToFile(plat::WideFromPath(file).c_str(), 1), 0);
  }
  host.printer.FreeLabelDriver(nullptr);
}

// Printer slots naming the ZPL driver with loopback ports, written into the installation's
// printer store before the engine starts.
void ConfigureSlots(const std::filesystem::path& setupFolder, const std::vector<int>& ports) {
  CSetupData setup;
  CWorkspace ws;
  ws.WS_Init(nullptr, &setup.Data(), nullptr);
  const std::u16string folder = plat::WideFromPath(setupFolder);
  ws.SetMainDataDir(folder.c_str());
  ASSERT_TRUE(ws.SqlEngine().SQL3_OpenDatabaseEngine(CSql3Engine::DefaultLibraryPath().c_str(), 0));
  ASSERT_EQ(OpenStores(ws, folder), 1);
  clsPrinters* printers = PrintersOf(ws);
  for (std::size_t slot = 0; slot < ports.size(); ++slot) {
    clsPrinterConfig* p = printers->GetPrinterByIndex(int(slot), 1);
    p->SetIndex(int(slot));
    p->SetDriverName(u"DrvZpl");
    const std::string port = "IP:127.0.0.1:" + std::to_string(ports[slot]);
    p->SetPort(std::u16string(port.begin(), port.end()));
  }
  ASSERT_EQ(printers->SavePrinters(), 1);
  ws.SetStores(nullptr, nullptr);
  ws.SqlEngine().SQL3_CloseDatabaseEngine();
}

// The number of labels a stream prints (the sum of its print quantities).
int LabelsIn(const std::string& stream) {
  int labels = 0;
  for (const std::string& f : testsupport::ZplFormats(stream)) {
    const std::size_t pq = f.find("^PQ");
    labels += std::atoi(f.c_str() + pq + 3);
  }
  return labels;
}

std::string Decoded(const std::string& format) {
  const testsupport::ZplRendering r = testsupport::RenderZpl(format, kWidth / 10.0, kHeight / 10.0, kDotsPerMm);
  if (!r.ok) return "render failed: " + r.error;
  testsupport::ZxingOptions o;
  o.formats = "Code128";
  const testsupport::Decoded d = testsupport::ReadWithZxing(r.image.WithMargin(20), o);
  return d.ok ? d.text : "not read: " + d.error;
}

std::vector<std::string> ClientArgs(int port, std::vector<std::string> more) {
  std::vector<std::string> argv{"/usr/bin/python3", testsupport::SourceDir() + "/engine/remote/tests/ip_client.py",
                                std::to_string(port)};
  argv.insert(argv.end(), more.begin(), more.end());
  return argv;
}

std::vector<std::string> AllLines(ChildProcess& child) {
  std::vector<std::string> lines;
  while (auto line = child.ReadLine(std::chrono::seconds(60))) lines.push_back(*line);
  return lines;
}

const std::string kYes = R"(answer: b'#!TH00000016__%%ip:01\x00')";

}  // namespace

TEST(ServerRoad, TwoClientsOpenAndPrintTheirOwnLabels) {
  testsupport::ZplPrinterPeer first, second;
  enginetest::Installation inst;
  const std::filesystem::path labels = inst.tmp / "labels";
  std::filesystem::create_directories(labels);
  inst.SetSetting("LabelDirectory=", "LabelDirectory=" + labels.string());
  ConfigureSlots(inst.tmp / "setup", {first.Port(), second.Port()});
  DesignAndSave(labels / "order.lblu", 0, u"ORDER LABEL", u"ORV-77-A1b2");
  DesignAndSave(labels / "parcel.lblu", 1, u"PARCEL", u"PCL-A2b-z");

  auto host = inst.Host();
  ASSERT_EQ(host->ReadLine(std::chrono::seconds(30)), "loaded");
  ASSERT_EQ(enginetest::Command(*host, "start"), "start 1");
  {
    // both clients at once: each opens its label, asks its field count and prints
    ChildProcess a(ClientArgs(inst.port, {"exchange", R"(b"__%%ip:0LABEL order.lblu\x00")",
                                          R"(b"__%%ip:1GETNOFIELDS\x00")", R"(b"__%%ip:0PRINT 3\x00")"}));
    ChildProcess b(ClientArgs(inst.port, {"exchange", R"(b"__%%ip:0LABEL parcel.lblu\x00")",
                                          R"(b"__%%ip:1GETNOFIELDS\x00")", R"(b"__%%ip:0PRINT 2\x00")"}));
    const auto linesA = AllLines(a), linesB = AllLines(b);
    EXPECT_EQ(a.Wait(), 0);
    EXPECT_EQ(b.Wait(), 0);
    const std::vector<std::string> expected{kYes, R"(answer: b'#!TH00000016__%%ip:12\x00')", kYes};
    EXPECT_EQ(linesA, expected);
    EXPECT_EQ(linesB, expected);
  }
  const std::string streamA = first.WaitFor(1 << 20, 5000), streamB = second.WaitFor(1 << 20, 5000);
  EXPECT_EQ(first.RefusalText(), "") << streamA;
  EXPECT_EQ(second.RefusalText(), "") << streamB;
  EXPECT_EQ(LabelsIn(streamA), 3) << streamA;
  EXPECT_EQ(LabelsIn(streamB), 2) << streamB;
  const auto formatsA = testsupport::ZplFormats(streamA), formatsB = testsupport::ZplFormats(streamB);
  ASSERT_FALSE(formatsA.empty());
  ASSERT_FALSE(formatsB.empty());
  for (const auto& f : formatsA) EXPECT_EQ(Decoded(f), "ORV-77-A1b2");
  for (const auto& f : formatsB) EXPECT_EQ(Decoded(f), "PCL-A2b-z");
  EXPECT_EQ(streamA.find("PARCEL"), std::string::npos);
  EXPECT_EQ(streamB.find("ORDER"), std::string::npos);

  // a file that does not open leaves the session without a label: nothing prints
  {
    ChildProcess c(ClientArgs(inst.port, {"exchange", R"(b"__%%ip:0LABEL missing.lblu\x00")",
                                          R"(b"__%%ip:1GETNOFIELDS\x00")"}));
    const auto lines = AllLines(c);
    EXPECT_EQ(c.Wait(), 0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], R"(answer: b'#!TH00000016__%%ip:10\x00')");
  }
  EXPECT_EQ(enginetest::Command(*host, "stop"), "stop 1");
  host->CloseInput();
  EXPECT_EQ(host->Wait(), 0);
}

// A driving program with an application channel hears "PRINTFINISHED" over the channel when
// the job it started has ended, before the answer to its print command.
TEST(ServerRoad, EndOfJobNoticeComesOverTheApplicationChannel) {
  testsupport::ZplPrinterPeer printer;
  enginetest::Installation inst;
  const std::filesystem::path labels = inst.tmp / "labels";
  std::filesystem::create_directories(labels);
  inst.SetSetting("LabelDirectory=", "LabelDirectory=" + labels.string());
  ConfigureSlots(inst.tmp / "setup", {printer.Port()});
  DesignAndSave(labels / "notice.lblu", 0, u"NOTICE", u"NTC-42");

  auto host = inst.Host();
  ASSERT_EQ(host->ReadLine(std::chrono::seconds(30)), "loaded");
  ASSERT_EQ(enginetest::Command(*host, "start"), "start 1");
  {
    ChildProcess client(ClientArgs(inst.port, {"printjob", "notice.lblu", "2"}));
    const auto lines = AllLines(client);
    EXPECT_EQ(client.Wait(), 0);
    const std::vector<std::string> expected{R"(attach: b'#!TH00000016__%%ip:01\x00')", "label: " + kYes.substr(8),
                                            R"(clientname: b'#!TH00000016__%%ip:00\x00')",
                                            R"(channel: b'__%%ip:2PRINTFINISHED\x00')", "print: " + kYes.substr(8)};
    EXPECT_EQ(lines, expected);
  }
  const std::string stream = printer.WaitFor(1 << 20, 5000);
  EXPECT_EQ(printer.RefusalText(), "") << stream;
  EXPECT_EQ(LabelsIn(stream), 2) << stream;
  for (const auto& f : testsupport::ZplFormats(stream)) EXPECT_EQ(Decoded(f), "NTC-42");
  EXPECT_EQ(enginetest::Command(*host, "stop"), "stop 1");
  host->CloseInput();
  EXPECT_EQ(host->Wait(), 0);
}
