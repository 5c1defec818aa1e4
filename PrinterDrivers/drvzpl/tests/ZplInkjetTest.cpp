// The same module under the inkjet name: the printer's head set-up, job and label ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PrinterDrivers/drvzpl/tests/ZplDriverFixture.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "testsupport/TestPaths.h"

namespace {

class ZplInkjet : public ZplDriverTest {
 protected:
  void SetUp() override {
    label.printer.FreeLabelDriver(nullptr);
    std::filesystem::copy_file(std::filesystem::path(testsupport::BinDir()) / "DrvZpl.d32", folder / "DrvInk.d32");
    label.printer.SetDriverFolder(folder.path().u16string());
    ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvInk", nullptr), 1);
  }
};

TEST_F(ZplInkjet, HeadsJobAndLabelCommands) {
  Params(u"IJ384E nh2 hi2b150 hr200 ls30 r2l");
  Function(subcode::PaperSize, 300 | (800 << 16));
  ASSERT_EQ(Start(2), 1);
  Label([&] {
    PrnWord numbering[4] = {1, 1, 0, 0};
    Function(subcode::CounterRecord, reinterpret_cast<PrnWord>(numbering));
    Text(10, 20, u"LOT 0042", 109, 330, 380);
  });
  label.printer.IO_NextLabel();
  Label([&] { Text(10, 20, u"B", 109, 330, 380); });
  label.printer.IO_EndPrintLabel(0);
  const std::string s = Stream();
  const std::string start =
      "^XA\r\n^UT0,0\r\n^Uh0,200,64,2000,2,0,F\r\n^Uh1,200,64,2000,2,150,B\r\n^UC0,0,30,0,0\r\n"
      "^LH0,0\r\n^LT0\r\n^XZ\r\n\r\n^XA\r\n^PW800\r\n^LL300\r\n";
  EXPECT_EQ(s.rfind(start, 0), 0u) << s;
  EXPECT_NE(s.find("^SNLOT 0042,1,Y,-9999,9999,N,&#32,4,0,1^FS\r\n"), std::string::npos) << s;
  EXPECT_NE(s.find("^PQ1,0,1,Y\r\n^XZ\r\n\r\n^XA\r\n"), std::string::npos) << s;
  EXPECT_EQ(s.substr(s.size() - 17), "^PQ2,0,1,Y^XZ\r\n\r\n") << s;
  EXPECT_EQ(s.find("^PON"), std::string::npos) << s;
  EXPECT_EQ(Function(subcode::ScalableFont, 100), 1u);  // every font is the scalable one
  EXPECT_EQ(Function(subcode::DriverAligns, 100), 0u);
}

// Each axis by its own scale: this printer has 200 dots an inch across and 64 down.
TEST_F(ZplInkjet, RectanglesConvertEachAxisByItsOwnScale) {
  Params(u"IJ384E");
  ExpectRectangleConverts(label, 200, 254, 64, 254);
}

// A parameter text without a model word gives the first inkjet model, never the first row
// of the table, a thermal printer of 6 dots a millimetre.
TEST_F(ZplInkjet, WithoutAModelWordTheSessionTakesAnInkjetModel) {
  for (const char16_t* params : {u"", u"nh2 ls30", u"105S6"}) {
    SCOPED_TRACE(std::string(params, params + std::char_traits<char16_t>::length(params)));
    Params(params);
    ExpectRectangleConverts(label, 200, 254, 64, 254);
  }
}

}  // namespace
