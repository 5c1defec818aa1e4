#include <zlib.h>

#include <cstdio>

#include "PrinterDrivers/drvzpl/ZplGraphics.h"

void ZplInkRows(ZplPicture& p) {
  const int used = (p.width + 7) / 8;
  const int tailBits = p.width % 8;
  for (int y = 0; y < p.rows; ++y) {
    std::uint8_t* row = p.bits.data() + std::size_t(y) * p.rowBytes;
    for (int i = 0; i < used && i < p.rowBytes; ++i) row[i] = std::uint8_t(~row[i]);
    if (tailBits && used <= p.rowBytes) row[used - 1] &= std::uint8_t(0xFF << (8 - tailBits));
    // bytes that only pad the row to its stored width carry no ink
    for (int i = used; i < p.rowBytes; ++i) row[i] = 0;
  }
}

namespace {

const char kHex[] = "0123456789ABCDEF";

std::string HexRow(const std::uint8_t* row, int bytes) {
  std::string out;
  out.reserve(std::size_t(bytes) * 2);
  for (int i = 0; i < bytes; ++i) {
    out += kHex[row[i] >> 4];
    out += kHex[row[i] & 15];
  }
  return out;
}

// Counts of 20 to 400 are 'g' to 'z', a rest of 1 to 19 'G' to 'Y'.
void AppendCount(std::string& out, int count) {
  if (count >= 20) out += char(count / 20 + 'f');
  if (count % 20) out += char(count % 20 + 'F');
}

std::string CompressRow(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i < hex.size();) {
    std::size_t run = 1;
    while (i + run < hex.size() && hex[i + run] == hex[i]) ++run;
    for (std::size_t left = run; left > 0;) {
      const int piece = int(std::min<std::size_t>(left, 400));
      if (piece >= 3)
        AppendCount(out, piece);
      else if (piece == 2)
        out += hex[i];
      out += hex[i];
      left -= std::size_t(piece);
    }
    i += run;
  }
  return out;
}

}  // namespace

ZplGraphicText ZplHexGraphic(const ZplPicture& p, bool compress) {
  ZplGraphicText g{{}, 0};
  std::string previous;
  for (int y = 0; y < p.rows; ++y) {
    const std::string hex = HexRow(p.bits.data() + std::size_t(y) * p.rowBytes, p.rowBytes);
    if (!compress) {
      g.text += hex + "\r\n";
      g.count += hex.size();
      continue;
    }
    std::string row = CompressRow(hex);
    if (y > 0 && row == previous) {
      g.text += ':';
      g.count += 1;
      continue;
    }
    if (y > 0) g.text += "\r\n";
    g.text += row;
    g.count += row.size();
    previous = std::move(row);
  }
  if (compress) g.text += "\r\n";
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
