// Pictures go out at once: written into the image buffer ("LD", raw rows) or, with FLASH,
// stored by name as PCX ("IS") and placed by the label ("IR").
#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "PrinterDrivers/drvbixolon/BixDriver.h"
#include "PrinterDrivers/drvbixolon/BixFormat.h"
#include "PrinterDrivers/framework/ColourBitmap.h"
#include "PrinterDrivers/framework/ServerCodes.h"
#include "PrinterDrivers/shared/FieldTexts.h"
#include "PrinterDrivers/shared/MonoBitmap.h"
#include "PrinterDrivers/shared/Pcx.h"
#include "platform/gdi/Gdi.h"

namespace {

constexpr int kProgressSize = 100;

bool ReadRows(const BixState& z, HBITMAP bitmap, MonoBitmap* out) {
  BITMAP bm{};
  if (!bitmap || !GetObject(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return false;
  if (bm.bmPlanes == 1 && bm.bmBitsPixel == 1) return ReadMonoBitmap(bitmap, out);
  return ReduceColourBitmap(bitmap, FromPrnWord<std::remove_pointer_t<HPALETTE>>(z.palette), 1, out) ==
         ColourReduction::Done;
}

void Word16(std::string& out, int v) {
  out += char(v & 0xFF);
  out += char((v >> 8) & 0xFF);
}

bool Progress(const BixState& z, const MonoBitmap& b) {
  return (b.width > kProgressSize || b.rows > kProgressSize) && z.session && z.session->pServer && !z.nonDevicePort;
}

// The rows into the image buffer: a set bit prints, the bits past the width cleared.
void SendLoad(BixState& z, const MonoBitmap& b, int x, int y) {
  const int used = UsedRowBytes(b);
  const std::uint8_t mask = PaddingMask(b.width);
  std::string head = "\r\nLD";
  Word16(head, x);
  Word16(head, y);
  Word16(head, used);
  Word16(head, b.rows);
  z.Raw(head);
  const bool progress = Progress(z, b);
  if (progress) z.session->pServer(SRV_StartBitmapStatus, PrnWord(b.rows));
  const int step = std::max(b.rows / 10, 1);
  std::string row(std::size_t(used), '\0');
  for (int r = 0; r < b.rows && !z.Failed(); ++r) {
    const std::uint8_t* in = BitmapRow(b, r);
    for (int i = 0; i < used; ++i) row[std::size_t(i)] = char(std::uint8_t(~in[i]));
    row.back() = char(std::uint8_t(row.back()) & std::uint8_t(~mask));
    z.Raw(row);
    if (progress && r % step == 0) z.session->pServer(SRV_UpdateBitmapStatus, PrnWord(r));
  }
  if (progress) z.session->pServer(SRV_EndBitmapStatus, 0);
  z.Line("");
}

// The picture stored under its name as PCX, the bits past the width white.
void SendStore(BixState& z, const MonoBitmap& b, const std::string& name) {
  PcxVariant v;
  v.xmaxIsWidth = true;
  v.whitePaletteTail = true;
  v.paddingBitsSet = true;
  const std::string file = PcxFileOf(b, v);
  z.Raw(BixFmt("IS%d,'%s'", int(file.size()), name.c_str()));
  z.Raw(file);
  z.Line("");
}

PrnWord BitBlt(PRNIO_SESSION* s, const PrnWord* a) {
  BixState& z = State(s);
  const bool refreshed = z.nextCounter || z.nextVariable;
  if (!z.recording && z.settings.flash && !refreshed) {
    ++z.calls;
    ++z.graphicsSent;
    BixClearNotices(z);
    return 1;
  }
  // a name the printer could not read back between quotes gives the numbered name
  std::string fieldName = z.nextFieldName;
  if (fieldName.find_first_of("'\r\n") != std::string::npos) fieldName.clear();
  BixEntry* e = BixTakeEntry(z, BixKind::Graphic, false);
  BixClearNotices(z);
  if (!e) return z.recording ? 0 : 1;
  MonoBitmap b;
  if (!ReadRows(z, FromPrnWord<std::remove_pointer_t<HBITMAP>>(a[2]), &b) || b.width <= 0 || b.rows <= 0) {
    BixDropEntry(z, e);
    return 0;
  }
  const int x = std::max(int(a[0]), 0), y = std::max(int(a[1]), 0);
  // rows past the label's end are dropped
  if (z.labelLength > 0 && y + b.rows > z.labelLength) b.rows = std::max(z.labelLength - y, 0);
  e->r = PrnRect{x, y, x + b.width, y + b.rows - 1};
  if (b.rows == 0) return 1;
  if (z.settings.flash) {
    if (!z.recording && !e->graphicName.empty()) z.Raw(BixFmt("\r\nID'%s'\r\n", e->graphicName.c_str()));
    e->graphicName = MakeGraphicName(fieldName.c_str(), z.graphicsSent);
    SendStore(z, b, e->graphicName);
  } else {
    SendLoad(z, b, x, y);
  }
  if (z.Failed()) {
    BixDropEntry(z, e);
    return 0;
  }
  ++z.graphicsSent;
  return 1;
}

}  // namespace

PrnWord BixBitBlt(PRNIO_SESSION* s, const PrnWord* a) {
  try {
    return BitBlt(s, a);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}
