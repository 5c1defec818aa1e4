#include "engine/printing/stores/PrinterConfig.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/util/WideText.h"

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
  struct Case {
    const char16_t* parameters;
    const char16_t* model;
    const char16_t* rest;
  };
  // up to the first blank, or the whole text when it has none
  const Case cases[] = {{u"ZT410", u"ZT410", u""},
                        {u"ZT410 ", u"ZT410", u""},
                        {u" ZT410", u"", u""},
                        {u"ZT410  AD", u"ZT410", u"AD"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.parameters, c.parameters + std::char_traits<char16_t>::length(c.parameters)));
    p.SetDriverParameters(c.parameters);
    EXPECT_EQ(p.GetModel(), c.model);
    EXPECT_EQ(p.GetParamsOnly(), c.rest);
  }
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

// The getters fill the caller's room as a bounded wide copy does, character for character,
// also past what they write: a text with a terminator inside, one cut by the room, lengths
// around a word of four characters.
TEST(PrinterConfig, GettersWriteWhatABoundedCopyWrites) {
  const std::u16string texts[] = {u"",
                                  u"a",
                                  u"abc",
                                  u"abcd",
                                  u"abcde",
                                  u"/dev/shm/orvane-records-bench/records.zpl",
                                  std::u16string(u"ab\0cdefgh", 9),
                                  std::u16string(u"abcd\0efg", 8),
                                  std::u16string(u"\0abc", 4),
                                  u"COM1"};
  for (const auto& text : texts)
    for (int size : {0, 1, 2, 3, 4, 5, 6, 9, 41, 42, 43, 64}) {
      clsPrinterConfig p;
      p.SetPort(text);
      p.SetDriverParameters(text);
      char16_t got[70], want[70];
      std::fill(std::begin(got), std::end(got), u'#');
      std::fill(std::begin(want), std::end(want), u'#');
      ovn::CopyStringW(want, text.c_str(), size);
      p.GetPort(got, size);
      EXPECT_TRUE(std::equal(std::begin(got), std::end(got), std::begin(want))) << text.size() << " in " << size;
      std::fill(std::begin(got), std::end(got), u'#');
      p.GetDriverParameters(got, size);
      EXPECT_TRUE(std::equal(std::begin(got), std::end(got), std::begin(want))) << text.size() << " in " << size;
    }
  clsPrinterConfig p;
  p.SetPort(u"LPT1");
  p.GetPort(nullptr, 10);  // no room: nothing written
}
