#include "modules/barcode/BarcodeEngine/CheckDigits.h"
#include "platform/text/Digits.h"

namespace bce {

int Gs1Mod10(std::string_view digits) {
  int sum = 0, weight = 3;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (!plat::IsAsciiDigit(*it)) return -1;
    sum += (*it - '0') * weight;
    weight = 4 - weight;
  }
  return (10 - sum % 10) % 10;
}

bool Gs1CheckDigitOk(std::string_view digits) {
  return !digits.empty() && plat::IsAsciiDigit(digits.back()) &&
         Gs1Mod10(digits.substr(0, digits.size() - 1)) == digits.back() - '0';
}

int DoublingMod10(std::string_view digits) {
  int sum = 0;
  bool doubled = true;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (!plat::IsAsciiDigit(*it)) return -1;
    int d = *it - '0';
    if (doubled) d = d >= 5 ? 2 * d - 9 : 2 * d;
    sum += d;
    doubled = !doubled;
  }
  return (10 - sum % 10) % 10;
}

}  // namespace bce
