// A picture of a label as the printer loads it: IMAGE LOAD with a PCX file of the bitmap,
// kept with its item and sent before the layout.
#include "PrinterDrivers/drvintermec/FingerprintDriver.h"
#include "PrinterDrivers/shared/Pcx.h"

namespace {

// Even bytes per line, every run written as a count and a byte, the bits beyond the width white.
PcxVariant FingerprintPcx() {
  PcxVariant v;
  v.evenBytesPerLine = true;
  v.runs = PcxRuns::Always;
  v.paddingBitsSet = true;
  return v;
}

}  // namespace

int FpWriteImageLoad(TextPrinterSession* s, int, int, const MonoBitmap& bitmap) {
  FpState& z = Fp(s);
  const std::string file = PcxFileOf(bitmap, FingerprintPcx());
  if (file.empty()) return 0;
  const bool disk = z.flags[kOptHd];
  const std::string name = std::string(disk ? "HIMAG" : "IMAGE") + std::to_string(s->tp->itemNumber) + ".CS";
  std::string block = "IMAGE LOAD \"" + name + "\"," + std::to_string(file.size()) + ",\"" + (disk ? "s" : "") + "\"\n";
  block += file;
  block += '\n';
  const int item = s->tp->currentItem;
  if (item < 0) return 0;
  if (z.pictureBlocks.size() <= std::size_t(item)) z.pictureBlocks.resize(std::size_t(item) + 1);
  z.pictureBlocks[std::size_t(item)] = std::move(block);
  return 1;
}
