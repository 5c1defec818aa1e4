// DIB sections: bitmaps whose pixels the caller holds in DIB layout, kept in step with the
// 32-bit pixels the drawing code works on.
#include <cstdlib>
#include <cstring>

#include "platform/gdi/detail/DcImpl.h"

namespace plat::gdi {

BitmapData::BitmapData() = default;
BitmapData::~BitmapData() = default;
DibSection::~DibSection() { std::free(bits); }

namespace {

std::size_t BitsSize(const DibSection& d) { return d.layout.imageSize; }

// Caller's pixels into the bitmap, when they changed since last seen.
void Pull(Bitmap& b) {
  DibSection& d = *b.data->dib;
  const std::size_t n = BitsSize(d);
  if (d.seen.size() == n && std::memcmp(d.bits, d.seen.data(), n) == 0) return;
  QImage img;
  if (DecodeDib(d.layout, d.header.data(), d.bits, n, &img)) b.data->img = img;
  d.seen.assign(d.bits, d.bits + n);
}

// The bitmap's pixels into the caller's memory.
void Push(Bitmap& b) {
  DibSection& d = *b.data->dib;
  EncodeDibRows(b.data->img, d.layout, d.table, 0, d.layout.height, d.bits);
  d.seen.assign(d.bits, d.bits + BitsSize(d));
}

Bitmap* SurfaceBitmap(const DeviceContext* dc) {
  if (!dc || dc->type != DeviceType::Memory) return nullptr;
  return dc->st.bitmap;
}

}  // namespace

SurfaceUse::SurfaceUse(const DeviceContext* dc, bool draws) : SurfaceUse(SurfaceBitmap(dc), draws) {}

SurfaceUse::SurfaceUse(Bitmap* bmp, bool draws) : draws_(draws) {
  if (!bmp || !bmp->data->dib) return;
  bmp_ = bmp;
  Pull(*bmp_);
}

SurfaceUse::~SurfaceUse() {
  if (bmp_ && draws_) Push(*bmp_);
}

bool DibSectionInfo(const Bitmap& b, BITMAP* bm, DIBSECTION* ds) {
  const DibSection* d = b.data->dib.get();
  if (!d) return false;
  bm->bmBits = d->bits;
  bm->bmBitsPixel = WORD(d->layout.bits);
  bm->bmWidthBytes = LONG(d->layout.stride);
  if (ds) {
    ds->dsBm = *bm;
    std::memcpy(&ds->dsBmih, d->header.data(), sizeof ds->dsBmih);
    ds->dsBmih.biSizeImage = DWORD(d->layout.imageSize);
    std::memcpy(ds->dsBitfields, d->layout.masks, sizeof ds->dsBitfields);
    ds->dshSection = nullptr;
    ds->dsOffset = 0;
  }
  return true;
}

}  // namespace plat::gdi

using namespace plat::gdi;

HBITMAP CreateDIBSection(HDC dcArg, const BITMAPINFO* info, UINT usage, void** bits, void* section, DWORD offset) {
  Held<DeviceContext> dc(dcArg);
  if (bits) *bits = nullptr;
  if (dc.Bad()) return nullptr;
  if (!info || section || offset || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) return nullptr;
  if (usage == DIB_PAL_COLORS && (!dc || !dc->st.palette)) return nullptr;
  DibLayout l;
  if (!CallerDibLayout(info, &l) || l.headerSize < 40) return nullptr;
  if (l.compression != BI_RGB && l.compression != BI_BITFIELDS) return nullptr;
  auto d = std::make_unique<DibSection>();
  // Our own header: the caller's, its masks, and the colour table as RGB entries.
  const auto* src = reinterpret_cast<const std::uint8_t*>(info);
  BITMAPINFOHEADER h;
  std::memcpy(&h, src, sizeof h);
  h.biSize = sizeof h;
  if (l.bits <= 8) {
    const int entries = l.colors > 0 ? l.colors : 1 << l.bits;
    const std::uint8_t* t = src + l.tableOffset;
    for (int i = 0; i < entries; ++i) {
      RGBQUAD q{};
      if (usage == DIB_PAL_COLORS) {
        const auto& pal = dc->st.palette->entries;
        std::size_t k = std::size_t(t[2 * i] | (t[2 * i + 1] << 8));
        const PALETTEENTRY e = k < pal.size() ? pal[k] : PALETTEENTRY{0, 0, 0, 0};
        q = RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0};
      } else {
        std::memcpy(&q, t + 4 * i, 4);
        q.rgbReserved = 0;
      }
      d->table.push_back(q);
    }
    h.biClrUsed = DWORD(entries);
  }
  d->header.resize(sizeof h);
  std::memcpy(d->header.data(), &h, sizeof h);
  if (l.compression == BI_BITFIELDS) {
    const auto* m = reinterpret_cast<const std::uint8_t*>(l.masks);
    d->header.insert(d->header.end(), m, m + sizeof l.masks);
  }
  for (const RGBQUAD& q : d->table) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&q);
    d->header.insert(d->header.end(), p, p + 4);
  }
  if (!ReadDibLayout(d->header.data(), d->header.size(), &d->layout)) return nullptr;
  d->bits = static_cast<std::uint8_t*>(std::calloc(d->layout.imageSize ? d->layout.imageSize : 1, 1));
  if (!d->bits) return nullptr;
  HBITMAP b = NewBitmap(l.width, l.height, l.bits == 1 ? 1 : 32);
  if (!b) return nullptr;
  std::uint8_t* mine = d->bits;
  b->data->dib = std::move(d);
  Pull(*b);
  if (bits) *bits = mine;
  return b;
}
