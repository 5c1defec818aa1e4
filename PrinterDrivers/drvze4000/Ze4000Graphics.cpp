// Pictures: kept as one-bit rows while the label is built, sent as PCX run-length graphics.
#include <algorithm>
#include <new>

#include "PrinterDrivers/drvze4000/Ze4000Driver.h"
#include "PrinterDrivers/framework/ColourBitmap.h"
#include "PrinterDrivers/shared/FieldTexts.h"
#include "PrinterDrivers/shared/HostCallback.h"
#include "PrinterDrivers/shared/MonoBitmap.h"
#include "PrinterDrivers/shared/Pcx.h"
#include "platform/gdi/Gdi.h"

namespace {

constexpr int kProgressSize = 100;
constexpr int kColourRowAlign = 1;

bool ReadPicture(const Ze4000State& z, HBITMAP bitmap, MonoBitmap* out) {
  BITMAP bm{};
  if (!bitmap || !GetObject(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return false;
  if (bm.bmPlanes == 1 && bm.bmBitsPixel == 1) return ReadMonoBitmap(bitmap, out);
  return ReduceColourBitmap(bitmap, FromPrnWord<std::remove_pointer_t<HPALETTE>>(z.palette), kColourRowAlign, out) ==
         ColourReduction::Done;
}

PrnWord BitBlt(PRNIO_SESSION* s, const PrnWord* a) {
  Ze4000State& z = State(s);
  auto bitmap = FromPrnWord<std::remove_pointer_t<HBITMAP>>(a[2]);
  Ze4000Item* item = Ze4000NewItem(z, Ze4000Kind::Picture);
  if (!item) return z.itemsOverflowed ? 0 : 1;
  MonoBitmap picture;
  if (!ReadPicture(z, bitmap, &picture)) return 0;
  const int x = int(a[0]), y = int(a[1]);
  int kept = picture.rows;
  int storage = (kept + 7) / 8 * 8;
  // a picture reaching past the label's end loses whole groups of 8 rows
  if (z.labelHeightDots > 0)
    while (storage > 0 && y + storage > z.labelHeightDots) {
      storage -= 8;
      kept = std::min(kept, storage);
    }
  if (kept <= 0) return 1;
  const int rowBytes = (picture.width + 7) / 8;
  item->rows.assign(std::size_t(storage) * std::size_t(rowBytes), 0xFF);
  const std::uint8_t padding = PaddingMask(picture.width);
  for (int row = 0; row < kept; ++row) {
    std::uint8_t* to = item->rows.data() + std::size_t(row) * std::size_t(rowBytes);
    std::copy_n(BitmapRow(picture, row), rowBytes, to);
    to[rowBytes - 1] &= std::uint8_t(~padding);
  }
  item->box = PrnRect{x, y, x + picture.width, y + kept};
  item->width = picture.width;
  item->rowCount = kept;
  item->stride = item->rowBytes = rowBytes;
  item->graphicNumber = ++z.graphicNumber;
  item->graphicName = MakeGraphicName(item->graphicName.c_str(), item->graphicNumber);
  return 1;
}

bool Download(PRNIO_SESSION* s, Ze4000State& z, const Ze4000Item& item) {
  const bool brace = z.Dialect() == Ze4000Dialect::Brace;
  const std::uint8_t mask = PaddingMask(item.width);
  std::vector<std::uint8_t> rows = item.rows;  // the size's pass sets the padding bits
  std::vector<std::uint8_t> scratch(std::size_t(item.rowBytes) * 2 + 2);
  const int size = CompressRowsRle(rows.data(), scratch.data(), item.rowBytes, mask, item.rowCount, item.stride) +
                   kPcxHeaderBytes;
  const char* lf = z.settings.lineBreaks ? "\n" : "";
  std::string head;
  if (brace) {
    head = Ze4000Format("{GD,%s}\r%s{GI,%s,%6d,", item.graphicName.c_str(), lf, item.graphicName.c_str(), size);
  } else {
    head = Ze4000Format("G,%d,%d,1,%d,", DotsToActual(item.box.left, s), DotsToActual(item.box.top, s), size);
  }
  std::uint8_t header[kPcxHeaderBytes] = {};
  PcxVariant variant;
  variant.version = brace ? 5 : 2;
  variant.xmaxIsWidth = true;  // the printer reads Xmax as the width
  FillPcxHeader(header, item.rowBytes, item.width, item.rowCount, variant);
  if (!z.Write(head) || !z.Write(std::string_view(reinterpret_cast<const char*>(header), kPcxHeaderBytes))) return false;
  // the engine shows a large picture's progress, except on a spooler queue, which takes it at once
  const bool progress =
      (item.rowCount > kProgressSize || item.width > kProgressSize) && z.slowPort && HasDriverHostCallback(s);
  if (progress) CallDriverHostCallback(SRV_StartBitmapStatus, PrnWord(item.rowCount), s);
  const int step = std::max(item.rowCount / 10, 1);
  for (int row = 0; row < item.rowCount; ++row) {
    const std::uint8_t* from = rows.data() + std::size_t(row) * std::size_t(item.stride);
    const int n = PcxRleEncodeRow(from, scratch.data(), item.rowBytes);
    if (!z.Write(std::string_view(reinterpret_cast<const char*>(scratch.data()), std::size_t(n)))) return false;
    if (progress && (row + 1) % step == 0) CallDriverHostCallback(SRV_UpdateBitmapStatus, PrnWord(row + 1), s);
  }
  if (progress) CallDriverHostCallback(SRV_EndBitmapStatus, 0, s);
  return z.Write(std::string(brace ? "}\r" : "\r") + lf);
}

}  // namespace

PrnWord Ze4000BitBlt(PRNIO_SESSION* s, const PrnWord* a) {
  try {
    return BitBlt(s, a);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

bool Ze4000DownloadGraphics(PRNIO_SESSION* s, Ze4000State& z) {
  for (const Ze4000Item& item : z.items) {
    if (item.kind != Ze4000Kind::Picture || item.rows.empty()) continue;
    if (!(z.formatMustBeSent || item.context.counter || item.context.link)) continue;
    if (z.aborted || !Download(s, z, item)) return false;
  }
  return true;
}
