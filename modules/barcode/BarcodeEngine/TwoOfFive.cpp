// The digit patterns and checks shared by the 2 of 5 family.
#include "modules/barcode/BarcodeEngine/CheckDigits.h"
#include "modules/barcode/BarcodeEngine/Symbologies.h"
#include "platform/text/Digits.h"

namespace bce::twoOfFive {

const char* DigitPattern(char digit) {
  static constexpr const char* kPatterns[10] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                                "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
  return plat::IsAsciiDigit(digit) ? kPatterns[digit - '0'] : nullptr;
}

bool DigitsContentOk(std::string_view data, int) { return plat::AllAsciiDigits(data); }
bool ItfContentOk(std::string_view data, int) { return plat::AllAsciiDigits(data) && Gs1CheckDigitOk(data); }

int Gs1CheckChar(std::string_view data, int) {
  if (data.empty()) return 0;
  int d = Gs1Mod10(data.substr(0, data.size() - 1));
  return d < 0 ? 0 : '0' + d;
}

}  // namespace bce::twoOfFive
