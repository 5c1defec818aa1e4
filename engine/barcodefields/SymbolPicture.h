// What the two-dimensional symbol fields share in drawing and printing: the notice of a
// symbol that is not printed, the symbol's picture sent as the field mirrors and inverts
// it, the field's colour at the printer, and small measures of data and pictures.
#pragma once
#include <cstdint>
#include <string>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "platform/gdi/Owned.h"

namespace symbolpicture {

// The data without the line breaks that end it.
inline std::u16string WithoutTrailingBreaks(std::u16string text) {
  while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n')) text.pop_back();
  return text;
}

inline SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP bm{};
  GetObject(bitmap, sizeof bm, &bm);
  return SIZE{bm.bmWidth, bm.bmHeight};
}

// Quarter turns of a field rotation (a negative one: none).
inline int Turns(int rotation) { return rotation >= 0 ? rotation & 3 : 0; }

// A white monochrome picture of width x height dots, selected in a memory context of its
// own for the symbol to be drawn into; false when either cannot be made.
inline bool WhiteCanvas(plat::gdi::BitmapCanvas& canvas, int width, int height) {
  if (!canvas.Hold(CreateCompatibleDC(nullptr), CreateBitmap(width, height, 1, 1, nullptr))) return false;
  SetMapMode(canvas.dc(), MM_TEXT);
  PatBlt(canvas.dc(), 0, 0, width, height, WHITENESS);
  return true;
}

// Selects the field's colour at the printer: its RGB value where it has one, else its head.
inline void SelectPrintColour(CField& field) {
  CLabel* label = field.GetLabel();
  if (field.IsColorGivenInRGB() && field.CanFieldHaveColorValueAsRGB()) {
    label->Printer().RgbColour(std::intptr_t(field.GetRGBcolor(0)));
  } else {
    field.SetCurrentColor(field.Record().headNumber, field.Record().backSide);
    label->Printer().SelectColour(field.Record().headNumber);
  }
}

// A notice naming the field: its symbol is not printed, and why.
inline void ReportNotPrinted(const CField& field, const char16_t* why) {
  CLabel* label = field.GetLabel();
  if (CAppIf* app = label ? label->GetAppIf() : nullptr) app->ShowFieldMessage(why, field.FieldName());
}

// Whether the label's driver keeps its boxes in units of its own and places a picture at its
// dots: the spooler (tenths of a mm), or a driver whose bitmap conversion changes a box (the
// DPL driver's hundredths of an inch or tenths of a mm).
inline bool BoxesNotInDots(CLabel* label) {
  if (!label) return false;
  if (unsigned(label->Printer().Capabilities()) & prncap::kWindowsPrinter) return true;
  ILabelDriver* driver = label->GetDriver();
  if (!driver) return false;
  const RECT tenths{0, 0, 1000, 1000};
  RECT units = tenths;
  driver->ActualToPrinter(&tenths, &units);
  RECT dots = units;
  label->convertToBitmapRectangle(&dots);
  return dots.right != units.right || dots.bottom != units.bottom;
}

// The picture's area (from 0, 0) for a print box: the box in the printer's dots. A picture
// the size of a box in other units would print the symbol at the wrong size, or cut it.
inline RECT PictureArea(CField& field, const RECT& box) {
  RECT dots = box;
  if (BoxesNotInDots(field.GetLabel())) field.GetLabel()->convertToBitmapRectangle(&dots);
  return RECT{0, 0, dots.right - dots.left, dots.bottom - dots.top};
}

// The notice of a print that refuses a symbol cut to its picture: it would not read.
inline constexpr char16_t kDoesNotFit[] = u"The symbol does not fit its box at this printer's resolution";
// Whether a picture of width x height dots holds a symbol of the given size (dots, as
// turned) whole.
inline bool HoldsWhole(int width, int height, long symbolWidth, long symbolHeight) {
  return symbolWidth <= width && symbolHeight <= height;
}

// Whether a field's box (tenths of a mm) reaches past the label's edges: its symbol would
// print cut, or its field fail. A label without a size has no edges to pass.
inline bool PastLabelEdge(CField& field, const RECT& box) {
  CLabel* label = field.GetLabel();
  const int width = label ? label->Record().width : 0, height = label ? label->Record().height : 0;
  if (width <= 0 || height <= 0) return false;
  return box.left < 0 || box.top < 0 || box.right > width || box.bottom > height;
}

// The field's symbol picture (the caller's new bitmap, deleted here; null when the data
// could not be encoded, or with `cut` when the box in dots cannot hold the whole symbol, as
// a box sized at a finer printer's resolution cannot) to the printer at the rectangle in
// dots: 1 sent, else 0 after the notice.
template <class SymbolField>
int Send(SymbolField& field, const RECT& dots, HBITMAP made, bool cut = false) {
  const plat::gdi::OwnedBitmap picture(made);
  if (!picture) {
    ReportNotPrinted(field, cut ? kDoesNotFit : u"The data cannot be encoded in the symbol");
    return 0;
  }
  if (!field.Field_SendBitmapToPrinter(dots, picture, nullptr, 0, field.IsMirror(), field.IsInverse(), 0, 0, u"")) {
    ReportNotPrinted(field, u"The symbol's picture could not be sent");
    return 0;
  }
  return 1;
}

}  // namespace symbolpicture
