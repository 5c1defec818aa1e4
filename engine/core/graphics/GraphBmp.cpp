// Windows bitmap files (40- and 12-byte headers) and the toolkit's picture decoder.
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/graphics/GraphReaders.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/gdi/QtBridge.h"
#include "platform/ByteOrder.h"

namespace graphics {

namespace {}  // namespace

HBITMAP ReadWindowsBmp(const std::uint8_t* data, std::size_t size) {
  if (!data || size < 14 + 12 || data[0] != 'B' || data[1] != 'M') return nullptr;
  if (!DeclaredSizeAllowed(data, size)) return nullptr;
  std::uint32_t offset = plat::Le32(data + 10);
  std::uint32_t headerSize = plat::Le32(data + 14);
  if (headerSize != 40 && headerSize != 12) return nullptr;
  if (offset < 14 + headerSize || offset > size) return nullptr;
  // The header and colour table are the bytes from 14 up to the pixel offset.
  std::vector<std::uint8_t> dib;
  if (headerSize == 12) {
    // Widened to a 40-byte header with 4-byte colour entries.
    std::uint16_t w = plat::Le16(data + 18), h = plat::Le16(data + 20), planes = plat::Le16(data + 22),
                  bits = plat::Le16(data + 24);
    if (planes != 1) return nullptr;
    std::size_t entries = (offset - 26) / 3;
    if (bits <= 8)
      entries = std::min<std::size_t>(entries, std::size_t(1) << bits);
    else
      entries = 0;
    BITMAPINFOHEADER bih{40, w, h, 1, bits, BI_RGB, 0, 0, 0, DWORD(entries), 0};
    dib.resize(40 + entries * 4);
    std::memcpy(dib.data(), &bih, 40);
    for (std::size_t i = 0; i < entries; ++i) {
      const std::uint8_t* q = data + 26 + i * 3;
      dib[40 + i * 4] = q[0], dib[41 + i * 4] = q[1], dib[42 + i * 4] = q[2];
    }
  } else {
    dib.assign(data + 14, data + offset);
  }
  plat::gdi::DibLayout l;
  if (!plat::gdi::ReadDibLayout(dib.data(), dib.size(), &l)) return nullptr;
  // Pixels start at the file's pixel offset, whatever the header says about its table.
  dib.resize(l.bitsOffset, 0);
  dib.insert(dib.end(), data + offset, data + size);
  std::size_t pixels = size - offset;
  bool rle = l.compression == BI_RLE4 || l.compression == BI_RLE8;
  if (!rle && pixels < l.imageSize) return nullptr;
  HDC screen = GetDC(nullptr);
  const plat::gdi::OwnedDC memory(l.bits == 1 ? CreateCompatibleDC(screen) : nullptr);
  HBITMAP b = plat::gdi::CreateBitmapFromPackedDib(memory ? memory.get() : screen, dib.data(), dib.size());
  ReleaseDC(nullptr, screen);
  return b;
}

HBITMAP ReadWithPictureDecoder(const std::uint8_t* data, std::size_t size) {
  if (!data || size == 0 || size > kMaxPictureFile) return nullptr;
  if (!DeclaredSizeAllowed(data, size)) return nullptr;
  plat::gdi::EnsureGuiApplication();
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // The toolkit's own cap on a decoded picture follows ours (4 bytes a pixel, in MB).
  QImageReader::setAllocationLimit(
      int(std::min<unsigned long long>(PicturePixelLimit() * 4 / (1u << 20) + 1, 1u << 30)));
  if (QSize s = reader.size(); s.isValid() && !PixelsAllowed(s.width(), s.height())) return nullptr;
  QImage img = reader.read();
  if (img.isNull()) return nullptr;
  return plat::gdi::BitmapFromImage(img);
}

}  // namespace graphics
