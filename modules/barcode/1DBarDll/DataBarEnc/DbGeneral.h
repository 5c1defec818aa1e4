// The general-purpose data field of GS1 DataBar Expanded.
#pragma once
#include <string>
#include <string_view>

namespace databar {

enum class GeneralMode { Numeric, Alnum, Iso };

struct GeneralState {
  GeneralMode mode = GeneralMode::Numeric;
  char lastDigit = 0;  // a final digit left over in numeric mode
};

// Appends the bits ('0'/'1') of the data (byte 170 is FNC1); false for a character the
// field cannot carry.
bool GeneralField(std::string_view data, std::string& bits, GeneralState& state);

}  // namespace databar
