// Industrial 2 of 5: the bars carry the digits, every bar followed by a narrow space. The
// plain form starts with four narrow elements; the other with wide start and stop bars.
#include "modules/barcode/BarcodeEngine/CheckDigits.h"
#include "modules/barcode/BarcodeEngine/Symbologies.h"
#include "platform/text/Digits.h"

namespace bce::twoOfFive {
namespace {

bool Encode(const Request& r, Plan& p, const char* start, const char* stop) {
  if (r.data.empty() || !plat::AllAsciiDigits(r.data)) return false;
  Elements& e = p.elements;
  e.AddRun(start, true);
  for (char c : r.data) {
    for (const char* q = DigitPattern(c); *q; ++q) {
      e.Add(*q == 'w' ? W::Wide : W::M1, true);
      e.Add(W::M1, false);
    }
  }
  e.AddRun(stop, true);
  p.text = std::string(r.data);
  return e.ok();
}

}  // namespace

bool EncodeIndustrial(const Request& r, Plan& p) { return Encode(r, p, "nnnn", "wnn"); }

bool EncodeIndustrialWide(const Request& r, Plan& p) { return Encode(r, p, "wnwnnn", "wnnnw"); }

}  // namespace bce::twoOfFive
