// Date items printed by the printer's real-time clock.
#include <gtest/gtest.h>

#include <string>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "PrinterDrivers/drvzpl/tests/ZplDriverFixture.h"

namespace {

class ZplClock : public ZplDriverTest {
 protected:
  PrnWord Check(const std::u16string& text) {
    return label.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(text.c_str()), subcode::DateField, 0);
  }
};

TEST_F(ZplClock, OffsetDateUsesTheSecondClockOncePerJob) {
  Params(u"cl");
  ASSERT_EQ(Start(), 1);
  Label([&] {
    Text(100, 50, u"Best before <<dDD+1.MM.YYYY>>", 100, 301, 351);
    Text(100, 80, u"Use by <<dDD+1>>", 100, 301, 351);
    Text(100, 110, u"Made <<dhh:mm>>", 100, 301, 351);
  });
  label.printer.IO_EndPrintLabel(0);
  const std::string s = Stream();
  const std::string so = "^XA^SO2,0,1,0,0,0,0^XZ\r\n";
  ASSERT_NE(s.find(so), std::string::npos) << s;
  EXPECT_EQ(s.find(so), s.rfind(so)) << s;
  EXPECT_LT(s.find(so), s.find("^FD")) << s;
  EXPECT_NE(s.find("^FC%,},{^FO101,51^AAN,9,5^FDBest before }d.}m.}Y^FS\r\n"), std::string::npos) << s;
  EXPECT_NE(s.find("^FDUse by }d^FS"), std::string::npos) << s;
  EXPECT_NE(s.find("^FC%,},{^FO101,111^AAN,9,5^FDMade %H:%M^FS"), std::string::npos) << s;
}

TEST_F(ZplClock, ThirdClockThenTheEngine) {
  Params(u"cl cll3 cdi#*+");
  ASSERT_EQ(Start(), 1);
  Label([&] {
    Text(0, 0, u"<<dDD+1>>", 100, 301, 351);
    Text(0, 30, u"<<dMM+2>>", 100, 301, 351);
    Text(0, 60, u"<<dYY+3>>", 100, 301, 351);  // a third offset: no clock left
    RECT box{10, 100, 200, 150};
    label.printer.IO_pBarCode(&box, 101, 0, 2, 50, 0, 0, u"<<dWW-1>>", 0);
  });
  label.printer.IO_EndPrintLabel(0);
  const std::string s = Stream();
  EXPECT_NE(s.find("^XA^SLT,3^XZ\r\n"), std::string::npos) << s;
  EXPECT_NE(s.find("^XA^SO3,2,0,0,0,0,0^XZ\r\n"), std::string::npos) << s;
  EXPECT_NE(s.find("^FC#,*,+^FO1,1^AAN,9,5^FD*d^FS"), std::string::npos) << s;
  EXPECT_NE(s.find("^FC#,*,+^FO1,31^AAN,9,5^FD+m^FS"), std::string::npos) << s;
  EXPECT_NE(s.find("^FO1,61^AAN,9,5^FD<<dYY+3>>^FS"), std::string::npos) << s;
  EXPECT_NE(s.find("^FO11,101^B3N,N,30,N,N^FD<<dWW-1>>^FS"), std::string::npos) << s;
}

TEST_F(ZplClock, DateItemsTheClockCanShow) {
  struct Case {
    const char16_t *params, *text;
    PrnWord answer;
  } cases[] = {{u"cl", u"<<dDD.MM.YY hh:mm:ss>>", 2}, {u"", u"<<dDD.MM.YY>>", 0},     {u"cl", u"<<dNNN(x) AA!>>", 2},
               {u"cl", u"<<dNN>>", PrnWord(-1)},      {u"", u"<<dJJ>>", PrnWord(-1)}, {u"cl", u"no date", 2}};
  for (const Case& c : cases) {
    Params(c.params);
    EXPECT_EQ(Check(c.text), c.answer) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
  }
}

}  // namespace
