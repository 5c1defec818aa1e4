// The Sato driver driven through the engine's driver host from a copy of the module in a
// folder of the test's own, whose "OvnRoot.ini" names the test's set-up folder (where the
// driver keeps "drvesclabel.ini").
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/driver/TestPrinterLabel.h"
#include "testsupport/sbpl/SbplPrinterPeer.h"

class SatoDriverTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path bin = testsupport::BinDir();
    std::filesystem::copy_file(bin / "DrvEscLabel.d32", modules.path() / "DrvEscLabel.d32");
    std::filesystem::copy_file(bin / "SockHub.so", modules.path() / "SockHub.so");
    std::ofstream(modules.path() / "OvnRoot.ini") << "[Orvane]\nSetupFiles=" << settings.path().string() << "\n";
    label.printer.SetDriverFolder(modules.path());
    ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvEscLabel", nullptr), 1) << label.printer.LastError();
  }
  void TearDown() override { label.printer.FreeLabelDriver(nullptr); }

 public:

  PrnWord Function(int subCode, PrnWord parameter = 0) { return label.printer.IO_GetPrinterName(parameter, subCode, 0); }
  void Params(const std::u16string& text) { Function(subcode::DriverParameters, reinterpret_cast<PrnWord>(text.c_str())); }
  // A job of `height` label units on the port.
  int Start(const std::string& port, int copies = 1, int height = 1000, int speed = 0, int darkness = 0,
            int divisor = 0) {
    const std::u16string p(port.begin(), port.end());
    return label.printer.IO_StartPrintLabel(p.c_str(), u"label.lab", copies, height, 1000, 0, speed, darkness,
                                            divisor);
  }
  int Text(RECT box, const char16_t* text, int font, int h = 301, int v = 351, int rotation = 0, int spacing = 402,
           int attributes = 0, int style = 0) {
    return label.printer.IO_pText(&box, text, attributes, style, h, v, font, rotation, spacing, 0);
  }
  int Barcode(RECT box, int type, int ratio, int narrow, int height, int readable, const char16_t* data,
              int rotation = 0) {
    return label.printer.IO_pBarCode(&box, type, ratio, narrow, height, readable, rotation, data, 0);
  }
  // One job to the printer peer, its fields printed by `fields`; the bytes it received.
  template <class Fields>
  std::string PeerJob(Fields fields, int copies = 1, int divisor = 0, int speed = 0, int darkness = 0) {
    const int before = jobsEnded++;
    (void)before;
    EXPECT_EQ(Start(peer.PortName(), copies, 1000, speed, darkness, divisor), 1);
    fields();
    EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    EXPECT_TRUE(peer.WaitForConnectionsEnded(jobsEnded));
    const std::string all = peer.Received();
    std::string job = all.substr(seen);
    seen = all.size();
    return job;
  }
  std::string Refusals() {
    return peer.With([](const testsupport::SbplPrinterModel& m) { return m.RefusalText(); });
  }
  testsupport::SbplJob LastPrinted() {
    return peer.With([](const testsupport::SbplPrinterModel& m) {
      return m.printed.empty() ? testsupport::SbplJob{} : m.printed.back();
    });
  }
  std::filesystem::path SettingsFile() { return settings.path() / "drvesclabel.ini"; }

  testsupport::TempFolder modules, settings;
  testsupport::TestPrinterLabel label;
  testsupport::SbplPrinterPeer peer;
  int jobsEnded = 0;
  std::size_t seen = 0;
};
