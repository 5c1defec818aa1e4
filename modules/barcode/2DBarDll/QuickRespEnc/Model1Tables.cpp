#include "modules/barcode/2DBarDll/QuickRespEnc/QrTables.h"

namespace qr {
namespace {

// ISO/IEC 18004:2000 Annex M: per version and level (L, M, Q, H) the check codewords per
// block, the block count and the data codewords per block. Model 1 blocks are all alike.
struct Model1Block {
  std::uint8_t checks, blocks, data;
};
constexpr Model1Block kModel1TablesBlocks[14][4] = {
    {{7, 1, 19}, {10, 1, 16}, {13, 1, 13}, {17, 1, 9}},    {{10, 1, 36}, {16, 1, 30}, {22, 1, 24}, {30, 1, 16}},
    {{15, 1, 57}, {28, 1, 44}, {36, 1, 36}, {48, 1, 24}},  {{20, 1, 80}, {40, 1, 60}, {50, 1, 50}, {66, 1, 34}},
    {{26, 1, 108}, {52, 1, 82}, {66, 1, 68}, {44, 2, 23}}, {{34, 1, 136}, {32, 2, 53}, {42, 2, 43}, {56, 2, 29}},
    {{42, 1, 170}, {40, 2, 66}, {52, 2, 54}, {46, 3, 24}}, {{24, 2, 104}, {48, 2, 80}, {64, 2, 64}, {56, 3, 29}},
    {{30, 2, 123}, {60, 2, 93}, {50, 3, 52}, {68, 3, 34}}, {{34, 2, 145}, {68, 2, 111}, {58, 3, 61}, {58, 4, 31}},
    {{40, 2, 168}, {40, 4, 64}, {52, 4, 52}, {54, 5, 29}}, {{46, 2, 192}, {46, 4, 73}, {58, 4, 61}, {62, 5, 33}},
    {{36, 3, 144}, {52, 4, 83}, {66, 4, 69}, {58, 6, 32}}, {{40, 3, 163}, {60, 4, 92}, {60, 5, 62}, {66, 6, 35}},
};

// Codeword places of the symbol: the two-by-four and four-by-two module blocks left free by
// the function patterns, the extension patterns and the corner.
constexpr std::uint16_t kPlaces[14] = {26, 46, 72, 100, 134, 170, 212, 256, 306, 358, 416, 476, 542, 610};

}  // namespace

int Model1DataCodewords(int v, int level) {
  const Model1Block& b = kModel1TablesBlocks[v - 1][level];
  return b.blocks * b.data;
}
int Model1CheckCodewords(int v, int level) {
  const Model1Block& b = kModel1TablesBlocks[v - 1][level];
  return b.blocks * b.checks;
}
int Model1TotalCodewords(int v) { return kPlaces[v - 1]; }
int Model1Blocks(int v, int level) { return kModel1TablesBlocks[v - 1][level].blocks; }

}  // namespace qr
