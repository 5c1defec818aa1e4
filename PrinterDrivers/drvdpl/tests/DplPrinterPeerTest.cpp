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

// SOH and STX in field data would reach the printer as an immediate command (reset, cancel)
// or a system command; DPL has no escape for them in data. A field whose text holds them
// is refused, so the printer does with the label what it does without those fields.
TEST_F(DplDriverTest, ControlCharactersInFieldDataChangeNothingThePrinterDoes) {
  Params(u"TT2001");  // hex images: no SOH D, the printer's immediate commands stay on
  std::vector<std::vector<bool>> ink;
  HBITMAP picture = SquarePicture(16, 8, &ink);
  RECT box{100, 200, 400, 300}, code{100, 400, 500, 500};
  auto label = [&](bool withControls) {
    Label([&] {
      EXPECT_EQ(Text(box, u"kept", 101), 1);
      EXPECT_EQ(this->label.printer.IO_pBitBlt(600, 100, picture), 1);
      if (withControls) {
        for (const char16_t* text : {u"\x01#", u"stop\x01" u"C", u"\x02qA", u"\x02L", u"x\x02M0010", u"\x1b" u"c"})
          EXPECT_EQ(Text(box, text, 101), 0);
        EXPECT_EQ(this->label.printer.IO_pBarCode(&code, 101, 0, 2, 100, 1, 0, u"AB\x01#", 0), 0);
      }
      // Code 128 writes control characters as its own letters: in both labels
      EXPECT_EQ(this->label.printer.IO_pBarCode(&code, 108, 0, 2, 100, 1, 0, u"A\x01" u"B", 0), 1);
    });
  };
  auto print = [&](bool withControls) {
    out = (folder.path() / (withControls ? "controls.dpl" : "clean.dpl")).string();
    EXPECT_EQ(Start(), 1);
    label(withControls);
    EXPECT_EQ(this->label.printer.IO_EndPrintLabel(0), 1);
    const std::string stream = Stream();
    testsupport::DplPrinterModel printer;
    printer.Feed(stream);
    printer.Finish();
    EXPECT_EQ(Refused(printer), "");
    EXPECT_EQ(printer.resets + printer.cancels + printer.pauses + printer.statusRequests, 0);
    return std::make_pair(stream, printer);
  };
  const auto [withStream, withControls] = print(true);
  const auto [cleanStream, clean] = print(false);
  DeleteObject(picture);
  // no SOH at all; STX only where the driver's own commands begin
  EXPECT_EQ(withStream.find('\x01'), std::string::npos);
  ASSERT_EQ(withControls.printed.size(), 1u);
  ASSERT_EQ(clean.printed.size(), 1u);
  const auto& a = withControls.printed[0].fields;
  const auto& b = clean.printed[0].fields;
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].data, b[i].data) << i;
    EXPECT_EQ(a[i].row, b[i].row) << i;
    EXPECT_EQ(a[i].column, b[i].column) << i;
  }
  EXPECT_EQ(withControls.maxLength, clean.maxLength);
  EXPECT_EQ(withControls.images.size(), clean.images.size());
  EXPECT_EQ(withStream, cleanStream);
}

}  // namespace
