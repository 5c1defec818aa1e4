// Pictures, sent in the first pass: family 3 writes the rows raw after one "SG" command,
// families 1 and 2 one nibble-coded command a row (or raw rows in fast bitmap mode).
#include <algorithm>
#include <new>
#include <vector>

#include "PrinterDrivers/drvtoshiba/TecDialect.h"
#include "PrinterDrivers/drvtoshiba/TecDriver.h"
#include "PrinterDrivers/shared/MonoBitmap.h"
#include "PrinterDrivers/shared/RowProgress.h"
#include "platform/gdi/Gdi.h"

namespace {

constexpr int kMergeMinimum = 23, kMergeNarrowing = 16;

// The rows top-down, a 1 bit black, the unused low bits of each row's last byte cleared.
std::vector<std::uint8_t> InkRows(const MonoBitmap& b, bool setPadding) {
  const int used = UsedRowBytes(b);
  std::vector<std::uint8_t> rows(std::size_t(used) * std::size_t(b.rows));
  const std::uint8_t mask = PaddingMask(b.width);
  for (int y = 0; y < b.rows; ++y) {
    std::uint8_t* row = rows.data() + std::size_t(y) * std::size_t(used);
    const std::uint8_t* in = BitmapRow(b, y);
    for (int i = 0; i < used; ++i) row[i] = std::uint8_t(~in[i]);
    if (setPadding) row[used - 1] |= mask;
    else row[used - 1] &= std::uint8_t(~mask);
  }
  return rows;
}

// A row moved right by `shift` bits, one byte wider when its last bits would fall off.
std::vector<std::uint8_t> Shifted(const std::uint8_t* row, int bytes, int width, int shift, bool fill) {
  const int outBits = width + shift;
  const int outBytes = (outBits + 7) / 8;
  std::vector<std::uint8_t> out(std::size_t(outBytes), 0);
  for (int x = 0; x < shift; ++x)
    if (fill) out[std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
  for (int x = 0; x < width && x / 8 < bytes; ++x)
    if (row[x / 8] & (0x80 >> (x % 8))) out[std::size_t((x + shift) / 8)] |= std::uint8_t(0x80 >> ((x + shift) % 8));
  return out;
}

std::string Nibbles(const std::uint8_t* row, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) {
    out += char(0x30 + (row[i] >> 4));
    out += char(0x30 + (row[i] & 0x0F));
  }
  return out;
}

void StorePlace(TecState& z, int number, int x, int y, int w, int h) {
  const int factor = z.Model().factor;
  const TecGraphicPlace place{number, x, y, x + (w - 1) * 100 / factor, y + (h - 1) * 100 / factor};
  for (int i = 0; i < z.placeCount; ++i)
    if (z.places[i].number == number) {
      z.places[i] = place;
      return;
    }
  if (z.placeCount < int(std::size(z.places))) z.places[z.placeCount++] = place;
}

const TecGraphicPlace* PlaceOf(const TecState& z, int number) {
  for (int i = 0; i < z.placeCount; ++i)
    if (z.places[i].number == number) return &z.places[i];
  return nullptr;
}

PrnWord Family3(TecState& z, MonoBitmap& b, int x, int y, bool variable, int number) {
  const bool merge = z.mergeRequest != 0;
  z.mergeRequest = 0;
  int width = b.width, rows = b.rows;
  if (merge) {
    width = width / 8 * 8;
    if (width > kMergeMinimum) width -= kMergeNarrowing;
    rows = std::max(rows - 1, 0);
    b.width = std::max(width, 1);
  }
  if (variable && !z.format)
    if (const TecGraphicPlace* p = PlaceOf(z, number))
      z.Command(TecFmt("XR;%04d,%04d,%04d,%04d,A", p->left, p->top, p->right, p->bottom));
  if (variable) StorePlace(z, number, x, y, b.width, rows);
  const std::vector<std::uint8_t> ink = InkRows(b, merge);
  const int bytes = UsedRowBytes(b);
  const int shift = z.Dots(x) % 8;
  // a picture that does not start on a byte keeps its right edge: each row one byte wider
  const int sentBytes = shift ? (b.width + shift + 7) / 8 : bytes;
  const char mode = z.settings.mergeMode ? '5' : '1';
  z.Raw(z.Start() + TecFmt("SG;%04d,%04d,%04d,%04d,%c,", x, y, b.width + shift, rows, mode));
  RowProgress progress(z.session, z.localPort, rows, b.width);
  for (int r = 0; r < rows && !z.Failed(); ++r) {
    const std::uint8_t* row = ink.data() + std::size_t(r) * std::size_t(bytes);
    if (!shift) {
      z.Raw(std::string_view(reinterpret_cast<const char*>(row), std::size_t(bytes)));
      progress.Sent(r + 1);
      continue;
    }
    const std::vector<std::uint8_t> moved = Shifted(row, bytes, b.width, shift, merge);
    std::string out(reinterpret_cast<const char*>(moved.data()), moved.size());
    out.resize(std::size_t(sentBytes), '\0');
    z.Raw(out);
    progress.Sent(r + 1);
  }
  z.Command("");
  return z.Failed() ? 0 : 1;
}

PrnWord Older(TecState& z, const MonoBitmap& b, int x, int y, bool variable) {
  const std::vector<std::uint8_t> ink = InkRows(b, false);
  const int bytes = UsedRowBytes(b), rows = b.rows;
  const int factor = z.Model().factor;
  RowProgress progress(z.session, z.localPort, rows, b.width);
  if (z.settings.fastBitmap) {
    if (variable)
      z.Raw(z.Start() + kTecClearByte + TecFmt("%%;%04d,%04d,%04d,%04d,%04d,%04d,%04d,%04d,0,", x, y,
                                           x + (b.width - 1) * 100 / factor, y + (rows - 1) * 100 / factor, x, y, bytes,
                                           rows));
    else
      z.Raw(z.Start() + kTecClearByte + TecFmt("#;0000,0000,0000,0000,%04d,%04d,%04d,%04d,0,", x, y, bytes, rows));
    z.Raw(std::string_view(reinterpret_cast<const char*>(ink.data()), ink.size()));
    progress.Sent(rows);
    z.Command("");
    return z.Failed() ? 0 : 1;
  }
  for (int r = 0; r < rows && !z.Failed(); ++r) {
    const std::uint8_t* row = ink.data() + std::size_t(r) * std::size_t(bytes);
    std::string head;
    if (r == 0)
      head = z.Family() == 2 ? TecFmt("SG0;%04d,%04d,%02d,%03d,", x, y, (rows + 7) / 8, bytes)
                             : TecFmt("SG0;%04d,%04d,%03d,%03d,A,%c,", x, y, (rows + 7) / 8, bytes, z.format ? 'Y' : 'X');
    else
      head = "SG1;";
    z.Raw(z.Start() + head + Nibbles(row, bytes));
    z.Command("");
    progress.Sent(r + 1);
  }
  return z.Failed() ? 0 : 1;
}

PrnWord BitBlt(PRNIO_SESSION* s, const PrnWord* a) {
  TecState& z = State(s);
  z.printed = true;
  const int number = ++z.graphicNumber;
  const bool variable = z.nextVariable || z.nextCounter;
  z.nextVariable = z.nextCounter = false;
  if (z.pass != 1 || !(z.format || variable)) return 0;
  MonoBitmap b;
  if (!ReadMonoBitmap(FromPrnWord<std::remove_pointer_t<HBITMAP>>(a[2]), &b) || b.width <= 0 || b.rows <= 0) return 0;
  const int x = std::max(int(a[0]), 0), y = std::max(int(a[1]), 0);
  return z.Family() == 3 ? Family3(z, b, x, y, variable, number) : Older(z, b, x, y, variable);
}

}  // namespace

PrnWord TecBlackArea(TecState& z, int left, int top, int right, int bottom) try {
  MonoBitmap b = WhiteBitmap(std::max(z.Dots(right - left), 1), std::max(z.Dots(bottom - top), 1));
  std::fill(b.bits.begin(), b.bits.end(), std::uint8_t(0));
  return Older(z, b, std::max(left, 0), std::max(top, 0), false);
} catch (const std::bad_alloc&) {
  return 0;
}

PrnWord TecBitBlt(PRNIO_SESSION* s, const PrnWord* a) {
  try {
    return BitBlt(s, a);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}
