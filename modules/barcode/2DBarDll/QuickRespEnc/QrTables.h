// Symbol tables of QR Code Model 1, Model 2 (ISO/IEC 18004) and Micro QR Code.
#pragma once
#include <cstdint>

namespace qr {

enum class Model { M1 = 0, M2 = 1, Micro = 2 };
enum Mode : int { kNumeric = 0, kAlnum = 1, kByte = 2, kKanji = 3 };

constexpr int kMaxVersion[3] = {14, 40, 4};

// Model 2, version 1..40, level 0..3 (L, M, Q, H).
int Model2DataCodewords(int version, int level);
int Model2TotalCodewords(int version);
int Model2Blocks(int version, int level);
// Alignment pattern centres of a Model 2 version (0 ends the list).
const std::uint8_t* Model2Alignment(int version);

// Micro QR M1..M4: data capacity in bits (0: the level does not exist), data codewords
// (the last one only 4 bits wide in M1 and M3) and check codewords.
int MicroDataBits(int version, int level);
int MicroDataCodewords(int version, int level);
int MicroCheckCodewords(int version, int level);
// Symbol number of the format information: 0 M1, 1-2 M2, 3-4 M3, 5-7 M4.
int MicroSymbolNumber(int version, int level);

// Model 1, version 1..14. The symbol has room for TotalCodewords; where the blocks take
// fewer, zero remainder codewords fill the rest.
int Model1DataCodewords(int version, int level);
int Model1CheckCodewords(int version, int level);
int Model1TotalCodewords(int version);
int Model1Blocks(int version, int level);

// Character count field length (version 1-based).
int CountBits(Model model, int version, Mode mode);
// Mode indicator length.
int ModeBits(Model model, int version);

}  // namespace qr
