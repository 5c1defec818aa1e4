// Fonts and text: logical fonts realised as QFont (faces from fontconfig), text output with
// alignment, per-character advances, background and clipping, and measuring.
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QString>
#include <QTextLayout>
#include <QThread>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/gdi/CharExtents.h"
#include "platform/gdi/FontList.h"
#include "platform/gdi/detail/DcImpl.h"

namespace plat::gdi {

namespace {
QFont RealizeFontUncached(const DeviceContext& dc, const LOGFONTW& lf, double worldScale) {
  int n = 0;
  while (n < LF_FACESIZE && lf.lfFaceName[n]) ++n;
  QString face = QString::fromUtf16(lf.lfFaceName, n);
  QFont f(face.isEmpty() ? QStringLiteral("Arial") : face);
  // Label printers take black-and-white pixels: no grey edges; no kerning, as the
  // original's plain text output, so measuring and drawing agree character by character.
  f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferOutline));
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setKerning(false);
  f.setWeight(QFont::Weight(std::clamp<int>(lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight, 1, 1000)));
  f.setItalic(lf.lfItalic != 0);
  f.setUnderline(lf.lfUnderline != 0);
  f.setStrikeOut(lf.lfStrikeOut != 0);
  double sy = std::fabs(dc.ScaleY()) * worldScale, sx = std::fabs(dc.ScaleX()) * worldScale;
  double em;
  if (lf.lfHeight < 0) {
    em = -double(lf.lfHeight) * sy;
  } else if (lf.lfHeight > 0) {
    // A positive height is the cell (ascent + descent); find the em size that gives it.
    QFont probe = f;
    probe.setPixelSize(1000);
    QFontMetricsF m(probe);
    double cell = m.ascent() + m.descent();
    em = cell > 0 ? lf.lfHeight * sy * 1000.0 / cell : lf.lfHeight * sy;
  } else {
    em = dc.dpiY / 6.0;  // 12 points
  }
  f.setPixelSize(std::max(1, int(std::lround(em))));
  if (lf.lfWidth > 0) {
    QFontMetricsF m(f);
    double natural = m.averageCharWidth();
    if (natural > 0) f.setStretch(std::clamp(int(std::lround(100.0 * lf.lfWidth * sx / natural)), 1, 4000));
  }
  return f;
}
}  // namespace

namespace {

using FontCache = DeviceContext::FontCache;

bool Realises(const FontCache& c, const DeviceContext& dc, const LOGFONTW& lf, double sx, double sy) {
  return c.valid && c.sx == sx && c.sy == sy && c.dpiY == dc.dpiY && std::memcmp(&c.lf, &lf, sizeof lf) == 0;
}

// The fonts this thread realised: the last ones, the most recent first, and every one a
// context may still hold. Contexts can outlive the thread (a label keeps one between
// refreshes): when the thread lets its fonts go, the entries they hold keep none of its Qt
// objects, whose font engines belong to the thread, and are realised again where used next.
struct ThreadFontList {
  std::vector<std::shared_ptr<FontCache>> recent;
  std::vector<std::weak_ptr<FontCache>> made;
  ~ThreadFontList() { Release(); }
  void Release() {
    for (const auto& weak : made)
      if (const std::shared_ptr<FontCache> held = weak.lock()) *held = FontCache();
    recent.clear();
    made.clear();
  }
  void Made(const std::shared_ptr<FontCache>& entry) {
    if (made.size() >= 4 * kKept) std::erase_if(made, [](const auto& weak) { return weak.expired(); });
    made.push_back(entry);
  }
  static constexpr std::size_t kKept = 16;
};

ThreadFontList& ThreadFonts() {
  thread_local ThreadFontList fonts;
  thread_local bool watched = false;
  if (!watched) {
    watched = true;
    // The application's own thread lets its fonts go while the application is torn down:
    // after it, at the thread's exit, their font engines would outlive Qt.
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && app->thread() == QThread::currentThread()) qAddPostRoutine([] { ThreadFonts().Release(); });
  }
  return fonts;
}

}  // namespace

DeviceContext::FontCache& RealizedFont(const DeviceContext& dc, const LOGFONTW& lf, double worldScale) {
  const double sx = std::fabs(dc.ScaleX()) * worldScale, sy = std::fabs(dc.ScaleY()) * worldScale;
  const std::thread::id self = std::this_thread::get_id();
  // the font realised here last, as a line's measures ask again and again
  if (dc.fontCache && dc.fontCache->owner == self && Realises(*dc.fontCache, dc, lf, sx, sy)) return *dc.fontCache;
  EnsureGuiApplication();
  ThreadFontList& list = ThreadFonts();
  auto& fonts = list.recent;
  auto found = std::find_if(fonts.begin(), fonts.end(), [&](const auto& c) { return Realises(*c, dc, lf, sx, sy); });
  std::shared_ptr<FontCache> entry;
  if (found != fonts.end()) {
    entry = *found;
    fonts.erase(found);
  } else {
    entry = std::make_shared<FontCache>();
    entry->font = RealizeFontUncached(dc, lf, worldScale);
    entry->lf = lf;
    entry->sx = sx;
    entry->sy = sy;
    entry->dpiY = dc.dpiY;
    entry->owner = self;
    entry->valid = true;
    list.Made(entry);
    if (fonts.size() >= ThreadFontList::kKept) fonts.pop_back();
  }
  fonts.insert(fonts.begin(), entry);
  dc.fontCache = entry;
  return *entry;
}

QFont RealizeFont(const DeviceContext& dc, const LOGFONTW& lf, double worldScale) {
  return RealizedFont(dc, lf, worldScale).font;
}

namespace {

// Whole device pixels, as the original's metrics are.
double Asc(const QFontMetricsF& fm) { return std::round(fm.ascent()); }
double Desc(const QFontMetricsF& fm) { return std::round(fm.descent()); }

const LOGFONTW& SelectedFont(const DeviceContext& dc) {
  static const LOGFONTW none{};
  return dc.st.font ? dc.st.font->lf : none;
}

// Plain text output knows no tab stops: a tab is one character as wide as a blank, when
// measured and when drawn. (Qt would move it to a stop every 80 device pixels when laying a
// whole line out, whatever the font's size, so a line measured in one resolution or in
// pieces would not match the line drawn.)
QString WithoutTabStops(QString s) {
  s.replace(QChar(u'\t'), QChar(u' '));
  return s;
}

QString ToQString(const WCHAR* text, int count) {
  if (!text || count <= 0) return {};
  return WithoutTabStops(QString::fromUtf16(text, count));
}

QString OneCharacter(UINT c) {
  const char32_t u = c;
  return WithoutTabStops(QString::fromUcs4(&u, 1));
}

// Positions (device units from the start of the run) and the run's width.
struct Run {
  std::vector<double> starts;  // one per UTF-16 unit that begins a character
  std::vector<int> unitStart;  // index of that unit
  double width = 0;
};

// `scale` is the world transform's scale (1 when measuring): advances given in logical units
// grow with it as the realised font does.
Run Layout(const DeviceContext& dc, const QFontMetricsF& fm, const QString& s, const int* dx, double scale = 1) {
  Run run;
  run.starts.reserve(std::size_t(s.size()));
  run.unitStart.reserve(std::size_t(s.size()));
  double sx = std::fabs(dc.ScaleX()) * scale;
  double extra = dc.st.charExtra * sx;
  double x = 0;
  for (int i = 0; i < s.size();) {
    int len = (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ? 2 : 1;
    run.starts.push_back(x);
    run.unitStart.push_back(i);
    if (dx) {
      double a = dx[i];
      if (len == 2) a += dx[i + 1];
      x += a * sx;
    } else {
      x += fm.horizontalAdvance(s.mid(i, len)) + extra;
    }
    i += len;
  }
  run.width = x;
  return run;
}

double WholeWidth(const DeviceContext& dc, const QFontMetricsF& fm, const QString& s) {
  if (dc.st.charExtra == 0) return fm.horizontalAdvance(s);
  return Layout(dc, fm, s, nullptr).width;
}

// Characters at given positions as one glyph run: no shaping per character, which is most
// of the cost of barcode texts. False when the font lacks a glyph (drawText then falls back
// to another face).
bool DrawPlacedGlyphs(QPainter& p, const QFont& font, const QString& s, const Run& run, QPointF origin) {
  QRawFont raw = QRawFont::fromFont(font);
  if (!raw.isValid()) return false;
  QList<quint32> glyphs = raw.glyphIndexesForString(s);
  if (glyphs.size() != qsizetype(run.starts.size())) return false;
  for (quint32 g : glyphs)
    if (g == 0) return false;
  QList<QPointF> positions(glyphs.size());
  for (qsizetype k = 0; k < glyphs.size(); ++k) positions[k] = origin + QPointF(run.starts[std::size_t(k)], 0);
  QGlyphRun glyphRun;
  glyphRun.setRawFont(raw);
  glyphRun.setGlyphIndexes(glyphs);
  glyphRun.setPositions(positions);
  p.drawGlyphRun(QPointF(0, 0), glyphRun);
  return true;
}

// A run turned a quarter either way, as the painter turns it: a baseline step (x, 0) goes to
// (0, -x) at a turn of 90 degrees and to (0, x) at 270. Qt's rotation by these angles is
// exact, so whole 64ths stay whole; other turns are left to the painter.
int QuarterTurnOf(const LOGFONTW& lf) {
  return lf.lfEscapement == 900 ? 1 : lf.lfEscapement == 2700 ? 3 : lf.lfEscapement == 0 ? 0 : -1;
}

QPoint Turned(int quarter, int x, int y) {
  return quarter == 1 ? QPoint(y, -x) : quarter == 3 ? QPoint(-y, x) : QPoint(x, y);
}

// The ink of one glyph of the context's current font, taken from Qt's own drawing of the
// glyph alone on white with its pen origin `fx`, `fy` 64ths of a pixel past whole pixels,
// turned as the font's escapement turns its runs.
const DeviceContext::FontCache::GlyphInk& InkOf(const DeviceContext& dc, quint32 glyph, int fx = 0, int fy = 0) {
  auto& cache = *dc.fontCache;
  const std::uint64_t key = DeviceContext::FontCache::InkKey(glyph, fx, fy);
  auto found = cache.glyphs.find(key);
  if (found != cache.glyphs.end()) return found->second;
  DeviceContext::FontCache::GlyphInk ink;
  const int quarter = QuarterTurnOf(cache.lf);
  const qreal angle = quarter * 90.0;
  const QRectF box = QTransform().rotate(-angle).mapRect(cache.raw.boundingRect(glyph));
  constexpr int kPad = 4;  // ink found on the edge means the box was too small
  const int left = int(std::floor(box.left())) - kPad, top = int(std::floor(box.top())) - kPad;
  const int w = int(std::ceil(box.right())) + kPad - left, h = int(std::ceil(box.bottom())) + kPad - top;
  if (w > 0 && h > 0 && w <= 4096 && h <= 4096) {
    QImage probe(w, h, QImage::Format_RGB32);
    probe.fill(QColor(255, 255, 255));
    {
      QPainter p(&probe);
      p.setRenderHint(QPainter::Antialiasing, false);
      p.setRenderHint(QPainter::TextAntialiasing, false);
      p.setPen(QColor(0, 0, 0));
      QGlyphRun run;
      run.setRawFont(cache.raw);
      run.setGlyphIndexes({glyph});
      if (quarter == 0) {
        run.setPositions({QPointF(-left + fx / 64.0, -top + fy / 64.0)});
      } else {
        p.translate(-left + fx / 64.0, -top + fy / 64.0);
        p.rotate(-angle);
        run.setPositions({QPointF(0, 0)});
      }
      p.drawGlyphRun(QPointF(0, 0), run);
    }
    ink.usable = true;
    for (int y = 0; y < h && ink.usable; ++y) {
      const QRgb* line = reinterpret_cast<const QRgb*>(probe.constScanLine(y));
      for (int x = 0; x < w;) {
        const QRgb c = line[x] & 0xFFFFFF;
        if (c == 0xFFFFFF) {
          ++x;
          continue;
        }
        if (c != 0 || x == 0 || y == 0 || y == h - 1) {
          ink.usable = false;  // grey edges or ink at the border: Qt draws this one itself
          break;
        }
        int end = x;
        while (end < w && (line[end] & 0xFFFFFF) == 0) ++end;
        if (end == w) {
          ink.usable = false;
          break;
        }
        ink.runs.push_back({x + left, y + top, end - x});
        x = end;
      }
    }
    if (!ink.usable) ink.runs.clear();
    for (const auto& r : ink.runs) ink.bounds |= QRect(r.x, r.y, r.length, 1);
  }
  return cache.glyphs.emplace(key, std::move(ink)).first->second;
}

using GlyphInk = DeviceContext::FontCache::GlyphInk;

// Inks kept for a font: a few glyphs at a few pen fractions each; beyond this they are
// taken again.
constexpr std::size_t kInksKept = 4096;

// A run's length in 1/64 pixels beyond which it is left to the painter, far from overflow.
constexpr int kLongestRun64 = 100000000;

bool MakeRaw(DeviceContext::FontCache& cache) {
  if (!cache.rawMade) {
    cache.raw = QRawFont::fromFont(cache.font);
    cache.rawMade = true;
  }
  return cache.raw.isValid();
}

// `n` pixels from `p` set to `pixel`, in stores of four or two pixels at a time; a run that
// is not a whole number of them ends with a store that overlaps the one before (the same
// value twice), so a glyph's short runs cost a few stores each.
inline void SetRun(QRgb* p, int n, QRgb pixel) {
  const QRgb four[4] = {pixel, pixel, pixel, pixel};
  if (n >= 4) {
    for (int i = 0; i + 4 < n; i += 4) std::memcpy(p + i, four, sizeof four);
    std::memcpy(p + n - 4, four, sizeof four);
  } else if (n >= 2) {
    std::memcpy(p, four, 2 * sizeof(QRgb));
    std::memcpy(p + n - 2, four, 2 * sizeof(QRgb));
  } else if (n == 1) {
    *p = pixel;
  }
}

// Each glyph's ink set down in `colour` with its pen at the whole pixel `pens[k]`, within
// `area` (inside the image).
void SetInks(QImage& img, const std::vector<const GlyphInk*>& inks, const std::vector<QPoint>& pens,
             const QRect& area, QRgb colour) {
  uchar* bits = img.bits();
  const qsizetype stride = img.bytesPerLine();
  const qsizetype row = stride / qsizetype(sizeof(QRgb));  // a 32-bit image's rows are whole pixels
  const QRgb pixel = colour | 0xFF000000u;
  const int left = area.left(), top = area.top(), right = area.right(), bottom = area.bottom();
  for (std::size_t k = 0; k < inks.size(); ++k) {
    const int gx = pens[k].x(), gy = pens[k].y();
    const GlyphInk& ink = *inks[k];
    const QRect& b = ink.bounds;
    if (b.isEmpty()) continue;
    if (gx + b.left() >= left && gx + b.right() <= right && gy + b.top() >= top && gy + b.bottom() <= bottom) {
      // wholly inside: no clipping run by run
      if (ink.placedRow != row) {
        ink.placed.clear();
        for (const auto& r : ink.runs) ink.placed.push_back({qsizetype(r.y) * row + r.x, r.length});
        ink.placedRow = row;
      }
      QRgb* const pen = reinterpret_cast<QRgb*>(bits + stride * gy) + gx;
      for (const auto& r : ink.placed) SetRun(pen + r.at, r.length, pixel);
      continue;
    }
    for (const auto& r : ink.runs) {
      const int y = gy + r.y;
      if (y < top || y > bottom) continue;
      const int x0 = std::max(gx + r.x, left), x1 = std::min(gx + r.x + r.length - 1, right);
      if (x0 > x1) continue;
      SetRun(reinterpret_cast<QRgb*>(bits + stride * y) + x0, x1 - x0 + 1, pixel);
    }
  }
}

// Placed glyphs without a painter: each glyph's ink, taken once from Qt, set down in the
// pen colour at its whole-pixel position. This gives Qt's pixels at a fraction of the cost
// of painting (barcode texts are short runs drawn again and again). False, with nothing
// drawn, when a position is not whole or a glyph cannot be placed so. `box`, when given, is
// filled with `ground` first (the opaque mode's background).
bool SetPlacedGlyphs(const DeviceContext& dc, QImage& img, const QString& s, const Run& run, QPointF origin,
                     const QRect& limit, QRgb colour, const QRectF* box, QRgb ground) {
  auto& cache = *dc.fontCache;
  if (!cache.valid || img.format() != QImage::Format_RGB32) return false;
  const double ox = std::round(origin.x()), oy = std::round(origin.y());
  if (ox != origin.x() || oy != origin.y()) return false;
  for (double start : run.starts)
    if (start != std::round(start)) return false;
  if (!MakeRaw(cache)) return false;
  const QList<quint32> glyphs = cache.raw.glyphIndexesForString(s);
  if (glyphs.size() != qsizetype(run.starts.size())) return false;
  if (cache.glyphs.size() >= kInksKept) cache.glyphs.clear();
  std::vector<const GlyphInk*>& inks = cache.inks;
  std::vector<QPoint>& pens = cache.pens;
  inks.clear();
  pens.clear();
  for (qsizetype k = 0; k < glyphs.size(); ++k) {
    if (glyphs[k] == 0) return false;
    const auto& ink = InkOf(dc, glyphs[k]);
    if (!ink.usable) return false;
    inks.push_back(&ink);
    pens.emplace_back(int(ox + run.starts[std::size_t(k)]), int(oy));
  }
  const QRect area = limit & img.rect();
  if (area.isEmpty()) return true;
  if (box) {
    // One row filled, then copied: a copy of a row is much faster than storing pixels.
    uchar* bits = img.bits();
    const qsizetype stride = img.bytesPerLine();
    const QRect b = box->toRect() & area;
    if (!b.isEmpty()) {
      QRgb* first = reinterpret_cast<QRgb*>(bits + stride * b.top()) + b.left();
      std::fill_n(first, b.width(), ground | 0xFF000000u);
      for (int y = b.top() + 1; y <= b.bottom(); ++y)
        std::memcpy(reinterpret_cast<QRgb*>(bits + stride * y) + b.left(), first,
                    std::size_t(b.width()) * sizeof(QRgb));
    }
  }
  SetInks(img, inks, pens, area, colour);
  return true;
}

// A character Qt lays out left to right, in one direction level, with no marks to place
// on others and no control of its own: runs of these alone are shaped into glyphs that are
// simply placed one after another.
bool PlainCharacter(QChar c) {
  if (c.isSurrogate() || c.isMark() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
    return false;
  switch (c.direction()) {
    case QChar::DirL:
    case QChar::DirEN:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
    case QChar::DirWS:
    case QChar::DirON:
      return true;
    default:
      return false;
  }
}

// PlainCharacter of the first 256 characters asked once: the runs drawn label after label
// are mostly of these.
bool Plain(char16_t c) {
  static const std::array<bool, 256> low = [] {
    std::array<bool, 256> plain{};
    for (std::size_t k = 0; k < plain.size(); ++k) plain[k] = PlainCharacter(QChar(char16_t(k)));
    return plain;
  }();
  return c < low.size() ? low[c] : PlainCharacter(QChar(c));
}

// True when no lookup of a GSUB or GPOS table can apply with kerning off: every lookup is
// reached only through 'kern' features. Anything unread or out of bounds answers false.
bool OnlyKerning(const QByteArray& table) {
  if (table.isEmpty()) return true;
  bool ok = true;
  auto u16 = [&](qsizetype at) -> unsigned {
    if (at < 0 || at + 2 > table.size()) {
      ok = false;
      return 0;
    }
    return unsigned(uchar(table[at])) << 8 | uchar(table[at + 1]);
  };
  // version 1.1 may swap features by variation conditions
  if (u16(0) != 1 || (u16(2) != 0 && (u16(10) != 0 || u16(12) != 0))) return false;
  const qsizetype features = u16(6), lookups = u16(8);
  const unsigned lookupCount = u16(lookups), featureCount = u16(features);
  if (!ok) return false;
  std::vector<char> kern(lookupCount, 0), other(lookupCount, 0);
  for (unsigned i = 0; i < featureCount && ok; ++i) {
    const qsizetype record = features + 2 + 6 * qsizetype(i);
    if (record + 6 > table.size()) return false;
    const bool isKern = std::memcmp(table.constData() + record, "kern", 4) == 0;
    const qsizetype feature = features + u16(record + 4);
    const unsigned n = u16(feature + 2);
    for (unsigned j = 0; j < n && ok; ++j) {
      const unsigned index = u16(feature + 4 + 2 * qsizetype(j));
      if (index >= lookupCount) return false;
      (isKern ? kern : other)[index] = 1;
    }
  }
  if (!ok) return false;
  for (unsigned k = 0; k < lookupCount; ++k)
    if (!kern[k] || other[k]) return false;
  return true;
}

bool GlyphByGlyph(DeviceContext::FontCache& cache) {
  if (cache.glyphByGlyph < 0) {
    // a face whose tables cannot be read is not known to be plain
    bool plain = MakeRaw(cache) && !cache.raw.fontTable("cmap").isEmpty() &&
                 OnlyKerning(cache.raw.fontTable("GSUB")) && OnlyKerning(cache.raw.fontTable("GPOS"));
    // other shapers' tables: Graphite's and the extended ones of other systems
    for (const char* other : {"Silf", "morx", "mort", "kerx", "trak"})
      plain = plain && cache.raw.fontTable(other).isEmpty();
    cache.glyphByGlyph = plain ? 1 : 0;
  }
  return cache.glyphByGlyph == 1;
}

// A run shaped whole by Qt: placeable when one run of the font's own glyphs on one baseline.
void ShapeWhole(DeviceContext::FontCache& cache, const QString& s, DeviceContext::FontCache::Shaped& shaped) {
  shaped.glyphs.clear();
  shaped.x.clear();
  QTextLayout layout(s, cache.font);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  const QList<QGlyphRun> runs = line.isValid() && line.textLength() == s.size() ? line.glyphRuns() : QList<QGlyphRun>();
  // one run in the font itself: no face stands in for a missing character
  bool plain = runs.size() == 1 && runs[0].rawFont() == cache.raw;
  if (plain) {
    const QList<quint32> glyphs = runs[0].glyphIndexes();
    const QList<QPointF> at = runs[0].positions();
    plain = !glyphs.isEmpty() && glyphs.size() == at.size();
    for (qsizetype k = 0; plain && k < glyphs.size(); ++k) {
      const double x64 = at[k].x() * 64;
      plain = glyphs[k] != 0 && at[k].y() == at[0].y() && x64 == std::round(x64) && std::fabs(x64) < kLongestRun64;
      shaped.glyphs.push_back(glyphs[k]);
      shaped.x.push_back(int(x64));
    }
  }
  shaped.placeable = plain;
  if (!plain) {
    shaped.glyphs.clear();
    shaped.x.clear();
  }
}

// A character of the first 256 as Qt shapes it in a face that shapes glyph by glyph: the
// glyph, and its advance as the second's position in the character shaped twice over.
const DeviceContext::FontCache::CharShape& CharShapeOf(DeviceContext::FontCache& cache, char16_t c) {
  if (cache.chars.empty()) cache.chars.resize(256);
  auto& shape = cache.chars[c & 0xFF];
  if (shape.advance >= 0) return shape;
  DeviceContext::FontCache::Shaped twice;
  ShapeWhole(cache, QString(2, QChar(c)), twice);
  shape.advance = 0;
  if (twice.placeable && twice.glyphs.size() == 2 && twice.glyphs[0] == twice.glyphs[1] && twice.x[0] == 0 &&
      twice.x[1] >= 0) {
    shape.glyph = twice.glyphs[0];
    shape.advance = twice.x[1];
  }
  return shape;
}

// Characters shaped glyph by glyph: Latin-1's printable ones (soft hyphen aside).
bool LatinOne(char16_t c) { return c >= 0x20 && c < 0x100 && (c < 0x7F || c >= 0xA0) && c != 0xAD; }

// The run's shaping for the context's font. In a face that shapes glyph by glyph, a run of
// Latin-1 characters is each character's glyph after the advances before it, made in
// `scratch`. Any other run is shaped whole the second time it is drawn in the font and
// kept: shaping it apart costs more than drawing it, so a run drawn once is left to the
// painter. Null when there is nothing to place.
const DeviceContext::FontCache::Shaped* ShapedRun(DeviceContext::FontCache& cache, const QString& s,
                                                   DeviceContext::FontCache::Shaped& scratch) {
  if (s.isEmpty() || !MakeRaw(cache)) return nullptr;
  bool latin = true;
  for (qsizetype i = 0; latin && i < s.size(); ++i) latin = LatinOne(s[i].unicode()) && Plain(s[i].unicode());
  if (latin && GlyphByGlyph(cache)) {
    scratch.glyphs.resize(std::size_t(s.size()));
    scratch.x.resize(std::size_t(s.size()));
    int x = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
      const auto& shape = CharShapeOf(cache, s[i].unicode());
      if (shape.glyph == 0) return nullptr;
      scratch.glyphs[std::size_t(i)] = shape.glyph;
      scratch.x[std::size_t(i)] = x;
      x += shape.advance;
      if (x > kLongestRun64) return nullptr;  // left to the painter rather than overflow
    }
    scratch.placeable = true;
    return &scratch;
  }
  std::u16string key(reinterpret_cast<const char16_t*>(s.utf16()), std::size_t(s.size()));
  auto known = cache.shaped.find(key);
  if (known == cache.shaped.end()) {
    if (cache.shaped.size() >= 64) cache.shaped.clear();
    cache.shaped.emplace(std::move(key), DeviceContext::FontCache::Shaped{});
    return nullptr;
  }
  DeviceContext::FontCache::Shaped& shaped = known->second;
  if (!shaped.made) {
    shaped.made = true;
    bool plain = true;
    for (qsizetype i = 0; plain && i < s.size(); ++i) plain = Plain(s[i].unicode());
    if (plain) ShapeWhole(cache, s, shaped);
  }
  return shaped.placeable ? &shaped : nullptr;
}

// Each glyph's ink, with its pen at `pen64(k)` 64ths of a device pixel, set down within
// `limit`. False, with nothing drawn, when a glyph cannot be placed so.
template <class Pen64>
bool SetGlyphInks(const DeviceContext& dc, QImage& img, const std::vector<quint32>& glyphs, Pen64 pen64,
                  const QRect& limit, QRgb colour) {
  auto& cache = *dc.fontCache;
  if (cache.glyphs.size() >= kInksKept) cache.glyphs.clear();
  std::vector<const GlyphInk*>& inks = cache.inks;
  std::vector<QPoint>& pens = cache.pens;
  inks.clear();
  pens.clear();
  for (std::size_t k = 0; k < glyphs.size(); ++k) {
    const QPoint pen = pen64(k);
    const auto& ink = InkOf(dc, glyphs[k], pen.x() & 63, pen.y() & 63);
    if (!ink.usable) return false;
    inks.push_back(&ink);
    pens.emplace_back(pen.x() >> 6, pen.y() >> 6);
  }
  const QRect area = limit & img.rect();
  if (!area.isEmpty()) SetInks(img, inks, pens, area, colour);
  return true;
}

// A shaped run turned a quarter, set down from the glyphs' inks turned alike. Qt maps each
// glyph's position through the painter's turn and takes it to 64ths of a pixel: placed here
// only when the painter's shift and the run's start lie on whole 64ths, so that every sum
// is exact and no truncation falls between the two ways.
bool SetTurnedGlyphs(const DeviceContext& dc, QImage& img, const DeviceContext::FontCache::Shaped& shaped,
                     QPointF shift, QPointF at, const QRect& limit, QRgb colour, int quarter) {
  auto whole64 = [](double v) { return v * 64.0 == std::round(v * 64.0); };
  if (!whole64(shift.x()) || !whole64(shift.y()) || !whole64(at.x()) || !whole64(at.y())) return false;
  const QPoint start = QPoint(int(std::lround(shift.x() * 64)), int(std::lround(shift.y() * 64))) +
                       Turned(quarter, int(std::lround(at.x() * 64)), int(std::lround(at.y() * 64)));
  return SetGlyphInks(
      dc, img, shaped.glyphs, [&](std::size_t k) { return start + Turned(quarter, shaped.x[k], 0); }, limit, colour);
}

// A shaped run set down from the glyphs' inks where Qt's text drawing would put them, with
// the painter translated by `shift` and the run drawn at `at`. Qt takes the run's pen
// position to 64ths of a pixel by truncation, once for each piece it splits the run into,
// then adds the glyphs' advances: the glyphs land where they land here whatever the pieces
// unless a truncation of an intermediate sum falls otherwise, which is checked. False, with
// nothing drawn, when a glyph cannot be placed so.
bool SetShapedGlyphs(const DeviceContext& dc, QImage& img, const DeviceContext::FontCache::Shaped& shaped,
                     QPointF shift, QPointF at, const QRect& limit, QRgb colour) {
  auto& cache = *dc.fontCache;
  if (!shaped.placeable || img.format() != QImage::Format_RGB32) return false;
  auto fixed = [](double v) { return int(v * 64.0); };  // as Qt's fixed point takes a real
  if (!(std::fabs(shift.x()) + std::fabs(at.x()) < 1e6 && std::fabs(shift.y()) + std::fabs(at.y()) < 1e6))
    return false;
  const int quarter = QuarterTurnOf(cache.lf);
  if (quarter < 0) return false;
  if (quarter != 0) return SetTurnedGlyphs(dc, img, shaped, shift, at, limit, colour, quarter);
  const int x0 = fixed(at.x());
  const int penX = fixed(shift.x() + x0 / 64.0), penY = fixed(shift.y() + at.y());
  for (int x : shaped.x)
    if (fixed(shift.x() + (x0 + x) / 64.0) != penX + x) return false;
  return SetGlyphInks(
      dc, img, shaped.glyphs, [&](std::size_t k) { return QPoint(penX + shaped.x[k], penY); }, limit, colour);
}

// What text follows of the world transform, in device terms: P W P^-1 with P the page
// scale, so a turned or scaled world turns or scales text as it does shapes while the
// mapping mode alone keeps text upright. Split into a uniform scale, at which the font is
// realised so that glyphs are drawn at their size rather than magnified, and the rest.
struct TextFrame {
  QTransform turn;
  double scale = 1;
};

TextFrame FrameOf(const DeviceContext& dc) {
  const XFORM& w = dc.st.world;
  if (dc.st.graphicsMode != GM_ADVANCED || (w.eM11 == 1 && w.eM12 == 0 && w.eM21 == 0 && w.eM22 == 1)) return {};
  const double sx = dc.ScaleX(), sy = dc.ScaleY();
  const QTransform m = QTransform(1 / sx, 0, 0, 1 / sy, 0, 0) * QTransform(w.eM11, w.eM12, w.eM21, w.eM22, 0, 0) *
                       QTransform(sx, 0, 0, sy, 0, 0);
  const double scale = std::sqrt(std::fabs(m.determinant()));
  if (!(scale > 0)) return {};
  return {QTransform(m.m11() / scale, m.m12() / scale, m.m21() / scale, m.m22() / scale, 0, 0), scale};
}

// Each glyph on its own, turned by `glyphAngle` degrees about its origin on the baseline.
void DrawTurnedGlyphs(QPainter& p, const QString& s, const Run& run, QPointF origin, double glyphAngle) {
  for (std::size_t k = 0; k < run.starts.size(); ++k) {
    int i = run.unitStart[k];
    int len = (k + 1 < run.unitStart.size() ? run.unitStart[k + 1] : int(s.size())) - i;
    p.save();
    p.translate(origin + QPointF(run.starts[k], 0));
    p.rotate(-glyphAngle);
    p.drawText(QPointF(0, 0), s.mid(i, len));
    p.restore();
  }
}

// Where a line of a text box lies in the box's own frame (turned and scaled with the
// world), and the box in that frame that clips it (null: no clip).
struct BoxPlace {
  QPointF at;
  const QRectF* clip = nullptr;
};

// Draws a run with its reference point at device `ref`, aligned as the context says.
// `clip` (device) limits the drawing when not null. `followWorld` turns and scales the run
// with the world transform; `box` then moves it within a text box's frame. Answers the
// run's device width without the world's scale when `wantWidth` (else 0 unless measured
// anyway: laying a whole run out costs about as much as drawing it).
double DrawRun(DeviceContext& dc, QPointF ref, const QString& s, const int* dx, const QRect* clip, const QRect* opaque,
               bool wantWidth, bool followWorld = true, const BoxPlace& box = {}) {
  QImage* img = dc.Surface();
  const LOGFONTW& lf = SelectedFont(dc);
  const TextFrame frame = followWorld ? FrameOf(dc) : TextFrame{};
  QFont font = RealizeFont(dc, lf, frame.scale);
  QFontMetricsF fm(font);
  // Only the advanced mode turns glyphs apart from the baseline; the compatible mode turns
  // both by the escapement.
  const bool advanced = dc.st.graphicsMode == GM_ADVANCED;
  const double glyphAngle = advanced ? (lf.lfOrientation - lf.lfEscapement) / 10.0 : 0.0;
  bool perChar = dx || dc.st.charExtra != 0 || glyphAngle != 0;
  Run run;
  UINT align = dc.st.textAlign;
  const bool aligned = (align & TA_CENTER) == TA_CENTER || (align & TA_RIGHT);
  const bool filled = dc.st.bkMode == OPAQUE && !opaque;
  double width = 0;
  if (perChar)
    width = (run = Layout(dc, fm, s, dx, frame.scale)).width;
  else if (wantWidth || aligned || (img && filled))
    width = fm.horizontalAdvance(s);
  if (!img) return width / frame.scale;
  const double ascent = Asc(fm), descent = Desc(fm);  // each a call into the font engine
  double ox = 0, oy = 0;
  if ((align & TA_CENTER) == TA_CENTER)
    ox = -width / 2;
  else if (align & TA_RIGHT)
    ox = -width;
  if ((align & TA_BASELINE) == TA_BASELINE)
    oy = 0;
  else if (align & TA_BOTTOM)
    oy = -descent;
  else
    oy = ascent;

  QRect limit = dc.DrawableRect();
  if (clip) limit &= *clip;
  const QRgb textColour = ToRgb(dc.Realize(dc.st.textColor));
  // A clip of several rectangles is left to the painter.
  const bool lines = lf.lfUnderline || lf.lfStrikeOut;
  if (perChar && !lines && glyphAngle == 0 && lf.lfEscapement == 0 && frame.scale == 1 && frame.turn.isIdentity() &&
      !opaque && !dc.st.clipComplex) {
    // The opaque mode's box, as the painter fills it below, when it lies on whole pixels.
    QRectF box(ref.x() + ox, ref.y() + oy - ascent, width, ascent + descent);
    const bool fill = dc.st.bkMode == OPAQUE;
    if (!fill || box == QRectF(box.toRect())) {
      const QRgb ground = ToRgb(dc.Realize(dc.st.bkColor));
      if (SetPlacedGlyphs(dc, *img, s, run, ref + QPointF(ox, oy), limit, textColour, fill ? &box : nullptr, ground))
        return width;
    }
  }
  // A run drawn again as it stands, transparent, upright or turned a quarter, and of glyphs
  // Qt takes from its glyph cache (smaller than 64 pixels; larger ones it fills as
  // outlines): set down from the run shaped once and the glyphs' ink.
  if (!perChar && !lines && glyphAngle == 0 && QuarterTurnOf(lf) >= 0 && frame.scale == 1 && frame.turn.isIdentity() &&
      !opaque && !filled && !dc.st.clipComplex && !box.clip && font.pixelSize() < 64 && !s.isEmpty()) {
    const auto* shaped = ShapedRun(*dc.fontCache, s, dc.fontCache->run);
    if (shaped && SetShapedGlyphs(dc, *img, *shaped, ref + box.at, QPointF(ox, oy), limit, textColour))
      return width / frame.scale;
  }

  QPainter p(img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  // a clip of the whole surface clips nothing
  if (dc.st.clipComplex || limit != img->rect()) p.setClipRegion(dc.PainterClip(limit));
  if (opaque) p.fillRect(*opaque & limit, QColor(ToRgb(dc.Realize(dc.st.bkColor))));
  double angle = lf.lfEscapement / 10.0;
  p.translate(ref);
  if (frame.scale != 1 || !frame.turn.isIdentity()) p.setTransform(frame.turn, true);
  if (box.clip) p.setClipRect(*box.clip, Qt::IntersectClip);
  p.translate(box.at);
  if (angle != 0) p.rotate(-angle);
  if (filled) p.fillRect(QRectF(ox, oy - ascent, width, ascent + descent), QColor(ToRgb(dc.Realize(dc.st.bkColor))));
  p.setFont(font);
  p.setPen(QColor(textColour));
  if (!perChar) {
    p.drawText(QPointF(ox, oy), s);
  } else if (glyphAngle != 0) {
    DrawTurnedGlyphs(p, s, run, QPointF(ox, oy), glyphAngle);
  } else if (!DrawPlacedGlyphs(p, font, s, run, QPointF(ox, oy))) {
    DrawTurnedGlyphs(p, s, run, QPointF(ox, oy), 0);
  }
  // Glyphs placed one by one carry no underline or strike-out of their own.
  if (perChar && lines) {
    const double thickness = std::max(1.0, fm.lineWidth());
    if (lf.lfUnderline) p.fillRect(QRectF(ox, oy + fm.underlinePos(), width, thickness), QColor(textColour));
    if (lf.lfStrikeOut) p.fillRect(QRectF(ox, oy - fm.strikeOutPos(), width, thickness), QColor(textColour));
  }
  return width / frame.scale;
}

QRect DeviceRectOf(const DeviceContext& dc, const RECT& rc) {
  POINT a = dc.ToDeviceRounded(rc.left, rc.top), b = dc.ToDeviceRounded(rc.right, rc.bottom);
  return QRect(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)), QPoint(std::max(a.x, b.x) - 1, std::max(a.y, b.y) - 1));
}

void AdvanceCurrent(DeviceContext& dc, double deviceWidth) {
  const LOGFONTW& lf = SelectedFont(dc);
  double a = lf.lfEscapement / 10.0 * M_PI / 180.0;
  double sx = dc.ScaleX(), sy = dc.ScaleY();
  dc.st.cur.x += LONG(std::lround(deviceWidth * std::cos(a) / sx));
  dc.st.cur.y -= LONG(std::lround(deviceWidth * std::sin(a) / sy));
}

}  // namespace
}  // namespace plat::gdi

using namespace plat::gdi;

BOOL TextOutW(HDC dcArg, int x, int y, const WCHAR* text, int count) {
  Held<DeviceContext> dc(dcArg);
  return ExtTextOutW(dc, x, y, 0, nullptr, text, count < 0 ? 0 : UINT(count), nullptr);
}

BOOL ExtTextOutW(HDC dcArg, int x, int y, UINT options, const RECT* rc, const WCHAR* text, UINT count, const int* dx) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || (count > 0 && !text) || count > 0x7FFFFFF) return FALSE;
  SurfaceUse use(dc, true);
  bool cp = dc->st.textAlign & TA_UPDATECP;
  POINT at = cp ? dc->st.cur : POINT{x, y};
  QPointF ref = dc->ToDevice(at.x, at.y);
  QRect box;
  if (rc) box = DeviceRectOf(*dc, *rc);
  const QRect* clip = (rc && (options & ETO_CLIPPED)) ? &box : nullptr;
  const QRect* opaque = (rc && (options & ETO_OPAQUE)) ? &box : nullptr;
  double w = DrawRun(*dc, ref, ToQString(text, int(count)), dx, clip, opaque, cp);
  if (cp) AdvanceCurrent(*dc, w);
  return TRUE;
}

namespace plat::gdi {
namespace {

// The width of a run in device units, as measured for the context's selected font (realised
// into `cache`); `fm` makes the font's metrics when first asked.
template <class Metrics>
double RunWidth(const DeviceContext& dc, DeviceContext::FontCache& cache, Metrics&& fm, const WCHAR* text, int count) {
  // one character (a line is measured character by character) is looked up by its code
  if (dc.st.charExtra == 0 && count == 1) {
    auto& charWidths = cache.charWidths;
    auto known = charWidths.find(text[0]);
    if (known == charWidths.end()) {
      if (charWidths.size() >= 1024) charWidths.clear();
      known = charWidths.emplace(text[0], WholeWidth(dc, fm(), ToQString(text, 1))).first;
    }
    return known->second;
  }
  auto& widths = cache.widths;
  const std::u16string key = dc.st.charExtra == 0 && count <= 64 ? std::u16string(text, std::size_t(count)) : u"";
  if (auto known = key.empty() ? widths.end() : widths.find(key); known != widths.end()) return known->second;
  const double w = WholeWidth(dc, fm(), ToQString(text, count));
  if (!key.empty()) {
    if (widths.size() >= 256) widths.clear();
    widths.emplace(key, w);
  }
  return w;
}

}  // namespace
}  // namespace plat::gdi

namespace plat::gdi {
namespace {

// A character's A, B and C widths in logical units of the context's font (realised into
// `cache`); `metrics` made when first needed.
ABCFLOAT AbcOf(const DeviceContext& dc, FontCache& cache, std::optional<QFontMetricsF>& metrics, UINT c) {
  if (cache.lowAbc.empty()) cache.lowAbc.resize(256);
  if (c < 256 && cache.lowAbc[c].known) return cache.lowAbc[c].abc;
  auto known = cache.abc.find(c);
  if (known == cache.abc.end()) {
    const QFontMetricsF& fm = metrics ? *metrics : metrics.emplace(cache.font);
    const QString s = OneCharacter(c);
    double adv = fm.horizontalAdvance(s);
    double a = s.size() == 1 ? fm.leftBearing(s[0]) : 0;
    double cc = s.size() == 1 ? fm.rightBearing(s[0]) : 0;
    if (cache.abc.size() >= 1024) cache.abc.clear();
    known = cache.abc.emplace(c, FontCache::Abc{a, adv - a - cc, cc}).first;
  }
  const FontCache::Abc& d = known->second;
  const double sx = std::fabs(dc.ScaleX());
  const ABCFLOAT out{float(d.a / sx), float(d.b / sx), float(d.c / sx)};
  if (c < 256) cache.lowAbc[c] = {true, out};
  return out;
}

}  // namespace
}  // namespace plat::gdi

BOOL GetTextExtentPoint32W(HDC dcArg, const WCHAR* text, int count, SIZE* size) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || !size || count < 0 || (count > 0 && !text)) return FALSE;
  FontCache& cache = RealizedFont(*dc, SelectedFont(*dc));
  std::optional<QFontMetricsF> metrics;
  auto fm = [&]() -> const QFontMetricsF& { return metrics ? *metrics : metrics.emplace(cache.font); };
  const double w = RunWidth(*dc, cache, fm, text, count);
  if (cache.cell < 0) cache.cell = Asc(fm()) + Desc(fm());
  size->cx = LONG(std::lround(w / std::fabs(dc->ScaleX())));
  size->cy = LONG(std::lround(cache.cell / std::fabs(dc->ScaleY())));
  return TRUE;
}

BOOL GetCharExtentsW(HDC dcArg, const WCHAR* text, int count, LONG* widths, LONG* height, ABCFLOAT* ends,
                     const LOGFONTW* font) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || count < 0 || (count > 0 && (!text || !widths))) return FALSE;
  FontCache& cache = RealizedFont(*dc, font ? *font : SelectedFont(*dc));
  std::optional<QFontMetricsF> metrics;
  auto fm = [&]() -> const QFontMetricsF& { return metrics ? *metrics : metrics.emplace(cache.font); };
  const double sx = std::fabs(dc->ScaleX());
  const bool plain = dc->st.charExtra == 0;
  if (plain && count > 0 && cache.lowExtents.empty()) cache.lowExtents.assign(256, FontCache::kUnmeasured);
  for (int i = 0; i < count; ++i) {
    const char16_t c = text[i];
    if (plain && c < 256 && cache.lowExtents[c] != FontCache::kUnmeasured) {
      widths[i] = cache.lowExtents[c];
      continue;
    }
    widths[i] = LONG(std::lround(RunWidth(*dc, cache, fm, text + i, 1) / sx));
    if (plain && c < 256) cache.lowExtents[c] = widths[i];
  }
  if (height) {
    if (cache.cell < 0) cache.cell = Asc(fm()) + Desc(fm());
    *height = LONG(std::lround(cache.cell / std::fabs(dc->ScaleY())));
  }
  if (ends && count > 0) {
    ends[0] = AbcOf(*dc, cache, metrics, text[0]);
    ends[1] = AbcOf(*dc, cache, metrics, text[count - 1]);
  }
  return TRUE;
}

BOOL GetTextMetricsW(HDC dcArg, TEXTMETRICW* tm) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || !tm) return FALSE;
  const LOGFONTW& lf = SelectedFont(*dc);
  QFont font = RealizeFont(*dc, lf);
  QFontMetricsF fm(font);
  double sx = std::fabs(dc->ScaleX()), sy = std::fabs(dc->ScaleY());
  auto ly = [&](double v) { return LONG(std::lround(v / sy)); };
  auto lx = [&](double v) { return LONG(std::lround(v / sx)); };
  std::memset(tm, 0, sizeof(*tm));
  tm->tmAscent = ly(Asc(fm));
  tm->tmDescent = ly(Desc(fm));
  tm->tmHeight = ly(Asc(fm) + Desc(fm));
  tm->tmInternalLeading = std::max<LONG>(0, ly(Asc(fm) + Desc(fm) - font.pixelSize()));
  tm->tmExternalLeading = ly(std::max(0.0, fm.leading()));
  tm->tmAveCharWidth = lx(fm.averageCharWidth());
  tm->tmMaxCharWidth = lx(fm.maxWidth());
  tm->tmWeight = lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight;
  tm->tmItalic = lf.lfItalic;
  tm->tmUnderlined = lf.lfUnderline;
  tm->tmStruckOut = lf.lfStrikeOut;
  const QString family = QFontInfo(font).family();
  // A face whose characters sit in the symbol area of its character map has the symbol set,
  // whatever the caller asked for; any other keeps the asked set.
  const bool symbol = QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol);
  tm->tmCharSet = symbol ? SYMBOL_CHARSET : lf.lfCharSet;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFFFC;
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = 0x20;
  tm->tmDigitizedAspectX = dc->dpiX;
  tm->tmDigitizedAspectY = dc->dpiY;
  tm->tmPitchAndFamily = FontPitchAndFamily(family.toUtf8().constData());
  return TRUE;
}

BOOL GetCharABCWidthsFloatW(HDC dcArg, UINT first, UINT last, ABCFLOAT* out) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || !out || last < first || last > 0x10FFFF) return FALSE;
  FontCache& cache = RealizedFont(*dc, SelectedFont(*dc));
  std::optional<QFontMetricsF> metrics;
  for (UINT c = first; c <= last; ++c) out[c - first] = AbcOf(*dc, cache, metrics, c);
  return TRUE;
}

BOOL GetCharWidth32W(HDC dcArg, UINT first, UINT last, int* out) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || !out || last < first || last > 0x10FFFF) return FALSE;
  QFontMetricsF fm(RealizeFont(*dc, SelectedFont(*dc)));
  double sx = std::fabs(dc->ScaleX());
  for (UINT c = first; c <= last; ++c) out[c - first] = int(std::lround(fm.horizontalAdvance(OneCharacter(c)) / sx));
  return TRUE;
}

int GetTextFaceW(HDC dcArg, int count, WCHAR* face) {
  Held<DeviceContext> dc(dcArg);
  if (!dc) return 0;
  const LOGFONTW& lf = SelectedFont(*dc);
  int n = 0;
  while (n < LF_FACESIZE && lf.lfFaceName[n]) ++n;
  if (!face) return n + 1;
  if (count <= 0) return 0;
  int k = std::min(n, count - 1);
  std::copy_n(lf.lfFaceName, k, face);
  face[k] = 0;
  return k;
}

namespace {

std::vector<QString> BreakLines(const QString& text, UINT format, const QFontMetricsF& fm, double maxWidth) {
  std::vector<QString> out;
  QString t = text;
  if (format & DT_SINGLELINE) {
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    t.replace(QChar('\r'), QChar(' '));
    t.replace(QChar('\n'), QChar(' '));
    out.push_back(t);
    return out;
  }
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QChar('\r'), QChar('\n'));
  for (const QString& para : t.split(QChar('\n'))) {
    if (!(format & DT_WORDBREAK)) {
      out.push_back(para);
      continue;
    }
    QString line;
    for (const QString& word : para.split(QChar(' '))) {
      QString tryLine = line.isEmpty() ? word : line + QChar(' ') + word;
      if (!line.isEmpty() && fm.horizontalAdvance(tryLine) > maxWidth) {
        out.push_back(line);
        line = word;
      } else {
        line = tryLine;
      }
    }
    out.push_back(line);
  }
  return out;
}

}  // namespace

namespace {

// A text box under a turning or scaling world transform: laid out in the box's own frame
// (its top left corner, the world's turn and scale), so lines turn with the box.
int DrawTurnedBox(DeviceContext& dc, const QString& s, const RECT& rc, UINT format) {
  const TextFrame frame = FrameOf(dc);
  const QFontMetricsF fm(RealizeFont(dc, SelectedFont(dc), frame.scale));
  const double w = std::abs(rc.right - rc.left) * std::fabs(dc.ScaleX()) * frame.scale;
  const double h = std::abs(rc.bottom - rc.top) * std::fabs(dc.ScaleY()) * frame.scale;
  const std::vector<QString> lines = BreakLines(s, format, fm, w);
  const double lineH = Asc(fm) + Desc(fm), totalH = lineH * double(lines.size());
  double y = 0;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      y = (h - lineH) / 2;
    else if (format & DT_BOTTOM)
      y = h - lineH;
  }
  const QRectF frameBox(0, 0, w, h);
  const QPointF origin = dc.ToDevice(rc.left, rc.top);
  const UINT keepAlign = dc.st.textAlign;
  dc.st.textAlign = TA_LEFT | TA_TOP;
  for (const auto& l : lines) {
    const double lw = fm.horizontalAdvance(l);
    double x = 0;
    if (format & DT_CENTER)
      x = (w - lw) / 2;
    else if (format & DT_RIGHT)
      x = w - lw;
    DrawRun(dc, origin, l, nullptr, nullptr, nullptr, false, true,
            BoxPlace{QPointF(x, y), (format & DT_NOCLIP) ? nullptr : &frameBox});
    y += lineH;
  }
  dc.st.textAlign = keepAlign;
  return int(std::lround(totalH / (std::fabs(dc.ScaleY()) * frame.scale)));
}

}  // namespace

int DrawTextW(HDC dcArg, const WCHAR* text, int count, RECT* rc, UINT format) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || !rc || (!text && count != 0)) return 0;
  SurfaceUse use(dc, true);
  if (count < 0) {
    count = 0;
    while (text[count]) ++count;
  }
  QString s = ToQString(text, count);
  QFont font = RealizeFont(*dc, SelectedFont(*dc));
  QFontMetricsF fm(font);
  QRect box = DeviceRectOf(*dc, *rc);
  std::vector<QString> lines = BreakLines(s, format, fm, box.width());
  double lineH = Asc(fm) + Desc(fm);
  double totalH = lineH * double(lines.size());
  double sy = std::fabs(dc->ScaleY()), sx = std::fabs(dc->ScaleX());
  if (format & DT_CALCRECT) {
    double w = 0;
    for (const auto& l : lines) w = std::max(w, fm.horizontalAdvance(l));
    rc->right = rc->left + LONG(std::lround(w / sx)) * (dc->ScaleX() < 0 ? -1 : 1);
    rc->bottom = rc->top + LONG(std::lround(totalH / sy)) * (dc->ScaleY() < 0 ? -1 : 1);
    return int(std::lround(totalH / sy));
  }
  if (FrameOf(*dc).scale != 1 || !FrameOf(*dc).turn.isIdentity()) return DrawTurnedBox(*dc, s, *rc, format);
  double y = box.top();
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      y = box.top() + (box.height() - lineH) / 2;
    else if (format & DT_BOTTOM)
      y = box.top() + box.height() - lineH;
  }
  UINT keepAlign = dc->st.textAlign;
  dc->st.textAlign = TA_LEFT | TA_TOP;
  const QRect* clip = (format & DT_NOCLIP) ? nullptr : &box;
  for (const auto& l : lines) {
    double w = fm.horizontalAdvance(l);
    double x = box.left();
    if (format & DT_CENTER)
      x = box.left() + (box.width() - w) / 2;
    else if (format & DT_RIGHT)
      x = box.left() + box.width() - w;
    DrawRun(*dc, QPointF(x, y), l, nullptr, clip, nullptr, false, false);
    y += lineH;
  }
  dc->st.textAlign = keepAlign;
  return int(std::lround(totalH / sy));
}

DWORD GetFontData(HDC dcArg, DWORD table, DWORD offset, void* out, DWORD size) {
  Held<DeviceContext> dc(dcArg);
  if (!dc || table == 0) return GDI_ERROR;
  char tag[5] = {char(table & 0xFF), char((table >> 8) & 0xFF), char((table >> 16) & 0xFF), char((table >> 24) & 0xFF),
                 0};
  QRawFont raw = QRawFont::fromFont(RealizeFont(*dc, SelectedFont(*dc)));
  if (!raw.isValid()) return GDI_ERROR;
  QByteArray bytes = raw.fontTable(tag);
  if (bytes.isEmpty()) return GDI_ERROR;
  DWORD total = DWORD(bytes.size());
  if (offset > total) return GDI_ERROR;
  if (!out) return total - offset;
  DWORD n = std::min(size, total - offset);
  std::memcpy(out, bytes.constData() + offset, n);
  return n;
}
