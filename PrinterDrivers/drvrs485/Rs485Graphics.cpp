// Picture fields and the boxes, lines and ellipses of a label on the labeller. A picture
// always goes at once, into the labeller's image memory; with "Optimize Variable Data" a
// fixed picture goes with the format only, a variable one clears its old place first.
#include <algorithm>
#include <new>
#include <type_traits>

#include "PrinterDrivers/drvrs485/Rs485Bitmap.h"
#include "PrinterDrivers/drvrs485/Rs485Driver.h"
#include "PrinterDrivers/framework/ColourBitmap.h"
#include "PrinterDrivers/shared/RowProgress.h"
#include "platform/gdi/Gdi.h"

namespace {

constexpr int kDibRowAlign = 4;

bool SendGraphicLine(Rs485State& z, const std::string& command) {
  rs485::LineLink link = Rs485LineOf(z);
  return rs485::SendCommandLine(link, command);
}

// The picture's one-bit rows; a colour one dithered when "BW" asks for it.
bool ReadPicture(const Rs485State& z, HBITMAP bitmap, MonoBitmap* out) {
  BITMAP bm{};
  if (!bitmap || !GetObject(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return false;
  if (bm.bmPlanes == 1 && bm.bmBitsPixel == 1) return ReadMonoBitmap(bitmap, out);
  if (!z.settings.colourAsMono) {
    DriverTrace("a colour picture prints only with BW: the field fails");
    return false;
  }
  // no box: an unattended print server would wait on it
  const ColourReduction result = ReduceColourBitmap(bitmap, nullptr, kDibRowAlign, out);
  if (result != ColourReduction::Done) DriverTrace("colour picture: %s", "Out of memory!");
  return result == ColourReduction::Done;
}

// The picture's corner on the head and within the labeller's longest label.
bool Inside(const Rs485State& z, int x, int y) {
  return x >= 0 && y >= 0 && x < z.geometry.headDots && y < z.geometry.maxLengthDots;
}

bool SendPicture(Rs485State& z, const MonoBitmap& b, int x, int y) {
  const std::vector<Rs485BitmapRow> rows = Rs485BitmapRows(b, x, y, z.geometry.headDots, z.geometry.maxLengthDots);
  rs485::LineLink link = Rs485LineOf(z);
  rs485::Drain(link);
  Rs485RowForm form;
  form.compressed = z.settings.rleGraphics;
  form.ack = Rs485RowAckWait(link.twoWay && !link.simulate, link.ownSerial, z.settings.noAckWait,
                             z.settings.skipReadyCheck);
  bool sent = false;
  {
    RowProgress progress(z.session, !z.noPauses, b.rows, b.width);
    sent = Rs485SendBitmapRows(link, rows, b.rows, form, [&progress](int done) { progress.Sent(done); });
  }
  if (link.twoWay && (!link.ownSerial || z.settings.noAckWait)) rs485::Drain(link);
  return sent;
}

PrnWord BitBlt(PRNIO_SESSION* s, const PrnWord* a) {
  Rs485State& z = State(s);
  auto* bitmap = FromPrnWord<std::remove_pointer_t<HBITMAP>>(a[2]);
  const Rs485FieldMarks marks = z.settings.optimizeVarData ? Rs485TakeFieldMarks(z) : Rs485FieldMarks{};
  const int index = z.fieldIndex++;
  if (!bitmap) return 1;
  const int x = int(a[0]), y = int(a[1]);
  if (!Inside(z, x, y)) return 0;
  if (!z.settings.optimizeVarData) {
    MonoBitmap b;
    return ReadPicture(z, bitmap, &b) && SendPicture(z, b, x, y) ? 1 : 0;
  }
  if (!z.sendFormat && !marks.variable && !marks.counter) {
    ++z.bitmapCount;
    return 1;
  }
  MonoBitmap b;
  if (!ReadPicture(z, bitmap, &b)) return 0;
  PrnRect box{x, y, x + b.width, y + b.rows - 1};
  const int lastRow = ActualToDots(z.labelHeight, z.session) - 1;
  if (lastRow >= 0) box.bottom = std::min(box.bottom, lastRow);
  bool added = false;
  if (z.sendFormat) {
    if (!z.items.Add(Rs485ItemKind::kBitmap, index, box)) {
      z.itemsFull = true;
      return 0;
    }
    added = true;
  } else if (Rs485Item* stored = z.items.Find(Rs485ItemKind::kBitmap, index + 1)) {
    // the picture of the label before goes first
    if (!SendGraphicLine(z, Rs485FilledBoxCommand(z.geometry.headDots, stored->box, true))) return 0;
    stored->box = box;
  }
  if (!SendPicture(z, b, x, y)) {
    if (added) z.items.DropNewest();
    return 0;
  }
  ++z.bitmapCount;
  return 1;
}

// Outside "Optimize Variable Data" at once; with it kept for the format.
PrnWord Graphic(PRNIO_SESSION* s, const PrnWord* a, Rs485ItemKind kind, int extra, int fill) {
  Rs485State& z = State(s);
  Rs485Item item;
  item.kind = kind;
  item.box = *FromPrnWord<const PrnRect>(a[0]);
  item.extra = extra;
  item.fill = fill;
  if (!z.settings.optimizeVarData) {
    ++z.fieldIndex;
    return Rs485SendGraphicItem(z, item) ? 1 : 0;
  }
  Rs485TakeFieldMarks(z);
  const int index = z.fieldIndex++;
  if (!z.sendFormat) return 1;
  Rs485Item* kept = z.items.Add(kind, index, item.box);
  if (!kept) {
    z.itemsFull = true;
    return 0;
  }
  kept->extra = extra;
  kept->fill = fill;
  return 1;
}

}  // namespace

bool Rs485SendGraphicItem(Rs485State& z, const Rs485Item& item) {
  const int head = z.geometry.headDots;
  switch (item.kind) {
    case Rs485ItemKind::kRectangle:
      return SendGraphicLine(z, Rs485RectangleCommand(head, item.box, item.extra));
    case Rs485ItemKind::kLine:
      return SendGraphicLine(z, Rs485FilledBoxCommand(head, item.box, false));
    case Rs485ItemKind::kCircle:
      for (const std::string& command : Rs485EllipseCommands(head, item.box, item.extra, item.fill != 0))
        if (!SendGraphicLine(z, command)) return false;
      return true;
    default:
      return true;
  }
}

PrnWord Rs485BitBlt(PRNIO_SESSION* s, const PrnWord* a) {
  // a picture too large for memory fails its field and stays inside the driver
  try {
    return BitBlt(s, a);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}
PrnWord Rs485Rectangle(PRNIO_SESSION* s, const PrnWord* a) {
  return Graphic(s, a, Rs485ItemKind::kRectangle, int(a[1]), 0);
}
PrnWord Rs485Line(PRNIO_SESSION* s, const PrnWord* a) { return Graphic(s, a, Rs485ItemKind::kLine, 0, 0); }
PrnWord Rs485Circle(PRNIO_SESSION* s, const PrnWord* a) {
  return Graphic(s, a, Rs485ItemKind::kCircle, int(a[1]), a[3] ? 1 : 0);
}
