#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "PrinterDrivers/drvzpl/ZplGraphics.h"

void ZplInkRows(ZplPicture& p) {
  const int used = (p.width + 7) / 8;
  const int tailBits = p.width % 8;
  if (p.rows <= 0 || p.rowBytes <= 0) return;
  // the rows lie back to back: all their bytes turned eight at a time, then each row's last
  // picture byte and padding put right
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

const char kHex[] = "0123456789ABCDEF";

// Both hex digits of every byte, high one first, as they lie in memory.
const std::array<std::uint16_t, 256>& HexPairs() {
  static const std::array<std::uint16_t, 256> pairs = [] {
    std::array<std::uint16_t, 256> t{};
    for (int v = 0; v < 256; ++v) {
      const char two[2] = {kHex[v >> 4], kHex[v & 15]};
      std::memcpy(&t[std::size_t(v)], two, 2);
    }
    return t;
  }();
  return pairs;
}

char* PutHexRow(char* d, const std::uint8_t* row, int bytes, const std::array<std::uint16_t, 256>& pairs) {
  for (int i = 0; i < bytes; ++i, d += 2) std::memcpy(d, &pairs[row[i]], 2);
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

// The same, kept in the row's loop for the common short run of a text picture's edges: a
// count letter at most, then the digit.
[[gnu::always_inline]] inline char* PutRun(char* out, std::size_t run, char digit) {
  if (run >= 20) return PutLongRun(out, run, digit);
  if (run >= 3) *out++ = char(run + 'F');
  if (run == 2) *out++ = digit;
  if (run > 0) *out++ = digit;
  return out;
}

// The row's hex digits with their runs counted, read straight from the bytes and written
// at `d` (room for two characters a byte and one more): a row is mostly whole bytes of one
// digit (white or black), stepped over eight bytes at a time; a byte of two digits ends a
// run at most twice.
char* PutCompressedRow(char* d, const std::uint8_t* row, std::size_t count) {
  if (count == 0) return d;
  unsigned v = row[0] >> 4;  // the digit of the run, and its length in digits
  std::size_t run = 0;
  std::size_t b = 0;
  while (b < count) {
    const std::uint8_t whole = std::uint8_t(v * 17);
    if (row[b] == whole) {
      // whole bytes of the run's digit
      const std::uint64_t eight = whole * 0x0101010101010101ull;
      std::size_t e = b + 1;
      for (std::uint64_t word; e + 8 <= count; e += 8) {
        std::memcpy(&word, row + e, sizeof word);
        if (word != eight) break;
      }
      while (e < count && row[e] == whole) ++e;
      run += (e - b) * 2;
      b = e;
      continue;
    }
    const unsigned high = row[b] >> 4, low = row[b] & 15u;
    if (high != v) {
      d = PutRun(d, run, kHex[v]);
      v = high;
      run = 0;
    }
    ++run;
    if (low != v) {
      d = PutRun(d, run, kHex[v]);
      v = low;
      run = 0;
    }
    ++run;
    ++b;
  }
  return PutRun(d, run, kHex[v]);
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
    const std::array<std::uint16_t, 256>& pairs = HexPairs();
    for (std::size_t y = 0; y < rows; ++y) {
      char* d = PutHexRow(roomFor(rowBytes * 2 + 2), p.bits.data() + y * rowBytes, int(rowBytes), pairs);
      *d++ = '\r';
      *d++ = '\n';
      at += rowBytes * 2 + 2;
    }
    g.count = rowBytes * 2 * rows;
    t.resize(at);
    return g;
  }
  // a row the same as the one before is one ':'
  const std::uint8_t* previous = nullptr;
  for (std::size_t y = 0; y < rows; ++y) {
    const std::uint8_t* row = p.bits.data() + y * rowBytes;
    char* d = roomFor(rowBytes * 2 + 3);
    if (y > 0 && (rowBytes == 0 || std::memcmp(row, previous, rowBytes) == 0)) {
      *d = ':';
      at += 1;
      g.count += 1;
      continue;
    }
    if (y > 0) {
      *d++ = '\r';
      *d++ = '\n';
      at += 2;
    }
    const std::size_t written = std::size_t(PutCompressedRow(d, row, rowBytes) - d);
    at += written;
    g.count += written;
    previous = row;
  }
  char* d = roomFor(2);
  d[0] = '\r';
  d[1] = '\n';
  t.resize(at + 2);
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
