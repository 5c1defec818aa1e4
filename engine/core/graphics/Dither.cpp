#include "engine/core/graphics/Dither.h"

#include "engine/core/graphics/GraphUtils.h"
#include "engine/core/graphics/GraphicsLabel.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"

HBITMAP CDither::BrightSizeDither(HBITMAP bmp, int width, int height, int brightness, BYTE mode) {
  if (!bmp || !graph_) return nullptr;
  std::u16string error;
  if (!graph_->GraphInit(&error)) {
    if (label_) label_->DisplayErrorMessage(error);
    return nullptr;
  }
  HBITMAP bright = CGraphUtils::ChangeBitmapBrightness(bmp, brightness);
  if (!bright) return nullptr;
  plat::gdi::OwnedBitmap made(bright != bmp ? bright : nullptr);  // the copies made here
  BITMAP bm;
  GetObject(bright, sizeof bm, &bm);
  HBITMAP work = bright;
  if (bm.bmWidth != width || bm.bmHeight != height) {
    HBITMAP sized = graph_->ChangeBitmapSize(bright, width, height);
    if (sized) {
      made.reset(sized != bmp ? sized : nullptr);
      work = sized;
    }
  }
  int index = (mode & 0x04) ? 0 : (mode & 0x08) ? 1 : (mode & 0x10) ? 2 : (mode & 0x20) ? 3 : 2;
  return graph_->DitherEntry(index)(work);
}
