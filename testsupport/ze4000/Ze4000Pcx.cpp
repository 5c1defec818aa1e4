// The one-bit PCX images the printer loads as graphics: a 128-byte header and run-length
// rows (a byte of 0xC0 and above counts the byte after it).
#include "testsupport/ze4000/Ze4000PrinterModel.h"

namespace testsupport {

namespace {
int Word(std::string_view b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}
}  // namespace

bool DecodeZe4000Pcx(std::string_view pcx, Ze4000Graphic* out, bool xmaxIsWidth) {
  constexpr std::size_t kHeader = 128;
  if (pcx.size() < kHeader) return false;
  if (pcx[0] != 10 || pcx[2] != 1 || pcx[3] != 1 || pcx[65] != 1) return false;
  Ze4000Graphic g;
  g.version = static_cast<unsigned char>(pcx[1]);
  g.headerXmax = Word(pcx, 8);
  const int xmin = Word(pcx, 4), ymin = Word(pcx, 6), ymax = Word(pcx, 10);
  g.width = g.headerXmax - xmin + (xmaxIsWidth ? 0 : 1);
  g.rows = ymax - ymin + 1;
  g.bytesPerLine = Word(pcx, 66);
  if (g.width <= 0 || g.rows <= 0 || g.bytesPerLine * 8 < g.width) return false;
  std::vector<unsigned char> bytes;
  const std::size_t want = std::size_t(g.bytesPerLine) * std::size_t(g.rows);
  std::size_t i = kHeader;
  while (bytes.size() < want && i < pcx.size()) {
    const auto b = static_cast<unsigned char>(pcx[i++]);
    if (b >= 0xC0) {
      if (i >= pcx.size()) return false;
      bytes.insert(bytes.end(), std::size_t(b & 0x3F), static_cast<unsigned char>(pcx[i++]));
    } else {
      bytes.push_back(b);
    }
  }
  if (bytes.size() != want || i != pcx.size()) return false;
  g.ink.assign(std::size_t(g.rows), std::vector<bool>(std::size_t(g.width), false));
  for (int y = 0; y < g.rows; ++y)
    for (int x = 0; x < g.width; ++x)
      g.ink[std::size_t(y)][std::size_t(x)] = !(bytes[std::size_t(y * g.bytesPerLine + x / 8)] & (0x80 >> (x % 8)));
  g.pcx = std::string(pcx);
  *out = std::move(g);
  return true;
}

}  // namespace testsupport
