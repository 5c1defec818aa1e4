// A picture of a label as the printer loads it: IMAGE LOAD with a PCX file of the bitmap,
// kept with its item and sent before the layout.
#include <algorithm>

#include "PrinterDrivers/drvintermec/FingerprintDriver.h"
#include "PrinterDrivers/shared/Pcx.h"
#include "PrinterDrivers/shared/RowProgress.h"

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
  std::vector<std::size_t> rowEnds;
  const std::string file = PcxFileOf(bitmap, FingerprintPcx(), &rowEnds);
  if (file.empty()) return 0;
  const bool disk = z.flags[kOptHd];
  const std::string name = std::string(disk ? "HIMAG" : "IMAGE") + std::to_string(s->tp->itemNumber) + ".CS";
  FpPicture picture;
  picture.block = "IMAGE LOAD \"" + name + "\"," + std::to_string(file.size()) + ",\"" + (disk ? "s" : "") + "\"\n";
  // where each row ends in the block, for the progress while it goes out
  for (std::size_t end : rowEnds) picture.rowEnds.push_back(picture.block.size() + end);
  picture.block += file;
  picture.block += '\n';
  picture.width = bitmap.width;
  const int item = s->tp->currentItem;
  if (item < 0) return 0;
  if (z.pictureBlocks.size() <= std::size_t(item)) z.pictureBlocks.resize(std::size_t(item) + 1);
  z.pictureBlocks[std::size_t(item)] = std::move(picture);
  return 1;
}

int FpSendPicture(TextPrinterSession* s, const FpPicture& picture) {
  // a tenth of the rows at a time, with progress on a slow local port
  const int rows = int(picture.rowEnds.size());
  RowProgress progress(&s->base, !s->tp->plainPort, rows, picture.width);
  const int step = std::max(rows / 10, 1);
  std::size_t sent = 0;
  for (int y = step; y <= rows; y = y == rows ? rows + 1 : std::min(y + step, rows)) {
    const std::size_t end = picture.rowEnds[std::size_t(y - 1)];
    if (!FpWrite(s, picture.block.substr(sent, end - sent))) return 0;
    sent = end;
    progress.Sent(y);
  }
  return FpWrite(s, picture.block.substr(sent));
}
