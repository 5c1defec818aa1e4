// Inside of the drawing layer: the device context and the pixel store of bitmaps. Only
// the layer's own sources and the Qt bridge include this.
#pragma once
#include <QFont>
#include <QImage>
#include <QRawFont>
#include <QRect>
#include <QRegion>
#include <QTransform>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/PrintQueue.h"
#include "platform/gdi/detail/Handles.h"

namespace plat::gdi {

// The caller's side of a DIB section: its header (with masks and an RGB colour table), the
// pixels the caller holds, and those pixels as last read or written here.
struct DibSection {
  DibSection() = default;
  ~DibSection();
  DibSection(const DibSection&) = delete;
  DibSection& operator=(const DibSection&) = delete;
  DibLayout layout;
  std::vector<std::uint8_t> header;
  std::vector<RGBQUAD> table;
  std::uint8_t* bits = nullptr;
  std::vector<std::uint8_t> seen;
};

// Every bitmap keeps its pixels as 32-bit RGB; monochrome ones hold only black and white.
// A DIB section also has its pixels in the caller's memory (`dib`), kept in step by
// SurfaceUse.
struct BitmapData {
  BitmapData();
  ~BitmapData();
  QImage img;
  std::unique_ptr<DibSection> dib;
  // A monochrome bitmap's rows as GetBitmapBits gave them last, with the image's content key
  // at that time: Qt gives the image a new key at every access that may change its pixels,
  // so rows kept under the image's current key are its pixels (a picture printed label
  // after label is read once). The key of the last read, kept or not, tells a second read.
  std::mutex packedLock;
  qint64 packedKey = 0;
  qint64 seenKey = 0;
  std::vector<std::uint8_t> packed;
  // The image's key just after it was made white: while the key is the same, it is all white.
  qint64 whiteKey = 0;
};

struct RegionData {
  QRegion rgn;  // device pixels
};

struct DcState {
  int mapMode = MM_TEXT;
  POINT wOrg, vOrg;
  SIZE wExt{1, 1}, vExt{1, 1};
  int graphicsMode = GM_COMPATIBLE;
  XFORM world;
  COLORREF textColor = 0;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int stretchMode = BLACKONWHITE;
  int polyFill = ALTERNATE;
  UINT textAlign = 0;
  int charExtra = 0;
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;
  HPALETTE palette = nullptr;
  bool clipOn = false;
  QRect clip;                // device pixels: the clip's bounding box
  QRegion clipRgn;           // the clip itself
  bool clipComplex = false;  // more than the bounding box: pixels are tested one by one
  POINT cur;
  POINT brushOrg;  // device pixels where patterns and hatches start
};

struct PrintDoc;  // a document being collected (PrintJob.cpp)
struct PrintDocDeleter {
  void operator()(PrintDoc* d) const;
};

struct DeviceContext {
  std::atomic<int> busy{0};  // calls using it right now
  DeviceType type = DeviceType::Memory;
  int dpiX = 96, dpiY = 96;
  int offsetX = 0, offsetY = 0;  // printer: printable area within the physical page
  int pageW = 0, pageH = 0;      // printer page, screen size
  DcState st;
  std::vector<DcState> saved;
  HBITMAP defaultBitmap = nullptr;  // memory contexts own a 1 x 1 monochrome bitmap
  HBITMAP page = nullptr;           // printer contexts own their page
  int physW = 0, physH = 0;         // printer sheet (pixels); 0: the page and its offsets twice
  std::string queue;                // the spooler queue of a context made for one
  QueuePage queuePage;              // its default page
  int copies = 1;
  bool monochrome = false;  // pages go to the spooler in black and white only
  int source = 0;  // paper source of the device mode, 0 for the queue's own choice
  std::unique_ptr<PrintDoc, PrintDocDeleter> doc;
  bool inPage = false;

  // The font last realised here: realising one costs more than drawing a barcode's text.
  // Realised fonts with what was measured and drawn in them are shared by the contexts of
  // one thread (a print job makes a context for each picture and would lose them with it);
  // an entry is only used on the thread that made it, so it needs no lock.
  struct FontCache {
    bool valid = false;
    std::thread::id owner;
    LOGFONTW lf{};
    double sx = 0, sy = 0;
    int dpiY = 0;
    QFont font;
    // The ink of the font's glyphs as Qt draws each one with its pen origin at a given
    // fraction of a pixel (in 1/64, as Qt places glyphs), in runs of pixels per row from the
    // pen's whole pixel, for placing them again at positions with that fraction.
    struct InkRun {
      int x, y, length;
    };
    struct GlyphInk {
      bool usable = false;  // Qt drew it in pure pen colour only, inside the probe image
      std::vector<InkRun> runs;
      QRect bounds;  // of the runs, from the pen origin
      // The runs as pixels from the pen's pixel in an image of `placedRow` pixels a row (the
      // last one the glyph was set down in whole), so that setting one down adds no products.
      struct PlacedRun {
        qsizetype at;
        int length;
      };
      mutable qsizetype placedRow = 0;
      mutable std::vector<PlacedRun> placed;
    };
    static std::uint64_t InkKey(quint32 glyph, int fx, int fy) {
      return std::uint64_t(glyph) << 12 | std::uint64_t(fx & 63) << 6 | std::uint64_t(fy & 63);
    }
    std::unordered_map<std::uint64_t, GlyphInk> glyphs;
    QRawFont raw;
    bool rawMade = false;
    // Runs drawn in this font, shaped the second time one is drawn, to be drawn again
    // without shaping: placeable when the run is this font's glyphs alone, left to right on
    // one baseline; `x` the pen positions in 1/64 device pixels from the run's start.
    struct Shaped {
      bool made = false;
      bool placeable = false;
      std::vector<quint32> glyphs;
      std::vector<int> x;
    };
    std::unordered_map<std::u16string, Shaped> shaped;
    // What drawing a run works in, kept from run to run: a run shaped glyph by glyph, and
    // the glyphs' inks with their pens.
    Shaped run;
    std::vector<const GlyphInk*> inks;
    std::vector<QPoint> pens;
    // Whether the face shapes a run glyph by glyph: its layout tables hold nothing but
    // kerning, which is off. Below zero until asked.
    int glyphByGlyph = -1;
    // The first 256 characters as the face shapes each: its glyph (0: not to be placed)
    // and advance in 1/64 device pixels, below zero until shaped; empty until a run is
    // shaped so.
    struct CharShape {
      quint32 glyph = 0;
      int advance = -1;
    };
    std::vector<CharShape> chars;
    // Widths of texts measured in this font (device units), for contexts that measure the
    // same few texts again and again.
    std::unordered_map<std::u16string, double> widths;
    std::unordered_map<char16_t, double> charWidths;  // texts of one character
    // Ascent plus descent in whole device pixels; below zero until asked.
    double cell = -1;
    // The A, B and C widths of characters (device units).
    struct Abc {
      double a, b, c;
    };
    std::unordered_map<UINT, Abc> abc;
    // The first 256 characters' widths and A, B and C widths in logical units: measuring
    // realises at world scale 1, so the font's own x scale turns them into logical units.
    // The widths are kept only without character spacing (A, B and C widths never depend
    // on it); empty until one is asked, kUnmeasured where not yet measured.
    static constexpr LONG kUnmeasured = std::numeric_limits<LONG>::min();
    std::vector<LONG> lowExtents;
    struct LowAbc {
      bool known = false;
      ABCFLOAT abc{};
    };
    std::vector<LowAbc> lowAbc;
  };
  mutable std::shared_ptr<FontCache> fontCache;  // null until a font is realised here

  // The image drawing goes to; null for the screen.
  QImage* Surface() const;
  bool SurfaceIsMono() const;

  // Logical to device, both ways (world transform then window/viewport).
  QTransform Transform() const;
  QPointF ToDevice(double x, double y) const;
  POINT ToDeviceRounded(int x, int y) const;
  double ScaleX() const;  // device units per logical unit along x, y (signed)
  double ScaleY() const;
  bool AxisAligned() const;  // no rotation or shear in the world transform

  // The part of the surface drawing may touch (device pixels), clip included; a clip of
  // more than one rectangle is only bounded by it: InClip tells each pixel.
  QRect DrawableRect() const;
  bool InClip(int x, int y) const { return !st.clipComplex || st.clipRgn.contains(QPoint(x, y)); }
  // The clip for a painter: the clip region or the whole surface, within `limit`.
  QRegion PainterClip(const QRect& limit) const;
  void SetClip(const QRegion& rgn);
  // A colour as drawn on this surface (black or white on a monochrome one).
  COLORREF Realize(COLORREF c) const;
};

QRgb ToRgb(COLORREF c);
COLORREF FromRgb(QRgb c);
COLORREF ToMono(COLORREF c);  // nearer of black and white

// Applies a ternary raster operation (its truth-table byte) to 24-bit values.
inline std::uint32_t Ternary(std::uint8_t code, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
  std::uint32_t r = 0;
  for (int i = 0; i < 8; ++i) {
    if (!(code & (1u << i))) continue;
    r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return r & 0xFFFFFF;
}
inline std::uint8_t RopCode(DWORD rop) { return std::uint8_t((rop >> 16) & 0xFF); }

// Brush colour at a device pixel (hatches and patterns tile from the brush origin); false
// when the pixel is left alone (hatch background in transparent mode, no brush).
bool BrushPixel(const DeviceContext& dc, const Brush& brush, int x, int y, COLORREF* out);
const Brush& NullBrush();
// Fills device pixels of `r` inside the surface and the clip with the brush through a
// ternary raster operation (no source).
void FillDevice(DeviceContext& dc, QRect r, const Brush& brush, std::uint8_t code);

// Makes the QFont of a logical font for a context, in device pixels; `worldScale` enlarges
// it for text drawn under a scaling world transform.
QFont RealizeFont(const DeviceContext& dc, const LOGFONTW& lf, double worldScale = 1);
// The same font with what is kept for it; the context holds it until another is realised.
DeviceContext::FontCache& RealizedFont(const DeviceContext& dc, const LOGFONTW& lf, double worldScale = 1);

// Counts a context's hold on an object. Stock objects are never counted: they cannot be
// deleted, and they are shared by every thread, so they must not change.
inline void Hold(Object* o, int delta) {
  if (o && !o->stock) o->selectedCount += delta;
}

HBITMAP NewBitmap(int width, int height, int bitsPixel);  // white; null when too large

// Around one call that reads (draws = false) or changes a context's surface or a bitmap:
// a DIB section's pixels are read from the caller's memory first when the caller changed
// them, and written back after a drawing call, so both sides see one picture.
class SurfaceUse {
 public:
  SurfaceUse(const DeviceContext* dc, bool draws);
  SurfaceUse(Bitmap* bmp, bool draws);
  ~SurfaceUse();
  SurfaceUse(const SurfaceUse&) = delete;
  SurfaceUse& operator=(const SurfaceUse&) = delete;

 private:
  Bitmap* bmp_ = nullptr;
  bool draws_ = false;
};
bool ValidDC(HDC dc);

// What GetObject tells of a DIB section (its caller-side pixels); false for other bitmaps.
bool DibSectionInfo(const Bitmap& b, BITMAP* bm, DIBSECTION* ds);

// Reads a header the caller built (its size bounds the colour table).
bool CallerDibLayout(const void* info, DibLayout* l);

// Decodes pixels into a 32-bit image; `bitsSize` bounds every read. With `palette` the colour
// table holds 16-bit indexes into it (DIB_PAL_COLORS).
bool DecodeDib(const DibLayout& l, const void* header, const void* bits, std::size_t bitsSize, QImage* out,
               const Palette* palette = nullptr);
// The colour table GetDIBits gives for a depth (1, 4, 8 bits; empty otherwise).
std::vector<RGBQUAD> DefaultColorTable(int bits, const Palette* selected);
// Encodes rows [start, start + lines) counted from the bottom into `out` (rows of `l.stride`).
void EncodeDibRows(const QImage& img, const DibLayout& l, const std::vector<RGBQUAD>& table, int start, int lines,
                   std::uint8_t* out);

}  // namespace plat::gdi
