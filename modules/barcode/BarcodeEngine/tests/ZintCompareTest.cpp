// Symbologies no Debian decoder reads: the bar and space widths in modules equal libzint's
// for the same data.
#include <gtest/gtest.h>
#include <zint.h>

#include <memory>

#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "modules/barcode/BarcodeEngine/Layout.h"
#include "modules/barcode/BarcodeEngine/Registry.h"

namespace bce::test {
namespace {

struct ZintDeleter {
  void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

// Run lengths of the first row, starting with a bar.
std::vector<int> ZintRuns(int symbology, int option2, const std::string& data) {
  std::unique_ptr<zint_symbol, ZintDeleter> s(ZBarcode_Create());
  s->symbology = symbology;
  s->option_2 = option2;
  int rc = ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
  EXPECT_LT(rc, ZINT_ERROR) << s->errtxt;
  std::vector<int> runs;
  bool last = false;
  for (int x = 0; x < s->width; ++x) {
    bool dark = (s->encoded_data[0][x >> 3] >> (x & 7)) & 1;
    if (runs.empty() || dark != last) runs.push_back(0);
    ++runs.back();
    last = dark;
  }
  return runs;
}

std::vector<int> OurRuns(unsigned code, const std::string& data, int ratio, int options = 0) {
  const Symbology* s = FindSymbology(code);
  Plan plan;
  EXPECT_TRUE(s->encode(Request{.data = data, .options = options}, plan));
  Geometry g;
  EXPECT_TRUE(Place(plan, Ratio::From(ratio), Placement{.module = 1}, g));
  std::vector<int> runs;
  for (int i = 0; i < plan.elements.size(); ++i) runs.push_back(ElementWidth(plan.elements[i], g));
  return runs;
}

std::string WithMsiChecks(const std::string& base, int options, bool two) {
  std::string d = base + "0";
  d.back() = char(OVBar_GetBarcodeChkDigit(OVBAR_MSI, options, d.c_str()));
  if (two) {
    d += "0";
    d.back() = char(OVBar_GetBarcodeChkDigit(OVBAR_MSI, 0, d.c_str()));
  }
  return d;
}

TEST(ZintCompare, ModuleWidthsEqualLibzint) {
  struct Row {
    const char* name;
    unsigned code;
    std::string ours;
    int ratio;
    int zintSymbology;
    int zintOption;
    std::string zintData;
  };
  const Row rows[] = {
      {"MSI without check", OVBAR_MSI, "1234567", 20, BARCODE_MSI_PLESSEY, 0, "1234567"},
      {"MSI modulus 10", OVBAR_MSI, WithMsiChecks("80523", 0, false), 20, BARCODE_MSI_PLESSEY, 1, "80523"},
      {"MSI two modulus 10", OVBAR_MSI, WithMsiChecks("80523", 0, true), 20, BARCODE_MSI_PLESSEY, 2, "80523"},
      {"MSI modulus 11", OVBAR_MSI, WithMsiChecks("0123456", 0x10, false), 20, BARCODE_MSI_PLESSEY, 3, "0123456"},
      {"MSI modulus 11 and 10", OVBAR_MSI, WithMsiChecks("0123456", 0x10, true), 20, BARCODE_MSI_PLESSEY, 4, "0123456"},
      {"Industrial 2 of 5", OVBAR_INDUSTRIAL25, "1234567890", 30, BARCODE_C25IATA, 0, "1234567890"},
      {"Industrial 2 of 5 wide start", OVBAR_INDUSTRIAL25_WIDE, "1234567890", 30, BARCODE_C25IND, 0, "1234567890"},
      {"Matrix 2 of 5", OVBAR_MATRIX25, "1234567890", 30, BARCODE_C25STANDARD, 0, "1234567890"},
      {"Code 32", OVBAR_CODE32, "123456780", 20, BARCODE_CODE32, 0, "12345678"},
      {"Code 32 other", OVBAR_CODE32, "01234567", 20, BARCODE_CODE32, 0, "01234567"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(OurRuns(r.code, r.ours, r.ratio), ZintRuns(r.zintSymbology, r.zintOption, r.zintData));
  }
}

}  // namespace
}  // namespace bce::test
