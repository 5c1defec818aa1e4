// Picture fields: downloaded in the scan pass as hex image records or PCX, recalled by
// their number in the output pass.
#include <algorithm>
#include <cstdio>
#include <new>

#include "PrinterDrivers/drvdpl/DplCommands.h"
#include "PrinterDrivers/drvdpl/DplDriver.h"
#include "PrinterDrivers/drvdpl/DplImages.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"

namespace {

constexpr int kProgressRows = 100;
constexpr int kProgressWidth = 100;

std::string Number3(int n) { return DplDigits(n % 1000, 3); }

// The bitmap's rows; a colour bitmap (the host hands those with colour graphics printed as
// monochrome) is reduced to one bit through the palette of sub-code 116.
bool ReadPicture(const DplState& z, HBITMAP bitmap, DplPicture* out) {
  BITMAP bm{};
  if (!bitmap || !GetObject(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return false;
  if (bm.bmPlanes != 1 || bm.bmBitsPixel != 1) {
    // no message box: an unattended server would wait on it; the download fails instead
    const ColourReduction result =
        ReduceColourBitmap(bitmap, FromPrnWord<std::remove_pointer_t<HPALETTE>>(z.palette), 4, out);
    if (result != ColourReduction::Done) DriverTrace("colour picture: %s", "Out of memory!");
    return result == ColourReduction::Done;
  }
  DplPicture p;
  p.width = int(bm.bmWidth);
  p.rows = int(bm.bmHeight);
  p.rowBytes = int(bm.bmWidthBytes);
  p.bits.resize(std::size_t(p.rowBytes) * std::size_t(p.rows));
  if (GetBitmapBits(bitmap, LONG(p.bits.size()), p.bits.data()) <= 0) return false;
  *out = std::move(p);
  return true;
}

// The data; a large picture on a slow local port tells the engine how far it is (start
// with the rows, every tenth of them, the end).
bool SendImageData(DplState& z, PRNIO_SESSION* s, const std::string& data, const DplPicture& p) {
  if (!((p.rows > kProgressRows || p.width > kProgressWidth) && z.localPort && s->pServer)) return z.Raw(data);
  const int rows = p.rows;
  s->pServer(SRV_StartBitmapStatus, PrnWord(rows));
  const int step = std::max(rows / 10, 1);
  std::size_t sent = 0;
  for (int row = step; row < rows; row += step) {
    const std::size_t upTo = data.size() * std::size_t(row) / std::size_t(rows);
    if (!z.Raw(std::string_view(data).substr(sent, upTo - sent))) break;
    sent = upTo;
    s->pServer(SRV_UpdateBitmapStatus, PrnWord(row));
  }
  const bool ok = !z.Failed() && z.Raw(std::string_view(data).substr(sent));
  s->pServer(SRV_UpdateBitmapStatus, PrnWord(rows));
  s->pServer(SRV_EndBitmapStatus, 0);
  return ok;
}

bool SamePicture(const DplPicture& a, const DplPicture& b) {
  return a.width == b.width && a.rows == b.rows && a.rowBytes == b.rowBytes && a.bits == b.bits;
}

bool Download(DplState& z, PRNIO_SESSION* s, const DplPicture& p, int number) {
  if (z.derived.pcx) {
    const std::string pcx = DplPcxImage(p);
    if (pcx.empty()) return false;
    if (!z.immediateOff) z.Raw("\x01" "D\r\n");
    z.immediateOff = true;
    z.Raw("\x02" "ICPLOGO" + Number3(number) + "\r");
    return SendImageData(z, s, pcx, p);
  }
  const std::string records = DplHexImageRecords(p);
  if (records.empty()) {
    DriverTrace("a picture of %d pixels a row is too wide for hex image records", p.width);
    return false;
  }
  if (z.derived.extendedMemory) z.Control("xCGLOGO" + Number3(number));  // G: an image file
  z.Control((z.derived.shortImageName ? "IAFLOGO" : "ICAFLOGO") + Number3(number));
  return SendImageData(z, s, records, p);
}

PrnWord BitBlt(PRNIO_SESSION* s, const PrnWord* a) {
  DplState& z = State(s);
  z.fieldPrinted = true;
  const int x = int(a[0]), y = int(a[1]);
  auto bitmap = FromPrnWord<std::remove_pointer_t<HBITMAP>>(a[2]);
  const int number = ++z.imageNumber;
  const bool numbered = z.numberingPending;
  z.numberingPending = false;
  if (z.ScanPass()) {
    const bool optimised = z.settings.optimise && !numbered && !z.fullFormat;
    const std::size_t slot = std::size_t(number - 1);
    if (optimised && !bitmap) return 1;
    DplPicture p;
    if (!ReadPicture(z, bitmap, &p)) return 0;
    if (optimised && slot < z.storedImages.size() && SamePicture(z.storedImages[slot], p)) return 1;
    if (!Download(z, s, p, number) || z.Failed()) return 0;
    ++z.imagesDownloaded;
    if (z.settings.optimise) {
      if (z.storedImages.size() <= slot) z.storedImages.resize(slot + 1);
      z.storedImages[slot] = std::move(p);
    }
    return 1;
  }
  BITMAP bm{};
  if (!bitmap || !GetObject(bitmap, sizeof bm, &bm)) return 0;
  DplLabelHeader(z);
  DplFieldRecord r;
  r.id = 'Y';
  r.row = DplRow(z.labelLength, y + plat::MulDiv(int(bm.bmHeight), 100, z.derived.vertical));
  r.column = DplColumn(x);
  z.Raw(DplRecordLine(r, "LOGO" + Number3(number)));
  // the record is written: the picture printed (fields that check the answer go on)
  return z.Failed() ? 0 : 1;
}

}  // namespace

PrnWord DplBitBlt(PRNIO_SESSION* s, const PrnWord* a) {
  // a picture too large for memory fails its field and stays inside the driver
  try {
    return BitBlt(s, a);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}
