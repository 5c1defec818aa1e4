// The reader models the encoder knows, by PC/SC reader name, and the card types it tells
// apart by ATR and UID.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PrinterDrivers/cardencoder/CardKeys.h"

namespace cardenc {

// Kinds: 1 the reader's own block commands carrying the key; 2 the PC/SC storage-card
// commands (key structure 00); 5 the same with key structure 20 and Ultralight pages read
// four at a time. 3 (a maker's library elsewhere) is served with the commands of kind 2.
struct ReaderRow {
  const char* pattern;  // a prefix of the reader name; "?" matches any one character
  int kind;
};
inline constexpr ReaderRow kReaderTable[] = {
    {"SpringCard Prox'N'Roll Contactless 0", 1},
    {"SpringCard CrazyWriter Contactless 0", 1},
    {"SpringCard H663 Contactless 0", 1},
    {"ACS ACR1251 1S CL Reader PICC 0", 2},
    {"ACS ACR1252 1S CL Reader PICC 0", 2},
    {"ACS ACR1252 CL Reader PICC 0", 2},
    {"OMNIKEY CardMan 5x21-CL 0", 3},
    {"HID Global OMNIKEY 5?22CL", 5},
    {"HID Global OMNIKEY 5022 Smart Card Reader 0", 5},
};

bool MatchesReaderPattern(std::string_view name, std::string_view pattern);
// 0 for a reader no row knows; the setting's row comes after the table's.
int LookupReaderKind(std::string_view name, const std::optional<ExtraReaderRow>& extra);

struct CardIdentity {
  int type = 0;
  std::string name;
};
std::string_view CardTypeName(int type);  // "" for a type outside the table
// From the ATR (PC/SC part 3 form, or the 17-byte iCLASS form) and the UID answer.
CardIdentity IdentifyCardType(const std::vector<std::uint8_t>& atr, const std::vector<std::uint8_t>& uid);

}  // namespace cardenc
