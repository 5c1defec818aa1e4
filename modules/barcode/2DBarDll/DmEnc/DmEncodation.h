// ECC 200 encodation: the value stream turned into data codewords, scheme by scheme, with
// the look-ahead that chooses between them.
#pragma once
#include <cstdint>
#include <vector>

namespace dm {

enum class Scheme { Ascii, C40, Text, X12, Edifact, Base256 };

// fixedSize: index into kSizes, or -1 for automatic. `values` ends with kEnd.
// Returns 0 or USER_INVALID_DATA (FNC1 in second position); codewords are unpadded.
int EncodeValues(const std::vector<std::uint16_t>& values, int fixedSize, std::vector<std::uint8_t>& codewords);

// The look-ahead of the encoder, exposed for tests.
Scheme LookAhead(const std::vector<std::uint16_t>& values, std::size_t pos, Scheme current, int fixedSize);
// runStart: the first value of the current scheme's run (for the C40/X12 tie).
Scheme LookAheadFrom(const std::vector<std::uint16_t>& values, std::size_t pos, std::size_t runStart, Scheme current);

}  // namespace dm
