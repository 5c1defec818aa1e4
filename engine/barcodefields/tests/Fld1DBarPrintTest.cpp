// A linear barcode printed as a picture: drawn at the module width the field was given, in
// a box sized from that width and turned into printer dots, and read back with zxing-cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/barcodefields/FldBarcode.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/printing/driver/LabelDriver.h"
#include "engine/label/tests/BoundLabel.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/barcode/DcImage.h"
#include "testsupport/barcode/Decoders.h"

using namespace bartypes;

namespace {

// The narrowest dark run across the middle row.
int NarrowestBar(const testsupport::GreyImage& g) {
  const int y = g.height / 4;
  int narrowest = g.width, run = 0;
  for (int x = 0; x <= g.width; ++x) {
    if (x < g.width && g.at(x, y) < 128) {
      ++run;
    } else if (run) {
      narrowest = std::min(narrowest, run);
      run = 0;
    }
  }
  return narrowest;
}

}  // namespace

// Box lengths that do not turn back into whole printer dots exactly once lost a dot, and
// the symbol fitted into the shorter box came out at a narrower module or not at all.
TEST(Fld1DBarPrint, PicturesKeepTheirModuleWidth) {
  const char* contents[] = {"A", "AB", "ABC1", "ABC12", "ABC123", "ORVANE-7", "X1Y2Z3W4V5"};
  for (int module : {1, 2, 3})
    for (const char* content : contents) {
      SCOPED_TRACE(std::to_string(module) + " " + content);
      labeltest::BoundLabel p;
      RegisterLinearBarcodeFields();
      p.Install("L1D.d32");
      ASSERT_EQ(p.host.printer.LoadLabelDriver(u"L1D", nullptr), 1);
      testsupport::GreyImage printed;
      p.sink().OnCall([&](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
        if (call.code != PRNIO_pBitBlt) return std::nullopt;
        auto* bitmap = static_cast<HBITMAP>(FromPrnWord<void>(args[2]));
        BITMAP bm{};
        GetObject(bitmap, sizeof bm, &bm);
        testsupport::DcImage image(bm.bmWidth, bm.bmHeight);
        HDC memory = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(image.dc(), 0, 0, bm.bmWidth, bm.bmHeight, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
        printed = image.Grey();
        return PrnWord(1);
      });
      auto* f = new CFldBarcode(p.label.get());
      f->SetBarType(kCode39);
      f->Bar().moduleWidth = std::uint16_t(300 + module);
      f->Bar().ratio = kRatio3to1;
      f->Bar().barHeight = 100;
      f->Bar().printAsBitmap = 1;
      f->Record().box = RECT{100, 100, 200, 200};
      std::u16string data(content, content + std::char_traits<char>::length(content));
      ASSERT_EQ(f->SetFieldContent(data.c_str(), nullptr), 1);
      p.label->AddFieldEx(f, 0, 0);
      ASSERT_EQ(f->ResizeModifiedBarField(1, nullptr), 1);
      RECT dots{};
      p.label->GetDriver()->ActualToPrinter(&f->Record().box, &dots);
      ASSERT_EQ(f->Print(nullptr, &dots, 0), 1);
      ASSERT_GT(printed.width, 0);
      EXPECT_EQ(NarrowestBar(printed), module);
      testsupport::ZxingOptions o;
      o.formats = "Code39";
      EXPECT_EQ(testsupport::ReadWithZxing(printed.WithMargin(20), o).text, content);
    }
}

// The form a check worked out prints as a form worked out afresh: the driver hears the same
// calls with the same texts and records, natively and as a picture.
TEST(Fld1DBarPrint, ACheckedFormPrintsAsOneWorkedOutAgain) {
  struct Case {
    int type;
    bool picture;
    const char16_t* data;
  };
  const Case cases[] = {
      {kCode128, false, u"ORV-4711"},
      {kCode128, true, u"ORV-4711"},
      {kEan13, false, u"4006381333931"},
      {kEan13, true, u"4006381333931"},
  };
  // what the driver heard, but the words that point into the engine's own buffers
  auto heard = [](const std::vector<testsupport::DriverCall>& calls) {
    std::vector<std::tuple<int, int, std::string, std::vector<unsigned char>>> out;
    for (const auto& c : calls) out.emplace_back(c.code, c.subCode, c.text, c.record);
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.data, c.data + std::char_traits<char16_t>::length(c.data)) +
                 (c.picture ? " picture" : " native"));
    labeltest::BoundLabel p;
    RegisterLinearBarcodeFields();
    p.Install("L1D.d32");
    ASSERT_EQ(p.host.printer.LoadLabelDriver(u"L1D", nullptr), 1);
    // a driver that takes every symbol and picture
    p.sink().OnCall([](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
      if (call.code == PRNIO_pBarCode || call.code == PRNIO_pBitBlt) return PrnWord(1);
      return labeltest::BoundLabel::DefaultAnswer(call, args);
    });
    auto* f = new CFldBarcode(p.label.get());
    f->SetBarType(WORD(c.type));
    f->Bar().moduleWidth = 302;
    f->Bar().ratio = kRatio3to1;
    f->Bar().barHeight = 100;
    f->Bar().includeCheckDigit = 1;
    f->Bar().printAsBitmap = c.picture ? 1 : 0;
    f->Record().box = RECT{100, 100, 400, 200};
    ASSERT_EQ(f->SetFieldContent(c.data, nullptr), 1);
    p.label->AddFieldEx(f, 0, 0);
    p.label->GetPrinterName(nullptr, subcode::Capabilities, 0);  // kept from here on, in both

    p.sink().ClearLog();
    RECT fresh{100, 100, 400, 200};
    ASSERT_EQ(f->StandarBarPrint(&fresh, c.data, 0), 1);
    const auto afresh = heard(p.sink().Calls());
    ASSERT_FALSE(afresh.empty());

    p.sink().ClearLog();
    RECT checkedBox{100, 100, 400, 200};
    std::optional<CFld1DBar::PrintedData> form = f->PrintableData(c.data, 0);
    ASSERT_TRUE(form);
    ASSERT_EQ(f->StandarBarPrint(&checkedBox, c.data, std::move(*form)), 1);
    EXPECT_EQ(heard(p.sink().Calls()), afresh);
    EXPECT_EQ(std::vector<LONG>({checkedBox.left, checkedBox.top, checkedBox.right, checkedBox.bottom}),
              std::vector<LONG>({fresh.left, fresh.top, fresh.right, fresh.bottom}));
  }
  // data the symbol does not take has no form
  labeltest::BoundLabel p;
  RegisterLinearBarcodeFields();
  p.Install("L1D.d32");
  ASSERT_EQ(p.host.printer.LoadLabelDriver(u"L1D", nullptr), 1);
  auto* f = new CFldBarcode(p.label.get());
  f->SetBarType(kEan13);
  f->Bar().printAsBitmap = 0;
  ASSERT_EQ(f->SetFieldContent(u"4006381333931", nullptr), 1);
  p.label->AddFieldEx(f, 0, 0);
  EXPECT_FALSE(f->PrintableData(u"40063ABC33931", 0));
  EXPECT_EQ(f->CheckPrintableData(u"40063ABC33931", 0), 0);
  EXPECT_EQ(f->CheckPrintableData(u"4006381333931", 0), 1);
}

// A fixed barcode that goes as the printer's own command asks first whether the band
// writes anything for it: a driver's scan pass that says no hears nothing more of it. A
// picture, and a band that writes the symbol, print the field whole.
TEST(Fld1DBarPrint, ABandThatWritesNothingForAPrinterBarcodeHearsOnlyItsQuestion) {
  struct Case {
    const char* what;
    bool picture;
    PrnWord answer;  // to BandPrinterBarcode
    bool asked, printed;
  } cases[] = {
      {"native, nothing written in the band", false, 1, true, false},
      {"native, the band writes it", false, 0, true, true},
      {"a picture", true, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    labeltest::BoundLabel p;
    RegisterLinearBarcodeFields();
    p.Install("L1D.d32");
    ASSERT_EQ(p.host.printer.LoadLabelDriver(u"L1D", nullptr), 1);
    p.sink().OnCall([&](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
      if (call.code == PRNIO_pBarCode || call.code == PRNIO_pBitBlt) return PrnWord(1);
      if (call.code == PRNIO_GetPrinterName && call.subCode == subcode::BandPrinterBarcode) return c.answer;
      return labeltest::BoundLabel::DefaultAnswer(call, args);
    });
    auto* f = new CFldBarcode(p.label.get());
    f->SetBarType(kCode128);
    f->Bar().moduleWidth = 302;
    f->Bar().ratio = kRatio3to1;
    f->Bar().barHeight = 100;
    f->Bar().printAsBitmap = c.picture ? 1 : 0;
    f->Record().box = RECT{100, 100, 400, 200};
    ASSERT_EQ(f->SetFieldContent(u"ORV-4711", nullptr), 1);
    p.label->AddFieldEx(f, 0, 0);
    p.sink().ClearLog();
    RECT dots{100, 100, 400, 200};
    ASSERT_EQ(f->Print(nullptr, &dots, 0), 1);
    const auto& calls = p.sink().Calls();
    const bool asked = std::any_of(calls.begin(), calls.end(), [](const testsupport::DriverCall& call) {
      return call.code == PRNIO_GetPrinterName && call.subCode == subcode::BandPrinterBarcode;
    });
    const bool printed = std::any_of(calls.begin(), calls.end(), [](const testsupport::DriverCall& call) {
      return call.code == PRNIO_pBarCode || call.code == PRNIO_pBitBlt;
    });
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(printed, c.printed);
    if (c.asked && !c.printed) {
      EXPECT_EQ(calls.size(), 1u) << "the question alone";
    }
  }
}
