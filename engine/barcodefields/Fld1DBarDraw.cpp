// Pictures of linear barcode symbols: made through the engine's barcode service, inverted
// or mirrored as the field asks, and drawn into the field box on screen.
#include <algorithm>

#include "engine/barcodefields/BarSymbols.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/core/util/FixedText.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/barcodefields/Fld1DBar.h"
#include "engine/barcodefields/SymbolPicture.h"
#include "engine/core/graphics/GraphUtils.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/gdi/QuarterTurn.h"

using fixedtext::View;
using namespace bartypes;
using plat::gdi::OwnedBitmap;
using plat::gdi::OwnedBrush;
using plat::gdi::OwnedDC;
using plat::gdi::SelectedObject;

namespace {

RECT ToDots(CLabel* label, const RECT& r) {
  RECT out = r;
  if (label && label->GetDriver()) label->GetDriver()->ActualToPrinter(&r, &out);
  return out;
}

bool LinearBarDrawVertical(int rotation) { return rotation == 1 || rotation == 3; }

using symbolpicture::BitmapSize;

// A white monochrome picture of the size.
HBITMAP WhitePicture(int width, int height) {
  OwnedDC memory(CreateCompatibleDC(nullptr));
  HBITMAP bitmap = CreateCompatibleBitmap(memory, std::max(width, 1), std::max(height, 1));
  if (bitmap) {
    SelectedObject drawing(memory, bitmap);
    PatBlt(memory, 0, 0, width, height, WHITENESS);
  }
  return bitmap;
}

}  // namespace

HBITMAP CFld1DBar::Barcode2Bitmap(const RECT& box, int barType, int ratioCode, int barHeightDots, int humanReadable,
                                  int rot, const std::string& data, std::uint32_t extra, int colour, int) {
  if (data.empty()) return WhitePicture(32, 32);
  const int width = box.right - box.left, height = box.bottom - box.top;
  if (width <= 0 || height <= 0) return nullptr;
  OwnedBitmap picture(WhitePicture(width + 1, height + 1));
  if (!picture) return nullptr;
  OwnedDC memory(CreateCompatibleDC(nullptr));
  SelectedObject drawing(memory, picture);
  RECT area{0, 0, width, height};
  tagBARCODEINFO info{};
  info.dc = reinterpret_cast<PrnWord>(memory.get());
  info.rect = &area;
  info.type = symbols::LetterOf(barType);
  info.ratio = RatioTenths(ratioCode);
  info.height = barHeightDots;
  info.flags = humanReadable;
  info.rotation = rot;
  info.data = data.c_str();
  info.options = std::int32_t(extra);
  info.colour = std::uint32_t(colour);
  if (!symbols::DrawSymbol(*this, info)) return nullptr;
  drawing.restore();
  return picture.release();
}

HBITMAP CFld1DBar::SymbolPicture(const RECT& box, int barType, int barHeightDots, int rot, const std::string& data,
                                 int colour, int screen) {
  const int width = box.right - box.left, height = box.bottom - box.top;
  if (barType == kPharmacode) {
    OwnedBitmap picture(WhitePicture(width + 1, height + 1));
    if (!picture) return nullptr;
    OwnedDC memory(CreateCompatibleDC(nullptr));
    SelectedObject drawing(memory, picture);
    const int drawn = symbols::Encoders().pharma.PHARMADrawCode(memory, rot, ModuleDots(), barHeightDots, 0, 0, data,
                                                                RGB(0, 0, 0));
    if (drawn < 0) return nullptr;
    drawing.restore();
    return picture.release();
  }
  if (barType == kIntelligentMail) {
    // bars and spaces of one module width each
    HBITMAP picture = symbols::Encoders().mail.IMB_GetBitmapFromData(data.c_str(), barHeightDots, ModuleDots(),
                                                                      ModuleDots());
    OwnedBitmap owned(picture);
    for (int turn = 0; owned && turn < (rot & 3); ++turn) owned.reset(CGraphUtils::BitmapRotate(owned, 90));
    return owned.release();
  }
  if (barType == kDataBar) {
    const RECT separator = ToDots(label_, RECT{0, 0, bar_.separatorHeight, bar_.separatorHeight});
    const int textHeight = label_ ? label_->PointToPrinterPixels(bar_.textFontSize) : bar_.textFontSize;
    return symbols::Encoders().dataBar.GetRssBitmap(
        bar_.options & kDataBarTypeMask, ModuleDots(), separator.bottom, bar_.segmentsPerRow, barHeightDots,
        (bar_.options >> 3) & 1, ((bar_.options >> 4) & 1) ^ 1, data, CheckIfBarHasHumanReadable(), textHeight,
        ((bar_.options >> 5) & 1) ^ 1, (bar_.options >> 6) & 1, (bar_.options >> 7) & 1, rot, nullptr, nullptr);
  }
  return Barcode2Bitmap(box, barType, bar_.ratio, barHeightDots, CheckIfBarHasHumanReadable(), rot, data,
                        GetBarExtraInfo(), colour, screen);
}

HBITMAP CFld1DBar::InverseBarcodeItself(HBITMAP picture, int barType, int rot, int barExtent, int frame) {
  if (!picture) return nullptr;
  const SIZE size = BitmapSize(picture);
  OwnedBitmap inverse(WhitePicture(size.cx, size.cy));
  if (!inverse) return picture;
  OwnedBitmap original(picture);
  // Add-ons carry their text above the bars: their bars lie on the other side.
  int side = rot;
  if (barType == kAddOn2 || barType == kAddOn5) side = (rot + 2) & 3;
  RECT bars{0, 0, size.cx, size.cy};
  switch (side) {
    case 1:
      bars.left = std::max<LONG>(0, size.cx - barExtent);
      break;
    case 2:
      bars.top = std::max<LONG>(0, size.cy - barExtent);
      break;
    case 3:
      bars.right = std::min<LONG>(size.cx, barExtent);
      break;
    default:
      bars.bottom = std::min<LONG>(size.cy, barExtent);
      break;
  }
  OwnedDC from(CreateCompatibleDC(nullptr)), to(CreateCompatibleDC(nullptr));
  SelectedObject reading(from, original), writing(to, inverse);
  BitBlt(to, 0, 0, size.cx, size.cy, from, 0, 0, SRCCOPY);
  BitBlt(to, bars.left, bars.top, bars.right - bars.left, bars.bottom - bars.top, from, bars.left, bars.top,
         NOTSRCCOPY);
  if (frame) {
    if (LinearBarDrawVertical(side)) {
      PatBlt(to, bars.left, bars.top, 2, bars.bottom - bars.top, BLACKNESS);
      PatBlt(to, bars.right - 2, bars.top, 2, bars.bottom - bars.top, BLACKNESS);
    } else {
      PatBlt(to, bars.left, bars.top, bars.right - bars.left, 2, BLACKNESS);
      PatBlt(to, bars.left, bars.bottom - 2, bars.right - bars.left, 2, BLACKNESS);
    }
  }
  writing.restore();
  return inverse.release();
}

int CFld1DBar::DrawBarcodeField(HDC dc, int, int) {
  return DrawBarcode(dc, rec_.box, rotation(), IsFieldDisabled(), IsMirrorField());
}

int CFld1DBar::DrawBarcode(HDC dc, const RECT& box, int rot, int printingDisabled, int mirror) {
  if (!dc) return 0;
  const int barType = CompatibleBarcodeType(bar_.barType);
  barcheck::Context context = CheckContext();
  std::u16string data = VisibleContent();
  if (!bar_.printAsBitmap && label_) {
    label_->Printer().SelectColour(rec_.headNumber);
    std::u16string mask(View(bar_.format));
    label_->Printer().FieldMask(mask.data(), 0);
  }
  HBITMAP picture = nullptr;
  RECT symbolBox = box;
  if (!data.empty()) {
    // expanded dates change the data: the check digits follow them
    std::u16string expanded = context.expandDates ? context.expandDates(data) : data;
    if (expanded != data && barcheck::IsCheckDigit(bar_.barType, bar_.includeCheckDigit, context)) {
      int error = 0;
      barcheck::CalcCheckDigitsEx(bar_.barType, bar_.options, expanded, 1000, &error, context);
    }
    std::string narrow;
    const barcheck::Result check = barcheck::LabelCheckOKbarcodeContent(barType, expanded, bar_.options, context);
    if (check.ok() && barcheck::Narrow(expanded, context, narrow)) {
      ModifyBarRectangleForAlignment(&symbolBox, box, rot);
      RECT dots = ToDots(label_, symbolBox);
      dots = RECT{0, 0, dots.right - dots.left, dots.bottom - dots.top};
      const RECT heightDots = ToDots(label_, RECT{0, 0, bar_.barHeight, bar_.barHeight});
      const int barHeight = LinearBarDrawVertical(rot) ? heightDots.right : heightDots.bottom;
      picture = SymbolPicture(dots, barType, barHeight, rot, narrow, printingDisabled ? 0 : rec_.headNumber, 1);
      if (picture && IsInverseBar()) picture = InverseBarcodeItself(picture, barType, rot, barHeight, 0);
      if (picture && mirror) {
        if (HBITMAP mirrored = CGraphUtils::MirrorBitmap(dc, picture)) {
          const OwnedBitmap replaced(picture);
          picture = mirrored;
        }
      }
    }
  }
  if (picture) {
    OwnedBitmap owned(picture);
    const SIZE size = BitmapSize(picture);
    OwnedDC memory(CreateCompatibleDC(dc));
    SelectedObject drawing(memory, picture);
    const RECT target = bar_.showQuietZones ? box : symbolBox;
    const RECT targetDots = ToDots(label_, target);
    // at most the picture's size, white letting the label show through
    const int w = std::min<int>(size.cx - 1, targetDots.right - targetDots.left);
    const int h = std::min<int>(size.cy - 1, targetDots.bottom - targetDots.top);
    const int lw = plat::MulDiv(target.right - target.left, w, std::max<int>(1, targetDots.right - targetDots.left));
    const int lh = plat::MulDiv(target.bottom - target.top, h, std::max<int>(1, targetDots.bottom - targetDots.top));
    return StretchBlt(dc, target.left, target.top, lw, lh, memory, 0, 0, w, h, SRCAND) ? 1 : 0;
  }
  // No symbol: a hatched box, and the text part of the box black.
  FillRect(dc, &box,
           OwnedBrush(CreateHatchBrush(LinearBarDrawVertical(rot) ? HS_HORIZONTAL : HS_VERTICAL, RGB(0, 0, 0))));
  if (CheckIfBarHasHumanReadable()) {
    RECT text = box;
    // the text part is what lies past the bars' height across the writing
    quarterturn::MoveStartEdge(text, quarterturn::OrUpright(rot) + 1, bar_.barHeight);
    if (text.right > text.left && text.bottom > text.top) {
      FillRect(dc, &text, OwnedBrush(CreateSolidBrush(RGB(0, 0, 0))));
    }
  }
  return 0;
}
