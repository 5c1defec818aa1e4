// The long data block of a field: texts too long for the field's record, kept as a list of
// entries {0xAA, kind, 0, 0, length (32-bit), data} ended by {0xAA, 0xFF, 0, 0, total length}
// and the byte 0x55. Little-endian, written and read byte by byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace longdata {

constexpr std::uint8_t kEntryMark = 0xAA;
constexpr std::uint8_t kEndKind = 0xFF;
constexpr std::uint8_t kEndMark = 0x55;
constexpr std::size_t kEntryHead = 8;

// The members a field puts into its block, 8-bit texts without terminator. Which member
// each kind carries is the field class's choice.
struct Parts {
  std::optional<std::string> kind1;  // the long data header's text
  std::optional<std::string> kind2;
  std::optional<std::string> kind3;
  std::optional<std::string> kind4;
  std::optional<std::string> kind5;
  std::optional<std::int32_t> kind6;
  std::optional<std::string> kind7;
};

// Bits of what a split found.
enum Found : int { kFound1 = 1, kFound2 = 2, kFound3 = 4, kFound4 = 8, kFound5 = 16, kFound6 = 32, kFound7 = 64 };

// The block, or empty when nothing is to be written: kinds 2 and 3 only when the text with
// its terminator has 50 bytes or more, kind 4 only when that is more than 14, kinds 1, 5
// and 7 when not empty, kind 6 when given.
std::vector<std::uint8_t> Build(const Parts& parts);

// Splits a block into the destinations present in out (each set to an empty value to ask
// for it); texts are cut to their members' sizes (kinds 2 and 3: 300 bytes, 4 and 5: 100,
// 7: 200, terminator included). Answers the bits found, or 0 for a damaged block: a
// missing 0xAA, an unknown kind or a length beyond the block. What was copied before
// stays.
int Split(const std::uint8_t* block, std::size_t length, Parts& out);

}  // namespace longdata
