// Sato barcodes and the printer's memory clearing through the driver host, judged by the
// SBPL printer: the human-readable line of UPC-E with the guard digits beside the bars, and
// the clear-memory delay of the parameter words.
#include <string_view>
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

// The EAN-13 digits beside turned bars: the newer printers (of a non-zero kind) have places
// of their own for them, the older ones set them the bars' height and a gap away. The
// digits go unturned, 30 dots back and 15 up from their place.
TEST_F(SatoBarcodeJobTest, EanDigitsBesideTurnedBars) {
  const RECT box{200, 300, 400, 400};
  constexpr int kBars = 100 + 8;  // the bar height and the line below
  struct Case {
    const char16_t* model;
    int rotation;
    int x, y;  // the digits' place before the shift, dots
  } cases[] = {
      {u"CL408e", 1, 200 + 43 - kBars, 300 - 15},
      {u"CL408e", 2, 200 + 60, 300 + 28 - kBars},
      {u"CL408e", 3, 200 + kBars + 17, 300 + 45},
      {u"CL408e", 0, 200, 300 + kBars + 2},
      {u"CL408", 1, 200 - (kBars + 2 + 10), 300},  // the gap and the older printers' text gap
      {u"CL408", 3, 400 + kBars + 2 + 10, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (std::u16string_view(c.model).ends_with(u"e") ? "newer" : "older") << " turn "
                                    << c.rotation);
    Params(c.model);
    PeerJob([&] { EXPECT_EQ(Barcode(box, 103, 2, 2, 100, 1, u"4006381333931", c.rotation), 1); });
    EXPECT_EQ(Refusals(), "");
    const testsupport::SbplJob job = LastPrinted();
    const testsupport::SbplField* digits = nullptr;
    for (const testsupport::SbplField& f : job.fields)
      if (f.data.ends_with("006381333931")) digits = &f;
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->data, "4 006381333931");
    EXPECT_EQ(digits->h, std::max(0, c.x - 30) + 1);
    EXPECT_EQ(digits->v, std::max(0, c.y - 15) + 1);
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

// The older printers take Code 128 as a count of runs, each with its subset and length,
// then the characters.
TEST_F(SatoBarcodeJobTest, Code128RunsOnTheOlderPrinters) {
  Params(u"8485Se");
  const std::string job = PeerJob([&] { EXPECT_EQ(Barcode(RECT{100, 400, 500, 500}, 108, 0, 2, 100, 0, u"AB1234"), 1); });
  EXPECT_EQ(Refusals(), "");
  const testsupport::SbplJob printed = LastPrinted();
  ASSERT_EQ(printed.fields.size(), 1u);
  EXPECT_EQ(printed.fields[0].command, "B9");
  const std::string d = printed.fields[0].data;
  ASSERT_FALSE(d.empty());
  const int runs = d[0] - '0';
  ASSERT_GT(runs, 0);
  ASSERT_GE(d.size(), std::size_t(1 + 3 * runs));
  int length = 0;
  for (int i = 0; i < runs; ++i) {
    const char subset = d[std::size_t(1 + 3 * i)];
    EXPECT_TRUE(subset == 'B' || subset == 'C') << d;
    length += std::stoi(d.substr(std::size_t(2 + 3 * i), 2));
  }
  EXPECT_EQ(d.substr(std::size_t(1 + 3 * runs)), "AB1234");
  EXPECT_EQ(length, 6);
}

// Code 128 data with the printer's escape character is refused: the job fails rather than
// print another symbol.
TEST_F(SatoBarcodeJobTest, Code128DataWithTheEscapeCharacterIsRefused) {
  Params(u"CL408");
  ++jobsEnded;
  ASSERT_EQ(Start(peer.PortName()), 1);
  EXPECT_EQ(Barcode(RECT{100, 400, 500, 500}, 108, 0, 2, 100, 0, u"A>GB"), 1);
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 0);
  ASSERT_TRUE(peer.WaitForConnectionsEnded(jobsEnded));
  EXPECT_TRUE(peer.With([](const testsupport::SbplPrinterModel& m) { return m.printed.empty(); }));
}

// The module loads under its own name, never under another (the host takes the older name
// "P8400" for this file itself).
TEST(SatoModuleName, LoadsUnderItsNameOnly) {
  for (const auto& [file, loads] : {std::pair{"DrvEscLabel", true}, {"EscOther", false}}) {
    SCOPED_TRACE(file);
    testsupport::TempFolder folder;
    std::filesystem::copy_file(std::filesystem::path(testsupport::BinDir()) / "DrvEscLabel.d32",
                               folder.path() / (std::string(file) + ".d32"));
    testsupport::TestPrinterLabel label;
    label.printer.SetDriverFolder(folder.path());
    const std::string name = file;
    EXPECT_EQ(label.printer.LoadLabelDriver(std::u16string(name.begin(), name.end()).c_str(), nullptr) == 1, loads)
        << label.printer.LastError();
    label.printer.FreeLabelDriver(nullptr);
  }
}

}  // namespace
