// Picture fields: stored on the printer as PCX under a short name ("GM") and placed with
// "GG", or written into the image buffer with the label ("GW").
#include <algorithm>
#include <cstdio>
#include <new>

#include "PrinterDrivers/drvepl/EplDriver.h"
#include "PrinterDrivers/drvepl/EplFormat.h"
#include "PrinterDrivers/framework/ColourBitmap.h"
#include "PrinterDrivers/shared/MonoBitmap.h"
#include "PrinterDrivers/shared/Pcx.h"
#include "PrinterDrivers/shared/RowProgress.h"
#include "platform/gdi/Gdi.h"

namespace {

// The bitmap's one-bit rows; a colour one dithered when colour graphics print in black.
bool ReadRows(const EplState& z, HBITMAP bitmap, MonoBitmap* out) {
  BITMAP bm{};
  if (!bitmap || !GetObject(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return false;
  if (bm.bmPlanes == 1 && bm.bmBitsPixel == 1) return ReadMonoBitmap(bitmap, out);
  if (!z.settings.monochrome) return false;
  // no message box: an unattended server would wait on it; the graphic is dropped instead
  const ColourReduction result =
      ReduceColourBitmap(bitmap, FromPrnWord<std::remove_pointer_t<HPALETTE>>(z.palette), 1, out);
  if (result != ColourReduction::Done) DriverTrace("colour picture: %s", "Out of memory!");
  return result == ColourReduction::Done;
}

// Whole bytes go out: the unused bits of each row's last byte white (EPL prints 0 bits).
std::vector<std::uint8_t> PackedRows(const MonoBitmap& b) {
  const int used = UsedRowBytes(b);
  std::vector<std::uint8_t> rows(std::size_t(used) * std::size_t(b.rows));
  const std::uint8_t mask = PaddingMask(b.width);
  for (int y = 0; y < b.rows; ++y) {
    std::copy_n(BitmapRow(b, y), used, rows.begin() + std::ptrdiff_t(y) * used);
    rows[std::size_t(y + 1) * std::size_t(used) - 1] |= mask;
  }
  return rows;
}

// The rows a tenth at a time, with progress on a slow local port.
void SendRows(EplState& z, const std::uint8_t* rows, int rowBytes, int count, int dots) {
  RowProgress progress(z.session, z.localPort, count, dots);
  const int step = std::max(count / 10, 1);
  for (int y = 0; y < count && !z.Failed(); y += step) {
    const int n = std::min(step, count - y);
    z.Raw(std::string_view(reinterpret_cast<const char*>(rows) + std::size_t(y) * std::size_t(rowBytes),
                           std::size_t(n) * std::size_t(rowBytes)));
    progress.Sent(y + n);
  }
}

// The stored form: a PCX file of the rows, under the name of sub-code 128 or BM and the
// graphic's number.
std::string StoredName(EplState& z) {
  std::string name = z.nextName.empty() ? EplFmt("BM%03d", z.graphicCounter) : z.names.ShortName(z.nextName);
  z.nextName.clear();
  return name;
}

void Store(EplState& z, const MonoBitmap& b, int x, int y, const std::string& name) {
  // version 2 (with its palette): no PCX version 1 exists, and decoders refuse it
  PcxVariant variant;
  variant.version = 2;
  std::vector<std::size_t> rowEnds;
  const std::string pcx = PcxFileOf(b, variant, &rowEnds);
  if (pcx.empty()) return;
  const bool flash = z.settings.flashGraphics;
  const bool mobile = z.settings.printerClass == 2;
  const long size = long(pcx.size());
  if (mobile && !flash) {
    z.Raw(EplFmt("GX%d,%d,%ld", x, y, size));
  } else {
    z.Line("GK\"" + name + "\"");
    if (mobile) z.Line("GS");
    z.Line("GM\"" + name + "\"" + std::to_string(size));
  }
  // the header, then the encoded rows a tenth at a time, with progress on a slow local port
  RowProgress progress(z.session, z.localPort, b.rows, b.width);
  const int step = std::max(b.rows / 10, 1);
  std::size_t sent = 0;
  for (int y = step; sent < pcx.size() && !z.Failed(); y = std::min(y + step, b.rows)) {
    const std::size_t end = rowEnds[std::size_t(y - 1)];
    z.Raw(std::string_view(pcx).substr(sent, end - sent));
    sent = end;
    progress.Sent(y);
  }
}

PrnWord BitBlt(PRNIO_SESSION* s, const PrnWord* a) {
  EplState& z = State(s);
  z.printed = true;
  const int x = std::max(int(a[0]), 0), y = std::max(int(a[1]), 0);
  const EplField f = z.forms.TakeField();
  const bool variable = f.kind != EplFieldKind::Fixed;
  ++z.graphicCounter;
  const EplSettings& e = z.settings;
  const bool mobileNoFlash = e.printerClass == 2 && !e.flashGraphics;
  const bool direct = !z.StoredFormat() || (e.directGraphicsMode && variable);
  const bool stored = !direct && !mobileNoFlash;
  if (z.pass == 1) {
    if (!stored) return 1;
  } else if (z.pass == 2 && stored) {
    std::string name = StoredName(z);
    z.Line(EplFmt("GG%d,%d,\"%s\"", x, y, name.c_str()));
    return z.Failed() ? 0 : 1;
  } else if (z.pass != 2) {
    return 1;
  }
  if (e.noNonEmbedded) return 1;
  if (z.StoredFormat() && !variable && !z.FormatThisLabel()) return 1;
  if (z.StoredFormat() && variable && !e.directGraphicsMode) z.forms.resendAll = true;
  MonoBitmap b;
  if (!ReadRows(z, FromPrnWord<std::remove_pointer_t<HBITMAP>>(a[2]), &b)) return 0;
  if (direct) {
    EplGraphicRows rows;
    rows.rows = PackedRows(b);
    rows.x = x, rows.y = y, rows.rowBytes = UsedRowBytes(b), rows.rowCount = b.rows;
    z.forms.graphics.push_back(std::move(rows));
    return 1;
  }
  Store(z, b, x, y, stored ? StoredName(z) : std::string());
  return z.Failed() ? 0 : 1;
}

}  // namespace

void EplSendGraphics(EplState& z) {
  for (const EplGraphicRows& g : z.forms.graphics) {
    z.Raw(EplFmt("GW%d,%d,%d,%d,", g.x, g.y, g.rowBytes, g.rowCount));
    SendRows(z, g.rows.data(), g.rowBytes, g.rowCount, g.rowBytes * 8);
    z.Raw("\r\n");
  }
}

PrnWord EplBitBlt(PRNIO_SESSION* s, const PrnWord* a) {
  // a picture too large for memory fails its field and stays inside the driver
  try {
    return BitBlt(s, a);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}
