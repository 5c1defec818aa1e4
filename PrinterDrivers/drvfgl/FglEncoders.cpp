// Track characters carry odd parity in their top bit; the LRC is the exclusive or of the
// data bits from the start to the end sentinel, with its own odd parity.
#include "PrinterDrivers/drvfgl/FglEncoders.h"

#include <bit>
#include <cstdio>

#include "PrinterDrivers/framework/util/DriverText.h"

namespace {

constexpr int kTrackBufferBytes = 400;
constexpr int kTrack1Start = 0x45, kTrack23Start = 0x0B, kEndSentinel = 0x1F;

int WithOddParity(int data, int dataBits) {
  const int ones = std::popcount(unsigned(data));
  return (ones % 2 == 0) ? data | (1 << dataBits) : data;
}

bool Pack(std::string& out, const std::vector<int>& codes, int bits) {
  std::vector<std::uint8_t> buffer(kTrackBufferBytes, 0);
  int at = 0;
  for (int code : codes)
    for (int b = 0; b < bits; ++b, ++at) {
      if (at / 8 >= kTrackBufferBytes) return false;
      if (code & (1 << b)) buffer[std::size_t(at / 8)] |= std::uint8_t(0x80 >> (at % 8));
    }
  out.clear();
  char pair[3];
  for (int i = 0; i < (at + 7) / 8; ++i) {
    std::snprintf(pair, sizeof pair, "%02X", buffer[std::size_t(i)]);
    out += pair;
  }
  return true;
}

bool Encode(std::string& out, std::vector<int> codes, int dataBits) {
  const int mask = (1 << dataBits) - 1;
  int lrc = 0;
  for (int code : codes) lrc ^= code & mask;
  codes.push_back(WithOddParity(lrc, dataBits));
  return Pack(out, codes, dataBits + 1);
}

std::uint8_t ReverseNibbles(std::uint8_t b) {
  auto rev = [](int n) { return ((n & 1) << 3) | ((n & 2) << 1) | ((n & 4) >> 1) | ((n & 8) >> 3); };
  return std::uint8_t((rev(b >> 4) << 4) | rev(b & 0x0F));
}

}  // namespace

int FglTrack1CharCode(char c, bool allowSentinels) {
  const int v = static_cast<unsigned char>(c);
  if (v < 32 || v > 95) return 255;
  if (!allowSentinels && (c == '%' || c == '?')) return 255;
  return WithOddParity(v - 32, 6);
}

bool EncodeTrack1Bits(std::string& out, std::string_view text) {
  std::vector<int> codes{kTrack1Start};
  for (char c : text)
    if (const int code = FglTrack1CharCode(c, false); code != 255) codes.push_back(code);
  codes.push_back(kEndSentinel);
  return Encode(out, codes, 6);
}

bool EncodeTrack23Bits(std::string& out, std::string_view text) {
  std::vector<int> codes{kTrack23Start};
  for (char c : text)
    if ((c >= '0' && c <= '9') || c == '=') codes.push_back(WithOddParity(c - '0', 4));
  codes.push_back(kEndSentinel);
  return Encode(out, codes, 4);
}

std::string HexToNibbleReversedHex(std::string_view hexText) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hexText.size(); i += 2) {
    const int hi = drvutil::HexDigitValueA(hexText[i]), lo = drvutil::HexDigitValueA(hexText[i + 1]);
    if (hi < 0 || lo < 0) break;
    bytes.push_back(std::uint8_t(hi * 16 + lo));
  }
  std::size_t first = 0, last = bytes.size();
  while (first < last && bytes[first] == 0) ++first;
  while (last > first && bytes[last - 1] == 0) --last;
  std::string out;
  char pair[3];
  for (std::size_t i = first; i < last; ++i) {
    std::snprintf(pair, sizeof pair, "%02X", ReverseNibbles(bytes[i]));
    out += pair;
  }
  return out;
}

char CodabarStartStopLetter(char c) {
  switch (c) {
    case 'A': case 'a': return 'A';
    case 'B': case 'b': return 'B';
    case 'C': case 'c': return 'C';
    case 'D': case 'd': return 'D';
    default: return 0;
  }
}

bool HexTextToBytes(std::string_view text, std::vector<std::uint8_t>& out, int count) {
  out.assign(std::size_t(count > 0 ? count : 0), 0);
  if (count < 0 || text.size() != std::size_t(2 * count)) return false;
  for (int i = 0; i < count; ++i) {
    std::string_view pair = text.substr(std::size_t(2 * i), 2);
    int value = 0, digits = 0;
    std::size_t k = 0;
    while (k < pair.size() && pair[k] == ' ' && digits == 0) ++k;
    for (; k < pair.size(); ++k) {
      if (pair[k] == ' ') break;
      const int d = drvutil::HexDigitValueA(pair[k]);
      if (d < 0) return false;
      value = value * 16 + d;
      ++digits;
    }
    for (; k < pair.size(); ++k)
      if (pair[k] != ' ') return false;
    out[std::size_t(i)] = std::uint8_t(value);
  }
  return true;
}
