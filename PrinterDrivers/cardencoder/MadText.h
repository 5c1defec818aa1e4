// The MAD text: the card data format of Mifare encoding. A "C:" line opens a sector record
// (an application id or a sector number, and its keys), each "D:" line gives one of its data
// blocks. One bad line rejects the whole text, so that nothing of it is written.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cardenc {

struct MadSectorRecord {
  std::uint16_t sector = 0;  // given in sector mode; chosen by the encoder in directory mode
  std::uint16_t aid = 0;     // directory mode
  char keyLetter = 0;        // 'A' or 'B': the key the data blocks are written with
  char lastKeyLetter = 0;
  std::string keyA, keyB;            // 12 hexadecimal digits, or empty
  std::array<std::string, 4> blocks;  // 32 hexadecimal digits each, or empty
};

inline constexpr std::size_t kMaxMadRecords = 64;
inline constexpr std::size_t kMaxLockPathRecords = 63;  // the Ultralight and SKIDATA paths

enum class MadMarker { Mad, Mad4, Mad2 };
struct MadTextPlace {
  std::string_view text;  // after the marker
  MadMarker marker;
};
// The first "MAD:", else the first "MAD4:", else the first "MAD2:" (a 4K directory text).
std::optional<MadTextPlace> FindMadText(std::string_view cardData);

struct MadParseOptions {
  bool directoryMode = true;
  bool timeLox = false;  // AID 0670 counts as 0970
  std::size_t maxRecords = kMaxMadRecords;
};
// The records in text order, or nothing when the text is rejected (a text with more records
// than the room is rejected too).
std::optional<std::vector<MadSectorRecord>> ParseMadText(std::string_view text, const MadParseOptions& options);

}  // namespace cardenc
