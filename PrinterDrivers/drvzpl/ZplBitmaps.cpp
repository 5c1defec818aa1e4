// Bitmap fields: stored graphics recalled per label, or one label image sent as ^GFA.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>
#include <new>
#include <string_view>

#include "PrinterDrivers/drvzpl/ZplColour.h"
#include "PrinterDrivers/drvzpl/ZplDriver.h"
#include "PrinterDrivers/drvzpl/ZplGraphics.h"
#include "PrinterDrivers/framework/ServerCodes.h"
#include "platform/gdi/Gdi.h"

namespace {

std::string Num(int v) { return std::to_string(v); }
int EvenRowBytes(int width) { return (width + 15) / 16 * 2; }

// The bitmap's rows in Windows' sense (1 white); a colour bitmap is reduced to one bit
// through the palette of sub-code 116. `out` may hold an earlier picture: its room is
// used again (a label's pictures are read one after the other).
ZplReduction ReadPicture(const ZplState& z, HBITMAP bitmap, ZplPicture* out) {
  BITMAP bm{};
  if (!bitmap || !GetObject(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
    return ZplReduction::Unreadable;
  if (bm.bmPlanes != 1 || bm.bmBitsPixel != 1)
    return ZplReduceColour(bitmap, FromPrnWord<std::remove_pointer_t<HPALETTE>>(z.palette), out);
  ZplPicture& p = *out;
  p.width = int(bm.bmWidth);
  p.rows = int(bm.bmHeight);
  p.rowBytes = int(bm.bmWidthBytes);
  try {
    p.bits.resize(std::size_t(p.rowBytes) * p.rows);
  } catch (const std::bad_alloc&) {
    return ZplReduction::Unreadable;
  }
  const LONG read = GetBitmapBits(bitmap, LONG(p.bits.size()), p.bits.data());
  if (read <= 0) return ZplReduction::Unreadable;
  // what the bitmap did not fill reads 0, as in a new room
  if (std::size_t(read) < p.bits.size()) std::fill(p.bits.begin() + read, p.bits.end(), std::uint8_t(0));
  return ZplReduction::Done;
}

// How pictures are encoded: 2 ":Z64:" data, 1 compressed hex, 0 plain hex.
int EncodingOf(const ZplState& z) {
  return z.settings.compressedGraphics ? 2 : z.settings.model->col[ZPL_HexCompression] != 0 ? 1 : 0;
}

// `room`: the memory of an earlier text, used again for the hex forms.
ZplGraphicText Encode(const ZplState& z, ZplPicture& picture, std::string room = {}) {
  ZplInkRows(picture);
  const int encoding = EncodingOf(z);
  if (encoding == 2) return ZplZ64Graphic(picture);
  return ZplHexGraphic(picture, encoding == 1, std::move(room));
}

// A 64-bit hash of the graphic's text (the library's, eight bytes a step) with its size
// mixed in, the top bit set: the mark of data not kept.
std::uint64_t GraphicHash(const std::string& text, int total, int rowBytes) {
  std::uint64_t h = std::hash<std::string_view>{}(text);
  for (int v : {total, rowBytes}) h = (h ^ std::uint32_t(v)) * 1099511628211ull;
  return h | 1ull << 63;
}

// Pictures up to this size are kept with their data, to be compared with the next label's.
constexpr std::size_t kKeptPictureBytes = 256 * 1024;

// The data of BTMAP<slot + 1> and its mark: the ones kept when the picture and the encoding
// are the same as last time, else made anew (in `scratch` for a picture too large to keep).
const ZplState::EncodedPicture& EncodeForSlot(ZplState& z, std::size_t slot, ZplPicture& picture,
                                              ZplState::EncodedPicture& scratch) {
  const int encoding = EncodingOf(z);
  const int total = picture.rowBytes * picture.rows, rowBytes = picture.rowBytes;
  if (picture.bits.size() > kKeptPictureBytes) {
    scratch.data = Encode(z, picture);
    scratch.mark = GraphicHash(scratch.data.text, total, rowBytes);
    return scratch;
  }
  if (z.encodedPictures.size() <= slot) z.encodedPictures.resize(slot + 1);
  ZplState::EncodedPicture& kept = z.encodedPictures[slot];
  if (kept.encoding == encoding && kept.picture.width == picture.width && kept.picture.rows == picture.rows &&
      kept.picture.rowBytes == picture.rowBytes && kept.picture.bits == picture.bits)
    return kept;
  // the mark of the data now kept, if the new data could be the same (other bits of the
  // same ink: a column of white more); cleared until the new data is made
  const std::uint64_t before =
      kept.picture.rowBytes * kept.picture.rows == total && kept.picture.rowBytes == rowBytes ? kept.mark : 0;
  kept.encoding = -1;
  kept.mark = 0;
  kept.picture = picture;
  ZplGraphicText fresh = Encode(z, picture, std::move(z.encodeRoom));
  kept.mark = before && !fresh.text.empty() && fresh.text == kept.data.text ? before : ++z.lastMark;
  std::swap(kept.data, fresh);
  z.encodeRoom = std::move(fresh.text);
  if (!kept.data.text.empty()) kept.encoding = encoding;
  return kept;
}

// The graphic data; a large picture on a slow local port tells the engine how far it is
// (start with the rows, every tenth of them, the end).
bool SendGraphicData(ZplState& z, const std::string& text, int rows, int rowBytes) {
  PRNIO_SESSION* s = z.session;
  if (!(rows > 100 || rowBytes >= 808) || rows <= 0 || !ZplIsLocalPort(z.portName) || !s || !s->pServer)
    return z.Raw(text);
  s->pServer(SRV_StartBitmapStatus, PrnWord(rows));
  const int step = std::max(rows / 10, 1);
  std::size_t sent = 0;
  for (int row = step; row < rows; row += step) {
    const std::size_t upTo = text.size() * std::size_t(row) / std::size_t(rows);
    if (!z.Raw(std::string_view(text).substr(sent, upTo - sent))) break;
    sent = upTo;
    s->pServer(SRV_UpdateBitmapStatus, PrnWord(row));
  }
  const bool ok = !z.Failed() && z.Raw(std::string_view(text).substr(sent));
  s->pServer(SRV_UpdateBitmapStatus, PrnWord(rows));
  s->pServer(SRV_EndBitmapStatus, 0);
  return ok;
}

bool PixelWhite(const ZplPicture& p, int x, int y) {
  return (p.bits[std::size_t(y) * p.rowBytes + std::size_t(x / 8)] >> (7 - x % 8)) & 1;
}

// The image's union rectangle takes in what was drawn.
void Grow(ZplLabelImage& image, int left, int top, int right, int bottom) {
  if (!image.hasContent) {
    image.left = left, image.top = top, image.right = right, image.bottom = bottom;
  } else {
    image.left = std::min(image.left, left), image.top = std::min(image.top, top);
    image.right = std::max(image.right, right), image.bottom = std::max(image.bottom, bottom);
  }
  image.hasContent = true;
}

// Black wins: the picture's black pixels are cleared in the image, clipped to it.
void Combine(ZplLabelImage& image, const ZplPicture& p, int x0, int y0) {
  const int left = std::max(x0, 0), top = std::max(y0, 0);
  const int right = std::min(x0 + p.width, image.width), bottom = std::min(y0 + p.rows, image.height);
  if (left >= right || top >= bottom) return;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (!PixelWhite(p, x - x0, y - y0))
        image.bits[std::size_t(y) * image.rowBytes + std::size_t(x / 8)] &= std::uint8_t(~(0x80 >> (x % 8)));
  Grow(image, left, top, right, bottom);
}

bool SendLabelImage(ZplState& z) {
  ZplLabelImage& image = z.image;
  image.sent = true;
  if (!image.hasContent || image.left >= image.right || image.top >= image.bottom) return true;
  ZplPicture p;
  p.width = image.right - image.left;
  p.rows = image.bottom - image.top;
  p.rowBytes = EvenRowBytes(p.width);
  p.bits.assign(std::size_t(p.rowBytes) * p.rows, 0xFF);
  for (int y = 0; y < p.rows; ++y)
    for (int x = 0; x < p.width; ++x) {
      const int ix = image.left + x, iy = image.top + y;
      if (!((image.bits[std::size_t(iy) * image.rowBytes + std::size_t(ix / 8)] >> (7 - ix % 8)) & 1))
        p.bits[std::size_t(y) * p.rowBytes + std::size_t(x / 8)] &= std::uint8_t(~(0x80 >> (x % 8)));
    }
  const int total = p.rowBytes * p.rows, rowBytes = p.rowBytes;
  const ZplGraphicText data = Encode(z, p);
  if (data.text.empty()) return false;
  if (!ZplInkjetMode()) z.CrLf();
  // the image's own corner: no +1 and no adjust, unlike other fields
  z.Format("FO" + Num(image.left) + "," + Num(image.top));
  z.Format("GFA," + Num(int(data.count)) + "," + Num(total) + "," + Num(rowBytes) + ",");
  return SendGraphicData(z, data.text, p.rows, rowBytes);
}

// n (not below zero) in at least `width` digits, zeros in front, as printf's "%0*d" writes
// it; the end of what was written. A label's pictures size themselves with these.
char* PutPadded(char* out, int n, int width) {
  char digits[12];
  const int count = int(std::to_chars(digits, digits + sizeof digits, n).ptr - digits);
  for (int k = count; k < width; ++k) *out++ = '0';
  return std::copy_n(digits, count, out);
}

}  // namespace

void ZplNewLabelImage(ZplState& z) {
  ZplLabelImage& image = z.image;
  image = ZplLabelImage{};
  if (!z.settings.singleImage) return;
  int width = (z.labelWidth + 31) / 32 * 32;
  width = std::min(width, z.maxWidth / 8 * 8);
  const int height = std::min(z.labelLength, z.maxLength);
  if (width <= 0 || height <= 0) return;
  image.width = width;
  image.height = height;
  image.rowBytes = width / 8;
  image.bits.assign(std::size_t(image.rowBytes) * height, 0xFF);
  image.check = kZplImageCheck;
}

void ZplDropLabelImage(ZplState& z) { z.image = ZplLabelImage{}; }

PrnWord ZplImageLine(ZplState& z, const PrnRect& r, bool reversing) {
  ZplLabelImage& image = z.image;
  if (!z.ScanPass()) return image.sent ? 1 : SendLabelImage(z) && !z.Failed() ? 1 : 0;
  const int left = std::max(int(r.left), 0), top = std::max(int(r.top), 0);
  const int right = std::min(int(r.right), image.width), bottom = std::min(int(r.bottom), image.height);
  if (left >= right || top >= bottom) return 1;
  // a reversing line turns what the image holds under it, as ^LR turns the fields under it
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      std::uint8_t& byte = image.bits[std::size_t(y) * image.rowBytes + std::size_t(x / 8)];
      const auto bit = std::uint8_t(0x80 >> (x % 8));
      byte = reversing ? std::uint8_t(byte ^ bit) : std::uint8_t(byte & ~bit);
    }
  Grow(image, left, top, right, bottom);
  return 1;
}

namespace {

PrnWord BitBlt(PRNIO_SESSION* s, const PrnWord* a) {
  ZplState& z = State(s);
  z.fieldPrinted = true;
  const int x = int(a[0]), y = int(a[1]);
  auto bitmap = FromPrnWord<std::remove_pointer_t<HBITMAP>>(a[2]);
  // the picture is the field that takes the numbering record and the variable mark, in
  // either mode: left pending they would number the next text field
  const bool taken = z.numberingPending || z.variableNext;
  z.numberingPending = z.variableNext = false;
  if (z.settings.singleImage) {
    if (z.ScanPass()) {
      if (z.image.check != kZplImageCheck || !bitmap) return 1;
      ZplPicture p;
      if (ReadPicture(z, bitmap, &p) != ZplReduction::Done) return 0;
      Combine(z.image, p, x, y);
      return 1;
    }
    if (z.image.check != kZplImageCheck || z.image.sent) return 1;
    return SendLabelImage(z) && !z.Failed() ? 1 : 0;
  }
  const int number = ++z.bitmapNumber;
  // the graphic's name takes the number's last three digits
  const char digits[3] = {char('0' + number / 100 % 10), char('0' + number / 10 % 10), char('0' + number % 10)};
  const std::size_t slot = std::size_t(number - 1);
  if (z.ScanPass()) {
    if (!bitmap) return 1;
    ZplPicture& p = z.readPicture;
    const ZplReduction read = ReadPicture(z, bitmap, &p);
    if (read != ZplReduction::Done) {
      ZplReductionBox(read);  // the label image's path fails without a box
      return 0;
    }
    const int total = p.rowBytes * p.rows, rowBytes = p.rowBytes;
    ZplState::EncodedPicture scratch;
    const ZplState::EncodedPicture& encoded = EncodeForSlot(z, slot, p, scratch);
    const ZplGraphicText& data = encoded.data;
    if (data.text.empty()) return 0;
    const std::uint64_t mark = encoded.mark;
    if (z.storedGraphics.size() <= slot) z.storedGraphics.resize(slot + 1, 0);
    // the same picture already stored in this job is not sent again, unless asked
    if (!(taken || z.fullFormat) && z.storedGraphics[slot] == mark) return 1;
    // the control prefix, "DGBTMAP", the name's digits, the two sizes (11 characters at
    // most each), the commas and two line ends
    z.PutInPlace(1 + 7 + 3 + 1 + 11 + 1 + 11 + 5, [&](char* d) {
      *d++ = z.settings.controlPrefix;
      d = std::copy_n("DGBTMAP", 7, d);
      d = std::copy_n(digits, 3, d);
      *d++ = ',';
      d = PutPadded(d, total, 5);
      *d++ = ',';
      d = PutPadded(d, rowBytes, 3);
      return std::copy_n(",\r\n\r\n", 5, d);
    });
    SendGraphicData(z, data.text, p.rows, rowBytes);
    if (z.Failed()) return 0;
    z.storedGraphics[slot] = mark;
    return 1;
  }
  // a graphic this job never stored is not recalled: the printer would print nothing or
  // an older picture under that name
  if (z.jobOpen && (slot >= z.storedGraphics.size() || !z.storedGraphics[slot])) return 1;
  z.FieldOrigin(x, y);
  char recall[] = "XGBTMAP000,1,1";
  std::copy_n(digits, 3, recall + 7);
  z.Format(std::string_view(recall, sizeof recall - 1));
  z.FieldSeparator();
  z.CrLf();
  return z.Failed() ? 0 : 1;
}

}  // namespace

PrnWord ZplBitBlt(PRNIO_SESSION* s, const PrnWord* a) {
  // a picture too large for memory fails its field and stays inside the driver
  try {
    return BitBlt(s, a);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}
