// The rules the magnetic-stripe and RFID pages check while the user types: plain functions,
// so that each rule is tested as a table without widgets. A reason is empty when the text
// passes; otherwise it says what is wrong and where.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "designer/datadialogs/RuleTexts.h"

namespace designer::media {

// Magnetic stripe tracks are numbered 0 to 2 here (shown 1 to 3).
enum class TrackFormat { Plain, Iso, Hex };
// The characters a track takes in its format (ISO and plain share the length).
int TrackLimit(int track, TrackFormat format);
// Fixed text of an enabled track: not empty, and within the ISO or hex rule when checked.
// The reason in the language `words` reads.
std::u16string CheckTrackText(int track, TrackFormat format, std::string_view text, const designer::TextOf& words);

// Each character as two upper-case hex digits; nothing (and, when asked, the reason in the
// language `words` reads) when a character lies outside 32 to 126, which two digits would
// not give back.
std::optional<std::u16string> AsciiToHex(std::u16string_view text, const designer::TextOf& words = {},
                                         std::u16string* reason = nullptr);
// Pairs of hex digits to characters; nothing (and the reason) when a pair is no number,
// gives a character outside 32 to 126, or a digit is left over.
std::optional<std::u16string> HexToAscii(std::u16string_view hex, const designer::TextOf& words = {},
                                         std::u16string* reason = nullptr);

// An RFID transponder type's blocks as the driver answers function 197.
struct BlockRange {
  int first = 0, last = 0;
  static BlockRange FromAnswer(int answer) {
    return {answer & 0xFFFF, static_cast<int>((static_cast<unsigned>(answer) >> 16) & 0xFFFF)};
  }
  bool Contains(int block) const { return block >= first && block <= last; }
  bool Single() const { return last <= first; }
};
// RFID data formats.
constexpr int kFormatAscii = 0, kFormatHex = 1, kFormatEpc = 2;
// Characters the content may hold from start block `start` on; 0 without a limit (block
// size 0).
int RfidContentLimit(int blockSize, BlockRange range, int start, int format);
// The start block typed 1-based, 0-based when it parses and lies in the range.
std::optional<int> ParseStartBlock(std::u16string_view shown, BlockRange range);

// A tag password typed as a decimal number of at most 10 digits that fits 32 bits.
std::optional<std::uint32_t> ParsePassword(std::u16string_view text);

}  // namespace designer::media
