// Sizing, quiet zones, content checks and check characters of the entry points, and the
// far edge every drawing reports against the computed length.
#include <gtest/gtest.h>

#include <cstring>

#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "modules/barcode/BarcodeEngine/tests/DrawHelpers.h"

namespace bce::test {
namespace {

// Valid data for every code.
std::string SampleData(unsigned code) {
  switch (code) {
    case OVBAR_CODABAR:
      return "A1234+56B";
    case OVBAR_CODE39:
      return "ABC-123";
    case OVBAR_INTERLEAVED25:
      return "12345";
    case OVBAR_EAN13:
      return "4006381333931";
    case OVBAR_EAN8:
    case OVBAR_MS7:
      return "96385074";
    case OVBAR_UPCA:
      return "036000291452";
    case OVBAR_UPCE:
      return "0123456";
    case OVBAR_ADDON2:
      return "34";
    case OVBAR_ADDON5:
      return "52495";
    case OVBAR_CODE128:
      return "Code 128 12345678";
    case OVBAR_EAN128:
      return "0109501101530003\xaa"
             "10ABC";
    case OVBAR_CODE93:
      return "CODE 93 ~x";
    case OVBAR_CODE32:
      return "123456780";
    case OVBAR_MSI:
      return "1234567";
    case OVBAR_ITF:
      return "15400141288763";
    default:
      return "0123456789";
  }
}

TEST(Sizing, FarEdgeEqualsComputedLength) {
  const int fraction52 = int(0x80000000u | 52);  // 5/2
  for (unsigned code = 0; code <= OVBAR_INDUSTRIAL25_WIDE; ++code)
    for (int module : {1, 2})
      for (int ratio : {20, 30, fraction52})
        for (bool quiet : {false, true})
          for (int rotation : {0, 1, 2, 3})
            for (bool text : {false, true})
              for (int upc : {0, 0x0101, 0x0201, 0x0100}) {
                if (ratio == fraction52 && module % 2) continue;  // 2.5 wide: even modules only
                if (code == OVBAR_MS7 && !quiet) continue;        // MS7 keeps 14 modules each side
                if (upc && code != OVBAR_UPCA && code != OVBAR_UPCE) continue;
                if (ratio != 30 && !FindSymbology(code)->twoWidths) continue;
                SCOPED_TRACE(::testing::Message()
                             << "code " << code << " module " << module << " ratio " << ratio << " quiet " << quiet
                             << " rotation " << rotation << " text " << text << " upc " << upc);
                DcDrawn d = DrawWithDc(code, SampleData(code), module, rotation, quiet, upc, ratio, 40, text, 60, 3);
                ASSERT_GT(d.length, 0);
                ASSERT_EQ(d.result, 1);
                if (code == OVBAR_MS7) {
                  // The rectangle comes back as the inner one (no frame here): 95 modules.
                  EXPECT_EQ(FarEdgeOffset(d.rect, rotation, 3, d.length), d.length);
                  continue;
                }
                EXPECT_EQ(FarEdgeOffset(d.rect, rotation, 3, d.length), d.length);
              }
}

TEST(Sizing, LengthOfEmptyDataOrUnknownCodeIsZero) {
  EXPECT_EQ(OVBar_CalcBarcodeLength(OVBAR_CODE39, 30, 2, "", 0, 0, 10, 10), 0);
  EXPECT_EQ(OVBar_CalcBarcodeLength(20, 30, 2, "123", 0, 0, 10, 10), 0);
  EXPECT_GT(OVBar_CalcBarcodeLength(OVBAR_INDUSTRIAL25_WIDE, 30, 2, "123", 0, 0, 0, 0), 0);
  // Modules of the single-width codes: 95 for EAN 13, plus the quiet zones.
  EXPECT_EQ(OVBar_CalcBarcodeLength(OVBAR_EAN13, 0, 3, "4006381333931", 0, 0, 11, 7), 3 * (95 + 18));
  // Code 128: 11 modules per character (start, data, check) and a 13-module stop.
  EXPECT_EQ(OVBar_CalcBarcodeLength(OVBAR_CODE128, 0, 1, "1234", 0, 0, 0, 0), 11 * 4 + 13);
}

TEST(Sizing, HeightAndQuietZones) {
  EXPECT_EQ(OVBar_CalcBarcodeHeight(3, 0, 1000, 0, nullptr, 33, 0), 1001);
  EXPECT_EQ(OVBar_CalcBarcodeHeight(3, 0, 1000, 0, nullptr, 33, 0x10000), 1000);
  EXPECT_EQ(OVBar_CalcBarcodeHeight(3, 0, 1000, 1, nullptr, 33, 0), 1250);
  EXPECT_EQ(OVBar_CalcBarcodeHeight(1, 0, 1000, 0, nullptr, 33, 0), 1000);
  struct {
    unsigned code;
    int word;
  } zones[] = {{3, 0x070B},  {8, 0x070B}, {4, 0x0707},  {10, 0x0707}, {11, 0x0707}, {9, 0x050B},
               {17, 0x0E0E}, {0, 0x0A0A}, {18, 0x0A0A}, {19, 0},      {20, 0}};
  for (auto z : zones) EXPECT_EQ(OVBar_GetQuietZoneLgForBarcode(z.code), z.word) << z.code;
}

TEST(ContentCheck, PartCases) {
  struct {
    unsigned code;
    const char* data;
    int options;
    int ok;
  } cases[] = {
      {2, "", 0, 1},
      {3, "", 0, 0},
      {20, "123", 0, 0},
      {1, "*ABC*", 0, 1},
      {1, "abc", 0, 0},
      {0, "1234", 0, 1},
      {0, "A12B34", 0, 0},
      {0, "a12b", 0, 1},
      {0, "A1-2B", 0x20, 0},
      {0, "A12B", 0x20, 1},
      {13, "a\t", 0, 0},
      {13, "", 0, 0},
      {13, "~{}", 0, 1},
      {9, "0123456", 0, 1},
      {9, "2123456", 0, 0},
      {14, "123456789", 0, 1},
      {14, "12345678", 0, 0},
      {15, "1234567890123456", 0, 0},
      {15, "123456789012345", 0, 1},
      {7, "\x01\xff", 0, 1},
      {12, "01123", 2, 1},
      {12, "00abc", 2, 0},
      {12, "", 2, 1},
      {12, "2531234567890123X1", 2, 1},
      {12, "25312345A7890123X1", 2, 0},
      {12, "22AB-c/d", 2, 1},
      {19, "", 0, 1},
      {16, "123a", 0, 0},
  };
  for (auto& c : cases)
    EXPECT_EQ(OVBar_CheckOKbarcodeContent(c.code, c.data, c.options), c.ok) << c.code << " " << c.data;
}

TEST(CheckDigits, PartCases) {
  struct {
    unsigned code;
    int options;
    const char* data;
    int check;
  } cases[] = {
      {4, 0, "12345670", '0'},
      {4, 0, "12345679", '0'},
      {3, 0, "4006381333930", '1'},
      {8, 0, "03600029145x", '2'},
      {18, 0, "1540014128876x", '3'},
      {1, 0, "ABC?", 'X'},
      {7, 0, "123", 0},
      {9, 0, "0123456", 0},
      {19, 0, "123", 0},
      {15, 0, "8052x", '3'},
      {14, 0, "12345678?", '8'},
      {16, 0, "1234x", '4'},
      {0, 0, "A12340B", '5'},
      {0, 0x20, "A12340B", '4'},
      {13, 0, "A", 0},
  };
  for (auto& c : cases)
    EXPECT_EQ(OVBar_GetBarcodeChkDigit(c.code, c.options, c.data), c.check) << c.code << " " << c.data;
  // UPC-E: the check digit of the UPC-A expansion 01234500006.
  EXPECT_EQ(OVBar_CalcUPCEcheckDigit("0123456"), '5');
}

TEST(CheckDigits, MsiModulus11WithCheckValue10) {
  // 0006: weights 2,3,4,... from the right: 6*2 = 12; 11 - 12 % 11 = 10.
  EXPECT_EQ(OVBar_GetBarcodeChkDigit(OVBAR_MSI, 0x10, "0006x"), 0);
  EXPECT_EQ(OVBar_GetBarcodeChkDigit(OVBAR_MSI, 0x50, "0006x"), '1');
}

TEST(Code93, InternalStringAndChecks) {
  char out[OVBAR_CODE93_BUFFER];
  int ok = -1;
  EXPECT_EQ(OVBar_MakeInternalCode93(out, "a~", &ok), 5);
  EXPECT_EQ(ok, 1);
  // (+)A for 'a'; '~' is (%)S in the full ASCII table that readers use.
  EXPECT_EQ(std::string(out),
            "\x84\x83"
            "A\x81S");
  EXPECT_EQ(OVBar_MakeInternalCode93(out, "A\tB", &ok), 3);
  EXPECT_EQ(ok, 0);
  EXPECT_STREQ(out, "A\tB");
  // The worked example of the symbology: "TEST93" has the checks "+" and "6".
  OVBar_MakeInternalCode93(out, "TEST93", &ok);
  int checks = OVBar_GetCode93ChkDigit(out + 1);
  EXPECT_EQ(checks & 0xFF, '+');
  EXPECT_EQ((checks >> 8) & 0xFF, '6');
  std::string longText(200, 'a');
  EXPECT_LT(OVBar_MakeInternalCode93(out, longText.c_str(), &ok), OVBAR_CODE93_BUFFER);
  EXPECT_EQ(ok, 0);
}

}  // namespace
TEST(OldApi, DisplaysEveryCodeAsItsDrawEntryDoes) {
  for (unsigned code = 0; code <= OVBAR_INDUSTRIAL25_WIDE + 1; ++code) {
    SCOPED_TRACE(code);
    std::string data = SampleData(code);
    int options = code == OVBAR_MS7 ? 6 : 0;  // MS7: the frame width
    DcImage viaOldApi(420, 90), viaEntry(420, 90);
    int old = Bar_DisplayBarcode(code, viaOldApi.dc(), 10, 10, 410, 80, 30, 40, 1, 0, data.c_str(), options, 0, 0, 0);
    RECT r{10, 10, 410, 80};
    int opts = options;
    int entry = 0;
    if (code == OVBAR_MS7) {
      entry = OVBar_DrawMS7(viaEntry.dc(), &r, 0, data.c_str(), 40, 0, 1, 0, options, 0);
    } else if (code != OVBAR_INDUSTRIAL25_WIDE) {  // the older API has no draw entry for it
      if (DrawFn fn = DrawFunctionFor(code, opts))
        entry = fn(viaEntry.dc(), &r, 0, data.c_str(), 40, 30, 1, opts, 0, 0, 0);
    }
    EXPECT_EQ(old, entry);
    EXPECT_EQ(old, code < OVBAR_INDUSTRIAL25_WIDE ? 1 : 0);
    EXPECT_TRUE(viaOldApi.Grey().pixels == viaEntry.Grey().pixels);
  }
}

}  // namespace bce::test
