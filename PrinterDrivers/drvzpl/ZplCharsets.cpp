// The printer's national character sets: source byte to printer byte, by set number.
#include <string_view>

#include "PrinterDrivers/drvzpl/ZplDriver.h"

namespace {

// Pairs of source and printer byte; the first pair of a byte wins.
std::string_view Pairs(int number) {
  switch (number) {
    case 2:  // UK
      return "\xA3\x23";
    case 3:  // Holland
      return "\xF5\x40";
    case 4:  // Denmark/Norway
      return "\xC6\x5B\xD8\x5C\xC5\x5D\xE6\x7B\xF8\x7C\xE5\x7D";
    case 5:  // Sweden/Finland
      return "\x9A\x23\x8E\x5B\x99\x5C\x8F\x5D\x9A\x5E\x82\x27\x84\x7B\x94\x7C\x86\x7D";
    case 6:  // Germany
      return "\xF5\x40\x8E\x5B\x99\x5C\x9A\x5D\x84\x7B\x94\x7C\x81\x7D\xE1\x7E";
    case 7:  // France 1
      return "\x9C\x23\x85\x40\x87\x5C\x82\x7B\x97\x7D\x8A\x7E";
    case 8:  // France 2
      return "\x85\x40\x83\x5B\x87\x5C\x88\x5D\x8C\x5E\x93\x27\x82\x7B\x97\x7C\x8A\x7D\x96\x7E";
    case 9:  // Italy
      return "\x9C\x23\xF5\x40\x87\x5C\x82\x5D\x97\x27\x85\x7B\x95\x7C\x8A\x7D\x8D\x7E";
    case 10:  // Spain
      return "\xF5\x40\xA5\x5C\xA4\x7C\x87\x7D";
    case 11:  // Miscellaneous
      return "\x9C\x23\x8E\x5B\x99\x5C\x9A\x5D\x84\x27\x89\x7B\x8B\x7C\x94\x7D\x81\x7E";
    default:  // 0, 1, 13 have empty tables; 12, 27, 99 and the rest copy the text
      return {};
  }
}

}  // namespace

std::string ZplConvertCharset(int number, std::string text) {
  const std::string_view pairs = Pairs(number);
  if (pairs.empty()) return text;
  for (char& c : text)
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
      if (pairs[i] == c) {
        c = pairs[i + 1];
        break;
      }
  return text;
}
