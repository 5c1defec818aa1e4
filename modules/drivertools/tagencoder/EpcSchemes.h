// The EPC encoding schemes of the GS1 Tag Data Standard that tag data can be composed in:
// one constant table, one row per scheme. Nothing else knows a scheme by name.
#pragma once
#include <cstdint>

// Kind bits of a field descriptor; its low 12 bits are the width in bits.
constexpr std::uint16_t kEpcField8Bit = 0x8000;     // characters of 8 bits
constexpr std::uint16_t kEpcField7Bit = 0x4000;     // letters and digits of 7 bits
constexpr std::uint16_t kEpcFieldDecimal = 0x2000;  // a number limited to whole decimal digits
constexpr std::uint16_t kEpcFieldOneDigitFewer = 0x1000;
constexpr std::uint16_t kEpcFieldWidthMask = 0x0FFF;

struct EPC_FILTER {
  std::int32_t value;  // -1 ends a list
  const char16_t* name;
};

struct EPC_PARTITION {
  std::int32_t value;  // -1 ends a list
  std::uint16_t first;   // descriptor of the first reference field
  std::uint16_t second;  // descriptor of the second reference field
};

struct EPC_SCHEME {
  std::int32_t totalBits;  // 0 ends the table
  std::uint8_t header;     // first byte of the tag data; the key a scheme is found by
  const char16_t* name;
  std::uint8_t filterBits;  // 0: no filter
  const EPC_FILTER* filters;
  const char16_t* firstLabel;
  const char16_t* secondLabel;
  std::uint8_t partitionBits;  // 0: no partition (one entry, value 0)
  const EPC_PARTITION* partitions;
  std::uint32_t serial;       // width in the low 12 bits (0: no serial), kEpcFieldDecimal, kEpcFieldOneDigitFewer
  std::uint32_t serialChars;  // non-zero: the serial is 7-bit characters
  const char16_t* serialLabel;
};

// Every scheme, in the order the dialog lists them; ends with a row of 0 total bits.
extern const EPC_SCHEME kEpcSchemes[];
// The longest scheme's bits and bytes: the size of a working tag-data buffer.
constexpr int kEpcMaxBits = 202;
constexpr int kEpcMaxBytes = (kEpcMaxBits + 7) / 8;
