// Drawing objects: pens, brushes, fonts, palettes, regions, bitmaps; selection and deletion.
#if defined(__SSE2__)
#include <immintrin.h>
#endif
#include <QColorSpace>
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/gdi/detail/DcImpl.h"

namespace plat::gdi {

namespace {

// The pixels of the last bitmap deleted on this thread, for the next one of their size: a
// picture of one size is made and deleted label after label. One image a thread, neither
// tiny nor large, and only one that nothing else shares and that carries nothing but its
// pixels (as a new image has them: its resolution that of the images made new here).
// Bitmaps are still deleted while the thread ends (by what other modules keep for it):
// once its keep is gone, nothing is kept.
thread_local bool t_keptPixelsGone = false;
struct KeptPixels {
  ~KeptPixels() { t_keptPixelsGone = true; }
  QImage img;
  int dotsX = 0, dotsY = 0;
};
constexpr long long kKeptPixelsMin = 64, kKeptPixelsMax = 1 << 20;

KeptPixels* KeptPixelsOfThread() {
  if (t_keptPixelsGone) return nullptr;
  thread_local KeptPixels kept;
  return &kept;
}

QImage NewImage(int width, int height) {
  KeptPixels* kept = KeptPixelsOfThread();
  if (kept && !kept->img.isNull() && kept->img.width() == width && kept->img.height() == height)
    return std::move(kept->img);
  QImage img(width, height, QImage::Format_RGB32);
  if (kept) {
    kept->dotsX = img.dotsPerMeterX();
    kept->dotsY = img.dotsPerMeterY();
  }
  return img;
}

void KeepPixels(QImage& img) {
  const long long pixels = (long long)img.width() * img.height();
  if (img.isNull() || pixels < kKeptPixelsMin || pixels > kKeptPixelsMax || img.format() != QImage::Format_RGB32 ||
      !img.isDetached())
    return;
  KeptPixels* kept = KeptPixelsOfThread();
  if (!kept || img.dotsPerMeterX() != kept->dotsX || img.dotsPerMeterY() != kept->dotsY ||
      img.devicePixelRatio() != 1.0 || !img.offset().isNull() || !img.textKeys().isEmpty() ||
      img.colorSpace().isValid())
    return;
  kept->img = std::move(img);
}

}  // namespace

Bitmap::Bitmap() : Object(ObjKind::Bitmap), data(std::make_unique<BitmapData>()) {}
Bitmap::~Bitmap() {
  if (data && !data->dib) KeepPixels(data->img);
}

// Larger pictures than this are refused rather than risking the process's memory.
constexpr long long kMaxPixels = 200'000'000;

namespace {
// White, or with its pixels left for the caller to write every one of.
HBITMAP MakeBitmap(int width, int height, int bitsPixel, bool white) {
  if (width <= 0 || height <= 0 || (long long)width * height > kMaxPixels) return nullptr;
  auto* b = new Bitmap;
  b->width = width;
  b->height = height;
  b->bitsPixel = bitsPixel == 1 ? 1 : (bitsPixel == 24 ? 24 : 32);
  b->data->img = NewImage(width, height);
  if (b->data->img.isNull()) {
    delete b;
    return nullptr;
  }
  if (white) {
    b->data->img.fill(qRgb(255, 255, 255));
    b->data->whiteKey = b->data->img.cacheKey();
  }
  return Track(b);
}
}  // namespace

HBITMAP NewBitmap(int width, int height, int bitsPixel) { return MakeBitmap(width, height, bitsPixel, true); }

namespace {

// The twenty static colours of the system palette.
const PALETTEENTRY kStatic20[20] = {{0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
                                    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
                                    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
                                    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
                                    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0}};

// Stock objects live in static storage: nothing to free at exit, and no heap blocks that
// outlive a module's unloading.
struct StockObjects {
  Brush brushes[6];
  Pen pens[3];
  Font fonts[3];
  Palette palette;
  StockObjects() {
    const COLORREF brushColours[5] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64), 0};
    for (int i = 0; i < 6; ++i) {
      brushes[i].stock = true;
      brushes[i].lb.lbStyle = i < 5 ? BS_SOLID : BS_NULL;
      brushes[i].lb.lbColor = i < 5 ? brushColours[i] : 0;
    }
    const UINT penStyles[3] = {PS_SOLID, PS_SOLID, PS_NULL};
    const COLORREF penColours[3] = {RGB(255, 255, 255), 0, 0};
    for (int i = 0; i < 3; ++i) {
      pens[i].stock = true;
      pens[i].lp.lopnStyle = penStyles[i];
      pens[i].lp.lopnColor = penColours[i];
    }
    const int heights[3] = {-12, 16, -11};
    const int weights[3] = {FW_NORMAL, FW_BOLD, FW_NORMAL};
    for (int i = 0; i < 3; ++i) {
      fonts[i].stock = true;
      fonts[i].lf.lfHeight = heights[i];
      fonts[i].lf.lfWeight = weights[i];
      std::u16string_view face(u"Arial");
      std::copy(face.begin(), face.end(), fonts[i].lf.lfFaceName);
    }
    palette.stock = true;
    palette.entries.assign(std::begin(kStatic20), std::end(kStatic20));
    for (auto& o : brushes) Track(&o);
    for (auto& o : pens) Track(&o);
    for (auto& o : fonts) Track(&o);
    Track(&palette);
  }
};

}  // namespace

}  // namespace plat::gdi

using namespace plat::gdi;

HGDIOBJ GetStockObject(int index) {
  static StockObjects stock;
  switch (index) {
    case WHITE_BRUSH:
    case LTGRAY_BRUSH:
    case GRAY_BRUSH:
    case DKGRAY_BRUSH:
    case BLACK_BRUSH:
    case NULL_BRUSH:
      return &stock.brushes[index];
    case WHITE_PEN:
    case BLACK_PEN:
    case NULL_PEN:
      return &stock.pens[index - WHITE_PEN];
    case ANSI_VAR_FONT:
      return &stock.fonts[0];
    case SYSTEM_FONT:
      return &stock.fonts[1];
    case DEFAULT_GUI_FONT:
      return &stock.fonts[2];
    case DEFAULT_PALETTE:
      return &stock.palette;
    default:
      return nullptr;
  }
}

HPEN CreatePen(int style, int width, COLORREF color) {
  LOGPEN lp;
  lp.lopnStyle = UINT(style);
  lp.lopnWidth.x = width;
  lp.lopnColor = color;
  return CreatePenIndirect(&lp);
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
  if (!lp || lp->lopnStyle > PS_INSIDEFRAME) return nullptr;
  auto* p = new Pen;
  p->lp = *lp;
  if (p->lp.lopnWidth.x < 0) p->lp.lopnWidth.x = 0;
  return Track(p);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  LOGBRUSH lb;
  lb.lbStyle = BS_SOLID;
  lb.lbColor = color;
  return CreateBrushIndirect(&lb);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  LOGBRUSH lb;
  lb.lbStyle = BS_HATCHED;
  lb.lbColor = color;
  lb.lbHatch = UINT_PTR(hatch);
  return CreateBrushIndirect(&lb);
}

HBRUSH CreatePatternBrush(HBITMAP bmpArg) {
  Held<Bitmap> bmp(bmpArg);
  if (!bmp) return nullptr;
  SurfaceUse use(bmp, false);
  auto* b = new Brush;
  b->lb.lbStyle = BS_PATTERN;
  b->lb.lbHatch = reinterpret_cast<UINT_PTR>(bmp.get());
  b->patternW = bmp->width;
  b->patternH = bmp->height;
  b->patternMono = bmp->bitsPixel == 1;
  const QImage& img = bmp->data->img;
  b->pattern.reserve(std::size_t(bmp->width) * std::size_t(bmp->height));
  for (int y = 0; y < bmp->height; ++y) {
    auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < bmp->width; ++x) {
      COLORREF c = FromRgb(row[x]);
      b->pattern.push_back(b->patternMono ? (c ? 1u : 0u) : c);
    }
  }
  return Track(b);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
  if (lb && lb->lbStyle == BS_PATTERN) return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
  if (!lb || lb->lbStyle > BS_HATCHED) return nullptr;
  if (lb->lbStyle == BS_HATCHED && lb->lbHatch > UINT_PTR(HS_DIAGCROSS)) return nullptr;
  auto* b = new Brush;
  b->lb = *lb;
  return Track(b);
}

HFONT CreateFontIndirectW(const LOGFONTW* lf) {
  if (!lf) return nullptr;
  auto* f = new Font;
  f->lf = *lf;
  f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
  return Track(f);
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, const WCHAR* face) {
  LOGFONTW lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = BYTE(italic != 0);
  lf.lfUnderline = BYTE(underline != 0);
  lf.lfStrikeOut = BYTE(strikeOut != 0);
  lf.lfCharSet = BYTE(charSet);
  lf.lfOutPrecision = BYTE(outPrecision);
  lf.lfClipPrecision = BYTE(clipPrecision);
  lf.lfQuality = BYTE(quality);
  lf.lfPitchAndFamily = BYTE(pitchAndFamily);
  if (face) {
    for (int i = 0; i < LF_FACESIZE - 1 && face[i]; ++i) lf.lfFaceName[i] = face[i];
  }
  return CreateFontIndirectW(&lf);
}

HPALETTE CreatePalette(const PALETTEENTRY* entries, int count) {
  if (!entries || count <= 0 || count > 65535) return nullptr;
  auto* p = new Palette;
  p->entries.assign(entries, entries + count);
  return Track(p);
}

UINT GetPaletteEntries(HPALETTE palArg, UINT start, UINT count, PALETTEENTRY* out) {
  Held<Palette> pal(palArg);
  if (!pal) return 0;
  UINT n = UINT(pal->entries.size());
  if (!out) return n;
  if (start >= n) return 0;
  UINT take = std::min(count, n - start);
  std::copy_n(pal->entries.begin() + start, take, out);
  return take;
}

HPALETTE SelectPalette(HDC dcArg, HPALETTE palArg, BOOL) {
  Held<DeviceContext> dc(dcArg);
  Held<Palette> pal(palArg);
  if (!dc || !pal) return nullptr;
  HPALETTE old = dc->st.palette;
  Hold(pal, 1);
  Hold(old, -1);
  dc->st.palette = pal;
  return old;
}

UINT RealizePalette(HDC dcArg) {
  Held<DeviceContext> dc(dcArg);
  return dc && dc->st.palette ? UINT(dc->st.palette->entries.size()) : GDI_ERROR;
}

HGDIOBJ SelectObject(HDC dcArg, HGDIOBJ objArg) {
  Held<DeviceContext> dc(dcArg);
  Held<Object> obj(objArg);
  if (!dc || !obj) return nullptr;
  HGDIOBJ old = nullptr;
  auto swap = [&](auto& slot, auto* o) {
    old = slot;
    Hold(o, 1);
    Hold(slot, -1);
    slot = o;
  };
  switch (obj->kind) {
    case ObjKind::Pen:
      swap(dc->st.pen, static_cast<HPEN>(obj.get()));
      break;
    case ObjKind::Brush:
      swap(dc->st.brush, static_cast<HBRUSH>(obj.get()));
      break;
    case ObjKind::Font:
      swap(dc->st.font, static_cast<HFONT>(obj.get()));
      break;
    case ObjKind::Palette:
      swap(dc->st.palette, static_cast<HPALETTE>(obj.get()));
      break;
    case ObjKind::Region: {
      SelectClipRgn(dc, static_cast<HRGN>(obj.get()));
      return reinterpret_cast<HGDIOBJ>(SIMPLEREGION);
    }
    case ObjKind::Bitmap: {
      auto* b = static_cast<HBITMAP>(obj.get());
      if (dc->type != DeviceType::Memory) return nullptr;
      // One context at a time: claimed in one step, so two threads cannot both take it.
      DeviceContext* owner = nullptr;
      if (!b->selectedIn.compare_exchange_strong(owner, dc.get()) && owner != dc.get()) return nullptr;
      HBITMAP prev = dc->st.bitmap;
      swap(dc->st.bitmap, b);
      if (prev && prev != b && prev->selectedCount == 0) prev->selectedIn = nullptr;
      b->selectedIn = dc;
      break;
    }
  }
  return old;
}

HGDIOBJ GetCurrentObject(HDC dcArg, DWORD objType) {
  Held<DeviceContext> dc(dcArg);
  if (!dc) return nullptr;
  switch (objType) {
    case OBJ_PEN:
      return dc->st.pen;
    case OBJ_BRUSH:
      return dc->st.brush;
    case OBJ_FONT:
      return dc->st.font;
    case OBJ_BITMAP:
      return dc->st.bitmap;
    case OBJ_PAL:
      return dc->st.palette;
    default:
      return nullptr;
  }
}

BOOL DeleteObject(HGDIOBJ obj) {
  // Checked and taken out of the table in one step: a freed, forged or foreign handle, a
  // second delete, or an object in use is refused without touching it.
  {
    Held<Object> live(obj);
    if (!live || live->stock) return FALSE;
  }
  if (!ForgetHandle(obj, &obj->busy, &obj->selectedCount)) return FALSE;
  switch (obj->kind) {
    case ObjKind::Pen:
      delete static_cast<HPEN>(obj);
      break;
    case ObjKind::Brush:
      delete static_cast<HBRUSH>(obj);
      break;
    case ObjKind::Font:
      delete static_cast<HFONT>(obj);
      break;
    case ObjKind::Bitmap:
      delete static_cast<HBITMAP>(obj);
      break;
    case ObjKind::Palette:
      delete static_cast<HPALETTE>(obj);
      break;
    case ObjKind::Region:
      delete static_cast<HRGN>(obj);
      break;
  }
  return TRUE;
}

DWORD GetObjectType(HGDIOBJ objArg) {
  Held<Object> obj(objArg);
  if (!obj) return 0;
  switch (obj->kind) {
    case ObjKind::Pen:
      return OBJ_PEN;
    case ObjKind::Brush:
      return OBJ_BRUSH;
    case ObjKind::Font:
      return OBJ_FONT;
    case ObjKind::Bitmap:
      return OBJ_BITMAP;
    case ObjKind::Palette:
      return OBJ_PAL;
    case ObjKind::Region:
      return OBJ_REGION;
  }
  return 0;
}

namespace {
LONG DeviceRowBytes(const Bitmap& b) {
  long long bits = (long long)b.width * (b.bitsPixel == 1 ? 1 : b.bitsPixel);
  return LONG(((bits + 15) / 16) * 2);
}
}  // namespace

int GetObjectW(HGDIOBJ objArg, int size, void* out) {
  Held<Object> obj(objArg);
  if (!obj) return 0;
  auto put = [&](const auto& v) -> int {
    int n = int(sizeof(v));
    if (!out) return n;
    if (size < n) return 0;
    std::memcpy(out, &v, sizeof(v));
    return n;
  };
  switch (obj->kind) {
    case ObjKind::Pen:
      return put(static_cast<HPEN>(obj.get())->lp);
    case ObjKind::Brush:
      return put(static_cast<HBRUSH>(obj.get())->lb);
    case ObjKind::Font:
      return put(static_cast<HFONT>(obj.get())->lf);
    case ObjKind::Palette:
      return put(WORD(static_cast<HPALETTE>(obj.get())->entries.size()));
    case ObjKind::Bitmap: {
      auto* b = static_cast<HBITMAP>(obj.get());
      BITMAP bm;
      bm.bmWidth = b->width;
      bm.bmHeight = b->height;
      bm.bmWidthBytes = DeviceRowBytes(*b);
      bm.bmPlanes = 1;
      bm.bmBitsPixel = WORD(b->bitsPixel);
      DIBSECTION ds{};
      if (out && size >= int(sizeof ds) && DibSectionInfo(*b, &bm, &ds)) return put(ds);
      DibSectionInfo(*b, &bm, nullptr);
      return put(bm);
    }
    case ObjKind::Region:
      return 0;
  }
  return 0;
}

// ---- bitmaps ----

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPixel, const void* bits) {
  if (planes == 0 || planes > 32 || bitsPixel > 32) return nullptr;
  UINT depth = planes * bitsPixel;
  if (width == 0 || height == 0) return NewBitmap(1, 1, 1);
  // with bits given, every pixel of every row is written from them: no white first
  HBITMAP b = MakeBitmap(width, height, depth == 1 ? 1 : int(depth), bits == nullptr);
  if (b && bits) SetBitmapBits(b, DWORD(DeviceRowBytes(*b) * height), bits);
  return b;
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm) {
  if (!bm) return nullptr;
  return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC dcArg, int width, int height) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || width < 0 || height < 0) return nullptr;
  if (width == 0 || height == 0) return NewBitmap(1, 1, 1);
  // A memory context makes bitmaps like the one it holds: monochrome by default.
  return NewBitmap(width, height, dc->SurfaceIsMono() ? 1 : 32);
}

namespace {
#if defined(__SSE2__)
// Bit k of an eight-bit mask moved to bit 7 - k: the leftmost pixel goes in the high bit.
const std::array<BYTE, 256>& Reversed() {
  static const std::array<BYTE, 256> reversed = [] {
    std::array<BYTE, 256> r{};
    for (int v = 0; v < 256; ++v)
      for (int k = 0; k < 8; ++k)
        if (v & (1 << k)) r[std::size_t(v)] |= BYTE(0x80 >> k);
    return r;
  }();
  return reversed;
}

// Eight pixels' colours, their alpha cleared, with AVX2.
__attribute__((target("avx2"))) inline __m256i Colour8(const QRgb* s) {
  return _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s)), _mm256_set1_epi32(0x00FFFFFF));
}

// Thirty-two pixels' bits with AVX2, bit 8m + 7 - k set for pixel 8m + k other than black
// (the bytes in memory order): each pixel's colour (its alpha cleared, so never negative)
// narrowed to a byte by the saturating packs, which keep 0 as 0 and make anything else a
// byte from 1 to 127 (the packs work within each half, so the groups of four are put back in
// order); then each eight bytes turned round, so that one movemask of those above 0 puts the
// leftmost pixel of each eight in its byte's high bit.
__attribute__((target("avx2"))) inline std::uint32_t White32(const QRgb* s) {
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  const __m256i turn = _mm256_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8,  //
                                        7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
  const __m256i first = _mm256_packs_epi32(Colour8(s), Colour8(s + 8));
  const __m256i second = _mm256_packs_epi32(Colour8(s + 16), Colour8(s + 24));
  const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packs_epi16(first, second), order);
  const __m256i white = _mm256_cmpgt_epi8(_mm256_shuffle_epi8(bytes, turn), _mm256_setzero_si256());
  return std::uint32_t(_mm256_movemask_epi8(white));
}

// Whole groups of 32 pixels of every row with AVX2, two groups a turn where the row has them.
__attribute__((target("avx2"))) int OneBitBytesWide(const uchar* pixels, qsizetype stride, int rows, int width,
                                                    BYTE* dst, long long rowBytes) {
  const int groups = width / 32;
  for (int y = 0; y < rows; ++y) {
    const QRgb* s = reinterpret_cast<const QRgb*>(pixels + y * stride);
    BYTE* d = dst + y * rowBytes;
    int g = 0;
    for (; g + 2 <= groups; g += 2, s += 64, d += 8) {
      const std::uint64_t white = White32(s) | std::uint64_t(White32(s + 32)) << 32;
      std::memcpy(d, &white, sizeof white);
    }
    if (g < groups) {
      const std::uint32_t white = White32(s);
      std::memcpy(d, &white, sizeof white);
    }
  }
  return groups * 32;
}
#endif

// Whole bytes of a one-bit row from 32-bit pixels from pixel `x0` on (a multiple of 8),
// many pixels compared at a time; the pixels done. (Text pictures are read this way for
// every label printed.)
int OneBitBytes(const QRgb* s, int width, BYTE* d, int x0) {
#if defined(__SSE2__)
  const std::array<BYTE, 256>& reversed = Reversed();
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF), zero = _mm_setzero_si128();
  auto black4 = [&](int x) {
    return _mm_cmpeq_epi32(_mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x)), colour), zero);
  };
  // sixteen pixels' masks narrowed to one byte each, then one movemask
  for (; x0 + 16 <= width; x0 += 16) {
    const __m128i low = _mm_packs_epi32(black4(x0), black4(x0 + 4));
    const __m128i high = _mm_packs_epi32(black4(x0 + 8), black4(x0 + 12));
    const int black = _mm_movemask_epi8(_mm_packs_epi16(low, high));  // bit k: pixel k
    d[x0 >> 3] = BYTE(~reversed[std::size_t(black & 0xFF)]);
    d[(x0 >> 3) + 1] = BYTE(~reversed[std::size_t(black >> 8)]);
  }
  for (; x0 + 8 <= width; x0 += 8) {
    const __m128i a = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x0)), colour);
    const __m128i b = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x0 + 4)), colour);
    const int black = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(a, zero))) |
                      _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(b, zero))) << 4;  // bit k: pixel k
    d[x0 >> 3] = BYTE(~reversed[std::size_t(black)]);
  }
#else
  (void)s;
  (void)width;
  (void)d;
#endif
  return x0;
}
}  // namespace

LONG GetBitmapBits(HBITMAP bArg, LONG size, void* out) {
  Held<Bitmap> b(bArg);
  if (!b || size < 0) return 0;
  SurfaceUse use(b, false);
  LONG row = DeviceRowBytes(*b);
  long long total = (long long)row * b->height;
  if (!out) return LONG(total);
  auto* dst = static_cast<BYTE*>(out);
  const QImage& img = b->data->img;
  int rows = int(std::min<long long>(b->height, size / row));
  // Read once: the stores below may alias anything, and the loops would read them again.
  const int width = b->width, bitsPixel = b->bitsPixel;
  // A monochrome bitmap (not a DIB section, whose pixels the caller holds) read again
  // unchanged gives the rows read last time.
  BitmapData& data = *b->data;
  const bool keeps = bitsPixel == 1 && !data.dib && !img.isNull();
  const qint64 key = keeps ? img.cacheKey() : 0;
  std::unique_lock<std::mutex> kept(data.packedLock, std::defer_lock);
  if (keeps) {
    kept.lock();
    if (data.packedKey == key && (long long)data.packed.size() == total) {
      std::memcpy(dst, data.packed.data(), std::size_t(rows) * std::size_t(row));
      return LONG((long long)rows * row);
    }
  }
  // the rows' addresses from the image's start and its stride, without asking the image for each
  const uchar* const pixels = img.constBits();
  const qsizetype stride = img.bytesPerLine();
  // a monochrome bitmap's groups of 32 pixels in all rows at once where the processor can
  int wideDone = 0;
#if defined(__SSE2__)
  static const bool wide = __builtin_cpu_supports("avx2");
  if (bitsPixel == 1 && wide) wideDone = OneBitBytesWide(pixels, stride, rows, width, dst, row);
#endif
  for (int y = 0; y < rows; ++y) {
    BYTE* d = dst + (long long)y * row;
    auto* s = reinterpret_cast<const QRgb*>(pixels + y * stride);
    if (bitsPixel == 1) {
      // eight pixels a byte, the leftmost in the high bit; any colour but black is 1; the
      // bytes that only pad the row are 0
      const int used = (width + 7) / 8;
      if (used < row) std::memset(d + used, 0, size_t(row - used));
      int x0 = OneBitBytes(s, width, d, wideDone);
      for (; x0 < width; x0 += 8) {
        unsigned byte = 0;
        const int n = std::min(8, width - x0);
        for (int k = 0; k < n; ++k) byte |= (s[x0 + k] & 0xFFFFFFu) ? (0x80u >> k) : 0u;
        d[x0 >> 3] = BYTE(byte);
      }
      continue;
    }
    std::memset(d, 0, size_t(row));
    for (int x = 0; x < width; ++x) {
      QRgb p = s[x];
      if (bitsPixel == 24) {
        d[x * 3] = BYTE(qBlue(p));
        d[x * 3 + 1] = BYTE(qGreen(p));
        d[x * 3 + 2] = BYTE(qRed(p));
      } else {
        d[x * 4] = BYTE(qBlue(p));
        d[x * 4 + 1] = BYTE(qGreen(p));
        d[x * 4 + 2] = BYTE(qRed(p));
      }
    }
  }
  // rows are kept from the second read of the same pixels on: a picture drawn anew for
  // every label is read once and would only pay for the copy
  if (keeps && rows == b->height) {
    if (data.seenKey == key) {
      data.packed.assign(dst, dst + total);
      data.packedKey = key;
    } else {
      data.seenKey = key;
      std::vector<std::uint8_t>().swap(data.packed);
      data.packedKey = 0;
    }
  }
  return LONG((long long)rows * row);
}

LONG SetBitmapBits(HBITMAP bArg, DWORD size, const void* bits) {
  Held<Bitmap> b(bArg);
  if (!b || !bits) return 0;
  SurfaceUse use(b, true);
  LONG row = DeviceRowBytes(*b);
  auto* src = static_cast<const BYTE*>(bits);
  QImage& img = b->data->img;
  int rows = int(std::min<long long>(b->height, size / DWORD(row)));
  const int width = b->width, depth = b->bitsPixel;
  for (int y = 0; y < rows; ++y) {
    const BYTE* s = src + (long long)y * row;
    auto* d = reinterpret_cast<QRgb*>(img.scanLine(y));
    if (depth == 1) {
      // a byte of eight pixels at a time, the most significant bit first (symbols are
      // made as monochrome bitmaps and copied thus for every label)
      static constexpr QRgb kInk[2] = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
      // each byte's eight pixels, worked out once
      static const auto kEight = [] {
        std::array<std::array<QRgb, 8>, 256> eight{};
        for (unsigned v = 0; v < 256; ++v)
          for (int k = 0; k < 8; ++k) eight[v][std::size_t(k)] = kInk[(v >> (7 - k)) & 1];
        return eight;
      }();
      int x = 0;
      for (; x + 8 <= width; x += 8) std::memcpy(d + x, kEight[s[x >> 3]].data(), sizeof(kEight[0]));
      for (; x < width; ++x) d[x] = kInk[(s[x >> 3] >> (7 - (x & 7))) & 1];
    } else if (depth == 24) {
      for (int x = 0; x < width; ++x) d[x] = qRgb(s[x * 3 + 2], s[x * 3 + 1], s[x * 3]);
    } else {
      for (int x = 0; x < width; ++x) d[x] = qRgb(s[x * 4 + 2], s[x * 4 + 1], s[x * 4]);
    }
  }
  return LONG((long long)rows * row);
}

COLORREF GetPixel(HDC dcArg, int x, int y) {
  Held<DeviceContext> dc(dcArg);
  if (!dc) return CLR_INVALID;
  SurfaceUse use(dc, false);
  QImage* s = dc->Surface();
  if (!s) return CLR_INVALID;
  POINT p = dc->ToDeviceRounded(x, y);
  if (!s->rect().contains(p.x, p.y) || (dc->st.clipOn && !dc->st.clipRgn.contains(QPoint(p.x, p.y))))
    return CLR_INVALID;
  return FromRgb(s->pixel(p.x, p.y));
}

COLORREF SetPixel(HDC dcArg, int x, int y, COLORREF c) {
  Held<DeviceContext> dc(dcArg);
  if (!dc) return CLR_INVALID;
  SurfaceUse use(dc, true);
  QImage* s = dc->Surface();
  if (!s) return CLR_INVALID;
  POINT p = dc->ToDeviceRounded(x, y);
  if (!dc->DrawableRect().contains(p.x, p.y) || !dc->InClip(p.x, p.y)) return CLR_INVALID;
  COLORREF r = dc->Realize(c);
  s->setPixel(p.x, p.y, ToRgb(r));
  return r;
}
