#include "modules/barcode/2DBarDll/DmEnc/DmImage.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "modules/barcode/common/BarDib.h"
#include "platform/file/FileIO.h"

namespace dm {

std::unique_ptr<ovnbar::MonoBitmap> MakeBitmap(const char* data, int moduleSize) {
  Symbol symbol;
  if (Encode(data, symbol) != SUCCESS) return nullptr;
  const long w = long(moduleSize) * symbol.columns;
  const long h = long(moduleSize) * symbol.rows;
  if (moduleSize <= 0 || w > ovnbar::kMaxBitmapEdge || h > ovnbar::kMaxBitmapEdge) return nullptr;
  auto bitmap = std::make_unique<ovnbar::MonoBitmap>(int(w), int(h));
  ovnbar::MonoBitmap& b = *bitmap;
  PaintSymbol(symbol, 0, moduleSize, moduleSize, 0, 0,
              [&b](int l, int t, int r, int bottom) { b.FillBlack(l, t, r, bottom); });
  return bitmap;
}

bool MakeDibBytes(const char* data, int moduleSize, std::vector<std::uint8_t>& dib) {
  const auto bitmap = MakeBitmap(data, moduleSize);
  if (!bitmap) return false;
  dib = ovnbar::MakeDib24(*bitmap);
  return true;
}

bool MakeBmpBytes(const char* data, int moduleSize, std::vector<std::uint8_t>& bmp) {
  std::vector<std::uint8_t> dib;
  if (!MakeDibBytes(data, moduleSize, dib)) return false;
  bmp = ovnbar::MakeBmpFile(dib);
  return true;
}

plat::HGLOBAL ToGlobal(const std::vector<std::uint8_t>& bytes) {
  return plat::GlobalFromBytes(bytes.data(), bytes.size());
}

bool WriteTempBmp(const std::vector<std::uint8_t>& bmp) {
  const char* tmp = std::getenv("TMPDIR");
  const std::filesystem::path folder = tmp && *tmp ? tmp : "/tmp";
  const std::string_view bytes(reinterpret_cast<const char*>(bmp.data()), bmp.size());
  return plat::WriteFileAtomic(folder / "_dm.bmp", bytes, 0600);
}

}  // namespace dm
