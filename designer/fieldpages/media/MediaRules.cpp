#include "designer/fieldpages/media/MediaRules.h"

#include <cstdio>

#include "engine/core/language/EngineTextIds.h"
#include "platform/text/Digits.h"

namespace designer::media {
namespace {

struct TrackRule {
  char low, high;  // the ISO characters
  int length, hexDigits;
};
constexpr TrackRule kTracks[3] = {{0x20, 0x5F, 79, 158}, {0x30, 0x3F, 40, 80}, {0x30, 0x3F, 107, 214}};

std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::u16string Number(long long v) { return Wide(std::to_string(v)); }

std::u16string Shown(char c) {
  if (c >= 0x20 && c < 0x7F) return u"\"" + std::u16string(1, char16_t(static_cast<unsigned char>(c))) + u"\"";
  char code[8];
  std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(c));
  return Wide(code);
}

}  // namespace

int TrackLimit(int track, TrackFormat format) {
  const TrackRule& r = kTracks[track];
  return format == TrackFormat::Hex ? r.hexDigits : r.length;
}

std::u16string CheckTrackText(int track, TrackFormat format, std::string_view text, const TextOf& words) {
  const TrackRule& r = kTracks[track];
  const std::u16string number = Number(track + 1);
  if (text.empty()) return FillIn(words(engtext::IDS_MAGSTRIPE_TRACKEMPTY), {number});
  if (format == TrackFormat::Iso) {
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] < r.low || text[i] > r.high)
        return FillIn(words(engtext::IDS_MAGSTRIPE_NOISOCHARACTER),
                      {number, Shown(text[i]), Number(static_cast<long long>(i) + 1), Shown(r.low), Shown(r.high)});
  } else if (format == TrackFormat::Hex) {
    for (std::size_t i = 0; i < text.size(); ++i)
      if (plat::HexDigitValue(static_cast<unsigned char>(text[i])) < 0)
        return FillIn(words(engtext::IDS_MAGSTRIPE_NOHEXDIGIT),
                      {number, Shown(text[i]), Number(static_cast<long long>(i) + 1)});
    if (text.size() % 2) return FillIn(words(engtext::IDS_MAGSTRIPE_ODDHEXDIGITS), {number});
  }
  return {};
}

std::optional<std::u16string> AsciiToHex(std::u16string_view text, const TextOf& words, std::u16string* reason) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string out;
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 32 || c > 126) {
      if (reason && words)
        *reason = FillIn(words(engtext::IDS_RFID_CHARACTERNOTPRINTABLE),
                         {Number(static_cast<long long>(i) + 1), Number(static_cast<unsigned>(c))});
      return std::nullopt;
    }
    out.push_back(kDigits[(c >> 4) & 0xF]);
    out.push_back(kDigits[c & 0xF]);
  }
  return out;
}

std::optional<std::u16string> HexToAscii(std::u16string_view hex, const TextOf& words, std::u16string* reason) {
  std::u16string out;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const std::u16string at = Number(static_cast<long long>(i) + 1);
    const bool say = reason && words;
    if (i + 1 >= hex.size()) {
      if (say) *reason = FillIn(words(engtext::IDS_RFID_HEXDIGITLEFTOVER), {at});
      return std::nullopt;
    }
    const int hi = plat::HexDigitValue(hex[i]), lo = plat::HexDigitValue(hex[i + 1]);
    const std::u16string pair = {hex[i] < 0x80 ? hex[i] : u'?', hex[i + 1] < 0x80 ? hex[i + 1] : u'?'};
    if (hi < 0 || lo < 0) {
      if (say) *reason = FillIn(words(engtext::IDS_RFID_PAIRNOHEXNUMBER), {pair, at});
      return std::nullopt;
    }
    const int c = hi << 4 | lo;
    if (c < 32 || c > 126) {
      if (say) *reason = FillIn(words(engtext::IDS_RFID_PAIRNOTPRINTABLE), {pair, at});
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
