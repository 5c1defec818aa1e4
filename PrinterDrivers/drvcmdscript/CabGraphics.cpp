// Picture fields: each uploaded as a numbered PCX image and placed by an image field, or, in
// the single-image mode, every picture merged into one label image sent as "BmBig".
#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>

#include "PrinterDrivers/drvcmdscript/CabDriver.h"
#include "PrinterDrivers/framework/ColourBitmap.h"
#include "PrinterDrivers/framework/ServerCodes.h"
#include "PrinterDrivers/shared/FieldTexts.h"
#include "PrinterDrivers/shared/HostCallback.h"
#include "PrinterDrivers/shared/Pcx.h"
#include "platform/gdi/Gdi.h"

namespace {

constexpr char kEsc = 0x1B;
constexpr int kProgressSize = 100;
constexpr int kLabelImageNumber = 1;

bool ReadPicture(const CabState& z, HBITMAP bitmap, MonoBitmap* out) {
  BITMAP bm{};
  if (!bitmap || !GetObject(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return false;
  if (bm.bmPlanes == 1 && bm.bmBitsPixel == 1) return ReadMonoBitmap(bitmap, out);
  return ReduceColourBitmap(bitmap, FromPrnWord<std::remove_pointer_t<HPALETTE>>(z.palette), 1, out) ==
         ColourReduction::Done;
}

// The picture's first `rows` rows in whole bytes, the bits beyond its width cleared.
MonoBitmap PackedRows(const MonoBitmap& b, int rows) {
  MonoBitmap out;
  out.width = b.width;
  out.rows = std::min(rows, b.rows);
  out.rowBytes = UsedRowBytes(b);
  out.bits.assign(std::size_t(out.rowBytes) * std::size_t(std::max(out.rows, 0)), 0xFF);
  const std::uint8_t keep = std::uint8_t(~PaddingMask(b.width));
  for (int y = 0; y < out.rows; ++y) {
    std::uint8_t* row = out.bits.data() + std::size_t(y) * std::size_t(out.rowBytes);
    std::copy_n(BitmapRow(b, y), out.rowBytes, row);
    row[out.rowBytes - 1] &= keep;
  }
  return out;
}

// A counter or variable picture inside its field's clipping rectangle: the rectangle's size,
// white where the picture does not reach.
MonoBitmap Clipped(const MonoBitmap& b, int dx, int dy, int width, int rows) {
  MonoBitmap out = WhiteBitmap(width, rows);
  for (int y = 0; y < b.rows; ++y)
    for (int x = 0; x < b.width; ++x)
      if (IsBlackPixel(b, x, y) && x + dx >= 0 && x + dx < width && y + dy >= 0 && y + dy < rows)
        SetBlackPixel(out, x + dx, y + dy, true);
  return out;
}

int RoundUp8(int v) { return (v + 7) / 8 * 8; }

// Black wins: the picture's black pixels drawn into the image at (x, y). A picture that lies
// inside the image across is merged a byte at a time.
void MergeInto(MonoBitmap& image, const MonoBitmap& picture, int x, int y) {
  if (x >= 0 && x + picture.width <= image.width) {
    const int shift = x % 8, used = UsedRowBytes(picture);
    const std::uint8_t padding = PaddingMask(picture.width);
    for (int py = 0; py < picture.rows; ++py) {
      const int iy = y + py;
      if (iy < 0 || iy >= image.rows) continue;
      const std::uint8_t* from = BitmapRow(picture, py);
      std::uint8_t* to = image.bits.data() + std::size_t(iy) * std::size_t(image.rowBytes) + std::size_t(x / 8);
      for (int k = 0; k < used; ++k) {
        const unsigned ink = unsigned(~(from[k] | (k == used - 1 ? padding : 0))) & 0xFFu;
        if (!ink) continue;
        to[k] &= std::uint8_t(~(ink >> shift));
        // what spills into the next byte lies inside the picture's width, so inside the row
        if (const unsigned spill = shift ? (ink << (8 - shift)) & 0xFFu : 0) to[k + 1] &= std::uint8_t(~spill);
      }
    }
    return;
  }
  for (int py = 0; py < picture.rows; ++py) {
    const int iy = y + py;
    if (iy < 0 || iy >= image.rows) continue;
    for (int px = 0; px < picture.width; ++px) {
      const int ix = x + px;
      if (ix >= 0 && ix < image.width && IsBlackPixel(picture, px, py)) SetBlackPixel(image, ix, iy, true);
    }
  }
}

// The picture framed by ESC ".": the PCX header and rows with every inner ESC doubled, then
// ESC "." and CR LF; the rows go in tenths, the engine told of each for a large picture.
bool Upload(CabState& z, const std::string& name, const MonoBitmap& picture) {
  const bool progress = (picture.rows > kProgressSize || picture.rowBytes > kProgressSize) &&
                        HasDriverHostCallback(z.session) && !z.nonDevicePort;
  if (!z.Line("d PCX;" + name)) return false;
  if (progress) CallDriverHostCallback(SRV_StartBitmapStatus, PrnWord(picture.rows), z.session);
  std::string header(kPcxHeaderBytes, '\0');
  InitPcxHeader(reinterpret_cast<std::uint8_t*>(header.data()), picture.rowBytes, picture.width, picture.rows);
  bool sent = z.Raw(std::string{kEsc, '.'}) && z.Raw(StuffEscapes(header));
  std::vector<std::uint8_t> scratch(std::size_t(picture.rowBytes) * 2 + 2);
  const int step = std::max(picture.rows / 10, 1);
  std::string rows;
  for (int y = 0; sent && y < picture.rows; ++y) {
    const int n = PcxRleEncodeRow(BitmapRow(picture, y), scratch.data(), picture.rowBytes);
    rows.append(reinterpret_cast<const char*>(scratch.data()), std::size_t(n));
    if ((y + 1) % step == 0 || y + 1 == picture.rows) {
      sent = z.Raw(StuffEscapes(rows));
      rows.clear();
      if (progress) CallDriverHostCallback(SRV_UpdateBitmapStatus, PrnWord(y), z.session);
    }
  }
  sent = sent && z.Raw(std::string{kEsc, '.'} + "\r\n");
  return sent && !z.Failed();
}

}  // namespace

PrnWord CabBitBlt(PRNIO_SESSION* s, const PrnWord* a) {
  CabState& z = State(s);
  const bool definition = z.definition;
  const bool changing = z.nextCounter || z.nextVariable;
  if (!definition && !changing) {
    CabTakeEntry(z, CabKind::Graphic);
    ++z.graphics;
    return 0;
  }
  const int download = z.graphics;
  MonoBitmap picture;
  int x = int(a[0]), y = int(a[1]);
  try {
    if (!ReadPicture(z, FromPrnWord<std::remove_pointer_t<HBITMAP>>(a[2]), &picture)) {
      CabTakeEntry(z, CabKind::Graphic);
      ++z.graphics;
      return 0;
    }
    if (changing && z.hasClip) {
      const PrnRect& c = z.clip;
      picture = Clipped(picture, x - c.left, y - c.top, c.right - c.left, c.bottom - c.top);
      x = c.left, y = c.top;
    }
  } catch (const std::bad_alloc&) {
    CabTakeEntry(z, CabKind::Graphic);
    ++z.graphics;
    return 0;
  }
  const bool single = z.settings.singleImage || z.Model().twoSided;
  PrnRect r{x, y, x + picture.width - 1, y + RoundUp8(picture.rows) - 1};
  if (!single && r.bottom >= z.labelLength && z.labelLength > 0) r.bottom -= RoundUp8(r.bottom - z.labelLength + 1);
  CabField* f = CabTakeEntry(z, CabKind::Graphic);
  ++z.graphics;
  if (!f) return 0;
  if (r.bottom < r.top) return 1;
  f->rect = r;
  f->download = download;
  f->picture = PackedRows(picture, r.bottom - r.top + 1);
  return 1;
}

bool CabUploadGraphics(CabState& z) {
  for (const CabField& f : z.fields) {
    if (f.kind != CabKind::Graphic || f.picture.rows <= 0) continue;
    if (!z.definition && !f.counter && !f.variable) continue;
    const std::string name = std::to_string(f.download);
    if (!z.Line("e PCX;" + name) || !Upload(z, name, f.picture)) return false;
  }
  return true;
}

MonoBitmap CabMergeLabelImage(const CabState& z) {
  const CabModelRow& m = z.Model();
  const int print = z.Dots(m.maxWidth);
  int width = z.labelWidth;
  if (m.centredHeads) width = z.twoSidedLabel ? 2 * print : print;
  else if (m.widening && z.xOffset < 0) width = std::min(z.labelWidth + 2 * std::abs(z.xOffset), print);
  int length = z.labelLength;
  // a job that gave no label size: the image reaches as far as its pictures
  if (width <= 0 || length <= 0)
    for (const CabField& f : z.fields)
      if (f.kind == CabKind::Graphic) {
        width = std::max(width, int(f.rect.left) + f.picture.width);
        length = std::max(length, int(f.rect.top) + f.picture.rows);
      }
  MonoBitmap image = WhiteBitmap(std::max(width, 1), std::max(length, 1));
  for (const CabField& f : z.fields) {
    if (z.abort) break;
    if (f.kind != CabKind::Graphic || f.picture.rows <= 0) continue;
    bool first = !f.secondSide;
    if (m.twoSided && z.upsideDown) first = !first;
    int x = f.rect.left, y = f.rect.top;
    if (first) y += z.Dots(z.settings.yAdjust) - z.yOffset;
    if (m.centredHeads) {
      x += (z.xOffset + print - z.labelWidth) / 2;
      x += first ? z.Dots(z.settings.xAdjust) : print;
    } else if (m.widening && z.xOffset < 0) {
      x += std::abs(z.xOffset);
    }
    MergeInto(image, f.picture, x, y);
  }
  return PackedRows(image, image.rows);
}

void CabWriteSingleImage(CabState& z, int quantity) {
  MonoBitmap image;
  try {
    image = CabMergeLabelImage(z);
  } catch (const std::bad_alloc&) {
    return;
  }
  const std::string name = MakeGraphicName("", kLabelImageNumber);
  if (!z.Line("e PCX;*") || !Upload(z, name, image)) return;
  // the label field of the image is defined with the format, replaced on later labels
  if (z.definition) {
    CabWriteHeader(z);
    z.Line("I:BmBig;0.0,0.0,0;" + name);
    if (z.cutRequestPointer) z.Line("C9998");
  } else {
    z.Line("R BmBig;" + name);
    if (z.cutRequest && z.cutRequestPointer) z.Line("C9998");
  }
  z.cutRequest = false;
  CabWriteCutAndAmount(z, quantity);
}
