#include "PrinterDrivers/drvdpl/DplImages.h"

#include <cstdio>

namespace {

constexpr int kLongestRun = 254;  // rows one repeat record may stand for

int UsedBytes(int width) { return (width + 7) / 8; }

// The row as the printer takes it: ink set, the bits beyond the width clear.
std::string HexRow(const DplPicture& p, int y) {
  const int n = UsedBytes(p.width);
  std::string text;
  char hex[16];
  std::snprintf(hex, sizeof hex, "80%02X", n);
  text += hex;
  for (int i = 0; i < n; ++i) {
    std::uint8_t b = std::uint8_t(~p.bits[std::size_t(y) * std::size_t(p.rowBytes) + std::size_t(i)]);
    if (i == n - 1 && p.width % 8) b &= std::uint8_t(0xFF << (8 - p.width % 8));
    std::snprintf(hex, sizeof hex, "%02X", b);
    text += hex;
  }
  return text;
}

void WriteRun(std::string& out, const std::string& row, int length) {
  out += row;
  out += "\r\n";
  if (length > 1) {
    char repeat[24];
    std::snprintf(repeat, sizeof repeat, "0000FF%02X\r\n", length - 1);
    out += repeat;
  }
}

}  // namespace

std::string DplHexImageRecords(const DplPicture& p) {
  if (p.width <= 0 || p.rows <= 0 || UsedBytes(p.width) > kDplHexRowBytes) return {};
  std::string out;
  std::string run;
  int length = 0;
  for (int y = p.rows - 1; y >= 0; --y) {
    std::string row = HexRow(p, y);
    if (length > 0 && row == run) {
      if (++length == kLongestRun) {
        WriteRun(out, run, length);
        length = 0;
      }
      continue;
    }
    if (length > 0) WriteRun(out, run, length);
    run = std::move(row);
    length = 1;
  }
  if (length > 0) WriteRun(out, run, length);
  out += "FFFF\r\n\r\n";
  return out;
}

namespace {

void Put16(std::string& s, std::size_t at, int v) {
  s[at] = char(v & 0xFF);
  s[at + 1] = char((v >> 8) & 0xFF);
}

void PcxRow(const std::uint8_t* bytes, int n, std::string& out) {
  int i = 0;
  while (i < n) {
    int run = 1;
    while (i + run < n && run < 63 && bytes[i + run] == bytes[i]) ++run;
    if (run == 1 && bytes[i] < 0xC0) {
      out += char(bytes[i]);
    } else {
      out += char(0xC0 + run);
      out += char(bytes[i]);
    }
    i += run;
  }
}

}  // namespace

std::string DplPcxImage(const DplPicture& p) {
  if (p.width <= 0 || p.rows <= 0 || p.width > 0x10000 || p.rows > 0x10000) return {};
  const int n = UsedBytes(p.width);
  std::string out(128, '\0');
  out[0] = 0x0A;
  out[1] = 5;
  out[2] = 1;
  out[3] = 1;
  Put16(out, 8, p.width - 1);
  Put16(out, 10, p.rows - 1);
  const unsigned char palette[8] = {0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  for (int i = 0; i < 8; ++i) out[std::size_t(16 + i)] = char(palette[i]);
  out[65] = 1;
  Put16(out, 66, n);
  Put16(out, 68, 1);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(n));
  for (int y = 0; y < p.rows; ++y) {
    const std::uint8_t* from = &p.bits[std::size_t(y) * std::size_t(p.rowBytes)];
    row.assign(from, from + n);
    if (p.width % 8) row[std::size_t(n - 1)] |= std::uint8_t(0xFF >> (p.width % 8));
    PcxRow(row.data(), n, out);
  }
  return out;
}
