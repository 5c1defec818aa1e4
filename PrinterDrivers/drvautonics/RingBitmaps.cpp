// Bitmap fields: a monochrome picture as the printer's image command and its rows (binary,
// hexadecimal or run-length coded), a colour picture dithered into one plane per ribbon
// colour, each plane to the head that carries its colour.
#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "PrinterDrivers/drvautonics/RingBitmapData.h"
#include "PrinterDrivers/drvautonics/RingDriver.h"
#include "PrinterDrivers/framework/ColourBitmap.h"
#include "PrinterDrivers/framework/DriverBitmap.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "platform/event/MessagePump.h"
#include "platform/gdi/Gdi.h"

namespace {

constexpr int kBitmapKind = 5;
constexpr int kProgressSize = 100;
constexpr std::size_t kChunk = 16384;
constexpr std::size_t kProgressBlock = 512;
constexpr int kProgressSteps = 10;

// Rows as the driver receives them: top row first, a set bit white.
struct MonoRows {
  int width = 0, height = 0;
  std::size_t stride = 0, rowBytes = 0;
  const std::uint8_t* rows = nullptr;
};

bool Progress(const RingState& z, int width, int height) {
  return (height > kProgressSize || width > kProgressSize) && RingHasServer(z);
}

// "x, y" of an image command with its margins taken off, in dots or millimetres.
std::string Position(const RingState& z, int x, int y, const char* between) {
  return RingXPosition(z, x) + between + RingYPosition(z, y);
}

int SendCompressed(RingState& z, int x, int y, const MonoRows& m) {
  std::vector<std::uint8_t> ink(m.rowBytes * std::size_t(m.height));
  for (int r = 0; r < m.height; ++r)
    RingInkRow(m.rows + std::size_t(r) * m.stride, m.width, ink.data() + std::size_t(r) * m.rowBytes);
  if (!RingSendText(z, "BIF(" + std::to_string(z.bitmapCount) + ", " + Position(z, x, y, ", ") + ", 2)")) return 0;
  const std::vector<std::uint8_t> block = RingBuildAixBlock(m.width, m.height, m.rowBytes, ink.data());
  if (block.empty()) return 0;
  if (block.size() > kProgressBlock && RingHasServer(z) && z.localPortName) {
    const std::size_t part = block.size() / kProgressSteps;
    RingServe(z, SRV_StartBitmapStatus, kProgressSteps);
    int chunk = 0;
    bool ok = true;
    // ten chunks, and an eleventh with what the division left
    for (std::size_t at = 0; at < block.size() && ok; at += part, ++chunk) {
      RingServe(z, SRV_UpdateBitmapStatus, PrnWord(chunk));
      const std::size_t n = std::min(part, block.size() - at);
      ok = RingWriteBytes(z, block.data() + at, int(n)) == int(n);
    }
    RingServe(z, SRV_UpdateBitmapStatus, PrnWord(chunk));
    RingServe(z, SRV_EndBitmapStatus, 0);
    return ok ? 1 : 0;
  }
  for (std::size_t at = 0; at < block.size(); at += kChunk) {
    const std::size_t n = std::min(kChunk, block.size() - at);
    if (RingWriteBytes(z, block.data() + at, int(n)) != int(n)) return 0;
  }
  return 1;
}

// The image command and its rows; false when a write failed.
bool SendMono(RingState& z, int x, int y, const MonoRows& m) {
  if (z.out.cancelled) return true;
  if (z.opt.rle && !z.opt.noRle) return SendCompressed(z, x, y, m) != 0;
  const bool hex = z.opt.hexBitmaps && z.opt.printerClass != 0;
  const std::size_t b = m.rowBytes;
  const std::string head = std::string(hex ? "BTG(" : "BIM(") + std::to_string(z.bitmapCount) + "," +
                           Position(z, x, y, ",") + "," + std::to_string(hex ? 2 * b : b) + "," +
                           std::to_string(m.height) + ")";
  if (!RingSendText(z, head)) return false;
  const bool progress = Progress(z, m.width, m.height);
  const int step = std::max(m.height / kProgressSteps, 1);
  if (progress) RingServe(z, SRV_StartBitmapStatus, PrnWord(m.height));
  std::vector<std::uint8_t> row(b);
  std::string text(2 * b, '\0');
  bool ok = true;
  int done = 0;
  for (; done < m.height && ok; ++done) {
    if (progress && done % step == 0) RingServe(z, SRV_UpdateBitmapStatus, PrnWord(done));
    const std::uint8_t* in = m.rows + std::size_t(done) * m.stride;
    for (std::size_t i = 0; i < b; ++i) row[i] = std::uint8_t(~in[i]);
    if (m.width % 8 && std::size_t((m.width + 7) / 8) == b) row[b - 1] &= std::uint8_t(0xFF00u >> (m.width % 8));
    if (hex) {
      for (std::size_t i = 0; i < b; ++i) std::snprintf(&text[2 * i], 3, "%02X", row[i]);
      ok = RingWriteBytes(z, text.data(), int(2 * b)) == int(2 * b);
    } else {
      ok = RingWriteBytes(z, row.data(), int(b)) == int(b);
    }
    if (!z.opt.noDelay) plat::DispatchPendingMessages();
  }
  if (progress) {
    RingServe(z, SRV_UpdateBitmapStatus, PrnWord(done));
    RingServe(z, SRV_EndBitmapStatus, 0);
  }
  return ok;
}

void OutOfMemory(const char* caption) {
  HostAsk({"RINGBITMAPMEMORY", caption, "Out of memory!", {}, HostButtons::Ok, 0});
}

// A colour picture in planes; 0 when it could not be done.
PrnWord SendColour(RingState& z, HBITMAP bitmap, int x, int y) {
  RgbPicture rgb;
  if (ReadRgbPicture(bitmap, FromPrnWord<std::remove_pointer_t<HPALETTE>>(z.keptValue[3]), &rgb) !=
      ColourReduction::Done) {
    OutOfMemory("Print color bitmap");
    return 0;
  }
  const std::size_t planeRow = RingPlaneRowBytes(rgb.width);
  const std::size_t planeBytes = planeRow * std::size_t(rgb.rows);
  const bool separate = z.heads.separation;
  std::vector<std::vector<std::uint8_t>> planes;
  try {
    planes.assign(separate ? 4 : 1, std::vector<std::uint8_t>(planeBytes, 0));
  } catch (const std::bad_alloc&) {
    OutOfMemory("Print color bitmap");
    return 0;
  }
  const RgbImage image{rgb.width, rgb.rows, rgb.stride, rgb.pixels.data()};
  struct Plane {
    std::vector<std::uint8_t>* bytes;
    int head;
  };
  std::vector<Plane> order;
  int dithered = 0;
  if (separate) {
    dithered = SeparatePlanesDiffused(
        image, planeRow, ColourPlanes{planes[0].data(), planes[1].data(), planes[2].data(), planes[3].data()});
    order = {{&planes[0], z.heads.black}, {&planes[2], z.heads.magenta}, {&planes[1], z.heads.cyan},
             {&planes[3], z.heads.yellow}};
  } else {
    dithered = DitherRgbToMonochrome(image, planeRow, planes[0].data());
    order = {{&planes[0], z.heads.black}};
  }
  if (!dithered) {
    OutOfMemory("Floyd dithering");
    return 0;
  }
  for (const Plane& p : order) {
    // a colour plane without ink does not select its head; the black one of "BW" always does
    const bool empty = RingPlaneIsEmpty(p.bytes->data(), planeBytes);
    if (empty && separate) continue;
    z.currentHead = std::max(p.head, 0);
    RingSelectHeadFormat(z);
    if (empty) continue;
    const MonoRows m{rgb.width, rgb.rows, planeRow, planeRow, p.bytes->data()};
    if (!SendMono(z, x, y, m)) break;
  }
  return 1;
}

PrnWord BitBlt(PRNIO_SESSION* s, const PrnWord* a) {
  RingState& z = State(s);
  const bool variable = z.fieldMode, counted = z.counterNext;
  z.fieldMode = z.counterNext = false;
  ++z.fieldCounter;
  ++z.bitmapCount;
  z.fieldPrinted = true;
  const int x = int(a[0]), y = int(a[1]);
  auto bitmap = FromPrnWord<std::remove_pointer_t<HBITMAP>>(a[2]);
  BITMAP bm{};
  if (!bitmap || !GetObject(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return 0;
  const PrnRect rect{x, y, x + int(bm.bmWidth), y + int(bm.bmHeight)};
  const bool changing = variable || counted;
  if (changing && !z.newFormat) {
    if (RingBoxPass(z)) {
      const int entry = RingUseFieldBox(z, kBitmapKind, z.bitmapCount, rect, false);
      if (entry >= 0 && z.boxes[std::size_t(entry)].dataPending) {
        z.boxes[std::size_t(entry)].dataPending = false;
        RingSendBoxData(z, entry);
      }
    } else {
      ++z.variableBitmapCount;
    }
  }
  // the picture went out in the first pass, or the stored format holds it
  if (z.pass >= 2 || (!changing && !z.newFormat)) return z.Failed() ? 0 : 1;
  if (changing) RingRememberFieldBox(z, kBitmapKind, z.bitmapCount, rect);
  if (RingColourBitmapsSupported(z) && (bm.bmPlanes > 1 || bm.bmBitsPixel >= 2)) return SendColour(z, bitmap, x, y);
  RingSelectHeadFormat(z);
  MonoRows m;
  std::vector<std::uint8_t> bits;
  if (bm.bmPlanes != 1 || bm.bmBitsPixel != 1) {
    // a colour picture on a printer without colour heads: one dithered bit
    OneBitPicture one;
    if (ReduceColourBitmap(bitmap, FromPrnWord<std::remove_pointer_t<HPALETTE>>(z.keptValue[3]), 1, &one) !=
        ColourReduction::Done)
      return 0;
    bits = std::move(one.bits);
    m = {one.width, one.rows, std::size_t(one.rowBytes), std::size_t(one.rowBytes), nullptr};
  } else {
    m.width = int(bm.bmWidth);
    m.height = int(bm.bmHeight);
    m.stride = std::size_t(bm.bmWidthBytes);
    m.rowBytes = std::size_t(m.width + 7) / 8;
    bits.resize(m.stride * std::size_t(m.height));
    if (GetBitmapBits(bitmap, LONG(bits.size()), bits.data()) <= 0) return 0;
  }
  m.rows = bits.data();
  // leading rows without ink are left out, the picture moved down by as many
  int first = 0;
  std::vector<std::uint8_t> ink(m.rowBytes);
  for (; first < m.height; ++first) {
    RingInkRow(m.rows + std::size_t(first) * m.stride, m.width, ink.data());
    if (std::any_of(ink.begin(), ink.end(), [](std::uint8_t b) { return b != 0; })) break;
  }
  if (first == m.height) return 1;  // all white: nothing to print
  m.rows += std::size_t(first) * m.stride;
  m.height -= first;
  return SendMono(z, x, y + first, m) && !z.Failed() ? 1 : 0;
}

}  // namespace

PrnWord RingBitBlt(PRNIO_SESSION* s, const PrnWord* a) {
  // a picture too large for memory fails its field and stays inside the driver
  try {
    return BitBlt(s, a);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}
