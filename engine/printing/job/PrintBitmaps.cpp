// The bitmap operations of a pass, called by the field classes: pictures are mirrored,
// inverted, stretched into their rectangle, dithered for a black-and-white printer and
// sent, clipped at the label's top and left edges. Bitmaps made here are deleted here; the
// caller's bitmap stays the caller's.
#include <algorithm>
#include <cstdint>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/graphics/Dither.h"
#include "engine/core/graphics/FieldBitmaps.h"
#include "engine/core/labelif/CountingReasons.h"
#include "engine/core/util/GdiCopies.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "engine/printing/driver/Printer.h"
#include "engine/printing/job/PrintLabel.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"

int CPrintLabel::RealDBbitmapField() {
  const tagPRINT_JOB& j = J();
  return (j.realDbBitmap1 || (j.serialFlags & countingreason::DatabaseField) || j.realDbBitmap2) ? 1 : 0;
}

HBITMAP CPrintLabel::LineToBitmap(RECT* rect, COLORREF colour) {
  if (!rect) return nullptr;
  label_->GetPrinterName(nullptr, subcode::BitmapRect, reinterpret_cast<std::intptr_t>(rect));
  const int width = rect->right - rect->left, height = rect->bottom - rect->top;
  if (width <= 0 || height <= 0) return nullptr;
  plat::gdi::OwnedBitmap out;
  if (label_->GetPrinterName(nullptr, subcode::ColourPrinter, 0)) {
    label_->GetPrinterName(nullptr, subcode::ColourBitmaps, 1);
    const plat::gdi::OwnedDC screen(CreateCompatibleDC(nullptr));
    if (screen) out.reset(CreateCompatibleBitmap(screen, width, height));
  } else {
    out.reset(CreateBitmap(width, height, 1, 1, nullptr));
  }
  if (!out) return nullptr;
  const plat::gdi::OwnedDC dc(CreateCompatibleDC(nullptr));
  if (!dc) return nullptr;
  {
    const plat::gdi::SelectedObject withOut(dc, out);
    const plat::gdi::OwnedBrush brush(CreateSolidBrush(colour));
    const RECT all{0, 0, width, height};
    FillRect(dc, &all, brush);
  }
  return out.release();
}

HBITMAP CPrintLabel::ClipThisBitmap(HBITMAP bitmap, const BITMAP& info, int x, int y) {
  const int width = x < 0 ? info.bmWidth + x : info.bmWidth, height = y < 0 ? info.bmHeight + y : info.bmHeight;
  if (width <= 0 || height <= 0) return nullptr;
  plat::gdi::BitmapCanvas to;
  if (!fieldbitmaps::WhiteCanvas(info, width, height, to)) return nullptr;
  if (const plat::gdi::OwnedDC from(CreateCompatibleDC(nullptr)); from) {
    const plat::gdi::SelectedObject withSource(from, bitmap);
    BitBlt(to.dc(), 0, 0, width, height, from, x < 0 ? -x : 0, y < 0 ? -y : 0, SRCCOPY);
  }
  return to.Take();
}

int CPrintLabel::BandBitBlt(int x, int y, HBITMAP bitmap) {
  if (recordingPictures_) recordingPictures_->places.push_back(POINT{x, y});
  return label_->pBitBlt(x, y, bitmap);
}

int CPrintLabel::EXpBitBlt(int x, int y, HBITMAP bitmap) {
  char16_t empty[2] = {};
  if ((x < 0 || y < 0) && bitmap && !label_->GetPrinterName(empty, subcode::NegativeBitmaps, 0)) {
    const BITMAP info = fieldbitmaps::InfoOf(bitmap);
    // wholly outside the label: nothing to send
    if (x + info.bmWidth <= 0 || y + info.bmHeight <= 0) return 1;
    const plat::gdi::OwnedBitmap clipped(ClipThisBitmap(bitmap, info, x, y));
    if (!clipped) return 0;
    return BandBitBlt(std::max(x, 0), std::max(y, 0), clipped);
  }
  return BandBitBlt(x, y, bitmap);
}

int CPrintLabel::DrvWindowspBitBlt(RECT* rect, HBITMAP bitmap) {
  // the target rectangle travels as a whole address; the spooler driver stretches into it
  if (recordingPictures_) recordingPictures_->otherOutput = true;
  ILabelDriver* driver = label_->GetDriver();
  CPrinter* host = driver ? driver->Host() : nullptr;
  return host ? host->IO_pBitBltRect(rect, bitmap) : 0;
}

HBITMAP CPrintLabel::DitherForPrinter(HBITMAP bitmap, const RECT& rect, int brightness, int flags) {
  const BITMAP info = fieldbitmaps::InfoOf(bitmap);
  if (!bitmap || label_->GetPrinterName(nullptr, subcode::ColourPrinter, 0) || (info.bmPlanes == 1 && info.bmBitsPixel == 1))
    return nullptr;
  return label_->Dither().BrightSizeDither(bitmap, rect.right - rect.left, rect.bottom - rect.top, brightness,
                                           static_cast<BYTE>(flags));
}

int CPrintLabel::SendBitmapToPrinter(RECT* rect, HBITMAP bitmap, HDC dc, int keepAspect, int mirror, int inverse,
                                     int flags, int brightness) {
  if (!bitmap || !rect) return 0;
  const plat::gdi::OwnedBitmap mirrored(mirror ? fieldbitmaps::Mirrored(bitmap) : nullptr);
  const plat::gdi::OwnedBitmap inverted(inverse ? fieldbitmaps::Inverted(mirrored ? mirrored.get() : bitmap) : nullptr);
  HBITMAP source = inverted ? inverted.get() : mirrored ? mirrored.get() : bitmap;
  const int bright = (flags & 0x2) ? brightness : -brightness;
  int result = 0;
  // stretched into the rectangle and dithered; the result is sent and deleted
  plat::gdi::OwnedBitmap expanded, dithered;
  auto prepared = [&]() {
    expanded.reset(fieldbitmaps::ExpandedToShape(rect, source, keepAspect));
    HBITMAP shaped = expanded ? expanded.get() : source;
    dithered.reset(DitherForPrinter(shaped, *rect, bright, flags));
    return dithered ? dithered.get() : shaped;
  };
  const unsigned caps = unsigned(label_->GetPrinterName(nullptr, subcode::Capabilities, 0));
  if (caps & prncap::kWindowsPrinter) {
    result = DrvWindowspBitBlt(rect, dc ? prepared() : source);
  } else if (driverRepeatsBitmaps && pageIndex != 0 && !RealDBbitmapField()) {
    // the driver repeats the picture it got on the first page
    result = BandBitBlt(rect->left, rect->top, nullptr);
  } else {
    result = EXpBitBlt(rect->left, rect->top, dc ? prepared() : source);
  }
  return result;
}
