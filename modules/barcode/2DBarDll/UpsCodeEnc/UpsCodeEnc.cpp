// Each call works on its own codewords, grid and pixel map, so calls may run at once.
#include "modules/barcode/2DBarDll/UpsCodeEnc/UpsCodeEnc.h"

#include <cstring>

#include "modules/barcode/2DBarDll/UpsCodeEnc/MaxiDraw.h"
#include "modules/barcode/common/GdiBitmap.h"
#include "platform/module/EntryGuard.h"

namespace {
constexpr const char* kModule = "UpsCodeEnc";
}  // namespace

OVN_EXPORT HBITMAP MaxiCode_Encode(int* error, int dpi, int rotation, const char* data, int length) {
  int dummy = 0;
  int& err = error ? *error : dummy;
  if (!data) return err = maxi::kNoData, nullptr;
  if (length == -1) {
    const void* end = std::memchr(data, 0, 256);
    length = end ? int(static_cast<const char*>(end) - data) : 256;
  }
  if (length <= 0 || length > 255) return err = maxi::kTooLong, nullptr;
  const maxi::Geometry* g = maxi::FindGeometry(dpi);
  if (!g) return err = maxi::kBadResolution, nullptr;
  if (rotation != 0 && rotation != 90 && rotation != 180 && rotation != 270) return err = maxi::kBadRotation, nullptr;
  const maxi::Input in = maxi::ParseText(std::string_view(data, std::size_t(length)));
  maxi::Codewords cw;
  const int rc = maxi::BuildCodewords(in, cw);
  if (rc) return err = rc, nullptr;
  maxi::Grid grid;
  maxi::PlaceModules(cw, grid);
  return plat::GuardEntry(
      kModule, __func__, HBITMAP{},
      [&]() -> HBITMAP {
        HBITMAP bitmap = ovnbar::ToGdiBitmap(*maxi::Draw(grid, *g, rotation));
        err = bitmap ? maxi::kOk : maxi::kNoPixelMap;
        return bitmap;
      },
      [&](std::string_view) { err = maxi::kNoPixelMap; });
}
