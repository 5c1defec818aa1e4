// UPC-E: six digits whose parities carry the number system and the check digit of the UPC-A
// expansion; guards 101 and 010101.
#include "modules/barcode/BarcodeEngine/CheckDigits.h"
#include "modules/barcode/BarcodeEngine/Symbologies.h"
#include "platform/text/Digits.h"

namespace bce::ean {
namespace {

constexpr const char* kParity0[10] = {"BBBAAA", "BBABAA", "BBAABA", "BBAAAB", "BABBAA",
                                      "BAABBA", "BAAABB", "BABABA", "BABAAB", "BAABAB"};

std::string Expand(std::string_view d) {
  std::string s(1, d[0]);
  char last = d[6];
  if (last <= '2')
    s += std::string(d.substr(1, 2)) + last + "0000" + std::string(d.substr(3, 3));
  else if (last == '3')
    s += std::string(d.substr(1, 3)) + "00000" + std::string(d.substr(4, 2));
  else if (last == '4')
    s += std::string(d.substr(1, 4)) + "00000" + d[5];
  else
    s += std::string(d.substr(1, 5)) + "0000" + last;
  return s;
}

}  // namespace

bool UpcEContentOk(std::string_view data, int) {
  return data.size() == 7 && plat::AllAsciiDigits(data) && (data[0] == '0' || data[0] == '1');
}

int UpcECheckChar(std::string_view data) {
  if (data.size() < 7 || !plat::AllAsciiDigits(data.substr(0, 7))) return 0;
  return '0' + Gs1Mod10(Expand(data));
}

bool EncodeUpcE(const Request& r, Plan& p) {
  if (!UpcEContentOk(r.data, 0)) return false;
  bool guards = !(r.options & 0x10000);
  char check = char(UpcECheckChar(r.data));
  const char* parity = kParity0[check - '0'];
  Elements& e = p.elements;
  e.AddRun("111", true, guards);
  for (int i = 0; i < 6; ++i) {
    char set = parity[i];
    if (r.data[0] == '1') set = set == 'A' ? 'B' : 'A';
    AddDigit(e, r.data[1 + i], set);
  }
  e.AddRun("111111", false, guards);
  p.text = std::string(r.data.substr(1, 6));
  p.extra[0] = r.data[0];
  p.extra[1] = check;
  p.fixedModules = 51;
  p.fit = Fit::EanReserve;
  p.outside = {.numberSystem = 14, .checkDigit = 22};
  return e.ok();
}

}  // namespace bce::ean
