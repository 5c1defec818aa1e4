// EAN 13 and UPC-A: guards 101, six digits, centre 01010, six digits, 101. The first EAN 13
// digit is carried by the parities of digits 2 to 7.
#include "modules/barcode/BarcodeEngine/CheckDigits.h"
#include "modules/barcode/BarcodeEngine/Symbologies.h"

namespace bce::ean {
namespace {

constexpr const char* kEan13Parity[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                     "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};

bool Encode12(Plan& p, std::string_view left, const char* parity, std::string_view right, bool guards,
              bool upcOuterDigits) {
  Elements& e = p.elements;
  e.AddRun("111", true, guards);
  for (int i = 0; i < 6; ++i) AddDigit(e, left[i], parity[i], guards && upcOuterDigits && i == 0);
  e.AddRun("11111", false, guards);
  for (int i = 0; i < 6; ++i) AddDigit(e, right[i], 'C', guards && upcOuterDigits && i == 5);
  e.AddRun("111", true, guards);
  p.fixedModules = 95;
  p.fit = Fit::EanReserve;
  return e.ok();
}

}  // namespace

// A wrong check digit is refused: no reader would read the symbol.
bool Ean13ContentOk(std::string_view data, int) { return data.size() == 13 && Gs1CheckDigitOk(data); }
bool UpcAContentOk(std::string_view data, int) { return data.size() == 12 && Gs1CheckDigitOk(data); }

bool EncodeEan13(const Request& r, Plan& p) {
  if (!Ean13ContentOk(r.data, 0)) return false;
  p.text = std::string(r.data);
  p.outside = {.firstDigit = 12};
  return Encode12(p, r.data.substr(1, 6), kEan13Parity[r.data[0] - '0'], r.data.substr(7, 6), !(r.options & 0x10000), false);
}

bool EncodeUpcA(const Request& r, Plan& p) {
  if (!UpcAContentOk(r.data, 0)) return false;
  p.text = std::string(r.data);
  p.extra[0] = r.data[0];
  p.extra[1] = r.data[11];
  p.outside = {.numberSystem = 9, .checkDigit = 9};
  return Encode12(p, r.data.substr(0, 6), "AAAAAA", r.data.substr(6, 6), !(r.options & 0x10000), true);
}

}  // namespace bce::ean
