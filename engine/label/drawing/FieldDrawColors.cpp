// The colours a field draws with, and a field's bitmap drawn into its box in them.
#include <utility>

#include "engine/core/util/GdiCopies.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/Label.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"

namespace {
constexpr COLORREF kFieldDrawColorsWindow = 0xFFFFFF;
constexpr COLORREF kLightGrey = 0xC0C0C0;

COLORREF FieldDrawColorsRgb(COLORREF c) { return c & 0xFFFFFF; }
}  // namespace

void CField::SetTextColors(HDC dc, int inverse, int grey) {
  SetTextColorsEx(dc, inverse, grey, kFieldDrawColorsWindow);
}

COLORREF CField::ScreenTextColor(COLORREF colour, int grey) {
  if (grey && !label_->GetGlobalPrePrinted()) colour = kLightGrey;
  if (!labelData_ || !labelData_->printing) colour = label_->MakeColorVisibleIfSameAsPaperColor(colour);
  return colour;
}

void CField::SetTextColorsEx(HDC dc, int inverse, int grey, COLORREF background) {
  if (!label_) return;
  // A small table must not read as empty while the field's own colours are looked up.
  std::int32_t* small = labelData_ ? &labelData_->smallColorTable : nullptr;
  const std::int32_t keptSmall = small ? *small : 0;
  if (small) *small = 0;

  if (grey && !rec_.prePrinted) background = kFieldDrawColorsWindow;
  SetCurrentColor(rec_.headNumber, rec_.backSide);
  const COLORREF foreground =
      FieldDrawColorsRgb(IsColorGivenInRGB() ? rec_.foreColor : GetRGBFromIndex(label_->GetCurrentHead(), 0));
  background = FieldDrawColorsRgb(background);
  if (background == foreground) background ^= 0xFFFFFF;
  if (inverse & 1) {
    SetBkColor(dc, foreground);
    SetTextColor(dc, background);
  } else {
    SetBkColor(dc, background);
    SetTextColor(dc, ScreenTextColor(foreground, grey));
  }
  if (small) *small = keptSmall;
}

void CField::DrawLabelObjectFromBitmap(HDC dc, HBITMAP bitmap, const RECT* dest, const RECT* source, int grey,
                                       int hatch, int inverse, int mirror) {
  const plat::gdi::OwnedBitmap owned(bitmap);  // the call takes the picture over
  if (!dc || !dest) return;
  const int saved = SaveDC(dc);
  if (!bitmap) {
    FillRect(dc, dest, plat::gdi::OwnedBrush(CreateHatchBrush(hatch % 2 == 0 ? HS_VERTICAL : HS_HORIZONTAL, 0)));
    RestoreDC(dc, saved);
    return;
  }
  BITMAP bm{};
  GetObjectW(bitmap, sizeof bm, &bm);
  DWORD rop = ovn::RasterOpForBitmap(bm);

  COLORREF text = IsColorGivenInRGB() ? rec_.foreColor : GetRGBFromIndex(label_->GetCurrentHead(), 0);
  const COLORREF paper = label_->PaperColor();
  COLORREF back = paper ? FieldDrawColorsRgb(paper) : kFieldDrawColorsWindow;
  text = ScreenTextColor(FieldDrawColorsRgb(text), grey);
  const bool monochrome = bm.bmPlanes == 1 && bm.bmBitsPixel == 1;
  if (inverse && monochrome) std::swap(text, back);
  if (inverse && !monochrome) rop = NOTSRCCOPY;
  SetTextColor(dc, text);
  SetBkColor(dc, back);

  const int sx = source && source->left > 0 ? source->left : 0;
  const int sy = source && source->top > 0 ? source->top : 0;
  int sw = bm.bmWidth - sx, sh = bm.bmHeight - sy;
  if (source && source->right > 0 && source->right - sx < sw) sw = source->right - sx;
  if (source && source->bottom > 0 && source->bottom - sy < sh) sh = source->bottom - sy;

  {
    const plat::gdi::OwnedDC memory(CreateCompatibleDC(dc));
    const plat::gdi::SelectedObject drawing(memory, bitmap);
    const int width = dest->right - dest->left, height = dest->bottom - dest->top;
    if (sw > 0 && sh > 0) {
      if (mirror)
        StretchBlt(dc, dest->right, dest->top, -width, height, memory, sx, sy, sw, sh, rop);
      else
        StretchBlt(dc, dest->left, dest->top, width, height, memory, sx, sy, sw, sh, rop);
    }
  }
  RestoreDC(dc, saved);
}
