#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>

#include "PrinterDrivers/drvzpl/ZplGraphics.h"

void ZplInkRows(ZplPicture& p) {
  const int used = (p.width + 7) / 8;
  const int tailBits = p.width % 8;
  if (p.rows <= 0 || p.rowBytes <= 0) return;
  // the rows lie back to back: all their bytes turned in one loop, eight at a time (at -O2
  // the compiler keeps a loop of bytes a byte at a time), then each row's last picture byte
  // and padding put right
  std::uint8_t* const bits = p.bits.data();
  const std::size_t total = std::size_t(p.rowBytes) * std::size_t(p.rows);
  std::size_t i = 0;
  for (; i + 8 <= total; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bits + i, sizeof word);
    word = ~word;
    std::memcpy(bits + i, &word, sizeof word);
  }
  for (; i < total; ++i) bits[i] = std::uint8_t(~bits[i]);
  const bool masked = tailBits && used <= p.rowBytes;
  if (!masked && used >= p.rowBytes) return;
  const std::uint8_t tailMask = std::uint8_t(0xFF << (8 - tailBits));
  for (int y = 0; y < p.rows; ++y) {
    std::uint8_t* row = bits + std::size_t(y) * p.rowBytes;
    if (masked) row[used - 1] &= tailMask;
    // bytes that only pad the row to its stored width carry no ink
    for (int k = used; k < p.rowBytes; ++k) row[k] = 0;
  }
}

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Two characters as they lie in memory, read as one 16-bit word.
constexpr std::uint16_t TwoChars(char first, char second) {
  const unsigned a = static_cast<unsigned char>(first), b = static_cast<unsigned char>(second);
  return std::uint16_t(std::endian::native == std::endian::little ? a | b << 8 : a << 8 | b);
}

// Both hex digits of every byte, high one first.
constexpr std::array<std::uint16_t, 256> kHexPairs = [] {
  std::array<std::uint16_t, 256> t{};
  for (unsigned v = 0; v < 256; ++v) t[v] = TwoChars(kHex[v >> 4], kHex[v & 15]);
  return t;
}();

char* PutHexRow(char* d, const std::uint8_t* row, int bytes) {
  for (int i = 0; i < bytes; ++i, d += 2) std::memcpy(d, &kHexPairs[row[i]], 2);
  return d;
}

// Counts of 20 to 400 are 'g' to 'z', a rest of 1 to 19 'G' to 'Y'.
char* PutCount(char* out, int count) {
  if (count >= 20) *out++ = char(count / 20 + 'f');
  if (count % 20) *out++ = char(count % 20 + 'F');
  return out;
}

// A run of one hex digit: pieces of at most 400, each a count and the digit, two digits
// written out, one alone. Never longer than the run.
char* PutLongRun(char* out, std::size_t run, char digit) {
  while (run > 0) {
    const int piece = int(std::min<std::size_t>(run, 400));
    if (piece >= 3)
      out = PutCount(out, piece);
    else if (piece == 2)
      *out++ = digit;
    *out++ = digit;
    run -= std::size_t(piece);
  }
  return out;
}

// A run of 2 to 19 digits as written, two characters: the digit twice or the count letter
// and the digit. Index: the run times 16 plus the digit.
constexpr std::array<std::uint16_t, 20 * 16> kShortRuns = [] {
  std::array<std::uint16_t, 20 * 16> t{};
  for (unsigned run = 2; run < 20; ++run)
    for (unsigned digit = 0; digit < 16; ++digit) {
      t[run * 16 + digit] = TwoChars(run >= 3 ? char('F' + run) : kHex[digit], kHex[digit]);
    }
  return t;
}();

// A run of at least two digits, written at `out`.
[[gnu::always_inline]] inline char* PutRun(char* out, std::size_t run, unsigned digit) {
  if (run >= 20) [[unlikely]]
    return PutLongRun(out, run, kHex[digit]);
  std::memcpy(out, &kShortRuns[run * 16 + digit], 2);
  return out + 2;
}

// Where the bytes equal to `x` from `e` on end, before `end`: eight at a time (the last
// eight read again for the row's end).
const std::uint8_t* WholeBytesEnd(const std::uint8_t* e, const std::uint8_t* end, unsigned x) {
  if (e == end || *e != x) return e;
  if constexpr (std::endian::native == std::endian::little) {
    if (end - e >= 8) {
      const std::uint64_t eight = x * 0x0101010101010101ull;
      std::uint64_t word;
      for (; end - e >= 8; e += 8) {
        std::memcpy(&word, e, sizeof word);
        if (word != eight) return e + std::countr_zero(word ^ eight) / 8;
      }
      if (e == end) return e;
      std::memcpy(&word, end - 8, sizeof word);
      const std::uint64_t differ = (word ^ eight) >> (8 * (8 - (end - e)));
      return differ ? e + std::countr_zero(differ) / 8 : end;
    }
  }
  while (e < end && *e == x) ++e;
  return e;
}

// The row's hex digits with their runs counted, read straight from the bytes and written
// at `d` (room for two characters a byte). Most bytes start a run: their two digits are
// written as they are, and rewritten as a count only when the next byte goes on with the
// low digit's run. Whole bytes of the run's digit (white or black) are stepped over eight
// at a time.
char* PutCompressedRow(char* d, const std::uint8_t* row, std::size_t count) {
  const std::uint8_t* const end = row + count;
  unsigned v = 16;  // the digit of the run written last; none before the first byte
  for (const std::uint8_t* b = row; b < end;) {
    const unsigned x = *b;
    if ((x >> 4) != v) {
      std::memcpy(d, &kHexPairs[x], 2);
      d += 2;
      v = x & 15u;
      ++b;
      continue;
    }
    // the run goes on: so far it is the last character written, or the last two when the
    // byte before was both its digit
    std::size_t run = 1 + ((b[-1] >> 4) == v);
    char* const start = d - run;
    const std::uint8_t* next = b;  // the byte whose low digit starts the next run
    if ((x & 15u) == v) {
      const std::uint8_t* e = WholeBytesEnd(b + 1, end, x);
      run += std::size_t(e - b) * 2;
      if (e == end || (*e >> 4) != v) {
        d = PutRun(start, run, v);
        b = e;
        continue;
      }
      next = e;
    }
    d = PutRun(start, run + 1, v);
    v = *next & 15u;
    *d++ = kHex[v];
    b = next + 1;
  }
  return d;
}

// Whether two rows of `count` bytes are the same, eight bytes at a time (the last eight
// read again for the rest).
bool SameRow(const std::uint8_t* a, const std::uint8_t* b, std::size_t count) {
  if (count < 8) {
    for (std::size_t i = 0; i < count; ++i)
      if (a[i] != b[i]) return false;
    return true;
  }
  std::uint64_t x, y;
  for (std::size_t i = 0; i + 8 <= count; i += 8) {
    std::memcpy(&x, a + i, sizeof x);
    std::memcpy(&y, b + i, sizeof y);
    if (x != y) return false;
  }
  std::memcpy(&x, a + count - 8, sizeof x);
  std::memcpy(&y, b + count - 8, sizeof y);
  return x == y;
}

}  // namespace

ZplGraphicText ZplHexGraphic(const ZplPicture& p, bool compress, std::string room) {
  ZplGraphicText g{std::move(room), 0};
  const std::size_t rowBytes = std::size_t(std::max(p.rowBytes, 0)), rows = std::size_t(std::max(p.rows, 0));
  // The text is written over the room's old characters and cut to its length at the end;
  // the room only grows (by half at least) when a row could pass its end.
  std::string& t = g.text;
  std::size_t at = 0;
  auto roomFor = [&](std::size_t n) {
    if (t.size() - at < n) t.resize(std::max(at + n, t.size() + t.size() / 2));
    return t.data() + at;
  };
  if (!compress) {
    for (std::size_t y = 0; y < rows; ++y) {
      char* d = PutHexRow(roomFor(rowBytes * 2 + 2), p.bits.data() + y * rowBytes, int(rowBytes));
      *d++ = '\r';
      *d++ = '\n';
      at += rowBytes * 2 + 2;
    }
    g.count = rowBytes * 2 * rows;
    t.resize(at);
    return g;
  }
  // a row the same as the one before is one ':'; room for every row written out, its line
  // end and the last one
  const std::size_t most = rows * (rowBytes * 2 + 2) + 2;
  if (t.size() < most) t.resize(most);
  char* const text = t.data();
  char* d = text;
  std::size_t written = 0;  // rows written out
  const std::uint8_t* previous = nullptr;
  for (std::size_t y = 0; y < rows; ++y) {
    const std::uint8_t* row = p.bits.data() + y * rowBytes;
    if (written > 0 && SameRow(row, previous, rowBytes)) {
      *d++ = ':';
      continue;
    }
    if (written > 0) {
      *d++ = '\r';
      *d++ = '\n';
    }
    d = PutCompressedRow(d, row, rowBytes);
    previous = row;
    ++written;
  }
  // the data characters: all but the line ends between rows written out
  g.count = std::size_t(d - text) - (written > 0 ? (written - 1) * 2 : 0);
  *d++ = '\r';
  *d++ = '\n';
  t.resize(std::size_t(d - text));
  return g;
}

std::string ZplBase64(const std::uint8_t* data, std::size_t size) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((size + 2) / 3 * 4);
  for (std::size_t i = 0; i < size; i += 3) {
    const std::uint32_t v = std::uint32_t(data[i]) << 16 | (i + 1 < size ? std::uint32_t(data[i + 1]) << 8 : 0) |
                            (i + 2 < size ? data[i + 2] : 0);
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += i + 1 < size ? kAlphabet[v >> 6 & 63] : '=';
    out += i + 2 < size ? kAlphabet[v & 63] : '=';
  }
  return out;
}

std::uint16_t ZplCrc16(std::string_view text) {
  std::uint16_t crc = 0;
  for (unsigned char c : text) {
    crc ^= std::uint16_t(c << 8);
    for (int bit = 0; bit < 8; ++bit) crc = std::uint16_t(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
  }
  return crc;
}

ZplGraphicText ZplZ64Graphic(const ZplPicture& p) {
  // sized for the worst case, so a picture that does not shrink still goes whole
  uLongf size = compressBound(uLong(p.bits.size()));
  std::vector<std::uint8_t> packed(size);
  if (compress2(packed.data(), &size, p.bits.data(), uLong(p.bits.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
    return {{}, 0};
  const std::string b64 = ZplBase64(packed.data(), size);
  char crc[8];
  std::snprintf(crc, sizeof crc, "%04X", unsigned(ZplCrc16(b64)));
  return {":Z64:" + b64 + ":" + crc + "\r\n", b64.size()};
}
