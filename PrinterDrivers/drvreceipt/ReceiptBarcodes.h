// The printer's barcode command: its type letter and the data it takes for each bar type.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "PrinterDrivers/shared/Code128Tokens.h"

inline constexpr std::size_t kReceiptLongestBarcode = 255;  // the length goes in one byte

// The 11 digits of the UPC-A form of a 6-digit UPC-E code (number system 0), by its last digit.
std::optional<std::string> ExpandUpcE(const std::string& code);
// The modulus-10 check digit of an EAN or UPC text without it.
char UpcCheckDigit(const std::string& digits);
// The printer's Code 128 form: "{A", "{B", "{C" for the sets, "{S" shift, "{1" to "{4" the
// functions, subset C pairs as single bytes, a "{" of the data as "{{".
std::string ReceiptCode128(const std::vector<Code128Token>& tokens);

struct ReceiptBarcode {
  char letter;
  std::string data;
};
// The command's letter and data for the engine's bar type; nothing for a type the printer
// has no letter for or data it cannot take. `code128` gives the engine's symbol of the
// text (for Code 128 and GS1-128).
std::optional<ReceiptBarcode> ReceiptBarcodeFor(int type, const std::string& text,
                                                const std::optional<std::vector<Code128Token>>& code128);
