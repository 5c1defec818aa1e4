// MSI: four bits a digit, most significant first, 1 as wide bar and narrow space, 0 as
// narrow bar and wide space; always 2:1.
#include "modules/barcode/BarcodeEngine/CheckDigits.h"
#include "modules/barcode/BarcodeEngine/Symbologies.h"
#include "platform/text/Digits.h"

namespace bce::msi {
namespace {

// IBM modulus 10: the digits in the odd places from the check place, read as one number and
// doubled, digit sums added to the digits in the even places. The same as doubling mod 10.
int Mod10(std::string_view digits) { return DoublingMod10(digits); }

// IBM modulus 11: weights 2 to 7 from the right; 10 when the check value cannot be a digit.
int Mod11(std::string_view digits) {
  int sum = 0, weight = 2;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    sum += (*it - '0') * weight;
    weight = weight == 7 ? 2 : weight + 1;
  }
  return (11 - sum % 11) % 11;
}

}  // namespace

bool ContentOk(std::string_view data, int) { return plat::AllAsciiDigits(data) && data.size() <= kMaxDigits; }

int CheckChar(std::string_view data, int options) {
  if (data.empty() || !plat::AllAsciiDigits(data.substr(0, data.size() - 1))) return 0;
  std::string_view body = data.substr(0, data.size() - 1);
  if (!(options & 0x10)) return '0' + Mod10(body);
  int v = Mod11(body);
  if (v == 10) return (options & 0x40) ? '1' : 0;
  return '0' + v;
}

bool Encode(const Request& r, Plan& p) {
  if (r.data.empty() || !ContentOk(r.data, 0)) return false;
  Elements& e = p.elements;
  e.AddRun("21", true);
  for (char c : r.data) {
    int d = c - '0';
    for (int bit = 3; bit >= 0; --bit) e.AddRun((d >> bit) & 1 ? "21" : "12", true);
  }
  e.AddRun("121", true);
  p.text = std::string(r.data);
  if ((r.options & 0x20) && !p.text.empty()) p.text.pop_back();
  return e.ok();
}

}  // namespace bce::msi
