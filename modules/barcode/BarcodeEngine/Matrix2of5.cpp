// Matrix 2 of 5: three bars and two spaces a digit, then a narrow space; start and stop
// begin with a bar one and a half times as wide as a wide bar.
#include "modules/barcode/BarcodeEngine/CheckDigits.h"
#include "modules/barcode/BarcodeEngine/Symbologies.h"
#include "platform/text/Digits.h"

namespace bce::twoOfFive {

bool EncodeMatrix(const Request& r, Plan& p) {
  if (r.data.empty() || !plat::AllAsciiDigits(r.data)) return false;
  Elements& e = p.elements;
  e.Add(W::Wide15, true);
  e.AddRun("nnnnn", false);
  for (char c : r.data) {
    const char* q = DigitPattern(c);
    for (int k = 0; k < 5; ++k) e.Add(q[k] == 'w' ? W::Wide : W::M1, k % 2 == 0);
    e.Add(W::M1, false);
  }
  e.Add(W::Wide15, true);
  e.AddRun("nnnn", false);
  p.text = std::string(r.data);
  return e.ok();
}

}  // namespace bce::twoOfFive
