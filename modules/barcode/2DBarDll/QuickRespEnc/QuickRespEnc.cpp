// Entry points. Every encoding works on its own state, so encodings on several threads run
// at once; only the requested version, which the caller sets for the encodings that follow,
// is kept between calls.
#include "modules/barcode/2DBarDll/QuickRespEnc/QuickRespEnc.h"

#include <atomic>
#include <cstring>
#include <memory>

#include "modules/barcode/2DBarDll/QuickRespEnc/QrEncode.h"
#include "modules/barcode/common/GdiBitmap.h"
#include "platform/module/EntryGuard.h"

namespace {
constexpr const char* kModule = "QuickRespEnc";
}  // namespace

namespace {

std::atomic<unsigned> g_requestedVersion{0};

}  // namespace

OVN_EXPORT HBITMAP QrCode_Encode(int* error, int moduleSize, unsigned level, int model, unsigned characterMode,
                                 unsigned mask, const char* data, unsigned length) {
  int dummy = 0;
  int& err = error ? *error : dummy;
  err = 0;
  if (model < 0 || model > 2) return err = -3, nullptr;
  if (model == 2 && level == 3) return err = -2, nullptr;
  if (level > 3) return err = -1, nullptr;
  if (characterMode > 5) return err = -4, nullptr;
  const int maskValue = int(mask);
  if (maskValue < -1 || maskValue > 8) return err = -6, nullptr;
  // An unmasked symbol (8, and 4 to 7 for Micro QR) carries format information that names
  // no mask or the wrong one, and no reader reads it.
  if (maskValue == 8 || (model == 2 && maskValue > 3)) return err = -6, nullptr;
  return plat::GuardEntry(
      kModule, __func__, HBITMAP{},
      [&]() -> HBITMAP {
        qr::Matrix m;
        const std::string_view text = data ? std::string_view(data, length) : std::string_view();
        const int rc = qr::Encode(text, qr::Model(model), int(level), characterMode, maskValue,
                                  int(g_requestedVersion.load() & 0xFF), m);
        if (rc) return err = rc, nullptr;
        const long pixels = long(m.size) * moduleSize;
        if (moduleSize <= 0 || pixels > ovnbar::kMaxBitmapEdge) return err = -9, nullptr;
        auto bitmap = std::make_unique<ovnbar::MonoBitmap>(int(pixels), int(pixels));
        for (int r = 0; r < m.size; ++r)
          for (int c = 0; c < m.size; ++c)
            if (m.Dark(r, c))
              bitmap->FillBlack(c * moduleSize, r * moduleSize, (c + 1) * moduleSize, (r + 1) * moduleSize);
        HBITMAP h = ovnbar::ToGdiBitmap(*bitmap);
        if (!h) err = -9;
        return h;
      },
      [&](std::string_view) { err = -9; });
}

OVN_EXPORT int QRCode_SetVersionAndParams(unsigned value, unsigned) {
  g_requestedVersion.store(value & 0xFF);
  return 0;
}

OVN_EXPORT int QrCode_SplitDataIntoBlocks(tagQR_PARAMDATABLOCK* block) {
  if (!block || block->model < 0 || block->model > 2) return 0;
  return plat::GuardEntry(kModule, __func__, 0, [&]() -> int {
    const std::string_view text = block->data ? std::string_view(block->data, block->length) : std::string_view();
    // The segmentation starts from version 1 on every call, so the same data always splits
    // the same way whatever was encoded before.
    int version = 1;
    std::vector<qr::Segment> segs;
    if (!qr::SegmentAutomatically(text, qr::Model(block->model), 0, version, segs)) return 0;
    if (segs.size() > qr::kMaxSegments) return 0;
    for (std::size_t i = 0; i < segs.size(); ++i) {
      QrSegmentRecord& r = block->segments[i];
      r.mode = std::uint8_t(segs[i].mode);
      std::memset(r.reserved, 0, sizeof r.reserved);
      r.length = std::uint32_t(segs[i].bytes.size());
      r.data = block->data + segs[i].offset;
    }
    if (block->data) block->data[block->length] = 0;
    return int(segs.size());
  });
}
