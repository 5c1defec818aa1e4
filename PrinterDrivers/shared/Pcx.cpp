#include "PrinterDrivers/shared/Pcx.h"

#include <vector>

int EncodeRowRuns(const std::uint8_t* source, std::uint8_t* destination, int length, PcxRuns runs) {
  int out = 0;
  int i = 0;
  while (i < length) {
    const std::uint8_t b = source[i];
    int run = 1;
    while (i + run < length && run < kPcxLongestRun && source[i + run] == b) ++run;
    if (run == 1 && b < 0xC0 && runs == PcxRuns::Pcx) {
      destination[out++] = b;
    } else {
      destination[out++] = std::uint8_t(0xC0 + run);
      destination[out++] = b;
    }
    i += run;
  }
  return out;
}

int PcxRleEncodeRow(const std::uint8_t* source, std::uint8_t* destination, int length) {
  return EncodeRowRuns(source, destination, length, PcxRuns::Pcx);
}

int CompressRowsRle(std::uint8_t* firstRow, std::uint8_t* scratch, int rowLength, std::uint8_t mask, int rowCount,
                    int stride, PcxRuns runs) {
  if (rowLength <= 0) return 0;
  int total = 0;
  for (int y = 0; y < rowCount; ++y) {
    std::uint8_t* row = firstRow + std::ptrdiff_t(y) * stride;
    row[rowLength - 1] |= mask;
    total += EncodeRowRuns(row, scratch, rowLength, runs);
  }
  return total;
}

namespace {
void Put16(std::uint8_t* at, int value) {
  at[0] = std::uint8_t(value & 0xFF);
  at[1] = std::uint8_t((value >> 8) & 0xFF);
}
}  // namespace

void FillPcxHeader(std::uint8_t* h, int bytesPerLine, int width, int height, const PcxVariant& v) {
  h[0] = 0x0A;
  h[1] = v.version;
  h[2] = 1;
  h[3] = 1;
  Put16(h + 4, 0);
  Put16(h + 6, 0);
  Put16(h + 8, v.xmaxIsWidth ? width : width - 1);
  Put16(h + 10, height - 1);
  h[16] = h[17] = h[18] = 0;  // entry 0 black
  h[19] = h[20] = h[21] = 0xFF;
  if (v.whitePaletteTail) h[22] = h[23] = 0xFF;
  h[64] = 0;
  h[65] = 1;
  Put16(h + 66, bytesPerLine);
  Put16(h + 68, 1);
}

int InitPcxHeader(std::uint8_t* header, int bytesPerLine, int width, int height) {
  FillPcxHeader(header, bytesPerLine, width, height, PcxVariant{});
  return 1;
}

int PcxBytesPerLine(const MonoBitmap& b, const PcxVariant& v) {
  const int n = UsedRowBytes(b);
  return v.evenBytesPerLine && n % 2 ? n + 1 : n;
}

std::string PcxRowBytes(const MonoBitmap& b, int y, const PcxVariant& v) {
  const int n = UsedRowBytes(b);
  std::string row(reinterpret_cast<const char*>(BitmapRow(b, y)), std::size_t(n));
  const std::uint8_t mask = PaddingMask(b.width);
  auto& last = reinterpret_cast<std::uint8_t&>(row.back());
  last = v.paddingBitsSet ? std::uint8_t(last | mask) : std::uint8_t(last & ~mask);
  if (PcxBytesPerLine(b, v) > n) row += char(0xFF);
  return row;
}

std::string PcxFileOf(const MonoBitmap& b, const PcxVariant& v, std::vector<std::size_t>* rowEnds) {
  // the header's sizes are 16-bit
  const int xmax = v.xmaxIsWidth ? b.width : b.width - 1;
  if (b.width <= 0 || b.rows <= 0 || xmax > 0xFFFF || b.rows > 0x10000 || b.rowBytes < UsedRowBytes(b) ||
      b.bits.size() < std::size_t(b.rowBytes) * std::size_t(b.rows))
    return {};
  std::string out(kPcxHeaderBytes, '\0');
  const int bytesPerLine = PcxBytesPerLine(b, v);
  FillPcxHeader(reinterpret_cast<std::uint8_t*>(out.data()), bytesPerLine, b.width, b.rows, v);
  std::vector<std::uint8_t> scratch(std::size_t(bytesPerLine) * 2);
  for (int y = 0; y < b.rows; ++y) {
    const std::string row = PcxRowBytes(b, y, v);
    const int n = EncodeRowRuns(reinterpret_cast<const std::uint8_t*>(row.data()), scratch.data(), int(row.size()), v.runs);
    out.append(reinterpret_cast<const char*>(scratch.data()), std::size_t(n));
    if (rowEnds) rowEnds->push_back(out.size());
  }
  return out;
}

std::string StuffEscapes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    out += c;
    if (c == '\x1B') out += c;
  }
  return out;
}
