// Graphic utilities: the dither module, DIB blocks, palettes, colour changes, sizes, copies.
#include "engine/core/graphics/GraphUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/graphics/GraphDib.h"
#include "engine/core/util/GdiCopies.h"
#include "engine/core/graphics/GraphicsLabel.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/module/Module.h"
#include "platform/ByteOrder.h"

const BYTE kFixedSixteen[16][3] = {{0, 0, 0},       {255, 255, 255}, {255, 0, 255}, {0, 0, 255},
                                   {255, 255, 0},   {0, 0, 128},     {0, 128, 0},   {0, 128, 128},
                                   {128, 0, 0},     {128, 0, 128},   {255, 128, 0}, {192, 192, 192},
                                   {128, 128, 128}, {0, 255, 0},     {0, 255, 255}, {255, 0, 0}};

CGraphUtils::CGraphUtils(void* labelData, IGraphicsLabel* label) : labelData_(labelData), label_(label) {}
CGraphUtils::~CGraphUtils() = default;

int CGraphUtils::GraphInit(std::u16string* error) {
  if (ditherLoaded_) return 1;
  if (!dither_) {
    std::filesystem::path folder = label_ ? label_->ModuleFolder() : std::filesystem::path();
    dither_ = plat::Module::Open(folder / plat::ModuleFileName("dither.dll"));
    if (!dither_) {
      if (error) *error = u"Failed to load dither.dll";
      return 0;
    }
  }
  static const char* const names[4] = {"BitmapDither4x4", "BitmapDither6x6", "BitmapDither8x8", "BitmapDither10x10"};
  for (int i = 0; i < 4; ++i) {
    ditherFns_[i] = dither_->Get<DitherFunction>(names[i]);
    if (!ditherFns_[i]) {
      if (error) *error = u"No dither function";
      return 0;
    }
  }
  ditherLoaded_ = 1;
  return 1;
}

DitherFunction CGraphUtils::DitherEntry(int index) const {
  return ditherLoaded_ && index >= 0 && index < 4 ? ditherFns_[index] : nullptr;
}

// ---- DIB blocks ----

namespace {

struct Locked {
  explicit Locked(plat::HGLOBAL h)
      : h(h), p(static_cast<std::uint8_t*>(plat::GlobalLock(h))), size(plat::GlobalSize(h)) {}
  ~Locked() {
    if (p) plat::GlobalUnlock(h);
  }
  plat::HGLOBAL h;
  std::uint8_t* p;
  std::size_t size;
};

plat::HGLOBAL BlockOf(const std::vector<std::uint8_t>& bytes) {
  return bytes.empty() ? nullptr : plat::GlobalFromBytes(bytes.data(), bytes.size());
}

std::uint32_t Rd32(const void* p, std::size_t off) { return plat::Le32(static_cast<const std::uint8_t*>(p) + off); }
std::uint16_t Rd16(const void* p, std::size_t off) { return plat::Le16(static_cast<const std::uint8_t*>(p) + off); }

}  // namespace

plat::HGLOBAL CGraphUtils::DibFromBitmap(HBITMAP bmp, DWORD compression, WORD bits) {
  if (!bmp || compression != BI_RGB) return nullptr;  // run-length output is not produced
  BITMAP bm;
  if (GetObject(bmp, sizeof bm, &bm) != int(sizeof bm)) return nullptr;
  int depth = bits ? bits : bm.bmPlanes * bm.bmBitsPixel;
  HDC screen = GetDC(nullptr);
  std::vector<std::uint8_t> dib = plat::gdi::PackedDibFromBitmap(screen, bmp, depth);
  ReleaseDC(nullptr, screen);
  return BlockOf(dib);
}

HBITMAP CGraphUtils::BitmapFromDib(plat::HGLOBAL dib) {
  if (!dib) return nullptr;
  Locked l(dib);
  if (!l.p) return nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP b = plat::gdi::CreateBitmapFromPackedDib(screen, l.p, l.size);
  ReleaseDC(nullptr, screen);
  return b;
}

HBITMAP CGraphUtils::BitmapFromDibBits(const BITMAPINFOHEADER* header, std::size_t size) {
  if (!header) return nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP b = plat::gdi::CreateBitmapFromPackedDib(screen, header, size);
  ReleaseDC(nullptr, screen);
  return b;
}

int CGraphUtils::ColorCount(int bits) { return bits >= 1 && bits <= 8 ? 1 << bits : 0; }

int CGraphUtils::BmiColorCount(const BITMAPINFOHEADER* h) {
  if (!h) return 0;
  if (h->biSize == 12) return ColorCount(Rd16(h, 10));
  return h->biClrUsed ? int(std::min<DWORD>(h->biClrUsed, 256)) : ColorCount(h->biBitCount);
}

int CGraphUtils::DibNumColors(const void* header) {
  return header ? BmiColorCount(static_cast<const BITMAPINFOHEADER*>(header)) : 0;
}

int CGraphUtils::PaletteSize(const void* header) {
  if (!header) return 0;
  return DibNumColors(header) * (Rd32(header, 0) == 12 ? 3 : 4);
}

const std::uint8_t* CGraphUtils::FindDIBBits(const void* dib, std::size_t size) {
  plat::gdi::DibLayout l;
  if (!plat::gdi::ReadDibLayout(dib, size, &l) || l.bitsOffset > size) return nullptr;
  return static_cast<const std::uint8_t*>(dib) + l.bitsOffset;
}

int CGraphUtils::DIBWidth(const void* dib) {
  if (!dib) return 0;
  return Rd32(dib, 0) == 12 ? Rd16(dib, 4) : std::int32_t(Rd32(dib, 4));
}

int CGraphUtils::DIBHeight(const void* dib) {
  if (!dib) return 0;
  return Rd32(dib, 0) == 12 ? Rd16(dib, 6) : std::int32_t(Rd32(dib, 8));
}

plat::HGLOBAL CGraphUtils::MakeMemoryCopy(plat::HGLOBAL block) {
  Locked l(block);
  if (!l.p || l.size == 0) return nullptr;
  return plat::GlobalFromBytes(l.p, l.size);
}

plat::HGLOBAL CGraphUtils::ShrinkDib(plat::HGLOBAL dib, int width, int height) {
  Locked l(dib);
  plat::gdi::DibLayout in;
  if (!l.p || !plat::gdi::ReadDibLayout(l.p, l.size, &in) || in.bits != 24 || in.compression != BI_RGB) return nullptr;
  if (width <= 0 || height <= 0 || width > in.width || height > in.height) return nullptr;
  if (l.size < in.bitsOffset || l.size - in.bitsOffset < in.imageSize) return nullptr;
  std::size_t stride = plat::gdi::DibStride(width, 24);
  std::size_t total = 40 + stride * std::size_t(height);
  plat::HGLOBAL g = plat::GlobalAlloc(plat::GHND, total);
  Locked out(g);
  if (!out.p) {
    if (g) plat::GlobalFree(g);
    return nullptr;
  }
  BITMAPINFOHEADER h{40, width, height, 1, 24, BI_RGB, DWORD(total), 0, 0, 0, 0};
  std::memcpy(out.p, &h, 40);
  for (int j = 0; j < height; ++j) {
    // Output row j from the bottom is picture row height - 1 - j from the top.
    int fromTop = height - 1 - j;
    int srcRow = in.topDown ? fromTop : in.height - 1 - fromTop;
    std::memcpy(out.p + 40 + std::size_t(j) * stride, l.p + in.bitsOffset + std::size_t(srcRow) * in.stride,
                std::size_t(width) * 3);
  }
  return g;
}

void CGraphUtils::ReplaceColorToBackground(plat::HGLOBAL dib, COLORREF colour, COLORREF newColour, bool replaceOthers,
                                           COLORREF otherColour) {
  Locked l(dib);
  plat::gdi::DibLayout in;
  if (!l.p || !plat::gdi::ReadDibLayout(l.p, l.size, &in) || in.bits < 24 || in.compression != BI_RGB) return;
  if (l.size < in.bitsOffset || l.size - in.bitsOffset < in.imageSize) return;
  int bpp = in.bits / 8;
  for (int y = 0; y < in.height; ++y) {
    std::uint8_t* row = l.p + in.bitsOffset + std::size_t(y) * in.stride;
    for (int x = 0; x < in.width; ++x) {
      std::uint8_t* px = row + std::size_t(x) * std::size_t(bpp);
      bool same = px[0] == GetBValue(colour) && px[1] == GetGValue(colour) && px[2] == GetRValue(colour);
      COLORREF to;
      if (same)
        to = newColour;
      else if (replaceOthers)
        to = otherColour;
      else
        continue;
      px[0] = GetBValue(to), px[1] = GetGValue(to), px[2] = GetRValue(to);
    }
  }
}

// ---- palettes ----

int CGraphUtils::ColorInTextTable(int red, int green, int blue) {
  for (const auto& c : kFixedSixteen)
    if (c[0] == red && c[1] == green && c[2] == blue) return 1;
  return 0;
}

HPALETTE CGraphUtils::CreateBIPalette(const BITMAPINFOHEADER* h) {
  if (!h || h->biSize != 40) return nullptr;
  std::vector<PALETTEENTRY> entries;
  if (h->biBitCount == 1 || h->biBitCount == 4 || h->biBitCount == 8) {
    int n = DibNumColors(h);
    auto* q = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const std::uint8_t*>(h) + 40);
    for (int i = 0; i < n; ++i) entries.push_back(PALETTEENTRY{q[i].rgbRed, q[i].rgbGreen, q[i].rgbBlue, 0});
  } else if (h->biBitCount == 24 || h->biBitCount == 32) {
    for (const auto& c : kFixedSixteen) entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
    for (int b = 0; b < 256 && entries.size() < 256; b += 64)
      for (int g = 0; g < 256 && entries.size() < 256; g += 32)
        for (int r = 0; r < 256 && entries.size() < 256; r += 32)
          if (!ColorInTextTable(r, g, b)) entries.push_back(PALETTEENTRY{BYTE(r), BYTE(g), BYTE(b), 0});
  } else {
    return nullptr;
  }
  return entries.empty() ? nullptr : CreatePalette(entries.data(), int(entries.size()));
}

HPALETTE CGraphUtils::CreateDefaultPalette() {
  BITMAPINFOHEADER h{40, 1, 1, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  return CreateBIPalette(&h);
}

HPALETTE CGraphUtils::CreateDibPaletteFromDibData(const void* header, std::size_t size) {
  plat::gdi::DibLayout l;
  if (!plat::gdi::ReadDibLayout(header, size, &l)) return nullptr;
  std::vector<PALETTEENTRY> entries;
  if (l.colors > 0) {
    auto* t = static_cast<const std::uint8_t*>(header) + l.tableOffset;
    for (int i = 0; i < l.colors; ++i) {
      const std::uint8_t* q = t + std::size_t(i) * std::size_t(l.entrySize);
      entries.push_back(PALETTEENTRY{q[2], q[1], q[0], 0});
    }
    return CreatePalette(entries.data(), int(entries.size()));
  }
  // No colour table: the twenty static colours at both ends, a grey ramp and a colour cube
  // between them, the middle entries kept apart from the static ones.
  static const BYTE statics[20][3] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                                      {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
                                      {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
                                      {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                                      {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
  for (int i = 0; i < 10; ++i) entries.push_back(PALETTEENTRY{statics[i][0], statics[i][1], statics[i][2], 0});
  // 4, 8, 12, 17, 22, 28, 34, 41, ...: each step is taken twice, then grows by one.
  int v = 4, step = 4;
  for (int k = 0; v < 256; ++k) {
    entries.push_back(PALETTEENTRY{BYTE(v), BYTE(v), BYTE(v), PC_NOCOLLAPSE});
    v += step;
    if (k % 2 == 1) ++step;
  }
  for (int b = 0; b < 6 && entries.size() < 246; ++b)
    for (int g = 0; g < 6 && entries.size() < 246; ++g)
      for (int r = 0; r < 6 && entries.size() < 246; ++r)
        entries.push_back(PALETTEENTRY{BYTE(r * 51), BYTE(g * 51), BYTE(b * 51), PC_NOCOLLAPSE});
  for (int i = 10; i < 20; ++i) entries.push_back(PALETTEENTRY{statics[i][0], statics[i][1], statics[i][2], 0});
  return CreatePalette(entries.data(), int(entries.size()));
}

// ---- colour changes ----

int CGraphUtils::GammaCorrection(int value, double exponent) {
  return int(std::floor(std::pow(value / 255.0, exponent) * 255.0));
}

HBITMAP CGraphUtils::ChangeBitmapBrightness(HBITMAP bmp, int amount) {
  if (!bmp) return nullptr;
  graphics::Pixels px;
  if (!graphics::ReadPixels(bmp, &px)) return bmp;
  double exponent = (255.0 - amount) / 255.0;
  std::uint8_t table[256];
  for (int v = 0; v < 256; ++v) table[v] = std::uint8_t(std::clamp(GammaCorrection(v, exponent), 0, 255));
  for (auto& b : px.bgr) b = table[b];
  HBITMAP out = graphics::MakeBitmap(px, false);
  return out ? out : bmp;
}

HBITMAP CGraphUtils::ToGray(HBITMAP bmp) {
  if (!bmp) return nullptr;
  graphics::Pixels px;
  if (!graphics::ReadPixels(bmp, &px)) return bmp;
  for (std::size_t i = 0; i + 2 < px.bgr.size(); i += 3) {
    int g = int(0.299 * px.bgr[i + 2]) + int(0.587 * px.bgr[i + 1]) + int(0.114 * px.bgr[i]);
    px.bgr[i] = px.bgr[i + 1] = px.bgr[i + 2] = std::uint8_t(std::min(g, 255));
  }
  HBITMAP out = graphics::MakeBitmap(px, false);
  return out ? out : bmp;
}

HBITMAP CGraphUtils::NormalizeBitmapAndPalette(HBITMAP bmp) {
  graphics::Pixels px;
  if (!bmp || !graphics::ReadPixels(bmp, &px)) return bmp;
  HBITMAP out = graphics::MakeBitmap(px, false);
  if (!out) return bmp;
  const plat::gdi::OwnedBitmap replaced(bmp);  // the normalised copy takes its place
  return out;
}

// ---- sizes and copies ----

HBITMAP CGraphUtils::ChangeBitmapSize(HBITMAP bmp, int width, int height) {
  BITMAP bm;
  if (!bmp || width <= 0 || height <= 0 || GetObject(bmp, sizeof bm, &bm) != int(sizeof bm)) return nullptr;
  bool mono = bm.bmPlanes * bm.bmBitsPixel < 2;
  return graphics::DrawIntoNewBitmap(bmp, width, height, mono, [&](HDC dst, HDC src) {
    SetStretchBltMode(dst, mono ? BLACKONWHITE : COLORONCOLOR);
    StretchBlt(dst, 0, 0, width, height, src, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
  });
}

HBITMAP CGraphUtils::CopyBitmap(HBITMAP bmp) { return ovn::CopyBitmap(bmp); }

namespace {

// A new monochrome bitmap (compatible with a memory context made from `dc`) drawn from the
// given one by `draw`; the given one is deleted.
template <class Draw>
HBITMAP Remake(HDC dc, HBITMAP bmp, Draw draw) {
  BITMAP bm;
  if (!bmp || GetObject(bmp, sizeof bm, &bm) != int(sizeof bm)) return nullptr;
  const plat::gdi::OwnedBitmap given(bmp);
  const plat::gdi::OwnedDC src(CreateCompatibleDC(dc)), dst(CreateCompatibleDC(dc));
  plat::gdi::OwnedBitmap out(CreateCompatibleBitmap(dst, bm.bmWidth, bm.bmHeight));
  if (out) {
    plat::gdi::SelectedObject reading(src, given), writing(dst, out);
    draw(dst, src, bm.bmWidth, bm.bmHeight);
    writing.restore();
  }
  return out.release();
}

}  // namespace

HBITMAP CGraphUtils::InverseBitmap(HDC dc, HBITMAP bmp) {
  if (!dc || !bmp) return nullptr;
  return Remake(dc, bmp, [](HDC d, HDC s, int w, int h) { BitBlt(d, 0, 0, w, h, s, 0, 0, NOTSRCCOPY); });
}

HBITMAP CGraphUtils::MirrorBitmap(HDC dc, HBITMAP bmp) {
  if (!dc || !bmp) return nullptr;
  return Remake(dc, bmp, [](HDC d, HDC s, int w, int h) { StretchBlt(d, w - 1, 0, -w, h, s, 0, 0, w, h, SRCCOPY); });
}

void CGraphUtils::SetBitPrPixelAndPlanes(BITMAP* bm) {
  if (bm && label_ && label_->AskPrinter(IGraphicsLabel::PrinterQuery::ColourPrinter) == 0) {
    bm->bmPlanes = 1;
    bm->bmBitsPixel = 1;
  }
}
