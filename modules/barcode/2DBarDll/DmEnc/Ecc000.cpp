// The older square Data Matrix symbols, ECC 000 to ECC 140 (ISO/IEC 16022 annexes), always
// with format 1 (Base 11: space and digits).
#include <array>
#include <string_view>
#include <vector>

#include "modules/barcode/2DBarDll/DmEnc/DmBuild.h"

namespace dm {
namespace {

struct Level {
  unsigned mode;                       // internal mode number
  int k, t;                            // input bits per step, tail steps
  const char* header;                  // the leading 0 bit and the tripled header bits
  std::vector<std::vector<int>> taps;  // per output bit: window positions (age * k + bit)
};

// Connection patterns of the standard's convolutional codes. Window position 0 is the
// newest input bit; each step shifts the window by k.
const std::array<Level, 5>& Levels() {
  static const std::array<Level, 5> levels = {{
      {0, 1, 0, "0111111", {}},
      {3,
       3,
       3,
       "0111000000000111000",
       {{0, 5, 8, 10, 11}, {1, 4, 6, 9, 10}, {2, 3, 4, 5, 6, 9}, {0, 1, 2, 3, 4, 5, 7, 11}}},
      {6,
       2,
       11,
       "0111000000111000111",
       {{0, 2, 6, 7, 10, 12, 14, 15, 17, 20, 23},
        {1, 2, 7, 8, 10, 13, 16, 17, 18, 19, 20},
        {0, 1, 3, 5, 9, 10, 12, 14, 15, 19, 23}}},
      {8, 1, 15, "0111000000111111111", {{0, 2, 5, 6, 7, 8, 9, 10, 15}, {0, 1, 3, 4, 6, 11, 13, 14, 15}}},
      {12,
       1,
       13,
       "0111000111000111111",
       {{0, 4, 7, 10, 12, 13},
        {0, 3, 4, 7, 8, 9, 10, 11, 13},
        {0, 1, 2, 4, 5, 7, 9, 11, 12, 13},
        {0, 1, 2, 4, 5, 7, 9, 10, 11, 12, 13}}},
  }};
  return levels;
}

// ISO/IEC 16022 master random bit stream, most significant bit first; 277 bytes cover the
// 47 x 47 data modules of the largest symbol.
constexpr std::uint8_t kMasterRandom[277] = {
    0x05, 0xff, 0xc7, 0x31, 0x88, 0xa8, 0x83, 0x9c, 0x64, 0x87, 0x9f, 0x64, 0xb3, 0xe0, 0x4d, 0x9c, 0x80, 0x29, 0x3a,
    0x90, 0xb3, 0x8b, 0x9e, 0x90, 0x45, 0xbf, 0xf5, 0x68, 0x4b, 0x08, 0xcf, 0x44, 0xb8, 0xd4, 0x4c, 0x5b, 0xa0, 0xab,
    0x72, 0x52, 0x1c, 0xe4, 0xd2, 0x74, 0xa4, 0xda, 0x8a, 0x08, 0xfa, 0xa7, 0xc7, 0xdd, 0x00, 0x30, 0xa9, 0xe6, 0x64,
    0xab, 0xd5, 0x8b, 0xed, 0x9c, 0x79, 0xf8, 0x08, 0xd1, 0x8b, 0xc6, 0x22, 0x64, 0x0b, 0x33, 0x43, 0xd0, 0x80, 0xd4,
    0x44, 0x95, 0x2e, 0x6f, 0x5e, 0x13, 0x8d, 0x47, 0x62, 0x06, 0xeb, 0x80, 0x82, 0xc9, 0x41, 0xd5, 0x73, 0x8a, 0x30,
    0x23, 0x24, 0xe3, 0x7f, 0xb2, 0xa8, 0x0b, 0xed, 0x38, 0x42, 0x4c, 0xd7, 0xb0, 0xce, 0x98, 0xbd, 0xe1, 0xd5, 0xe4,
    0xc3, 0x1d, 0x15, 0x4a, 0xcf, 0xd1, 0x1f, 0x39, 0x26, 0x18, 0x93, 0xfc, 0x19, 0xb2, 0x2d, 0xab, 0xf2, 0x6e, 0xa1,
    0x9f, 0xaf, 0xd0, 0x8a, 0x2b, 0xa0, 0x56, 0xb0, 0x41, 0x6d, 0x43, 0xa4, 0x63, 0xf3, 0xaa, 0x7d, 0xaf, 0x35, 0x57,
    0xc2, 0x94, 0x4a, 0x65, 0x0b, 0x41, 0xde, 0xb8, 0xe2, 0x30, 0x12, 0x27, 0x9b, 0x66, 0x2b, 0x34, 0x5b, 0xb8, 0x99,
    0xe8, 0x28, 0x71, 0xd0, 0x95, 0x6b, 0x07, 0x4d, 0x3c, 0x7a, 0xb3, 0xe5, 0x29, 0xb3, 0xba, 0x8c, 0xcc, 0x2d, 0xe0,
    0xc9, 0xc0, 0x22, 0xec, 0x4c, 0xde, 0xf8, 0x58, 0x07, 0xfc, 0x19, 0xf2, 0x64, 0xe2, 0xc3, 0xe2, 0xd8, 0xb9, 0xfd,
    0x67, 0xa0, 0xbc, 0xf5, 0x2e, 0xc9, 0x49, 0x75, 0x62, 0x82, 0x27, 0x10, 0xf4, 0x19, 0x6f, 0x49, 0xf7, 0xb3, 0x84,
    0x14, 0xea, 0xeb, 0xe1, 0x2a, 0x31, 0xab, 0x47, 0x7d, 0x08, 0x29, 0xac, 0xbb, 0x72, 0xfa, 0xfa, 0x62, 0xb8, 0xc8,
    0xd3, 0x86, 0x89, 0x95, 0xfd, 0xdf, 0xcc, 0x9c, 0xad, 0xf1, 0xd4, 0x6c, 0x64, 0x23, 0x24, 0x2a, 0x56, 0x1f, 0x36,
    0xeb, 0xb7, 0xd6, 0xff, 0xda, 0x57, 0xf4, 0x50, 0x79, 0x08, 0x00,
};

// The 9-bit length field holds up to 511 characters.
constexpr std::size_t kMaxLength = 511;

using Bits = std::vector<bool>;

void PushLsbFirst(Bits& bits, unsigned value, int width) {
  for (int i = 0; i < width; ++i) bits.push_back((value >> i) & 1);
}

unsigned Crc(std::string_view data) {
  unsigned crc = 0;
  auto feed = [&crc](unsigned byte) {
    crc ^= byte;
    for (int i = 0; i < 8; ++i) crc = (crc & 1) ? (crc >> 1) ^ 0x8408 : crc >> 1;
  };
  feed(1);  // the format number, low byte first
  feed(0);
  for (char c : data) feed(static_cast<unsigned char>(c));
  return crc;
}

Bits Unprotected(std::string_view data) {
  static constexpr int kGroupBits[7] = {0, 4, 7, 11, 14, 18, 21};
  Bits bits;
  PushLsbFirst(bits, 0, 5);  // format prefix of Base 11
  PushLsbFirst(bits, Crc(data), 16);
  PushLsbFirst(bits, unsigned(data.size()), 9);
  for (std::size_t i = 0; i < data.size(); i += 6) {
    unsigned value = 0, weight = 1;
    const std::size_t n = std::min<std::size_t>(6, data.size() - i);
    for (std::size_t j = 0; j < n; ++j) {
      const char c = data[i + j];
      value += unsigned(c == ' ' ? 0 : c - '0' + 1) * weight;
      weight *= 11;
    }
    PushLsbFirst(bits, value, kGroupBits[n]);
  }
  return bits;
}

Bits Convolve(const Bits& in, const Level& level) {
  if (level.taps.empty()) return in;
  const std::size_t k = std::size_t(level.k);
  const std::size_t steps = (in.size() + k - 1) / k + std::size_t(level.t);
  Bits window((std::size_t(level.t) + 1) * k, false);
  Bits out;
  out.reserve(steps * level.taps.size());
  for (std::size_t step = 0; step < steps; ++step) {
    for (std::size_t i = window.size() - 1; i >= k; --i) window[i] = window[i - k];
    for (std::size_t j = 0; j < k; ++j) {
      const std::size_t at = step * k + j;
      window[j] = at < in.size() ? in[at] : false;
    }
    for (const std::vector<int>& taps : level.taps) {
      bool parity = false;
      for (int tap : taps) parity ^= window[std::size_t(tap)];
      out.push_back(parity);
    }
  }
  return out;
}

// Bit index carried by each data module (row-major over the (s-2) x (s-2) region): a
// bit-reversal order of the columns, shifted by two per row. Bits 1, 2 and 3 then change
// places with the bottom-left, top-left and bottom-right data modules, in that order; the
// top-right one keeps the bit the grid gives it.
std::vector<std::size_t> Placement(int s) {
  const std::size_t n = std::size_t(s - 2);
  int width = 0;
  while ((std::size_t(1) << width) < n) ++width;
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < (std::size_t(1) << width); ++i) {
    std::size_t r = 0;
    for (int b = 0; b < width; ++b)
      if (i & (std::size_t(1) << b)) r |= std::size_t(1) << (width - 1 - b);
    if (r < n) order.push_back(r);
  }
  std::vector<std::size_t> position(n);
  for (std::size_t i = 0; i < n; ++i) position[order[i]] = i;
  std::vector<std::size_t> grid(n * n);
  for (std::size_t row = 0; row < n; ++row) {
    const std::size_t k = n - 1 - row;
    for (std::size_t col = 0; col < n; ++col) grid[row * n + col] = n * order[(col + 2 * n - 2 * k) % n] + position[k];
  }
  const std::size_t corners[3] = {n * (n - 1), 0, n * n - 1};
  for (std::size_t bit = 1; bit <= 3; ++bit)
    for (std::size_t i = 0; i < grid.size(); ++i)
      if (grid[i] == bit) {
        std::swap(grid[i], grid[corners[bit - 1]]);
        break;
      }
  return grid;
}

const Level* FindLevel(unsigned mode) {
  for (const Level& l : Levels())
    if (l.mode == mode) return &l;
  return nullptr;
}

}  // namespace

std::vector<bool> ConvolveForMode(unsigned mode, const std::vector<bool>& in) {
  const Level* level = FindLevel(mode);
  return level ? Convolve(in, *level) : std::vector<bool>{};
}

int ConvolutionalSelfTest() {
  // A single input bit through each code gives (1 + t) steps of output, and the impulse
  // response of ECC 100 is the standard's: its two generators read as bit strings.
  for (const Level& level : Levels()) {
    const Bits out = Convolve(Bits{true}, level);
    const std::size_t expected = level.taps.empty() ? 1 : std::size_t(1 + level.t) * level.taps.size();
    if (out.size() != expected) return PRG_ECC_ENC_BAD_1;
  }
  static const char kEcc100Impulse[] = "11011001011011101010100100010111";
  const Bits out = Convolve(Bits{true}, *FindLevel(8));
  for (std::size_t i = 0; i < out.size(); ++i)
    if (out[i] != (kEcc100Impulse[i] == '1')) return PRG_ECC_ENC_BAD_2;
  return SUCCESS;
}

int BuildEcc000To140(unsigned mode, std::string_view text, int forcedRows, int forcedColumns, Symbol& symbol) {
  const Level* level = FindLevel(mode);
  if (!level) return USER_ECC_INVALID;
  if (text.empty()) return USER_DATA_ZERO_LENGTH;
  if (text.size() > kMaxLength) return USER_DATA_TOO_LONG;
  for (char c : text)
    if (c != ' ' && (c < '0' || c > '9')) return USER_INVALID_DATA;
  const Bits stream = Unprotected(text);
  const std::size_t headerBits = std::string_view(level->header).size() - 1;
  const std::size_t k = std::size_t(level->k);
  const std::size_t coded =
      level->taps.empty() ? stream.size() : level->taps.size() * ((stream.size() + k - 1) / k + std::size_t(level->t));
  const std::size_t needed = 1 + headerBits + coded;
  if (needed >= 21317) return USER_SQUARE_TOO_LARGE;
  int s = 0;
  if (forcedRows || forcedColumns) {
    if (forcedRows != forcedColumns) return USER_EDGE_INVALID;
    if (forcedRows < 9) return USER_SQUARE_EDGE_TOO_SMALL;
    if (forcedRows >= 50) return USER_SQUARE_EDGE_TOO_LARGE;
    if (forcedRows % 2 == 0) return USER_EDGE_INVALID;
    s = forcedRows;
    if (std::size_t(s - 2) * std::size_t(s - 2) < needed) return USER_DATA_TOO_LONG;
  } else {
    s = 9;
    while (std::size_t(s - 2) * std::size_t(s - 2) < needed) ++s;
    if (s % 2 == 0) ++s;
    if (s >= 50) return USER_DATA_TOO_LONG;
  }
  Bits bits;
  for (const char* h = level->header; *h; ++h) bits.push_back(*h == '1');
  const Bits protectedBits = Convolve(stream, *level);
  bits.insert(bits.end(), protectedBits.begin(), protectedBits.end());
  const std::size_t n = std::size_t(s - 2);
  bits.resize(n * n, false);
  for (std::size_t i = 0; i < bits.size(); ++i)
    if ((kMasterRandom[i / 8] >> (7 - i % 8)) & 1) bits[i] = !bits[i];
  symbol.Reset(s, s);
  for (int c = 0; c < s; ++c) {
    symbol.Set(0, c, c % 2 == 0);
    symbol.Set(s - 1, c, true);
  }
  for (int r = 0; r < s; ++r) {
    symbol.Set(r, 0, true);
    symbol.Set(r, s - 1, (s - 1 - r) % 2 == 0);
  }
  const std::vector<std::size_t> grid = Placement(s);
  for (std::size_t r = 0; r < n; ++r)
    for (std::size_t c = 0; c < n; ++c)
      if (bits[grid[r * n + c]]) symbol.Set(int(r + 1), int(c + 1), true);
  return SUCCESS;
}

}  // namespace dm
