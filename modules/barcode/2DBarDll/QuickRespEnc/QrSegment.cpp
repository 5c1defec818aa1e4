#include "modules/barcode/2DBarDll/QuickRespEnc/QrSegment.h"

#include <cstring>

namespace qr {
namespace {

bool IsAlnum(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c != 0 && std::strchr(" $%*+-./:", c));
}

// A Shift JIS double-byte character in the ranges Kanji mode carries. The second byte is
// checked on its own: a pair such as 82 30 lies inside the 16-bit range, but its second byte
// is no trail byte and the mode's arithmetic would encode another character.
bool IsKanjiPair(unsigned a, unsigned b) {
  const bool lead = (a >= 0x81 && a <= 0x9F) || (a >= 0xE0 && a <= 0xEB);
  const bool trail = b >= 0x40 && b <= 0xFC && b != 0x7F;
  const unsigned v = a << 8 | b;
  return lead && trail && v <= 0xEBBF;  // above EBBF the 13-bit value overflows
}

}  // namespace

Mode ClassAt(std::string_view d, std::size_t i) {
  const unsigned char c = static_cast<unsigned char>(d[i]);
  if (c >= '0' && c <= '9') return kNumeric;
  if (i + 1 < d.size() && IsKanjiPair(c, static_cast<unsigned char>(d[i + 1]))) return kKanji;
  if (IsAlnum(c)) return kAlnum;
  return kByte;
}

bool ModeHolds(Mode mode, std::string_view bytes) {
  switch (mode) {
    case kNumeric:
      for (char c : bytes)
        if (c < '0' || c > '9') return false;
      return true;
    case kAlnum:
      for (char c : bytes)
        if (!IsAlnum(static_cast<unsigned char>(c))) return false;
      return true;
    case kKanji:
      if (bytes.size() % 2) return false;
      for (std::size_t i = 0; i < bytes.size(); i += 2)
        if (!IsKanjiPair(static_cast<unsigned char>(bytes[i]), static_cast<unsigned char>(bytes[i + 1]))) return false;
      return true;
    default:
      return true;
  }
}

long DataBits(Mode mode, std::size_t n) {
  switch (mode) {
    case kNumeric:
      return long(10 * (n / 3) + (n % 3 == 1 ? 4 : n % 3 == 2 ? 7 : 0));
    case kAlnum:
      return long(11 * (n / 2) + 6 * (n % 2));
    case kByte:
      return long(8 * n);
    default:
      return long(13 * (n / 2));
  }
}

long StreamBits(const std::vector<Segment>& segs, Model model, int version) {
  long bits = model == Model::M1 ? 4 : 0;  // Model 1 streams begin with four 0 bits
  for (const Segment& s : segs)
    bits += ModeBits(model, version) + CountBits(model, version, s.mode) + DataBits(s.mode, s.bytes.size());
  return bits;
}

long CapacityBits(Model model, int version, int level) {
  if (model == Model::Micro) return MicroDataBits(version, level);
  if (model == Model::M1) return 8L * Model1DataCodewords(version, level);
  return 8L * Model2DataCodewords(version, level);
}

int ChooseVersion(const std::vector<Segment>& segs, Model model, int level) {
  if (model == Model::Micro) {
    bool hasByteOrKanji = false, allNumeric = true;
    for (const Segment& s : segs) {
      hasByteOrKanji |= s.mode == kByte || s.mode == kKanji;
      allNumeric &= s.mode == kNumeric;
    }
    for (int v = 1; v <= 4; ++v) {
      if (v == 1 && !allNumeric) continue;
      if (v == 2 && hasByteOrKanji) continue;
      const long cap = MicroDataBits(v, level);
      if (cap && StreamBits(segs, model, v) <= cap) return v;
    }
    return 0;
  }
  // The count fields grow at versions 10 and 27; each group is counted with its own lengths.
  const int maxVersion = kMaxVersion[int(model)];
  for (int v = 1; v <= maxVersion; ++v)
    if ((StreamBits(segs, model, v) + 7) / 8 <= CapacityBits(model, v, level) / 8) return v;
  return 0;
}

bool SegmentMarked(std::string_view d, std::vector<Segment>& out) {
  out.clear();
  std::size_t i = 0;
  std::size_t total = 0;
  while (i < d.size() && d[i] == '>') {
    if (i + 1 >= d.size()) break;  // a ">" at the very end ends the list
    const char letter = d[i + 1];
    Segment s{letter == 'N' ? kNumeric : letter == 'B' ? kByte : letter == 'K' ? kKanji : kAlnum, {}, 0};
    i += 2;
    while (i < d.size()) {
      if (d[i] == '>') {
        if (i + 1 < d.size() && d[i + 1] == '>') {
          s.bytes += '>';
          i += 2;
          continue;
        }
        break;
      }
      s.bytes += d[i++];
    }
    total += s.bytes.size();
    out.push_back(std::move(s));
    if (out.size() > kMaxSegments || total > kMaxDataBytes) return false;
  }
  return true;
}

}  // namespace qr
