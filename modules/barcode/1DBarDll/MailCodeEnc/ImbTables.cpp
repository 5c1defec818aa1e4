#include "modules/barcode/1DBarDll/MailCodeEnc/ImbTables.h"

namespace imb {
namespace {

unsigned Reverse13(unsigned v) {
  unsigned r = 0;
  for (int i = 0; i < 13; ++i)
    if (v & (1u << i)) r |= 1u << (12 - i);
  return r;
}

}  // namespace

template <std::size_t N>
bool BuildCharacterTable(int setBits, std::array<std::uint16_t, N>& table) {
  std::size_t front = 0, back = N;
  for (unsigned v = 0; v < 8192; ++v) {
    if (__builtin_popcount(v) != setBits) continue;
    const unsigned r = Reverse13(v);
    if (r < v) continue;  // entered with its twin
    if (r == v) {
      if (back == front) return false;
      table[--back] = std::uint16_t(v);
    } else {
      if (front + 2 > back) return false;
      table[front++] = std::uint16_t(v);
      table[front++] = std::uint16_t(r);
    }
  }
  return front == back;
}

template bool BuildCharacterTable<1287>(int, std::array<std::uint16_t, 1287>&);
template bool BuildCharacterTable<78>(int, std::array<std::uint16_t, 78>&);

// USPS-B-3200 appendix D, table IV, read by character and bit.
const std::uint8_t kBarOfBit[130] = {
    67,  6,  78,  16, 86,  95,  34,  40,  45,  113, 117, 121, 62,  87,  18, 104, 41, 76,  57,  119, 115, 72,
    97,  2,  127, 26, 105, 35,  122, 52,  114, 7,   24,  82,  68,  63,  94, 44,  77, 112, 70,  100, 39,  30,
    107, 15, 125, 85, 10,  65,  54,  88,  20,  106, 46,  66,  8,   116, 29, 61,  99, 80,  90,  37,  123, 51,
    25,  84, 129, 56, 4,   109, 96,  28,  36,  47,  11,  71,  33,  102, 21, 9,   17, 49,  124, 79,  64,  91,
    42,  69, 53,  60, 14,  1,   27,  103, 126, 75,  89,  50,  120, 19,  32, 110, 92, 111, 130, 59,  31,  12,
    81,  43, 55,  5,  74,  22,  101, 128, 58,  118, 48,  108, 38,  98,  93, 23,  83, 13,  73,  3,
};

}  // namespace imb
