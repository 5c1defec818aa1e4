// Code 128 symbol-character strings: one byte per symbol character, ended by 255.
//   0-31 set A controls (value + 64), 32-127 sets A/B (value - 32), 128-227 set C pairs
//   (value - 128), 228 FNC3, 229 FNC2, 230 SHIFT, 231 CODE C, 232 CODE B, 233 CODE A,
//   234 FNC4 in B, 235 FNC4 in A, 236 FNC1, 240-242 START A/B/C, 243 STOP, 254 NUL of set A.
#pragma once
#include <string_view>

namespace bce::code128 {

constexpr unsigned char kFnc3 = 228, kFnc2 = 229, kShift = 230, kCodeC = 231, kCodeB = 232, kCodeA = 233, kFnc4B = 234,
                        kFnc4A = 235, kFnc1 = 236, kStartA = 240, kStartB = 241, kStartC = 242, kStop = 243,
                        kNulA = 254, kEnd = 255;

// Special bytes of the input text.
constexpr unsigned char kInFnc1 = 170, kInFnc2 = 171, kInFnc3 = 172, kInFnc4 = 174, kInShift = 175, kInCodeA = 176,
                        kInCodeB = 177, kInCodeC = 178, kInStartA = 185, kInStartB = 186, kInStartC = 187,
                        kInEscape = 188;

// Writes the string with its STOP and end byte into out (capacity bytes). False when it does
// not fit; out then holds only the end byte.
bool EncodeShortest(const unsigned char* text, std::size_t length, bool gs1, unsigned char* out, std::size_t capacity);

int ControlCharsBeforeLowercase(const unsigned char* text, std::size_t length);
int LowercaseCharsBeforeControl(const unsigned char* text, std::size_t length);

// Symbol value of a string byte; -1 for a byte that stands for none.
int SymbolValue(unsigned char b);

}  // namespace bce::code128
