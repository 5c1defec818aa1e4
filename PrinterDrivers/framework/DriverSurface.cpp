/*
 * Draws packed DIBs onto device contexts, recolours them in place, and keeps a memory surface that
 * records the bounding rectangle of what was drawn on it. A DIB handle goes through LockedDib,
 * which checks its layout before pixels or colour table are touched. MemSurface_Create builds the
 * surface inside a global block that stays locked until MemSurface_Destroy, and the other
 * MemSurface calls test its check word first. Both Blt calls feed AddDrawn; MemSurface_GetImage
 * and CopyCanvasRegionToBitmap cut their output to that rectangle when clip is set. Drawing
 * directly on the context from MemSurface_DC changes neither the rectangle nor the count.
 */
#include "PrinterDrivers/framework/DriverSurface.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "platform/ByteOrder.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Owned.h"

// Made in its own global block, which it names; the canvas's context and bitmap go with it.
struct MemSurface {
  plat::HGLOBAL self = nullptr;
  // Equals kMemSurfaceCheck while the surface is live; Valid compares it before a call uses the
  // other fields.
  std::uint32_t check = 0;
  plat::gdi::BitmapCanvas canvas;
  int width = 0, height = 0, mode = 0;
  BITMAPINFOHEADER header{};
  // First stored row of the DIB section, whose memory belongs to the canvas's bitmap; null on a
  // monochrome surface.
  void* pixels = nullptr;
  // Right and bottom are exclusive, and the value means something only once drawings is above 0.
  // Left and top may be negative, since AddDrawn cuts only the far edges.
  RECT drawn{};
  int drawings = 0;
  plat::HGLOBAL snapshot = nullptr;  // monochrome surfaces: the rows MemSurface_GetImage last handed out
};

namespace {

// A packed DIB locked for the length of a call, its layout checked against its block.
class LockedDib {
 public:
  explicit LockedDib(plat::HGLOBAL h) : h_(h) {
    // A null or zero-sized handle is not locked, so p_ stays null and the destructor has nothing
    // to unlock.
    const std::size_t size = h ? plat::GlobalSize(h) : 0;
    p_ = size ? static_cast<std::uint8_t*>(plat::GlobalLock(h)) : nullptr;
    // Header, colour table and rows must all fit in the block: the row loops and the copies made
    // from total() rely on this sum.
    ok_ = p_ && plat::gdi::ReadDibLayout(p_, size, &layout_) && layout_.bitsOffset + layout_.imageSize <= size;
  }
  ~LockedDib() {
    if (p_) plat::GlobalUnlock(h_);
  }
  explicit operator bool() const { return ok_; }
  const plat::gdi::DibLayout& layout() const { return layout_; }
  std::uint8_t* data() const { return p_; }
  std::size_t total() const { return layout_.bitsOffset + layout_.imageSize; }
  // A copy of the whole block begins with the same header and table, so it can be described
  // through its own start.
  const BITMAPINFO* info(const std::uint8_t* copy = nullptr) const {
    return reinterpret_cast<const BITMAPINFO*>(copy ? copy : p_);
  }

 private:
  plat::HGLOBAL h_;
  std::uint8_t* p_ = nullptr;
  plat::gdi::DibLayout layout_;
  bool ok_ = false;
};

bool SameColour(const std::uint8_t* bgr, COLORREF c) {
  return bgr[0] == GetBValue(c) && bgr[1] == GetGValue(c) && bgr[2] == GetRValue(c);
}

// DIB bytes run blue, green, red. The fourth byte of a 32-bit pixel or table entry is left as it
// was.
void PutColour(std::uint8_t* bgr, COLORREF c) {
  bgr[0] = GetBValue(c);
  bgr[1] = GetGValue(c);
  bgr[2] = GetRValue(c);
}

// Calls f(pixel) for every pixel of a 24- or 32-bit DIB's rows in `bits`.
template <class F>
void EachPixel(const plat::gdi::DibLayout& l, std::uint8_t* bits, F f) {
  const int step = l.bits / 8;
  for (int y = 0; y < l.height; ++y) {
    // Rows advance by the stride because DIB rows are padded to four bytes: three 24-bit pixels
    // fill 9 bytes but occupy 12.
    std::uint8_t* row = bits + static_cast<std::size_t>(y) * l.stride;
    for (int x = 0; x < l.width; ++x) f(row + x * step);
  }
}

bool Valid(const MemSurface* s) { return s && s->check == kMemSurfaceCheck; }

void AddDrawn(MemSurface* s, RECT r) {
  r.right = std::min<LONG>(r.right, s->width);
  r.bottom = std::min<LONG>(r.bottom, s->height);
  // The first rectangle replaces the zeroed one; merging with that would stretch the union to (0,
  // 0).
  if (s->drawings++ == 0) {
    s->drawn = r;
    return;
  }
  s->drawn.left = std::min(s->drawn.left, r.left);
  s->drawn.top = std::min(s->drawn.top, r.top);
  s->drawn.right = std::max(s->drawn.right, r.right);
  s->drawn.bottom = std::max(s->drawn.bottom, r.bottom);
}

// Tests only the right and bottom edges, so a drawing that starts at a negative position still
// goes ahead.
bool BeyondSurface(const MemSurface* s, int x, int y) { return x >= s->width || y >= s->height; }

}  // namespace

int DrawDibToDC(HDC dc, const RECT& r, plat::HGLOBAL dib, int transparent, COLORREF colour, DWORD rop) {
  LockedDib d(dib);
  if (!d || !dc) return 0;
  const auto& l = d.layout();
  // Both edges are inclusive: left 10 and right 19 give a width of 10.
  const int w = r.right - r.left + 1, h = r.bottom - r.top + 1;
  // The masking below compares and rewrites three-byte colours, so palette, 16-bit and bit-field
  // DIBs take the plain stretch even when transparent is set.
  if (!transparent || (l.bits != 24 && l.bits != 32) || l.compression != BI_RGB)
    return StretchDIBits(dc, r.left, r.top, w, h, 0, 0, l.width, l.height, d.data() + l.bitsOffset, d.info(),
                         DIB_RGB_COLORS, rop);
  // The mask keeps the context where the colour is (white) and clears it elsewhere (black);
  // the image, with the colour made black, is then added on top.
  std::vector<std::uint8_t> mask(d.data(), d.data() + d.total()), image(mask);
  // A pixel of the colour becomes FF in the mask and 00 in the image, so a context byte 5A gives
  // (5A & FF) | 00 = 5A. For another pixel of value 30 it gives (5A & 00) | 30 = 30. The caller's
  // rop is not used on this path.
  EachPixel(l, mask.data() + l.bitsOffset, [&](std::uint8_t* p) { PutColour(p, SameColour(p, colour) ? RGB(255, 255, 255) : 0); });
  EachPixel(l, image.data() + l.bitsOffset, [&](std::uint8_t* p) {
    if (SameColour(p, colour)) PutColour(p, 0);
  });
  // The mask has to land first: adding the image over pixels that were not cleared would mix both
  // colours.
  if (!StretchDIBits(dc, r.left, r.top, w, h, 0, 0, l.width, l.height, mask.data() + l.bitsOffset,
                     d.info(mask.data()), DIB_RGB_COLORS, SRCAND))
    return 0;
  return StretchDIBits(dc, r.left, r.top, w, h, 0, 0, l.width, l.height, image.data() + l.bitsOffset,
                       d.info(image.data()), DIB_RGB_COLORS, SRCPAINT);
}

int ReplaceDibColour(plat::HGLOBAL dib, COLORREF find, COLORREF put, int replaceOthers, COLORREF others) {
  LockedDib d(dib);
  if (!d) return 0;
  const auto& l = d.layout();
  auto change = [&](std::uint8_t* bgr) {
    if (SameColour(bgr, find))
      PutColour(bgr, put);
    else if (replaceOthers)
      PutColour(bgr, others);
  };
  // Here a pixel is an index, so changing a table entry recolours the pixels that use it and the
  // rows need no visit.
  if (l.bits <= 8) {
    for (int i = 0; i < l.colors; ++i) change(d.data() + l.tableOffset + static_cast<std::size_t>(i) * l.entrySize);
    return 1;
  }
  // The loops below need uncompressed rows at a fixed stride.
  if (l.compression != BI_RGB && l.compression != BI_BITFIELDS) return 0;
  if (l.bits == 24) {
    EachPixel(l, d.data() + l.bitsOffset, change);
    return 1;
  }
  if (l.bits != 16 && l.bits != 32) return 0;
  // Pixels of 16 and 32 bits hold their colour in masked bit fields: the colours compare
  // as the DIB stores them, and bits outside the masks stay as they were.
  const std::uint32_t all = l.masks[0] | l.masks[1] | l.masks[2];
  auto pack = [&](COLORREF c) { return plat::gdi::PackDibColour(GetRValue(c), GetGValue(c), GetBValue(c), l.masks); };
  const std::uint32_t findBits = pack(find), putBits = pack(put), otherBits = pack(others);
  const int step = l.bits / 8;
  for (int y = 0; y < l.height; ++y) {
    std::uint8_t* row = d.data() + l.bitsOffset + static_cast<std::size_t>(y) * l.stride;
    for (int x = 0; x < l.width; ++x) {
      std::uint8_t* p = row + x * step;
      std::uint32_t v = step == 2 ? plat::Le16(p) : plat::Le32(p);
      // With 5-5-5 masks, all is 0x7FFF: a stored 0xFFFF compares as 0x7FFF, and putting black (0)
      // leaves 0x8000, the unused bit kept.
      if ((v & all) == findBits)
        v = (v & ~all) | putBits;
      else if (replaceOthers)
        v = (v & ~all) | otherBits;
      else
        continue;
      if (step == 2)
        plat::PutLe16(p, v);
      else
        plat::PutLe32(p, v);
    }
  }
  return 1;
}

// The caller owns the returned bitmap, and the pixel pointer lives only as long as it does. The
// out values are written only on success.
HBITMAP CreateDibSectionForBitmap(HDC dc, int width, int height, int bits, BITMAPINFOHEADER* header, void** pixels) {
  if (width <= 0 || height <= 0 || (bits != 1 && bits != 8 && bits != 24 && bits != 32)) return nullptr;
  const std::size_t stride = plat::gdi::DibStride(width, bits);
  if (stride == 0) return nullptr;
  BITMAPINFO256 bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = width;
  // A positive height makes the rows bottom-up, which the row arithmetic in MemSurface_GetImage
  // depends on.
  bi.bmiHeader.biHeight = height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = static_cast<WORD>(bits);
  bi.bmiHeader.biCompression = BI_RGB;
  bi.bmiHeader.biSizeImage = static_cast<DWORD>(stride * static_cast<std::size_t>(height));
  const int colours = bits == 1 ? 2 : bits == 8 ? 256 : 0;
  bi.bmiHeader.biClrUsed = static_cast<DWORD>(colours);
  for (int i = 0; i < colours; ++i) {
    // Spreads the greys evenly from 0 to 255: two colours give 0 and 255, while 256 colours give
    // each entry its own index.
    const auto v = static_cast<BYTE>(i * 255 / (colours - 1));
    bi.bmiColors[i] = RGBQUAD{v, v, v, 0};
  }
  void* bitsOut = nullptr;
  plat::gdi::OwnedBitmap bmp(
      CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, &bitsOut, nullptr, 0));
  if (!bmp || !bitsOut) return nullptr;
  std::memset(bitsOut, 0xFF, bi.bmiHeader.biSizeImage);  // the last table entry is white
  if (header) *header = bi.bmiHeader;
  if (pixels) *pixels = bitsOut;
  return bmp.release();
}

MemSurface* MemSurface_Create(int width, int height, int mode, HDC dc, int monochrome) {
  if (width <= 0 || height <= 0) return nullptr;
  // The flag overrides any mode, so later code needs to test only for a negative mode.
  if (monochrome) mode = -1;
  // Held to the end of the function, because ref may be this context and is still used to create
  // the bitmap.
  std::optional<plat::gdi::ScreenDC> screen;
  if (!dc) screen.emplace();
  HDC ref = dc ? dc : screen->get();
  plat::gdi::OwnedDC memory(CreateCompatibleDC(ref));
  BITMAPINFOHEADER header{};
  void* pixels = nullptr;
  plat::gdi::OwnedBitmap bmp;
  if (memory) {
    if (mode > 0) {
      SelectPalette(memory, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
      RealizePalette(memory);
    }
    bmp.reset(mode < 0 ? CreateBitmap(width, height, 1, 1, nullptr)
                       : CreateDibSectionForBitmap(ref, width, height, 24, &header, &pixels));
  }
  // Until Hold takes them over, the context and bitmap belong to their local owners, so the early
  // returns below release both.
  plat::HGLOBAL h = bmp ? plat::GlobalAlloc(plat::GHND, sizeof(MemSurface)) : nullptr;
  if (!h) return nullptr;
  // This lock is kept for the surface's whole life: the returned pointer points into the block,
  // and MemSurface_Destroy undoes the lock.
  void* place = plat::GlobalLock(h);
  if (!place) {
    plat::GlobalFree(h);
    return nullptr;
  }
  auto* s = new (place) MemSurface;
  s->self = h;
  s->check = kMemSurfaceCheck;
  s->canvas.Hold(memory.release(), bmp.release());
  s->width = width;
  s->height = height;
  s->mode = mode;
  s->header = header;
  s->pixels = pixels;
  // CreateBitmap without initial bits leaves the contents undefined; the DIB section was already
  // filled with white.
  if (mode < 0) PatBlt(s->canvas.dc(), 0, 0, width, height, WHITENESS);
  return s;
}

int MemSurface_BltDib(MemSurface* s, int x, int y, plat::HGLOBAL dib, DWORD rop, long transparent) {
  if (!Valid(s)) return 0;
  int w, h;
  {
    // This lock only reads the size and ends with the scope; DrawDibToDC takes its own.
    LockedDib d(dib);
    if (!d) return 0;
    w = d.layout().width;
    h = d.layout().height;
  }
  // Counts as success but skips AddDrawn, so the rectangle and drawing count stay unchanged.
  if (BeyondSurface(s, x, y)) return 1;
  // drawn whole: the surface's edges cut it
  const RECT target{x, y, x + w - 1, y + h - 1};
  if (!DrawDibToDC(s->canvas.dc(), target, dib, transparent != -1, static_cast<COLORREF>(transparent), rop)) return 0;
  AddDrawn(s, RECT{x, y, x + w, y + h});
  return 1;
}

int MemSurface_BltBitmap(MemSurface* s, int x, int y, HBITMAP bitmap, DWORD rop, long transparent) {
  if (!Valid(s)) return 0;
  BITMAP bm{};
  if (!bitmap || !GetObject(bitmap, sizeof bm, &bm)) return 0;
  if (BeyondSurface(s, x, y)) return 1;
  if (transparent != -1) {
    // through a 24-bit packed copy, which the transparent drawing works on
    const std::vector<std::uint8_t> packed = plat::gdi::PackedDibFromBitmap(s->canvas.dc(), bitmap, 24);
    if (packed.empty()) return 0;
    plat::HGLOBAL dib = plat::GlobalAlloc(plat::GHND, packed.size());
    if (!dib) return 0;
    std::memcpy(plat::GlobalLock(dib), packed.data(), packed.size());
    plat::GlobalUnlock(dib);
    // MemSurface_BltDib records the drawing, so this branch must not call AddDrawn again.
    const int ok = MemSurface_BltDib(s, x, y, dib, rop, transparent);
    plat::GlobalFree(dib);
    return ok;
  }
  const plat::gdi::OwnedDC source(CreateCompatibleDC(s->canvas.dc()));
  if (!source) return 0;
  // Declared after source, so it is destroyed before the context it was made with.
  const plat::gdi::SelectedObject reading(source, bitmap);
  if (!BitBlt(s->canvas.dc(), x, y, bm.bmWidth, bm.bmHeight, source, 0, 0, rop)) return 0;
  AddDrawn(s, RECT{x, y, x + bm.bmWidth, y + bm.bmHeight});
  return 1;
}

namespace {

// A one-bit bitmap has no rows the caller can read in place: they are copied into a block
// the surface keeps until the next call or its end. Its header, and its first row.
bool MonochromeRows(MemSurface* s, BITMAPINFOHEADER* header, std::uint8_t** rows) {
  const std::vector<std::uint8_t> packed = plat::gdi::PackedDibFromBitmap(s->canvas.dc(), s->canvas.bitmap(), 1);
  plat::gdi::DibLayout l;
  // The height must equal the surface's, because MemSurface_GetImage counts rows from s->height to
  // find the first one wanted.
  if (packed.empty() || !plat::gdi::ReadDibLayout(packed.data(), packed.size(), &l) || l.height != s->height) return false;
  // The earlier block goes only after the new rows have been read. If the allocation then fails,
  // snapshot is null and MemSurface_Destroy has nothing to free twice.
  if (s->snapshot) plat::GlobalFree(s->snapshot);
  s->snapshot = plat::GlobalAlloc(plat::GMEM_MOVEABLE, packed.size());
  if (!s->snapshot) return false;
  auto* p = static_cast<std::uint8_t*>(plat::GlobalLock(s->snapshot));
  std::memcpy(p, packed.data(), packed.size());
  plat::GlobalUnlock(s->snapshot);
  std::memcpy(header, p, sizeof *header);
  *rows = p + l.bitsOffset;
  return true;
}

}  // namespace

int MemSurface_GetImage(MemSurface* s, int clip, RECT* rect, BITMAPINFOHEADER* header, void** pixels) {
  if (!Valid(s) || (!s->pixels && s->mode >= 0)) return 0;
  RECT r{0, 0, s->width, s->height};
  if (clip) {
    if (s->drawings == 0) return 0;
    r = s->drawn;
    // Right and bottom need no cut here, as AddDrawn has limited them. A drawing wholly left of or
    // above the surface leaves an empty rectangle, which returns 0.
    r.left = std::max<LONG>(r.left, 0);
    r.top = std::max<LONG>(r.top, 0);
    if (r.right <= r.left || r.bottom <= r.top) return 0;
  }
  BITMAPINFOHEADER hd = s->header;
  auto* rows = static_cast<std::uint8_t*>(s->pixels);
  if (s->mode < 0 && !MonochromeRows(s, &hd, &rows)) return 0;
  // Rows keep the full surface width, so a caller that wants only the rectangle must skip to
  // rect's left itself.
  const std::size_t stride = plat::gdi::DibStride(s->width, hd.biBitCount);
  hd.biHeight = r.bottom - r.top;
  hd.biSizeImage = static_cast<DWORD>(stride * static_cast<std::size_t>(hd.biHeight));
  if (rect) *rect = r;
  if (header) *header = hd;
  // rows are stored bottom-up: the rectangle's lowest row comes first
  if (pixels) *pixels = rows + stride * static_cast<std::size_t>(s->height - r.bottom);
  return 1;
}

HBITMAP CopyCanvasRegionToBitmap(MemSurface* s, int clip, RECT* rect, int extraWidth, int extraHeight) {
  // A surface with no drawings gives null even without clip, unlike MemSurface_GetImage.
  if (!Valid(s) || s->drawings == 0) return nullptr;
  RECT r{0, 0, s->width, s->height};
  if (clip) {
    r = s->drawn;
    r.left = std::max<LONG>(r.left, 0);
    r.top = std::max<LONG>(r.top, 0);
    // Negative extras count as 0, and growth stops at the edge: a drawn right of 50 plus 10 on a
    // surface 55 wide gives 55.
    r.right = std::min<LONG>(r.right + std::max(extraWidth, 0), s->width);
    r.bottom = std::min<LONG>(r.bottom + std::max(extraHeight, 0), s->height);
    if (r.right <= r.left || r.bottom <= r.top) return nullptr;
  }
  const int w = r.right - r.left, h = r.bottom - r.top;
  HDC dc = s->canvas.dc();
  plat::gdi::OwnedBitmap copy(s->mode < 0
                                  ? CreateBitmap(w, h, 1, 1, nullptr)
                                  : CreateDibSectionForBitmap(dc, w, h, s->mode > 0 ? 24 : 1, nullptr, nullptr));
  if (!copy) return nullptr;
  {
    const plat::gdi::OwnedDC target(CreateCompatibleDC(dc));
    // This scope closes before the bitmap is returned, since GDI will not select a bitmap into a
    // second context while another one holds it.
    const plat::gdi::SelectedObject writing(target, copy);
    if (!target || !BitBlt(target, 0, 0, w, h, dc, r.left, r.top, SRCCOPY)) return nullptr;
  }
  if (rect) *rect = r;
  return copy.release();
}

HDC MemSurface_DC(const MemSurface* s) { return Valid(s) ? s->canvas.dc() : nullptr; }
int MemSurface_Drawings(const MemSurface* s) { return Valid(s) ? s->drawings : 0; }

int MemSurface_Destroy(MemSurface* s) {
  if (!Valid(s)) return 0;
  if (s->snapshot) plat::GlobalFree(s->snapshot);
  // Copied out first, because the field lies in the block that is about to be freed.
  plat::HGLOBAL h = s->self;
  s->check = 0;
  // Placement new built the object, so its destructor is called by hand; freeing the block alone
  // would leak the context and bitmap.
  s->~MemSurface();  // puts the context's own bitmap back, deletes the surface's and the context
  plat::GlobalUnlock(h);
  plat::GlobalFree(h);
  return 1;
}
