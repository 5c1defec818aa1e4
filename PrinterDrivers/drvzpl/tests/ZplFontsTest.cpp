// National character sets, downloaded TrueType fonts and PDF417 of the ZPL driver.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "PrinterDrivers/drvzpl/tests/ZplDriverFixture.h"
#include "testsupport/TestPaths.h"

namespace {

class ZplCharsets : public ZplDriverTest {
 protected:
  std::string Job(int charSet, const char16_t* text, const char16_t* barcode) {
    Params(u"");
    const std::u16string port(out.begin(), out.end());
    EXPECT_EQ(label.printer.IO_StartPrintLabel(port.c_str(), nullptr, 1, 0, 0, (unsigned char)charSet, 0, 0, 0), 1);
    Label([&] {
      Text(10, 10, text, 100, 301, 351);
      RECT box{10, 100, 200, 150};
      label.printer.IO_pBarCode(&box, 101, 0, 2, 50, 0, 0, barcode, 0);
    });
    label.printer.IO_EndPrintLabel(0);
    return Stream();
  }
};

TEST_F(ZplCharsets, TextsAndBarcodesUseThePrinterSet) {
  struct Case {
    int set;
    const char16_t *text, *barcode;
    const char *expectText, *expectBarcode;
  } cases[] = {
      {4, u"\u00C6\u00D8\u00C5\u00E6\u00F8\u00E5", u"A1", "^FD[\\]{|}^FS", "^FDA1^FS"},  // Denmark/Norway
      {2, u"\u00A3 5", u"\u00A312", "^FD# 5^FS", "^FD#12^FS"},                           // UK
      {3, u"\u00F5", u"X", "^FD@^FS", "^FDX^FS"},                                        // Holland
      {12, u"\u00A3", u"X", "^FD\x9C^FS", "^FDX^FS"},  // the engine sends code page 850; copied as it is
      {99, u"\u00C6", u"X", "^FD\xC6^FS", "^FDX^FS"},
  };
  for (const Case& c : cases) {
    const std::string s = Job(c.set, c.text, c.barcode);
    EXPECT_NE(s.find(c.expectText), std::string::npos) << c.set << "\n" << s;
    EXPECT_NE(s.find(c.expectBarcode), std::string::npos) << c.set << "\n" << s;
  }
}

// The driver loaded from a folder of its own, with its "ZEBRA.INI" and font files.
class ZplTrueType : public ZplDriverTest {
 protected:
  void SetUp() override {
    label.printer.FreeLabelDriver(nullptr);
    std::filesystem::copy_file(std::filesystem::path(testsupport::BinDir()) / "DrvZpl.d32", folder / "DrvZpl.d32");
    std::string ini = "[TTFONTS]\n";
    ini += "FONT1=swiss.ttf bold \"Swiss 721\"\n";
    ini += "FONT2=plain.font.ttf NORMAL Plain\n";
    ini += "FONT3=missing.ttf Gone\n";
    ini += "FONT4=swiss.ttf BOLD\n";
    for (int n = 0; n < 17; ++n)
      ini += "FONT" + std::to_string(5 + n) + "=f" + std::to_string(n) + ".ttf F" + std::to_string(n) + "\n";
    folder.Write("ZEBRA.INI", ini);
    folder.Write("swiss.ttf", std::string("SWISS-FONT-BYTES\0\x01", 18));
    folder.Write("plain.font.ttf", "PLAIN");
    for (int n = 0; n < 17; ++n) folder.Write("f" + std::to_string(n) + ".ttf", "F");
    label.printer.SetDriverFolder(folder.path().u16string());
    ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvZpl", nullptr), 1);
  }
  // Sub-code 108 with a face name and a style word.
  PrnWord Check(const std::u16string& face, int style) {
    std::u16string parameter = face;
    parameter += u'\0';
    parameter += u'\0';  // without use
    parameter += char16_t(style & 0xFF);
    parameter += char16_t(style >> 8);
    return label.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(parameter.c_str()), subcode::TrueTypeFont,
                                           int(parameter.size() + 1));
  }
  std::string TrueTypeJob(const std::u16string& face, int style) {
    EXPECT_EQ(Check(face, style), 1u);
    EXPECT_EQ(Start(), 1);
    Label([&] { Text(100, 50, u"TT", 0, 301, 351); });
    label.printer.IO_EndPrintLabel(0);
    return Stream();
  }
};

TEST_F(ZplTrueType, ListedFacesByNameAndStyle) {
  Params(u"");
  EXPECT_EQ(Check(u"Swiss 721", 0x1002), 0u);  // the printer has no TrueType fonts
  Params(u"tt");
  EXPECT_EQ(Check(u"Swiss 721", 0x1002), 1u);
  EXPECT_EQ(Check(u"SWISS 721", 0x1002 | 0x1004), 1u);  // bold wins
  EXPECT_EQ(Check(u"Swiss 721", 0), 0u);
  EXPECT_EQ(Check(u"::ABSwiss 721", 0x1002), 1u);
  EXPECT_EQ(Check(u"plain", 0), 1u);
  EXPECT_EQ(Check(u"Gone", 0), 0u);  // its file is missing
  EXPECT_EQ(Check(u"Arial", 0), 0u);
}

TEST_F(ZplTrueType, FontGoesOnceAndTheFieldUsesItsLetter) {
  Params(u"tt");
  const std::string s = TrueTypeJob(u"Swiss 721", 0x1002);
  const std::string download = std::string("SWISS-FONT-BYTES\0\x01", 18) + "\r\n^XA^CWJ,R:SWISS.FNT^FS^XZ\r\n";
  EXPECT_NE(s.find(download), std::string::npos) << s;
  // rotation 0: moved down by 16 % of the box's height (10 dots: 2)
  EXPECT_NE(s.find("^FO101,53^AJN,10,10^FDTT^FS\r\n"), std::string::npos) << s;
  const std::string again = TrueTypeJob(u"plain", 0);
  EXPECT_EQ(again.find("SWISS-FONT-BYTES"), std::string::npos) << again;
  EXPECT_NE(again.find("PLAIN\r\n^XA^CWK,R:PLAIN.FNT^FS^XZ\r\n"), std::string::npos) << again;
  EXPECT_NE(again.find("^AKN,10,10^FDTT"), std::string::npos) << again;
}

TEST_F(ZplTrueType, FaceNotOnThePrinterPrintsNothing) {
  Params(u"tt");
  EXPECT_EQ(Check(u"Arial", 0), 0u);
  ASSERT_EQ(Start(), 1);
  Label([&] { Text(100, 50, u"TT", 0, 301, 351); });
  label.printer.IO_EndPrintLabel(0);
  EXPECT_EQ(Stream().find("^FDTT"), std::string::npos) << Stream();
}

TEST_F(ZplTrueType, SeventeenDownloadsCloseTheList) {
  Params(u"tt");
  for (int n = 0; n < 17; ++n) {
    const std::u16string face = u"F" + std::u16string(1, char16_t(u'0' + n / 10)) + char16_t(u'0' + n % 10);
    const std::u16string name = n < 10 ? u"F" + std::u16string(1, char16_t(u'0' + n)) : face;
    if (n == 16) { EXPECT_EQ(Check(u"Swiss 721", 0x1002), 1u); }  // 16 downloaded: still open
    TrueTypeJob(name, 0);
  }
  EXPECT_EQ(Check(u"Swiss 721", 0x1002), 0u);
  EXPECT_EQ(Check(u"F3", 0), 0u);  // downloaded already, but the list is closed
}

// The engine keeps the check's answer while the same face is asked again; a text printed in
// the face between (the face's download) is heard, so the seventeenth face closes the list
// for itself within its own job as well.
TEST_F(ZplTrueType, SeventeenthDownloadClosesTheListWithinItsJob) {
  Params(u"tt");
  for (const char16_t* face : {u"F0", u"F1", u"F2", u"F3", u"F4", u"F5", u"F6", u"F7", u"F8", u"F9", u"F10", u"F11",
                               u"F12", u"F13", u"F14", u"F15"})
    TrueTypeJob(face, 0);
  ASSERT_EQ(Start(), 1);
  EXPECT_EQ(Check(u"F16", 0), 1u);
  EXPECT_EQ(Check(u"F16", 0), 1u);
  Label([&] { Text(100, 50, u"TT", 0, 301, 351); });
  EXPECT_EQ(Check(u"F16", 0), 0u);
  label.printer.IO_EndPrintLabel(0);
}

TEST_F(ZplDriverTest, Pdf417AsThePrinterSymbol) {
  Params(u"");
  ASSERT_EQ(Start(), 1);
  Label([&] {
    RECT box{50, 60, 250, 160};
    label.printer.IO_pBarCode(&box, 10, 2, 3, 10, 0, 0, u"AB\r\nCD^", 5);
    Text(0, 0, u"X", 100, 301, 351);
  });
  label.printer.IO_EndPrintLabel(0);
  EXPECT_NE(Stream().find("^BY3,,10^FO51,61^B7N,10,2,,5,N^FH_^FDAB\\&CD_5E^FS^FO"), std::string::npos) << Stream();
}

}  // namespace
