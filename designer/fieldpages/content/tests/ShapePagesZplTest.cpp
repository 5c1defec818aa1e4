// A line, a rectangle and a circle edited through their pages on a label bound to the ZPL
// driver, printed to a loopback printer; an independent ZPL interpreter draws the stream
// and each shape is found at the box and with the thickness the page set.
#include <gtest/gtest.h>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/fields/ShapeFields.h"
#include "testsupport/driver/LoopbackPrint.h"
#include "testsupport/driver/DriverLabel.h"
#include "testsupport/zpl/ZplPrinterModel.h"
#include "testsupport/zpl/ZplRender.h"
// Qt last: its "slots" keyword would stand in the driver host's way.
#include <QLineEdit>

#include "designer/fieldpages/content/ShapePages.h"
#include "designer/fieldpages/content/tests/ContentFixture.h"
#include "ui/sheet/ControlIds.h"
#include "ui/widgets/LengthStepper.h"

namespace {

using contenttest::CPrpFldGeneralSheet;

bool Dark(const testsupport::GreyImage& g, int x, int y) {
  return x >= 0 && y >= 0 && x < g.width && y < g.height &&
         g.pixels[std::size_t(y) * std::size_t(g.width) + std::size_t(x)] < 128;
}

TEST(ContentZpl, ShapesEditedOnTheirPagesPrintAtTheirBoxAndThickness) {
  contenttest::Fixture f;
  f.Metric(true);
  RegisterShapeFieldTypes();
  testsupport::DriverLabel zpl(u"DrvZpl");
  ASSERT_TRUE(zpl.loaded);
  CLabel& label = *zpl.label;
  testsupport::TestPrinterLabel& host = zpl.host;

  auto* line = new CFldLine(&label);
  line->Record().box = RECT{100, 80, 300, 90};
  line->SetThickness(10);
  auto* rect = new CFldRectangle(&label);
  rect->Record().box = RECT{100, 200, 300, 300};
  rect->SetThickness(10);
  auto* circle = new CFldCircle(&label);
  circle->Record().box = RECT{500, 150, 700, 350};
  circle->SetThickness(10);
  for (CField* field : {static_cast<CField*>(line), static_cast<CField*>(rect), static_cast<CField*>(circle)})
    label.AddFieldEx(field, 0, 0);

  // what each page is given: (control, text)
  auto edit = [&](CField& field, std::vector<std::pair<int, const char*>> typed) {
    f.Edit(field, [&](CPrpFldGeneralSheet& s) {
      for (auto [id, text] : typed) ui::Control<ui::LengthStepper>(&s, id)->lineEdit()->setText(text);
      s.OkButton()->click();
      EXPECT_FALSE(s.isVisible());
    });
  };
  edit(*line, {{8292, "0.5"}, {8293, "40.0"}});                  // 0.5 mm thick, 40 mm long
  edit(*rect, {{8331, "30.0"}, {8333, "12.0"}, {8335, "1.5"}});  // 30 x 12 mm, 1.5 mm frame
  edit(*circle, {{8376, "2.0"}});                                // a 20 mm ring 2 mm thick
  ASSERT_EQ(line->Thickness(), 5);
  EXPECT_EQ(contenttest::Box(*line), std::vector<LONG>({100, 80, 500, 85}));
  ASSERT_EQ(rect->Thickness(), 15);
  EXPECT_EQ(contenttest::Box(*rect), std::vector<LONG>({100, 200, 400, 320}));
  ASSERT_EQ(circle->Thickness(), 20);

  auto dots = [&zpl](const RECT& box) { return zpl.ToPrinter(box); };
  const int dotsPerMm = zpl.DotsPerMm();
  ASSERT_GT(dotsPerMm, 0);
  host.printer.IO_GetPrinterName(PrnWord(60 * dotsPerMm) | (PrnWord(100 * dotsPerMm) << 16), subcode::PaperSize, 0);
  const testsupport::LoopbackPrint printed = testsupport::PrintLabelToLoopback(host.printer, [&] {
    for (CField* field : {static_cast<CField*>(line), static_cast<CField*>(rect), static_cast<CField*>(circle)}) {
      RECT at = dots(field->Record().box);
      if (field->Print(nullptr, &at, 0) != 1) return false;
    }
    return true;
  });
  ASSERT_TRUE(printed.ok) << printed.error;
  const std::string& stream = printed.stream;
  ASSERT_NE(stream.find("^XZ"), std::string::npos) << stream;
  // The renderer draws no graphic stored with ~DG and recalled with ^XG (the circle's
  // picture): the printer model puts the stored graphic inline, as the printer prints it.
  testsupport::ZplPrinterModel model;
  model.Parse(stream);
  ASSERT_TRUE(model.refusals.empty()) << model.refusals.front();
  ASSERT_EQ(model.printed.size(), 1u);
  const testsupport::ZplRendering r = testsupport::RenderZpl(model.printed[0].renderable, 100, 60, dotsPerMm);
  ASSERT_TRUE(r.ok) << r.error;
  const testsupport::GreyImage& g = r.image;

  // the line: 40 mm of ink 0.5 mm high, nothing above or below it
  const RECT l = dots(line->Record().box);
  auto across = [&](int mm10) {
    const RECT d = dots(RECT{0, 0, mm10, mm10});
    return int(d.bottom - d.top);
  };
  const int lineDots = across(5);
  ASSERT_GT(lineDots, 1);
  for (int x = l.left + 2; x < l.right - 2; x += 7) {
    EXPECT_TRUE(Dark(g, x, l.top + lineDots / 2)) << x;
    EXPECT_FALSE(Dark(g, x, l.top - 2)) << x;
    EXPECT_FALSE(Dark(g, x, l.top + lineDots + 2)) << x;
  }
  EXPECT_FALSE(Dark(g, l.right + 3, l.top + lineDots / 2));

  // the rectangle: a frame 1.5 mm wide along each side, empty inside
  const RECT b = dots(rect->Record().box);
  const int frame = across(15);
  const int midY = (b.top + b.bottom) / 2, midX = (b.left + b.right) / 2;
  EXPECT_TRUE(Dark(g, b.left + frame / 2, midY));
  EXPECT_TRUE(Dark(g, b.right - 1 - frame / 2, midY));
  EXPECT_TRUE(Dark(g, midX, b.top + frame / 2));
  EXPECT_TRUE(Dark(g, midX, b.bottom - 1 - frame / 2));
  EXPECT_FALSE(Dark(g, b.left + frame + 3, midY));
  EXPECT_FALSE(Dark(g, b.left - 3, midY));
  EXPECT_FALSE(Dark(g, b.right + 2, midY));
  EXPECT_FALSE(Dark(g, midX, b.bottom + 2));
  EXPECT_FALSE(Dark(g, midX, midY));

  // the circle: a ring 2 mm thick touching its box, empty in the middle
  const RECT c = dots(circle->Record().box);
  const int ring = across(20);
  const int cy = (c.top + c.bottom) / 2, cx = (c.left + c.right) / 2;
  EXPECT_TRUE(Dark(g, c.left + ring / 2, cy));
  EXPECT_TRUE(Dark(g, c.right - 1 - ring / 2, cy));
  EXPECT_TRUE(Dark(g, cx, c.top + ring / 2));
  EXPECT_FALSE(Dark(g, c.left + ring + 3, cy));
  EXPECT_FALSE(Dark(g, c.left - 3, cy));
  EXPECT_FALSE(Dark(g, cx, cy));
}

}  // namespace
