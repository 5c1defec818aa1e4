// The RING driver driven through the engine's driver host as the print pass drives it (a
// label's two passes over its fields), from a copy of the module in a folder of the test's
// own whose "OvMaster.ini" names the settings folder. Waits run on a test clock that the
// message pump moves on, so that the printer's pauses cost no time and can be measured.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "platform/event/MessagePump.h"
#include "platform/trace/Clock.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/driver/TestPrinterLabel.h"
#include "testsupport/ring/RingPrinterModel.h"

// The test clock: every wait passes at once and is added up.
class TestWaits {
 public:
  TestWaits() {
    plat::SetTickSource([this] { return ticks_.load(); });
    plat::SetMessagePump([this](unsigned ms) {
      ticks_ += ms;
      waited_ += ms;
      // the real lines (pseudo-terminals) still need a little of the real time
      if (ms) std::this_thread::sleep_for(std::chrono::microseconds(200));
    });
  }
  ~TestWaits() {
    plat::SetMessagePump({});
    plat::SetTickSource({});
  }
  unsigned Waited() const { return waited_; }
  void Reset() { waited_ = 0; }

 private:
  std::atomic<std::uint32_t> ticks_{1000};
  std::atomic<unsigned> waited_{0};
};

class RingDriverTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path bin = testsupport::BinDir();
    std::filesystem::copy_file(bin / "DrvAutonics.d32", modules.path() / "DrvAutonics.d32");
    // the transport of "IP:" ports is taken from the driver's own folder
    std::filesystem::copy_file(bin / "SockHub.so", modules.path() / "SockHub.so");
    std::ofstream(modules.path() / "OvMaster.ini") << "[Orvane]\nSetupFiles=" << settings.path().string() << "\n";
    label.printer.SetDriverFolder(modules.path());
    ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvAutonics", nullptr), 1) << label.printer.LastError();
  }
  void TearDown() override { label.printer.FreeLabelDriver(nullptr); }

  PrnWord Function(int subCode, PrnWord parameter = 0) {
    return label.printer.IO_GetPrinterName(parameter, subCode, 0);
  }
  void Options(const std::u16string& text) {
    Function(subcode::DriverParameters, reinterpret_cast<PrnWord>(text.c_str()));
  }
  // The label's size in dots, and a job that sends its format.
  void Label(int width, int length) {
    Function(subcode::PaperSize, (PrnWord(width) << 16) | length);
    static const char16_t kNoFile[] = u"";
    Function(subcode::JobDriverText, reinterpret_cast<PrnWord>(kNoFile));
  }
  int Start(int copies = 1, int speed = 0, int adjust = 16, int cut = 0, const std::u16string& port = {},
            const char16_t* labelFile = u"C:\\Labels\\Stock.2024.lbl") {
    const std::u16string name = port.empty() ? std::u16string(out.begin(), out.end()) : port;
    return label.printer.IO_StartPrintLabel(name.c_str(), labelFile, (unsigned short)copies, 0, 0, 0,
                                            (unsigned char)speed, (unsigned char)adjust, (unsigned short)cut);
  }
  // One label's two passes over its fields.
  template <class Fields>
  void Passes(Fields fields) {
    ASSERT_EQ(Function(subcode::NextBand), 1);
    fields();
    ASSERT_EQ(Function(subcode::NextBand), 1);
    fields();
    ASSERT_EQ(Function(subcode::NextBand), 0);
  }
  void NoFields() {}
  int Text(RECT box, const char16_t* text, int font = 100, int xValue = 301, int yValue = 351, int rotation = 0,
           int attributes = 0, int spacing = 401) {
    return label.printer.IO_pText(&box, text, attributes, 0, xValue, yValue, font, rotation, spacing, 0);
  }
  std::string Stream() const {
    std::ifstream in(out, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The stream as a RING printer reads it, with the model's head (or `maxWidth` dots; 0: none).
  testsupport::RingPrinterModel Printer(int maxWidth = -1) {
    testsupport::RingPrinterModel p(maxWidth >= 0 ? maxWidth : label.printer.IO_GetPrintMaxWidth());
    p.Feed(Stream());
    p.EndOfStream();
    return p;
  }
  static std::string Refusals(const testsupport::RingPrinterModel& p) {
    std::string all;
    for (const auto& r : p.refusals) all += r + "\n";
    return all;
  }

  TestWaits waits;
  testsupport::TempFolder modules, settings, folder;
  std::string out = (folder.path() / "job.ring").string();
  testsupport::TestPrinterLabel label;
};
