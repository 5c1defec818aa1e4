#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "PrinterDrivers/drvzpl/ZplGraphics.h"

void ZplInkRows(ZplPicture& p) {
  const int used = (p.width + 7) / 8;
  const int tailBits = p.width % 8;
  for (int y = 0; y < p.rows; ++y) {
    std::uint8_t* row = p.bits.data() + std::size_t(y) * p.rowBytes;
    const int inverted = std::min(used, p.rowBytes);
    int i = 0;
    // eight bytes a step
    for (; i + 8 <= inverted; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, row + i, sizeof word);
      word = ~word;
      std::memcpy(row + i, &word, sizeof word);
    }
    for (; i < inverted; ++i) row[i] = std::uint8_t(~row[i]);
    if (tailBits && used <= p.rowBytes) row[used - 1] &= std::uint8_t(0xFF << (8 - tailBits));
    // bytes that only pad the row to its stored width carry no ink
    for (int k = used; k < p.rowBytes; ++k) row[k] = 0;
  }
}

namespace {

const char kHex[] = "0123456789ABCDEF";

void AppendHexRow(std::string& out, const std::uint8_t* row, int bytes) {
  const std::size_t at = out.size();
  out.resize(at + std::size_t(bytes) * 2);
  char* d = out.data() + at;
  for (int i = 0; i < bytes; ++i) {
    *d++ = kHex[row[i] >> 4];
    *d++ = kHex[row[i] & 15];
  }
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

// The row's hex digits with their runs counted, read straight from the bytes and appended
// to `out`: a row is mostly whole bytes of one digit (white or black), stepped over eight
// bytes at a time; a byte of two digits ends a run at most twice.
void AppendCompressedRow(std::string& out, const std::uint8_t* row, int bytes) {
  const std::size_t at = out.size(), count = std::size_t(std::max(bytes, 0));
  if (count == 0) return;
  out.resize(at + count * 2);  // each run takes at most its own length
  char* const start = out.data() + at;
  char* d = start;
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
  d = PutRun(d, run, kHex[v]);
  out.resize(at + std::size_t(d - start));
}

}  // namespace

ZplGraphicText ZplHexGraphic(const ZplPicture& p, bool compress, std::string room) {
  ZplGraphicText g{std::move(room), 0};
  g.text.clear();
  if (!compress) {
    g.text.reserve((std::size_t(p.rowBytes) * 2 + 2) * std::size_t(std::max(p.rows, 0)));
    for (int y = 0; y < p.rows; ++y) {
      AppendHexRow(g.text, p.bits.data() + std::size_t(y) * p.rowBytes, p.rowBytes);
      g.text += "\r\n";
      g.count += std::size_t(p.rowBytes) * 2;
    }
    return g;
  }
  // a row the same as the one before is one ':'
  g.text.reserve(p.bits.size() + 2);
  const std::uint8_t* previous = nullptr;
  const std::size_t rowBytes = std::size_t(std::max(p.rowBytes, 0));
  for (int y = 0; y < p.rows; ++y) {
    const std::uint8_t* row = p.bits.data() + std::size_t(y) * rowBytes;
    if (y > 0 && (rowBytes == 0 || std::memcmp(row, previous, rowBytes) == 0)) {
      g.text += ':';
      g.count += 1;
      continue;
    }
    if (y > 0) g.text += "\r\n";
    const std::size_t before = g.text.size();
    AppendCompressedRow(g.text, row, p.rowBytes);
    g.count += g.text.size() - before;
    previous = row;
  }
  g.text += "\r\n";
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
