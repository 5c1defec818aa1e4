// The DPL driver's streams read by the DPL printer model as a printer reads them: nothing
// refused, images stored and recalled, the fields and header settings as the label asks;
// and streams a printer would refuse, refused.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "PrinterDrivers/drvdpl/tests/DplDriverFixture.h"
#include "PrinterDrivers/drvzpl/tests/ZplColourBitmap.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/LoopbackCapture.h"
#include "testsupport/dpl/DplPrinterModel.h"

namespace {

std::string Refused(const testsupport::DplPrinterModel& m) {
  std::string all;
  for (const std::string& r : m.refusals) all += r + "\n";
  return all;
}

// A picture with an ink square at its top left, 1 white as a bitmap has it.
HBITMAP SquarePicture(int width, int rows, std::vector<std::vector<bool>>* ink) {
  const int rowBytes = (width + 15) / 16 * 2;
  std::vector<std::uint8_t> bits(std::size_t(rowBytes) * rows, 0xFF);
  ink->assign(std::size_t(rows), std::vector<bool>(std::size_t(width), false));
  for (int y = 0; y < rows / 2; ++y)
    for (int x = 0; x < width / 2; ++x) {
      bits[std::size_t(y * rowBytes + x / 8)] &= std::uint8_t(~(0x80 >> (x % 8)));
      (*ink)[std::size_t(y)][std::size_t(x)] = true;
    }
  return CreateBitmap(width, rows, 1, 1, bits.data());
}

class DplPrinterPeer : public DplDriverTest {
 protected:
  // The job over TCP to a loopback printer, whose bytes the model reads.
  void PrintOverTcp(const std::function<void()>& fields, int copies = 1) {
    testsupport::LoopbackCapture printer;
    const std::string port = "IP:127.0.0.1:" + std::to_string(printer.Port());
    ASSERT_EQ(label.printer.IO_StartPrintLabel(std::u16string(port.begin(), port.end()).c_str(), nullptr, copies,
                                               1016, 1000, 0, 0, 0, 0),
              1);
    Label(fields);
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    std::string received;
    for (int waited = 0; waited < 10000 && received.find("\r\nE\r\n") == std::string::npos; waited += 20) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      received = printer.Received();
    }
    model.Feed(received);
    model.Finish();
  }
  testsupport::DplPrinterModel model;
};

TEST_F(DplPrinterPeer, SampleLabelPrintsAsAsked) {
  struct Case {
    const char16_t* params;
    char imageModule;  // the models with short image names keep them in module A
  } cases[] = {{u"A-4212", 'C'}, {u"TT2001", 'C'}, {u"Charlie", 'C'}, {u"Charlie hex", 'A'}, {u"DMX-600", 'C'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.params, c.params + std::char_traits<char16_t>::length(c.params)));
    model = testsupport::DplPrinterModel{};
    Params(c.params);
    std::vector<std::vector<bool>> ink;
    HBITMAP picture = SquarePicture(37, 20, &ink);
    PrintOverTcp(
        [&] {
          Text(RECT{100, 200, 400, 300}, u"ORVANE", 102, 302, 352);
          RECT code{100, 400, 500, 500};
          label.printer.IO_pBarCode(&code, 108, 0, 2, 100, 1, 0, u"ORV-2026&12", 0);
          RECT box{20, 20, 980, 990};
          label.printer.IO_pRectangle(&box, 8, 0);
          label.printer.IO_pBitBlt(600, 100, picture);
        },
        2);
    DeleteObject(picture);
    EXPECT_EQ(Refused(model), "");
    EXPECT_TRUE(model.Idle());
    ASSERT_EQ(model.printed.size(), 1u);
    const testsupport::DplPrintedFormat& f = model.printed[0];
    EXPECT_EQ(f.quantity, 2);
    ASSERT_EQ(f.fields.size(), 4u);
    EXPECT_EQ(f.fields[0].data, "ORVANE");
    EXPECT_EQ(f.fields[0].id, '2');
    EXPECT_EQ(f.fields[1].id, 'E');
    // the engine's shortest Code 128: subset B, C for the digits, B again, '&' doubled
    EXPECT_EQ(f.fields[1].data, "BORV-&D2026&E&&12");
    EXPECT_EQ(f.fields[3].data, "LOGO001");
    // the stored picture is the one printed, pixel for pixel
    ASSERT_EQ(model.images.count(std::string(1, c.imageModule) + "LOGO001"), 1u) << c.imageModule;
    const testsupport::DplStoredImage& image = model.images.at(std::string(1, c.imageModule) + "LOGO001");
    ASSERT_EQ(image.rows, 20);
    for (int y = 0; y < 20; ++y) {
      std::vector<bool> row(image.ink[std::size_t(y)].begin(), image.ink[std::size_t(y)].begin() + 37);
      EXPECT_EQ(row, ink[std::size_t(y)]) << y;
    }
    EXPECT_EQ(model.maxLength, 1200);
  }
}

TEST_F(DplPrinterPeer, OptimisedJobRecallsWhatTheFirstJobStored) {
  Params(u"A-4212 v");
  std::vector<std::vector<bool>> ink;
  HBITMAP picture = SquarePicture(16, 8, &ink);
  // the first job after sub-code 37 sends the whole format, images included
  Function(subcode::JobDriverText, reinterpret_cast<PrnWord>(u""));
  PrintOverTcp([&] { label.printer.IO_pBitBlt(10, 10, picture); });
  PrintOverTcp([&] { label.printer.IO_pBitBlt(10, 10, picture); });
  DeleteObject(picture);
  EXPECT_EQ(Refused(model), "");
  EXPECT_EQ(model.printed.size(), 2u);
}

TEST_F(DplPrinterPeer, ColourPictureDitheredWithoutABox) {
  // black left half, white right half: the dithering keeps them as they are
  HBITMAP colour = ZplTestColourBitmap(24, 6, [](int x, int) { return x < 12 ? RGB(0, 0, 0) : RGB(255, 255, 255); });
  Params(u"A-4212 bw");
  EXPECT_EQ(Function(subcode::ColourPrinter), 1);
  PrintOverTcp([&] { EXPECT_EQ(label.printer.IO_pBitBlt(10, 10, colour), 1); });
  DeleteObject(colour);
  EXPECT_EQ(Refused(model), "");
  ASSERT_EQ(model.images.count("CLOGO001"), 1u);
  const testsupport::DplStoredImage& image = model.images.at("CLOGO001");
  ASSERT_EQ(image.rows, 6);
  for (const auto& row : image.ink)
    for (int x = 0; x < 24; ++x) EXPECT_EQ(row[std::size_t(x)], x < 12) << x;
}

}  // namespace
