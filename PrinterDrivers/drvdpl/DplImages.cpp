#include "PrinterDrivers/drvdpl/DplImages.h"

#include <cstdio>

#include "PrinterDrivers/shared/Pcx.h"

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

// Header bytes 22 and 23 white too, as this driver has always sent them.
std::string DplPcxImage(const DplPicture& p) { return PcxFileOf(p, {.whitePaletteTail = true}); }
