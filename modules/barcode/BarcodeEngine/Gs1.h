// GS1-128 application identifiers: the table, the field parser, the syntax check, the AI
// check digits and the human-readable text.
#pragma once
#include <string>
#include <string_view>

#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"

namespace bce::gs1 {

constexpr unsigned char kFnc1 = 170, kEscape = 188;
// Function, set and start bytes (188 is the escape and not among them).
bool IsSpecial(unsigned char b);

const tagAIDEFINITION* Table();
int TableSize();  // records before the end record
// Index of the first record whose AI text begins `text`, or -1.
int Match(std::string_view text);

// One field as the parser sees it.
struct Field {
  int record = -1;
  std::size_t aiStart = 0;     // offset of the identifier
  std::size_t valueStart = 0;  // offset after the record's AI text
  std::size_t end = 0;         // offset after the field (an ending FNC1 included)
  std::string value;
  bool refused = false;  // a byte inside the field broke the character rule
};
// Parses the next field from offset `pos`; false when none is found.
bool NextField(std::string_view text, std::size_t pos, Field& f);

bool SyntaxOk(std::string_view text);
// Fills in the check digits of AIs 00, 01 and 02; offset of the last filled field's data or -1.
int FillCheckDigits(char* text, std::size_t length);
std::string HumanReadable(std::string_view text, bool showAi, bool keep);

}  // namespace bce::gs1
