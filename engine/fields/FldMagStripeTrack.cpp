// The magnetic-stripe field's stored block, its track areas and the ISO track character
// sets.
#include <algorithm>
#include <cstring>

#include "engine/fields/FldMagStripe.h"
#include "platform/ByteOrder.h"

namespace magstripe {
namespace {

constexpr std::size_t kNameBytes = kNameChars * 2;

bool OneOf(char c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }

int OneBits(unsigned v) {
  int n = 0;
  for (; v; v >>= 1) n += v & 1;
  return n;
}

}  // namespace

void WriteBlock(std::uint8_t* out, const MagStripeMembers& m) {
  std::memset(out, 0, kClipBytes);
  out[0] = m.flags;
  out[1] = m.flags2;
  plat::PutLe16(out + 2, m.word);
  for (int t = 0; t < kTracks; ++t) {
    out[4 + t] = m.enabled[t];
    out[7 + t] = m.source[t];
    out[10 + t] = m.iso[t];
    out[13 + t] = m.hex[t];
    for (int i = 0; i < kNameChars; ++i) plat::PutLe16(out + 16 + t * kNameBytes + 2 * i, m.sourceName[t][i]);
  }
  std::uint8_t* tail = out + 16 + kTracks * kNameBytes;
  tail[0] = m.singleStripe;
  std::memcpy(tail + 1, m.reserved, sizeof m.reserved);
  plat::PutLe16(out + kBlockBytes, m.reservedWord);
}

void ReadBlock(const std::uint8_t* in, MagStripeMembers& m) {
  m.flags = in[0];
  m.flags2 = in[1];
  m.word = plat::Le16(in + 2);
  for (int t = 0; t < kTracks; ++t) {
    m.enabled[t] = in[4 + t];
    m.source[t] = in[7 + t];
    m.iso[t] = in[10 + t];
    m.hex[t] = in[13 + t];
    for (int i = 0; i < kNameChars; ++i) m.sourceName[t][i] = plat::Le16(in + 16 + t * kNameBytes + 2 * i);
    m.sourceName[t][kNameChars - 1] = 0;  // whatever the block held, the name ends
  }
  const std::uint8_t* tail = in + 16 + kTracks * kNameBytes;
  m.singleStripe = tail[0];
  std::memcpy(m.reserved, tail + 1, sizeof m.reserved);
  m.reservedWord = plat::Le16(in + kBlockBytes);
}

std::uint8_t MakeOddParity(std::uint8_t value, int n) {
  const unsigned low = value & ((1u << n) - 1);
  return OneBits(low) % 2 == 0 ? std::uint8_t(value | (1u << n)) : std::uint8_t(value & ~(1u << n));
}

std::uint8_t EncodeTrack1Character(char c, int restrict, int sentinels) {
  const bool always = c == ' ' || OneOf(c, "$()-./[\\]^") || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
  const bool unrestricted = restrict == 0 && OneOf(c, "!\"#&'*+,:;<=>@_");
  const bool sentinel = sentinels != 0 && OneOf(c, "%?");
  if (!always && !unrestricted && !sentinel) return 255;
  return MakeOddParity(std::uint8_t((c - 32) & 63), 6);
}

std::uint8_t EncodeTrack23Character(char c, int separator, int sentinels) {
  const bool always = (c >= '0' && c <= '9') || c == '=';
  if (!always && !(separator && c == '<') && !(sentinels && (c == ';' || c == '?'))) return 255;
  return MakeOddParity(std::uint8_t((c - 48) & 15), 4);
}

std::string FilterTrack(int track, std::string_view text, bool hexFormat) {
  if (hexFormat) return std::string(text);
  std::string out;
  for (char c : text)
    if (track == 0 ? EncodeTrack1Character(c, 0, 0) != 255 : ((c >= '0' && c <= '9') || c == '=')) out.push_back(c);
  return out;
}

std::string TrackText(plat::HGLOBAL block, int track) {
  if (!block || track < 0 || track >= kTracks) return {};
  const auto* bytes = static_cast<const char*>(plat::GlobalLock(block));
  if (!bytes) return {};
  const std::size_t size = plat::GlobalSize(block);
  const Area a = kAreas[track];
  std::string out;
  if (a.offset < size) {
    const char* p = bytes + a.offset;
    out.assign(p, std::find(p, p + std::min(a.size, size - a.offset), '\0'));
  }
  plat::GlobalUnlock(block);
  return out;
}

bool MergeTrackText(plat::HGLOBAL* block, std::string_view text, int track) {
  if (!block || track < 0 || track >= kTracks) return false;
  if (text.empty()) return true;
  if (!*block) *block = plat::GlobalAlloc(plat::GHND, kContentBytes);
  auto* bytes = *block ? static_cast<char*>(plat::GlobalLock(*block)) : nullptr;
  if (!bytes) return false;
  const Area a = kAreas[track];
  const std::size_t n = std::min(text.size(), a.size - 1);
  std::memset(bytes + a.offset, 0, a.size);
  std::memcpy(bytes + a.offset, text.data(), n);
  plat::GlobalUnlock(*block);
  return true;
}

}  // namespace magstripe
