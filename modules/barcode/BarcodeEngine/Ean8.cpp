// EAN 8, and MS7: an EAN 8 symbol in a frame with the letters M and S beside its text.
#include "modules/barcode/BarcodeEngine/CheckDigits.h"
#include "modules/barcode/BarcodeEngine/Symbologies.h"
#include "platform/text/Digits.h"

namespace bce::ean {
namespace {

bool Encode8(Plan& p, std::string_view d, bool outerGuards, bool centreGuard) {
  Elements& e = p.elements;
  e.AddRun("111", true, outerGuards);
  for (int i = 0; i < 4; ++i) AddDigit(e, d[i], 'A');
  e.AddRun("11111", false, centreGuard);
  for (int i = 4; i < 8; ++i) AddDigit(e, d[i], 'C');
  e.AddRun("111", true, outerGuards);
  p.fixedModules = 67;
  return e.ok();
}

}  // namespace

bool Ean8ContentOk(std::string_view data, int) { return data.size() == 8 && Gs1CheckDigitOk(data); }
bool Ms7ContentOk(std::string_view data, int) { return data.size() == 8 && plat::AllAsciiDigits(data); }

bool EncodeEan8(const Request& r, Plan& p) {
  if (!Ean8ContentOk(r.data, 0)) return false;
  bool guards = !(r.options & 0x10000);
  p.text = std::string(r.data);
  return Encode8(p, r.data, guards, guards);
}

bool EncodeMs7(const Request& r, Plan& p) {
  if (!Ms7ContentOk(r.data, 0)) return false;
  p.text = std::string(r.data);
  p.fit = Fit::Ms7;
  return Encode8(p, r.data, true, false);
}

}  // namespace bce::ean
