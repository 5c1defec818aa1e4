// A job from the label's print command to a ZPL printer: the printer slot names the ZPL
// driver with a TCP port, a loopback capture takes the stream, an independent renderer
// draws it and zxing reads every label's barcode back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/util/WideText.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/label/tests/LabelSetupFolder.h"
#include "engine/printing/job/PrintLabel.h"
#include "engine/printing/job/tests/ZplSlotJob.h"
#include "testsupport/TempFolder.h"
#include "testsupport/cups/PrivateCups.h"
#include "testsupport/zpl/ZplPrinterPeer.h"
#include "testsupport/label/TestPrintFields.h"
#include "testsupport/zpl/ZplFormats.h"
#include "testsupport/zpl/ZplRender.h"
#include "testsupport/TestPaths.h"

namespace {

using testsupport::TestPrintField;

testsupport::GreyImage Crop(const testsupport::GreyImage& g, int left, int top, int width, int height) {
  testsupport::GreyImage out(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (left + x < g.width && top + y < g.height) out.at(x, y) = g.at(left + x, top + y);
  return out;
}

}  // namespace

TEST(PrintEndToEnd, SevenLabelsOnTwoByTwoReachAZplPrinterAsTwoPages) {
  testsupport::ZplPrinterPeer printer;
  labeltest::SetupFolder setup({{3, u"DrvZpl"}});
  ASSERT_TRUE(setup.opened);
  const std::string port = "IP:127.0.0.1:" + std::to_string(printer.Port());
  setup.Slot(3)->SetPort(labeltest::W(port));

  labeltest::BoundLabel b(&setup.ws, &setup.setup);
  b.host.printer.SetDriverFolder(testsupport::BinDir());
  CLabel& label = *b.label;
  tagLABEL_NEW& r = label.Record();
  ovn::CopyStringW(r.printerName, u"DrvZpl", kPrinterNameChars);
  r.printerNumber = 3;
  r.columns = 2;
  r.rows = 2;
  r.width = 400;
  r.height = 300;
  r.horPitch = 500;
  r.verPitch = 400;
  ASSERT_EQ(label.LoadPrinterDriverIfNeeded(nullptr, u"DrvZpl", u"", nullptr, 0), 1);

  auto* text = new TestPrintField(&label, TestPrintField::kText, u"T", RECT{20, 20, 200, 80});
  auto* code = new TestPrintField(&label, TestPrintField::kCode128, u"L", RECT{40, 120, 360, 260});
  // numbered per label and not numbered by the printer: every page is drawn
  text->counter = code->counter = 1;
  text->serialOk = code->serialOk = 0;
  label.AddField(text, 0, 0);
  label.AddField(code, 0, 0);
  label.Data().job.quantity = 7;

  label.DoPrintCommand(0, nullptr, nullptr, 1);

  const std::string stream = printer.WaitFor(1 << 20, 5000);

  EXPECT_EQ(printer.RefusalText(), "") << stream;
  const std::vector<std::string> formats = testsupport::ZplFormats(stream);
  ASSERT_EQ(formats.size(), 2u) << stream;
  const int perPage[2] = {4, 3};
  int number = 1;
  for (int page = 0; page < 2; ++page) {
    const testsupport::ZplRendering rendering = testsupport::RenderZpl(formats[page], 100, 80, 6);
    ASSERT_TRUE(rendering.ok) << rendering.error;
    for (int cell = 0; cell < 4; ++cell) {
      // a cell is 50 x 40 mm at 6 dots a millimetre
      const testsupport::GreyImage g = Crop(rendering.image, (cell % 2) * 300, (cell / 2) * 240, 300, 240);
      if (cell >= perPage[page]) {
        EXPECT_EQ(testsupport::DarkPixels(g, 0, 0, g.width, g.height), 0) << "page " << page << " cell " << cell;
        continue;
      }
      EXPECT_GT(testsupport::DarkPixels(g, 0, 0, 150, 60), 0) << "text of label " << number;
      testsupport::ZxingOptions options;
      options.formats = "Code128";
      const testsupport::Decoded d = testsupport::ReadWithZxing(g.WithMargin(20), options);
      EXPECT_TRUE(d.ok) << "label " << number << ": " << d.error;
      EXPECT_EQ(d.text, "L" + std::to_string(number));
      ++number;
    }
  }

  std::vector<std::pair<int, HostWord>> notices;
  for (auto [code, w0] : b.guiCodes)
    if (code == 36 || code == 37 || ((code == 38 || code == 39) && w0)) notices.emplace_back(code, w0);
  EXPECT_EQ(notices, (std::vector<std::pair<int, HostWord>>{
                         {36, 0}, {37, 1}, {38, 1}, {39, 1}, {38, 2}, {39, 2}, {37, 0}}));
}

// Each print command asks the spooler anew: a queue printing to the port's file, added
// between two commands, takes the second one's job, and once it is removed the third writes
// the file itself again, the same bytes as the first.
TEST(PrintEndToEnd, AQueueAddedBetweenTwoPrintCommandsTakesTheSecond) {
  testsupport::TempFolder tmp;
  testsupport::PrivateCups cups(tmp);
  ASSERT_NO_FATAL_FAILURE(cups.Start());
  const std::string file = (tmp / "label.zpl").string();
  printjobtest::ZplSlotJob job(file);
  ASSERT_TRUE(job.setup.opened);
  job.Label().AddField(new TestPrintField(&job.Label(), TestPrintField::kText, u"T", RECT{20, 20, 200, 80}), 0, 0);

  job.Print(1);
  const std::string first = testsupport::ReadAll(file);
  ASSERT_NE(first.find("^XA"), std::string::npos) << first;
  EXPECT_TRUE(cups.Jobs("late_q").empty());

  ASSERT_NO_FATAL_FAILURE(cups.AddQueue("late_q", {}, "file://" + file));
  job.Print(1);
  EXPECT_EQ(cups.Jobs("late_q").size(), 1u);
  ASSERT_TRUE(cups.WaitDone("late_q")) << cups.Log();

  int status = 0;
  const std::string said = testsupport::RunCommand("lpadmin -x late_q 2>&1", &status);
  ASSERT_EQ(status, 0) << said;
  std::filesystem::remove(file);
  job.Print(1);
  EXPECT_EQ(testsupport::ReadAll(file), first);
  cups.Stop();
}
