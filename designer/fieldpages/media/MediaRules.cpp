#include "designer/fieldpages/media/MediaRules.h"

#include <cstdio>

#include "platform/text/Digits.h"

namespace designer::media {
namespace {

struct TrackRule {
  char low, high;  // the ISO characters
  int length, hexDigits;
};
constexpr TrackRule kTracks[3] = {{0x20, 0x5F, 79, 158}, {0x30, 0x3F, 40, 80}, {0x30, 0x3F, 107, 214}};

std::string Shown(char c) {
  if (c >= 0x20 && c < 0x7F) return std::string("\"") + c + "\"";
  char code[8];
  std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(c));
  return code;
}

std::string Track(int track) { return "Track " + std::to_string(track + 1); }

}  // namespace

int TrackLimit(int track, TrackFormat format) {
  const TrackRule& r = kTracks[track];
  return format == TrackFormat::Hex ? r.hexDigits : r.length;
}

std::string CheckTrackText(int track, TrackFormat format, std::string_view text) {
  const TrackRule& r = kTracks[track];
  if (text.empty()) return Track(track) + ": the content is empty";
  if (format == TrackFormat::Iso) {
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] < r.low || text[i] > r.high)
        return Track(track) + ": " + Shown(text[i]) + " at position " + std::to_string(i + 1) +
               " is no ISO character (" + Shown(r.low) + " to " + Shown(r.high) + ")";
  } else if (format == TrackFormat::Hex) {
    for (std::size_t i = 0; i < text.size(); ++i)
      if (plat::HexDigitValue(static_cast<unsigned char>(text[i])) < 0)
        return Track(track) + ": " + Shown(text[i]) + " at position " + std::to_string(i + 1) +
               " is no hexadecimal digit";
    if (text.size() % 2) return Track(track) + ": hexadecimal data needs an even number of digits";
  }
  return {};
}

std::optional<std::u16string> AsciiToHex(std::u16string_view text, std::string* reason) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string out;
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 32 || c > 126) {
      if (reason)
        *reason = "the character at position " + std::to_string(i + 1) + " (code " +
                  std::to_string(static_cast<unsigned>(c)) + ") is no printable character";
      return std::nullopt;
    }
    out.push_back(kDigits[(c >> 4) & 0xF]);
    out.push_back(kDigits[c & 0xF]);
  }
  return out;
}

std::optional<std::u16string> HexToAscii(std::u16string_view hex, std::string* reason) {
  std::u16string out;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const std::string at = " at position " + std::to_string(i + 1);
    if (i + 1 >= hex.size()) {
      if (reason) *reason = "a single hexadecimal digit is left over" + at;
      return std::nullopt;
    }
    const int hi = plat::HexDigitValue(hex[i]), lo = plat::HexDigitValue(hex[i + 1]);
    const std::string pair = {static_cast<char>(hex[i] < 0x80 ? hex[i] : '?'),
                              static_cast<char>(hex[i + 1] < 0x80 ? hex[i + 1] : '?')};
    if (hi < 0 || lo < 0) {
      if (reason) *reason = "\"" + pair + "\"" + at + " is no hexadecimal number";
      return std::nullopt;
    }
    const int c = hi << 4 | lo;
    if (c < 32 || c > 126) {
      if (reason) *reason = "\"" + pair + "\"" + at + " is no printable character";
      return std::nullopt;
    }
    out.push_back(static_cast<char16_t>(c));
  }
  return out;
}

int RfidContentLimit(int blockSize, BlockRange range, int start, int format) {
  if (blockSize <= 0) return 0;
  int blocks = range.last - start + 1;
  if (blocks < 1) blocks = 1;
  const int bytes = blocks * blockSize;
  return format == kFormatAscii ? bytes : 2 * bytes;
}

std::optional<int> ParseStartBlock(std::u16string_view shown, BlockRange range) {
  while (!shown.empty() && shown.front() == u' ') shown.remove_prefix(1);
  while (!shown.empty() && shown.back() == u' ') shown.remove_suffix(1);
  if (shown.empty() || shown.size() > 5) return std::nullopt;
  int value = 0;
  for (char16_t c : shown) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  const int block = value - 1;
  if (!range.Contains(block)) return std::nullopt;
  return block;
}

std::optional<std::uint32_t> ParsePassword(std::u16string_view text) {
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::uint64_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  if (value > 0xFFFFFFFFull) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

}  // namespace designer::media
