// The 2- and 5-digit add-ons of EAN/UPC: start 1011, digits separated by 01, parities from
// the value (two digits) or from a weighted checksum (five digits).
#include "modules/barcode/BarcodeEngine/CheckDigits.h"
#include "modules/barcode/BarcodeEngine/Symbologies.h"
#include "platform/text/Digits.h"

namespace bce::ean {
namespace {

bool Encode(const Request& r, Plan& p, const char* parity, int modules) {
  Elements& e = p.elements;
  e.AddRun("112", true);
  for (std::size_t i = 0; i < r.data.size(); ++i) {
    if (i) e.AddRun("11", false);
    AddDigit(e, r.data[i], parity[i]);
  }
  p.text = std::string(r.data);
  p.fixedModules = modules;
  p.barsAtBottom = true;
  return e.ok();
}

}  // namespace

bool AddOn2ContentOk(std::string_view data, int) { return data.size() == 2 && plat::AllAsciiDigits(data); }
bool AddOn5ContentOk(std::string_view data, int) { return data.size() == 5 && plat::AllAsciiDigits(data); }

bool EncodeAddOn2(const Request& r, Plan& p) {
  if (!AddOn2ContentOk(r.data, 0)) return false;
  static constexpr const char* kParity[4] = {"AA", "AB", "BA", "BB"};
  int value = (r.data[0] - '0') * 10 + (r.data[1] - '0');
  return Encode(r, p, kParity[value % 4], 20);
}

bool EncodeAddOn5(const Request& r, Plan& p) {
  if (!AddOn5ContentOk(r.data, 0)) return false;
  static constexpr const char* kParity[10] = {"BBAAA", "BABAA", "BAABA", "BAAAB", "ABBAA",
                                              "AABBA", "AAABB", "ABABA", "ABAAB", "AABAB"};
  auto d = [&](int i) { return r.data[i] - '0'; };
  int sum = (3 * (d(0) + d(2) + d(4)) + 9 * (d(1) + d(3))) % 10;
  return Encode(r, p, kParity[sum], 47);
}

}  // namespace bce::ean
