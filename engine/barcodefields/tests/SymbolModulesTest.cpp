// The DataBar and Pharmacode modules bound by their full paths and drawn through the
// barcode field: read back with zxing-cpp and compared with libzint's bars.
#include <gtest/gtest.h>

#include <unistd.h>
#include <zint.h>

#include <filesystem>

#include "engine/label/barcode/BarTypes.h"
#include "engine/barcodefields/FldBarcode.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/gdi/Gdi.h"
#include "platform/module/Module.h"
#include "testsupport/TempFolder.h"
#include "testsupport/barcode/DcImage.h"
#include "testsupport/barcode/Decoders.h"
#include "testsupport/zint/ZintReference.h"
#include "testsupport/TestPaths.h"

using namespace bartypes;

namespace {

struct Bound {
  Bound() { symbols::BindEncoderModules(testsupport::BinDir()); }
  ~Bound() { symbols::BindEncoderModules({}); }
};

CFldBarcode* AddBar(labeltest::LabelFixture& fx, int type, const char16_t* content, int options = 0) {
  RegisterLinearBarcodeFields();
  auto* f = new CFldBarcode(fx.label.get());
  f->SetBarType(WORD(type));
  f->Bar().moduleWidth = 302;
  f->Bar().barHeight = 120;
  f->Bar().printAsBitmap = 1;
  f->Bar().options = std::uint8_t(options);
  EXPECT_EQ(f->SetFieldContent(content, u""), 1);
  f->Record().box = RECT{50, 50, 60, 60};
  fx.label->AddFieldEx(f, 0, 0);
  return f;
}

}  // namespace

// Each module is loaded by its full path and only with all its entry points; the current
// folder stays where it was.
TEST(SymbolModules, BoundByPathWholeOrNotAtAll) {
  const std::filesystem::path before = std::filesystem::current_path();
  {
    Bound bound;
    EXPECT_TRUE(symbols::Encoders().dataBar.OkLoaded());
    EXPECT_TRUE(symbols::Encoders().pharma.OkLoaded());
    EXPECT_TRUE(symbols::Encoders().mail.OkLoaded());
    EXPECT_EQ(symbols::Encoders().pharma.GetVersion(), 0x0100);
    EXPECT_EQ(std::filesystem::current_path(), before);
  }
  EXPECT_FALSE(symbols::Encoders().dataBar.OkLoaded());
  testsupport::TempFolder dir;
  // a file of that name without the module's entry points is refused
  std::filesystem::copy_file(std::filesystem::path(testsupport::BinDir()) / plat::ModuleFileName("PillCodeEnc.dll"),
                             dir / plat::ModuleFileName("DataBarEnc.dll"));
  symbols::BindEncoderModules(dir.path());
  EXPECT_FALSE(symbols::Encoders().dataBar.OkLoaded());
  EXPECT_FALSE(symbols::Encoders().pharma.OkLoaded()) << "missing file";
  // relative module names never reach the loader's search
  EXPECT_EQ(symbols::Encoders().pharma.PHARMAInit(plat::ModuleFileName("PillCodeEnc.dll")), nullptr);
}

// Without its module a Pharmacode or DataBar field refuses its data; with it the data is
// checked by the module.
TEST(SymbolModules, ContentCheckNeedsTheModule) {
  labeltest::LabelFixture fx;
  CFldBarcode* f = AddBar(fx, kPharmacode, u"1234");
  symbols::BindEncoderModules({});
  EXPECT_EQ(barcheck::LabelCheckOKbarcodeContent(kPharmacode, u"1234", 0, f->CheckContext()).fault,
            barcheck::Fault::kNoModule);
  Bound bound;
  EXPECT_TRUE(barcheck::LabelCheckOKbarcodeContent(kPharmacode, u"1234", 0, f->CheckContext()).ok());
  EXPECT_EQ(barcheck::LabelCheckOKbarcodeContent(kPharmacode, u"131071", 0, f->CheckContext()).fault,
            barcheck::Fault::kNotEncodable);
}

// A Pharmacode field draws the bars libzint makes for its value.
TEST(SymbolModules, PharmacodeFieldDrawsLibzintsBars) {
  Bound bound;
  for (const char16_t* value : {u"91", u"1234", u"131070"}) {
    labeltest::LabelFixture fx;
    CFldBarcode* f = AddBar(fx, kPharmacode, value);
    ASSERT_EQ(f->ResizeModifiedBarField(1, nullptr), 1);
    testsupport::DcImage image(800, 600);
    ASSERT_EQ(f->DrawBarcodeField(image.dc(), 0, 0), 1);
    const testsupport::GreyImage g = image.Grey();
    testsupport::ZintOptions o;
    o.symbology = BARCODE_PHARMA;
    const std::u16string v(value);
    const testsupport::ZintSymbol z = testsupport::EncodeWithZint(o, std::string(v.begin(), v.end()));
    ASSERT_TRUE(z.Ok());
    const RECT box = f->Record().box;
    ASSERT_EQ(box.right - box.left, int(z.rows[0].size()) * 2);
    for (std::size_t m = 0; m < z.rows[0].size(); ++m)
      EXPECT_EQ(g.at(box.left + int(m) * 2, box.top + 60) < 128, bool(z.rows[0][m])) << m;
  }
}

// A DataBar Expanded field reads back in zxing-cpp.
TEST(SymbolModules, DataBarExpandedFieldDecodes) {
  Bound bound;
  labeltest::LabelFixture fx;
  CFldBarcode* f = AddBar(fx, kDataBar, u"0195012345678903" u"3103000123", kDataBarExpanded);
  ASSERT_EQ(f->ResizeModifiedBarField(1, nullptr), 1);
  EXPECT_GT(f->Record().box.right - f->Record().box.left, 100);
  testsupport::DcImage image(800, 600);
  ASSERT_EQ(f->DrawBarcodeField(image.dc(), 0, 0), 1);
  testsupport::ZxingOptions o;
  o.formats = "DataBarExpanded";
  const testsupport::Decoded d = testsupport::ReadWithZxing(image.Grey(), o);
  ASSERT_TRUE(d.ok) << d.error;
  EXPECT_EQ(d.text, "(01)95012345678903(3103)000123");
}

// A DataBar Limited below the module's minimum height is made at the minimum.
TEST(SymbolModules, DataBarLimitedBelowItsMinimumIsMadeAtTheMinimum) {
  Bound bound;
  int minimum = 0, maximum = 0;
  HBITMAP picture = symbols::Encoders().dataBar.GetRssBitmap(4, 2, 0, 0, 3, 0, 1, "0115012345678907", 0, 0, 0, 0, 0,
                                                             0, &minimum, &maximum);
  ASSERT_NE(picture, nullptr);
  ASSERT_GT(minimum, 3);
  BITMAP bm{};
  GetObject(picture, sizeof bm, &bm);
  EXPECT_EQ(bm.bmHeight, minimum);
  DeleteObject(picture);
}

// An Intelligent Mail field draws the bars libzint makes for the mail piece.
TEST(SymbolModules, IntelligentMailFieldDrawsLibzintsBars) {
  Bound bound;
  labeltest::LabelFixture fx;
  CFldBarcode* f = AddBar(fx, kIntelligentMail, u"0123456709498765432101234567891");
  f->Bar().barHeight = 36;
  ASSERT_EQ(f->ResizeModifiedBarField(1, nullptr), 1);
  const RECT box = f->Record().box;
  EXPECT_EQ(box.right - box.left, 65 * 4 - 2);
  testsupport::DcImage image(800, 600);
  ASSERT_EQ(f->DrawBarcodeField(image.dc(), 0, 0), 1);
  const testsupport::GreyImage g = image.Grey();
  testsupport::ZintOptions o;
  o.symbology = BARCODE_USPS_IMAIL;
  const testsupport::ZintSymbol z = testsupport::EncodeWithZint(o, "01234567094987654321-01234567891");
  ASSERT_TRUE(z.Ok() && z.rows.size() == 3);
  for (int i = 0; i < 65; ++i) {
    const int x = box.left + 4 * i;
    EXPECT_EQ(g.at(x, box.top + 2) < 128, bool(z.rows[0][std::size_t(2 * i)])) << i;
    EXPECT_EQ(g.at(x, box.top + 33) < 128, bool(z.rows[2][std::size_t(2 * i)])) << i;
  }
  EXPECT_EQ(barcheck::LabelCheckOKbarcodeContent(kIntelligentMail, u"012345670949876543210", 0, f->CheckContext()).fault,
            barcheck::Fault::kNotEncodable);
}
