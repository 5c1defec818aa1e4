// Interleaved 2 of 5 and ITF (ISO/IEC 16390): digit pairs, the first digit in the bars and
// the second in the spaces.
#include "modules/barcode/BarcodeEngine/CheckDigits.h"
#include "modules/barcode/BarcodeEngine/Symbologies.h"
#include "platform/text/Digits.h"

namespace bce::twoOfFive {

bool EncodeInterleaved(const Request& r, Plan& p) {
  // All digits are checked before anything is laid out, so no partial symbol is drawn.
  if (r.data.empty() || !plat::AllAsciiDigits(r.data)) return false;
  std::string digits;
  if (r.data.size() % 2) digits += '0';
  digits.append(r.data);
  Elements& e = p.elements;
  e.AddRun("nnnn", true);
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const char* bars = DigitPattern(digits[i]);
    const char* spaces = DigitPattern(digits[i + 1]);
    for (int k = 0; k < 5; ++k) {
      e.Add(bars[k] == 'w' ? W::Wide : W::M1, true);
      e.Add(spaces[k] == 'w' ? W::Wide : W::M1, false);
    }
  }
  e.AddRun("wnn", true);
  p.text = std::string(r.data);
  return e.ok();
}

bool EncodeItf(const Request& r, Plan& p) { return ItfContentOk(r.data, 0) && EncodeInterleaved(r, p); }

}  // namespace bce::twoOfFive
