// Code 32 (Italian pharmacode): eight digits and a check digit, written as six base-32
// characters and drawn as Code 39.
#include "modules/barcode/BarcodeEngine/CheckDigits.h"
#include "modules/barcode/BarcodeEngine/Symbologies.h"
#include "platform/text/Digits.h"

namespace bce::code32 {
namespace {

constexpr char kAlphabet[] = "0123456789BCDFGHJKLMNPQRSTUVWXYZ";

// Odd places as they are, even places doubled with their digit sum; the sum modulo 10.
int Check(std::string_view eight) {
  int sum = 0;
  for (int i = 0; i < 8; ++i) {
    int d = eight[i] - '0';
    if (i % 2 == 1) d = d >= 5 ? 2 * d - 9 : 2 * d;
    sum += d;
  }
  return sum % 10;
}

}  // namespace

bool ContentOk(std::string_view data, int) { return data.size() == 9 && plat::AllAsciiDigits(data); }

int CheckChar(std::string_view data, int) {
  if (data.size() < 8 || !plat::AllAsciiDigits(data.substr(0, 8))) return 0;
  return '0' + Check(data.substr(0, 8));
}

bool Encode(const Request& r, Plan& p) {
  // The caller's data is left alone: the check digit goes into a copy.
  if (r.data.size() < 8 || r.data.size() > 9 || !plat::AllAsciiDigits(r.data)) return false;
  std::string nine(r.data.substr(0, 8));
  nine += char('0' + Check(nine));
  unsigned long value = 0;
  for (char c : nine) value = value * 10 + unsigned(c - '0');
  char base32[6];
  for (int i = 5; i >= 0; --i) {
    base32[i] = kAlphabet[value % 32];
    value /= 32;
  }
  if (!code39::AddCharacter(p.elements, '*', true)) return false;
  for (char c : base32)
    if (!code39::AddCharacter(p.elements, c, true)) return false;
  if (!code39::AddCharacter(p.elements, '*', false)) return false;
  p.text = "A" + nine;
  return true;
}

}  // namespace bce::code32
