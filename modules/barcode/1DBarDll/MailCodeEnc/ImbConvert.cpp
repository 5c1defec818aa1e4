#include "modules/barcode/1DBarDll/MailCodeEnc/ImbConvert.h"

#include <new>

#include "modules/barcode/1DBarDll/MailCodeEnc/ImbTables.h"

namespace imb {
namespace {

using u128 = unsigned __int128;

struct Tables {
  CharacterTables t;
  bool fiveOk = false, twoOk = false;
  Tables() {
    fiveOk = BuildCharacterTable(5, t.fiveOf13);
    twoOk = BuildCharacterTable(2, t.twoOf13);
  }
};

const Tables& GetTables() {
  static const Tables tables;  // built once, read-only afterwards
  return tables;
}

}  // namespace

int Check(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return kNotDigit;
  if (text.size() < 2 || text[1] > '4') return kBadSecondDigit;
  if (text[0] > '5') return kBadFirstDigit;
  return kOk;
}

unsigned FrameCheckSequence(const std::uint8_t binary[13]) {
  // CRC of generator 0xF35 over the 102 data bits, most significant first (the top two
  // bits of the first byte are not data).
  unsigned fcs = 0x7FF;
  for (int i = 2; i < 104; ++i) {
    const unsigned bit = (binary[i / 8] >> (7 - i % 8)) & 1;
    const bool top = ((fcs >> 10) & 1) ^ bit;
    fcs = (fcs << 1) & 0x7FF;
    if (top) fcs ^= 0xF35 & 0x7FF;
  }
  return fcs;
}

int Convert(std::string_view text, Conversion& out) {
  out = Conversion{};
  if (const int rc = Check(text)) return rc;
  const std::size_t n = text.size();
  if (n != 20 && n != 25 && n != 29 && n != 31) return kBadLength;
  const Tables& tables = GetTables();
  if (!tables.fiveOk) return kNoFiveOf13;
  if (!tables.twoOk) return kNoTwoOf13;

  u128 value = 0;
  for (std::size_t i = 20; i < n; ++i) value = value * 10 + u128(text[i] - '0');
  if (n == 25) value += 1;
  if (n == 29) value += 100001;
  if (n == 31) value += 1000100001;
  value = value * 10 + u128(text[0] - '0');
  value = value * 5 + u128(text[1] - '0');
  for (std::size_t i = 2; i < 20; ++i) value = value * 10 + u128(text[i] - '0');
  for (int i = 0; i < 13; ++i) out.binary[i] = std::uint8_t(value >> (8 * (12 - i)));
  out.fcs = std::uint16_t(FrameCheckSequence(out.binary));

  out.codewords[9] = std::uint16_t(value % 636);
  value /= 636;
  for (int i = 8; i >= 1; --i) {
    out.codewords[i] = std::uint16_t(value % 1365);
    value /= 1365;
  }
  out.codewords[0] = std::uint16_t(value);
  out.codewords[9] = std::uint16_t(out.codewords[9] * 2);
  if (out.fcs & 0x400) out.codewords[0] = std::uint16_t(out.codewords[0] + 659);

  for (int i = 0; i < 10; ++i) {
    const unsigned cw = out.codewords[i];
    unsigned c = cw < 1287 ? tables.t.fiveOf13[cw] : tables.t.twoOf13[std::min(cw - 1287, 77u)];
    if (out.fcs & (1u << i)) c = ~c & 0x1FFF;
    out.characters[i] = std::uint16_t(c);
  }
  bool descender[65] = {}, ascender[65] = {};
  for (int i = 0; i < 10; ++i)
    for (int b = 0; b < 13; ++b) {
      const int bar = kBarOfBit[13 * i + b] - 1;
      const bool set = (out.characters[i] >> b) & 1;
      if (bar < 65)
        descender[bar] = set;
      else
        ascender[bar - 65] = set;
    }
  for (int i = 0; i < 65; ++i) out.bars[i] = descender[i] ? (ascender[i] ? 'F' : 'D') : (ascender[i] ? 'A' : 'T');
  return kOk;
}

}  // namespace imb
