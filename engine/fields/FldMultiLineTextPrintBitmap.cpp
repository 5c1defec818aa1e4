// The multi-line text field printed as a bitmap (TrueType fonts the driver cannot print,
// mirrored text).
#include <algorithm>

#include "engine/core/graphics/FieldBitmaps.h"
#include "engine/core/util/FixedText.h"
#include "engine/core/setup/SetupData.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/fields/MultiLineLayoutField.h"
#include "engine/fields/TextRecord.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/gdi/QuarterTurn.h"

using fixedtext::View;
using mlayout::CMultiLineLayout;

namespace {

constexpr COLORREF kMultiLineTextPrintBitmapWhite = 0xFFFFFF, kBlack = 0;

int CodeValue(int code) { return (code & kSizeMark) ? code & ~kSizeMark : code; }

// A memory context with a new bitmap: colours of the screen on a colour printer, else
// black and white.
bool MakeCanvas(int w, int h, bool colour, plat::gdi::BitmapCanvas* out) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = colour ? CreateCompatibleBitmap(screen, w, h) : CreateBitmap(w, h, 1, 1, nullptr);
  ReleaseDC(nullptr, screen);
  return out->Hold(dc, bitmap);
}

}  // namespace

int CFldMultiLineText::MirrorOn() {
  const CSetupData* setup = label_ ? label_->GetSetupData() : nullptr;
  return (mt_.flags2 & kMt2Mirror) && setup && setup->Data().EnableMirror ? 1 : 0;
}

HBITMAP CFldMultiLineText::RenderMultiTextBitmap(const RECT& printerRect, const RECT& box, const std::u16string& text,
                                                 const mlayout::MultiLineSettings* settings) {
  if (!label_) return nullptr;
  const bool colour = Printer().ColourPrinter() != 0;
  const int pw = printerRect.right - printerRect.left, ph = printerRect.bottom - printerRect.top;
  // Some slack past the rectangle so that no glyph is cut at its edge.
  const int w = std::max(1, plat::MulDiv(pw + 1, 105, 100)), h = std::max(1, plat::MulDiv(ph + 1, 103, 100));
  plat::gdi::BitmapCanvas made;
  if (!MakeCanvas(w, h, colour, &made)) return nullptr;
  HDC canvas = made.dc();
  if (mt_.fontId == 0) {
    Printer().ColourBitmaps(1);
    const unsigned char* table = nullptr;
    Printer().Palette(reinterpret_cast<std::intptr_t>(&table));
  }
  const bool trueType = mt_.fontId == 0;
  const bool inverse = (GetAlignInverse(mt_.fontId, 0, mt_.flags) & 0x8000) != 0;
  COLORREF fore = GetCurrentRGB(0, rec_.prePrinted) & 0xFFFFFF;
  COLORREF fill = kMultiLineTextPrintBitmapWhite, ink = kBlack;
  if (inverse) {
    fill = colour && trueType ? fore : kBlack;
    ink = kMultiLineTextPrintBitmapWhite;
  } else if (colour && trueType) {
    COLORREF back = (mt_.flags3 & kMt3Transparent) ? label_->GetLabelBackgroundColor()
                    : IsColorGivenInRGB()          ? GetRGBcolor(1)
                                                   : GetRGBFromIndex(rec_.headNumberBK, 1);
    back &= 0xFFFFFF;
    if (back == fore) back ^= 0xFFFFFF;
    fill = back;
    ink = fore;
  }
  RECT all{0, 0, w, h};
  {
    plat::gdi::OwnedBrush brush(CreateSolidBrush(fill));
    FillRect(canvas, &all, brush);
  }
  SetTextColor(canvas, ink);
  SetBkColor(canvas, fill);
  SetBkMode(canvas, TRANSPARENT);

  // The box from the origin mapped onto the printer rectangle, drawn as the view draws.
  const RECT origin{0, 0, box.right - box.left, box.bottom - box.top};
  fieldbitmaps::SetFieldMappingMode(canvas, origin, RECT{0, 0, pw, ph}, 0, 0);
  CLabel::DrawState& view = label_->Drawing();
  const int wasIntoBitmap = view.drawingIntoBitmap;
  view.drawingIntoBitmap = 1;
  CMultiLineLayout layout(label_, this, settings ? *settings : mlayout::SettingsOf(*this));
  layout.DrawMultiTextField(canvas, origin, text, true);
  view.drawingIntoBitmap = wasIntoBitmap;
  SetMapMode(canvas, MM_TEXT);
  return made.Take();
}

int CFldMultiLineText::SendMultiTextBitmap(const RECT& printerRect, HBITMAP bitmap, HDC dc) {
  if (!bitmap) return 0;
  const plat::gdi::OwnedBitmap owned(bitmap);  // this call's to delete
  if (mt_.flags3 & kMt3Transparent) {
    const bool whiteText = (GetCurrentRGB(0, rec_.prePrinted) & 0xFFFFFF) == kMultiLineTextPrintBitmapWhite;
    Printer().TransparentColour(whiteText ? 0 : 0xFFFFFF);
  }
  const int sent = Field_SendBitmapToPrinter(printerRect, bitmap, dc, 0, MirrorOn(), 0, 0, 0, nullptr);
  return sent ? 1 : 0;
}

int CFldMultiLineText::ttPrintMultiTextField(RECT* printerRect, const char16_t* textWithMarks, const char16_t*) {
  if (!printerRect || !textWithMarks || !label_) return 0;
  Printer().BitmapRect(reinterpret_cast<std::intptr_t>(printerRect));
  const std::u16string text(textWithMarks);
  const int rotation = QuarterTurns();
  CMultiLineLayout measuring(label_, this, mlayout::SettingsOf(*this));
  const SIZE measured = measuring.MeasureText(nullptr, text);

  // The codes are fitted to the box for this rendering only: the field keeps its own.
  mlayout::MultiLineSettings fitted = mlayout::SettingsOf(*this);
  int w = CodeValue(mt_.widthCode), h = CodeValue(mt_.heightCode);
  int s = int(mt_.spacingCode ? mt_.spacingCode : kInterspaceBase) - kInterspaceBase;
  if (!GetPropTextFontNeverChanges() && measured.cx > 0 && measured.cy > 0) {
    const int along = quarterturn::Along(rec_.box, rotation), across = quarterturn::Across(rec_.box, rotation);
    s = plat::MulDiv(s, along, measured.cx);
    w = plat::MulDiv(w, along, measured.cx);
    if (!mt_.lineDistance) h = plat::MulDiv(h, across, measured.cy);
  }
  // as the field's 16-bit codes would hold them (a spacing code of 0 is the plain one)
  const std::uint16_t spacing = std::uint16_t(s + kInterspaceBase);
  fitted.heightCode = std::uint16_t(h | kSizeMark);
  fitted.widthCode = std::uint16_t(w | kSizeMark);
  fitted.spacingCode = spacing ? spacing : kInterspaceBase;
  HBITMAP bitmap = RenderMultiTextBitmap(*printerRect, rec_.box, text, &fitted);
  if (!bitmap) return 0;
  return SendMultiTextBitmap(*printerRect, bitmap, nullptr);
}
