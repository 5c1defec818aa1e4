// Application identifier fields of the data, through the barcode engine's Code 128 encoder
// and AI parser.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "modules/barcode/1DBarDll/DataBarEnc/DbSymbol.h"

namespace databar {

constexpr std::size_t kMaxFields = 50;

// The text as the Code 128 encoder reads it back: set, start, shift and FNC2 to FNC4
// characters dropped, FNC1 as byte 170, code set C pairs as their digits.
std::string NormaliseThroughCode128(std::string_view text);

// At most 50 fields; `rest` is the offset where parsing stopped (the text's size when every
// byte went into a field).
std::vector<AiField> SplitFields(std::string_view text, std::size_t* rest = nullptr);

// The human-readable line the text options ask for (at most 199 characters of the data):
// format bit 0 the data unchanged, else AI fields with identifiers in parentheses, bit 1
// spaced groups.
std::string HumanReadable(std::string_view data, std::uint32_t format);

}  // namespace databar
