#include "engine/printing/stores/PrinterConfig.h"

#include <gtest/gtest.h>

TEST(PrinterConfig, DriverNameDropsModuleExtensionAndRefusesNonAscii) {
  struct Case {
    std::u16string in, stored;
  } cases[] = {{u"ZEBRA.D32", u"ZEBRA"}, {u"drvzpl.d32x", u"drvzpl"}, {u"DrvDpl", u"DrvDpl"}, {u"Z\u00e9bra", u""}};
  for (const auto& c : cases) {
    clsPrinterConfig p;
    p.SetIndex(4);
    p.SetDriverName(c.in);
    EXPECT_EQ(p.DriverName(), c.stored);
    EXPECT_EQ(p.IsValid(), c.stored.empty() ? 0 : 1);
  }
}

TEST(PrinterConfig, StoreRowsCrossPortTypeAndCharTable) {
  clsPrinterConfig p;
  EXPECT_EQ(p.SetValueFromDbString({u"PortType", u"3"}), 1);
  EXPECT_EQ(p.GetCharTable(), 3);
  EXPECT_EQ(p.GetPortType(), 0);
  EXPECT_EQ(p.SetValueFromDbString({u"CharTable", u"7"}), 1);
  EXPECT_EQ(p.GetPortType(), 7);
  EXPECT_EQ(p.SetValueFromDbString({u"porttype", u"9"}), 0);  // keys compare exactly

  clsPrinterConfig::StringList keys, values;
  p.GetValuesToArrays(keys, values);
  ASSERT_EQ(keys.size(), 10u);
  EXPECT_EQ(keys[5], u"PortType");
  EXPECT_EQ(values[5], u"3");
  EXPECT_EQ(keys[9], u"CharTable");
  EXPECT_EQ(values[9], u"7");
}

TEST(PrinterConfig, ManufacturerId) {
  clsPrinterConfig p;
  char16_t buf[8] = u"xx";
  p.GetManufacturerID(buf, 3);
  EXPECT_EQ(std::u16string(buf), u"");
  p.SetProducerId(7);
  p.SetProducerIdLetter(u'z');
  p.GetManufacturerID(buf, 8);
  EXPECT_EQ(std::u16string(buf), u"07A");
  p.SetManufacturerID(u"05B");
  p.GetManufacturerID(buf, 8);
  EXPECT_EQ(std::u16string(buf), u"05B");
}

TEST(PrinterConfig, ModelAndParameters) {
  clsPrinterConfig p;
  p.SetDriverName(u"DrvZpl");
  p.SetDriverParameters(u"ZT410 200DPI X");
  EXPECT_EQ(p.GetModel(), u"ZT410");
  EXPECT_EQ(p.GetParamsOnly(), u"200DPI X");
  p.SetDriverParameters(u"ZT410");
  EXPECT_EQ(p.GetModel(), u"");
  EXPECT_EQ(p.GetParamsOnly(), u"");
  p.SetModelAndParams(u"ZT410", u"");
  EXPECT_EQ(p.DriverParameters(), u"ZT410 ");
  EXPECT_EQ(p.GetModel(), u"ZT410");

  p.SetDriverName(u"DRVWINDOWS");
  p.SetDriverParameters(u" Office printer ");
  EXPECT_EQ(p.GetModel(), u"");
  EXPECT_EQ(p.GetParamsOnly(), u" Office printer ");
}

TEST(PrinterConfig, ChangeMarks) {
  clsPrinterConfig p;
  p.SetPort(u"");
  EXPECT_EQ(p.HasChanged(), 0);
  p.SetPort(u"COM1");
  EXPECT_EQ(p.HasChanged(), 1);
  p.ClearChanged();
  p.SetPort(u"COM1");  // same text still counts
  EXPECT_EQ(p.HasChanged(), 1);
  p.ClearChanged();
  p.SetProducerId(0);  // unchanged number
  EXPECT_EQ(p.HasChanged(), 0);
}
