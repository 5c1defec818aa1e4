// A linear barcode printed as a picture: drawn at the module width the field was given, in
// a box sized from that width and turned into printer dots, and read back with zxing-cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/barcodefields/FldBarcode.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/label/printer/LabelDriver.h"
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
