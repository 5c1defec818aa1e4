// The rules of the receipt printer's options page: its boxes read from the record's model
// word and the host's option text, and the option text composed from them ("nlc", "ds").
#pragma once
#include <string>
#include <string_view>

struct ReceiptPageValues {
  bool skipCount = false;     // "Skip Number of Labels": "nlc"
  bool doubleStrike = false;  // "ds"
  bool strikeShown = true;    // the box is hidden on the models that print with ESC G alone
};

ReceiptPageValues ReceiptShowValues(std::string_view model, std::string_view text);
std::string ReceiptComposeValues(const ReceiptPageValues& v);
