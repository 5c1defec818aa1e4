// The symbol of a segment list: bit stream, check codewords, function patterns, placement,
// mask and format information.
#pragma once
#include <cstdint>
#include <vector>

#include "modules/barcode/2DBarDll/QuickRespEnc/QrSegment.h"

namespace qr {

struct Matrix {
  int size = 0;
  std::vector<std::uint8_t> dark;      // size * size, 1 dark
  std::vector<std::uint8_t> function;  // 1 where a function pattern or format module lies
  bool Dark(int r, int c) const { return dark[std::size_t(r) * size + c]; }
};

// Data codewords of the stream (padded) for a version and level.
std::vector<std::uint8_t> DataCodewords(const std::vector<Segment>& segs, Model model, int version, int level);
// Data followed by the interleaved check codewords.
std::vector<std::uint8_t> AddChecks(const std::vector<std::uint8_t>& data, Model model, int version, int level);

// mask: -1 automatic; Model 2: 0-7 forced, 8 unmasked with zero format information;
// Micro: 0-3 forced, 4-7 unmasked with the format bits of (mask & 3), 8 as Model 2.
void BuildMatrix(const std::vector<Segment>& segs, Model model, int version, int level, int mask, Matrix& out);

// Scores of the automatic mask choice (exposed for tests).
int PenaltyN1(const Matrix& m);
int PenaltyN2(const Matrix& m);
int PenaltyN3(const Matrix& m);
int PenaltyN4(const Matrix& m);

}  // namespace qr
