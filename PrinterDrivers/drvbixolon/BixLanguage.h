// The language of the SLCS driver's dialogs: the engine's two letters (request 11) as the
// driver's language type, and the section of DrvBixolon.atx that holds each type's words.
#pragma once
#include <cstdint>

inline constexpr int kBixLanguageTypes = 14;  // 0 to 13

// The type of the request's answer: two letters in its low 16 bits, the first in the low
// byte, in either case; a pair the driver has no block for is 0 (English).
int BixLanguageType(std::uint32_t answer);
// The three-letter section of the type; English for 0 and for a type without its block.
const char* BixLanguageSection(int type);
