// Sato barcodes and the printer's memory clearing through the driver host, judged by the
// SBPL printer: the human-readable line of UPC-E with the guard digits beside the bars, and
// the clear-memory delay of the parameter words.
#include <vector>

#include "PrinterDrivers/drvesclabel/tests/SatoDriverFixture.h"
#include "platform/event/MessagePump.h"
#include "testsupport/zint/ZintReference.h"

namespace {

class SatoBarcodeJobTest : public SatoDriverTest {};

TEST_F(SatoBarcodeJobTest, UpcEGuardDigitsAsZintComputesThem) {
  Params(u"CL408");
  for (const char* number : {"0123456", "0654321", "1234565"}) {
    SCOPED_TRACE(number);
    const std::string n = number;
    const std::u16string data(n.begin(), n.end());
    PeerJob([&] { EXPECT_EQ(Barcode(RECT{200, 100, 400, 200}, 110, 2, 3, 100, 1, data.c_str()), 1); });
    EXPECT_EQ(Refusals(), "");
    testsupport::ZintOptions options;
    options.symbology = 37;  // UPC-E
    const testsupport::ZintSymbol z = testsupport::EncodeWithZint(options, number);
    ASSERT_TRUE(z.Ok()) << z.error;
    ASSERT_GE(z.text.size(), 8u);
    const testsupport::SbplJob job = LastPrinted();
    // the bars, then the number system and the check digit beside them, then the digits
    std::vector<std::string> single;
    bool bars = false;
    for (const testsupport::SbplField& f : job.fields) {
      if (f.command == "DE") {
        bars = true;
        EXPECT_EQ(f.data, n.substr(1));
      }
      if (f.command == "OB" && f.data.size() == 1) single.push_back(f.data);
    }
    EXPECT_TRUE(bars);
    ASSERT_EQ(single.size(), 2u);
    EXPECT_EQ(single[0], n.substr(0, 1));
    EXPECT_EQ(single[1], std::string(1, z.text[7]));
  }
}

// "mc1500": the printer's memory is cleared before the format, the port closed for 1500 ms
// after the reset's own second, and the job sent on a new connection.
TEST_F(SatoBarcodeJobTest, ClearMemoryDelayOfTheWords) {
  std::vector<unsigned> waits;
  // the pump also dispatches with no wait: only the waits count
  plat::SetMessagePump([&](unsigned ms) {
    if (ms) waits.push_back(ms);
  });
  Params(u"CL408 mc1500");
  ++jobsEnded;  // the clearing's connection
  PeerJob([&] { EXPECT_EQ(Text(RECT{100, 200, 400, 300}, u"A", 101), 1); });
  plat::SetMessagePump({});
  EXPECT_EQ(waits, (std::vector<unsigned>{1000, 1500}));
  EXPECT_EQ(Refusals(), "");
  const auto jobs = peer.With([](const testsupport::SbplPrinterModel& m) { return m.jobs; });
  ASSERT_GE(jobs.size(), 3u);
  EXPECT_TRUE(jobs[jobs.size() - 3].cancelled);
  EXPECT_TRUE(jobs[jobs.size() - 2].cleared);
  EXPECT_EQ(jobs.back().quantity, 1);
}

}  // namespace
