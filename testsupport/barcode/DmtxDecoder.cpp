#include "testsupport/barcode/Decoders.h"

#include <dmtx.h>

#include <vector>

namespace testsupport {

Decoded ReadWithDmtx(const GreyImage& image) {
  Decoded d;
  std::vector<unsigned char> pixels(image.pixels.begin(), image.pixels.end());
  DmtxImage* img = dmtxImageCreate(pixels.data(), image.width, image.height, DmtxPack8bppK);
  if (!img) return d;
  // libdmtx counts rows bottom-up unless told otherwise
  dmtxImageSetProp(img, DmtxPropImageFlip, DmtxFlipNone);
  DmtxDecode* dec = dmtxDecodeCreate(img, 1);
  DmtxRegion* reg = dec ? dmtxRegionFindNext(dec, nullptr) : nullptr;
  if (reg) {
    DmtxMessage* msg = dmtxDecodeMatrixRegion(dec, reg, DmtxUndefined);
    if (msg) {
      d.ok = true;
      d.format = "DataMatrix";
      d.bytes.assign(reinterpret_cast<const char*>(msg->output), msg->outputIdx);
      d.text = d.bytes;
      dmtxMessageDestroy(&msg);
    }
    dmtxRegionDestroy(&reg);
  }
  if (!d.ok) d.error = "no symbol";
  if (dec) dmtxDecodeDestroy(&dec);
  dmtxImageDestroy(&img);
  return d;
}

}  // namespace testsupport
