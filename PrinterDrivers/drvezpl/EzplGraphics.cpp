// Picture fields: downloaded at once as PCX under a name ("~EP") and placed by the form
// ("Y").
#include <algorithm>
#include <cstdio>
#include <new>

#include "PrinterDrivers/drvezpl/EzplDriver.h"
#include "PrinterDrivers/framework/ColourBitmap.h"
#include "PrinterDrivers/shared/MonoBitmap.h"
#include "PrinterDrivers/shared/Pcx.h"
#include "PrinterDrivers/shared/RowProgress.h"
#include "platform/gdi/Gdi.h"

namespace {

constexpr std::size_t kLongestGraphicName = 20;

bool ReadRows(const EzplState& z, HBITMAP bitmap, MonoBitmap* out) {
  BITMAP bm{};
  if (!bitmap || !GetObject(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return false;
  if (bm.bmPlanes == 1 && bm.bmBitsPixel == 1) return ReadMonoBitmap(bitmap, out);
  // no message box: an unattended server would wait on it; the picture fails instead
  const ColourReduction result =
      ReduceColourBitmap(bitmap, FromPrnWord<std::remove_pointer_t<HPALETTE>>(z.palette), 2, out);
  if (result != ColourReduction::Done) DriverTrace("colour picture: %s", "Out of memory!");
  return result == ColourReduction::Done;
}

// Every row white up to its whole stride: the picture is as wide as the stride's bits.
MonoBitmap PaddedToStride(const MonoBitmap& b, int rows) {
  MonoBitmap out;
  out.width = b.rowBytes * 8;
  out.rows = rows;
  out.rowBytes = b.rowBytes;
  out.bits.assign(b.bits.begin(), b.bits.begin() + std::ptrdiff_t(b.rowBytes) * rows);
  const int used = UsedRowBytes(b);
  const std::uint8_t mask = PaddingMask(b.width);
  for (int y = 0; y < rows; ++y) {
    std::uint8_t* row = out.bits.data() + std::size_t(y) * std::size_t(out.rowBytes);
    row[used - 1] |= mask;
    std::fill(row + used, row + out.rowBytes, std::uint8_t(0xFF));
  }
  return out;
}

std::string GraphicName(EzplState& z) {
  const std::string& name = z.pending.name;
  if (!name.empty() && name.size() <= kLongestGraphicName && EzplLineSafe(name) && name.find(',') == std::string::npos)
    return name;
  char text[16];
  std::snprintf(text, sizeof text, "PCX%03d", z.graphicCounter);
  return text;
}

PrnWord BitBlt(PRNIO_SESSION* s, const PrnWord* a) {
  EzplState& z = State(s);
  const bool marked = z.pending.counter || z.pending.variable;
  ++z.graphicCounter;
  EzplItem item;
  item.kind = EzplItemKind::Graphic;
  item.number = ++z.graphicCalls;
  item.rect = PrnRect{int(a[0]), int(a[1]), int(a[0]), int(a[1])};
  item.graphicName = GraphicName(z);
  z.pending = {};
  // the stored form holds the picture already
  if (!z.form.FormatFlag() && !marked) return 1;
  MonoBitmap b;
  if (!ReadRows(z, FromPrnWord<std::remove_pointer_t<HBITMAP>>(a[2]), &b)) return 0;
  int rows = b.rows;
  if (z.labelLength > 0) rows = std::min(rows, std::max(z.labelLength - std::max(item.rect.top, 0), 0));
  if (rows <= 0) return 0;
  std::vector<std::size_t> rowEnds;
  const std::string file = PcxFileOf(PaddedToStride(b, rows), PcxVariant{}, &rowEnds);
  if (file.empty()) return 0;
  item.rect.right = item.rect.left + b.rowBytes * 8;
  item.rect.bottom = item.rect.top + rows;
  if (!z.form.FormatFlag() || z.settings.wholeLabels) z.Line("~MDELG," + item.graphicName);
  char head[64];
  std::snprintf(head, sizeof head, "~EP,%s,%d", item.graphicName.c_str(), int(file.size()));
  z.Line(head);
  // the header, then the encoded rows a tenth at a time, with progress on a slow local port
  RowProgress progress(z.session, !z.otherPort, rows, b.width);
  const int step = std::max(rows / 10, 1);
  std::size_t sent = 0;
  for (int y = step; sent < file.size() && !z.Failed(); y = std::min(y + step, rows)) {
    const std::size_t end = rowEnds[std::size_t(y - 1)];
    z.Raw(std::string_view(file).substr(sent, end - sent));
    sent = end;
    progress.Sent(y);
  }
  z.Line("");
  if (!EzplKeepItem(z, std::move(item))) return 0;
  return z.Failed() ? 0 : 1;
}

}  // namespace

PrnWord EzplBitBlt(PRNIO_SESSION* s, const PrnWord* a) {
  try {
    return BitBlt(s, a);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}
