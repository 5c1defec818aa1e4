// Classes and C40/Text values of the stream's values.
#pragma once
#include <cstdint>
#include <vector>

#include "modules/barcode/2DBarDll/DmEnc/DmEscape.h"
#include "platform/text/Digits.h"

namespace dm {

inline bool IsUpper(std::uint16_t v) { return v >= 'A' && v <= 'Z'; }
inline bool IsLower(std::uint16_t v) { return v >= 'a' && v <= 'z'; }
inline bool IsExtended(std::uint16_t v) { return v >= 128 && v <= 255; }
inline bool IsSpecial(std::uint16_t v) { return v >= 256 && v <= 263; }
inline bool IsC40Native(std::uint16_t v) {
  return v == ' ' || plat::IsAsciiDigit(v) || IsUpper(v) || v == kFnc1 || v == kUpperShift;
}
inline bool IsTextNative(std::uint16_t v) {
  return v == ' ' || plat::IsAsciiDigit(v) || IsLower(v) || v == kFnc1 || v == kUpperShift;
}
inline bool IsX12Native(std::uint16_t v) {
  return v == 13 || v == '*' || v == '>' || v == ' ' || plat::IsAsciiDigit(v) || IsUpper(v);
}
inline bool IsEdifactNative(std::uint16_t v) { return v >= 32 && v <= 94; }

// Appends the C40 (text = false) or Text values of a byte below 128, FNC1 or upper shift.
// Returns false for a value these sets cannot hold.
bool AppendC40Values(std::uint16_t v, bool text, std::vector<std::uint8_t>& out);

}  // namespace dm
