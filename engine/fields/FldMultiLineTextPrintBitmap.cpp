// The multi-line text field printed as a bitmap (TrueType fonts the driver cannot print,
// mirrored text), and the text operation of the text renderer for one tab section.
#include <algorithm>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/graphics/FieldBitmaps.h"
#include "engine/core/util/FixedText.h"
#include "engine/core/setup/SetupData.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/fields/MultiLineLayoutField.h"
#include "engine/fields/TextFieldFontCommon.h"
#include "engine/label/model/Label.h"
#include "engine/label/printer/LabelDriver.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"

using fixedtext::View;
using mlayout::CMultiLineLayout;

namespace {

constexpr int kSizeMark = 0x4000;
constexpr int kSpacingBase = 400;
constexpr COLORREF kWhite = 0xFFFFFF, kBlack = 0;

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

HBITMAP CFldMultiLineText::RenderMultiTextBitmap(const RECT& printerRect, const RECT& box, const std::u16string& text) {
  if (!label_) return nullptr;
  const bool colour = Query(subcode::ColourPrinter) != 0;
  const int pw = printerRect.right - printerRect.left, ph = printerRect.bottom - printerRect.top;
  // Some slack past the rectangle so that no glyph is cut at its edge.
  const int w = std::max(1, plat::MulDiv(pw + 1, 105, 100)), h = std::max(1, plat::MulDiv(ph + 1, 103, 100));
  plat::gdi::BitmapCanvas made;
  if (!MakeCanvas(w, h, colour, &made)) return nullptr;
  HDC canvas = made.dc();
  if (mt_.fontId == 0) {
    Query(subcode::ColourBitmaps, 1);
    const unsigned char* table = nullptr;
    Query(subcode::Palette, reinterpret_cast<std::intptr_t>(&table));
  }
  const bool trueType = mt_.fontId == 0;
  const bool inverse = (GetAlignInverse(mt_.fontId, 0, mt_.flags) & 0x8000) != 0;
  COLORREF fore = GetCurrentRGB(0, rec_.prePrinted) & 0xFFFFFF;
  COLORREF fill = kWhite, ink = kBlack;
  if (inverse) {
    fill = colour && trueType ? fore : kBlack;
    ink = kWhite;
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
  const RECT savedBox = rec_.box;
  rec_.box = RECT{0, 0, box.right - box.left, box.bottom - box.top};
  fieldbitmaps::SetFieldMappingMode(canvas, rec_.box, RECT{0, 0, pw, ph}, 0, 0);
  CLabel::DrawState& view = label_->Drawing();
  const int wasIntoBitmap = view.drawingIntoBitmap;
  view.drawingIntoBitmap = 1;
  CMultiLineLayout layout(label_, this, mlayout::SettingsOf(*this));
  layout.DrawMultiTextField(canvas, rec_.box, text, true);
  view.drawingIntoBitmap = wasIntoBitmap;
  rec_.box = savedBox;
  SetMapMode(canvas, MM_TEXT);
  return made.Take();
}

int CFldMultiLineText::SendMultiTextBitmap(const RECT& printerRect, HBITMAP bitmap, HDC dc) {
  if (!bitmap) return 0;
  const plat::gdi::OwnedBitmap owned(bitmap);  // this call's to delete
  if (mt_.flags3 & kMt3Transparent) {
    const bool whiteText = (GetCurrentRGB(0, rec_.prePrinted) & 0xFFFFFF) == kWhite;
    Query(subcode::TransparentColour, whiteText ? 0 : 0xFFFFFF);
  }
  const int sent = Field_SendBitmapToPrinter(printerRect, bitmap, dc, 0, MirrorOn(), 0, 0, 0, nullptr);
  return sent ? 1 : 0;
}

int CFldMultiLineText::ttPrintMultiTextField(RECT* printerRect, const char16_t* textWithMarks, const char16_t*) {
  if (!printerRect || !textWithMarks || !label_) return 0;
  Query(subcode::BitmapRect, reinterpret_cast<std::intptr_t>(printerRect));
  const std::u16string text(textWithMarks);
  const int rotation = QuarterTurns();
  CMultiLineLayout measuring(label_, this, mlayout::SettingsOf(*this));
  const SIZE measured = measuring.MeasureText(nullptr, text);

  // The codes are fitted to the box for the rendering, then put back.
  const tagLABEL_MULTITEXT saved = mt_;
  int w = CodeValue(mt_.widthCode), h = CodeValue(mt_.heightCode);
  int s = int(mt_.spacingCode ? mt_.spacingCode : kSpacingBase) - kSpacingBase;
  if (!GetPropTextFontNeverChanges() && measured.cx > 0 && measured.cy > 0) {
    const RECT& box = rec_.box;
    const int along = (rotation & 1) ? box.bottom - box.top : box.right - box.left;
    const int across = (rotation & 1) ? box.right - box.left : box.bottom - box.top;
    s = plat::MulDiv(s, along, measured.cx);
    w = plat::MulDiv(w, along, measured.cx);
    if (!mt_.lineDistance) h = plat::MulDiv(h, across, measured.cy);
  }
  mt_.heightCode = std::uint16_t(h | kSizeMark);
  mt_.widthCode = std::uint16_t(w | kSizeMark);
  mt_.spacingCode = std::uint16_t(s + kSpacingBase);
  HBITMAP bitmap = RenderMultiTextBitmap(*printerRect, rec_.box, text);
  mt_ = saved;
  if (!bitmap) return 0;
  return SendMultiTextBitmap(*printerRect, bitmap, nullptr);
}

// One tab section of a multi-line field to the driver.
template <>
int CTextFieldFontCommon<CFldMultiLineText>::PrintText(RECT* printerRect, const char16_t* textIn, int alignWord,
                                                       int style, int width, int height, int font, int rotation,
                                                       int interspace, HDC dc, const char16_t* ttName,
                                                       int printerFontPoints, const char16_t*) {
  if (!printerRect || !label_) return 0;
  tagLABEL_MULTITEXT& m = field_->MultiText();
  std::u16string text = textIn ? textIn : u"";
  if (font == 0 && (field_->MirrorOn() || !field_->PrinterCanHandleTTfont())) {
    // The section as a bitmap of its rectangle.
    RECT box{};
    if (ILabelDriver* driver = label_->GetDriver()) driver->PrinterToActual(printerRect, &box);
    std::u16string marks = text;
    field_->MakeInternalFontTags(marks);
    HBITMAP bitmap = field_->RenderMultiTextBitmap(*printerRect, box, marks);
    return bitmap ? field_->SendMultiTextBitmap(*printerRect, bitmap, dc) : 0;
  }
  RECT rect = *printerRect;
  const int alignment = alignWord & 0x7FFF;
  const bool yAlong = (rotation & 1) != 0;
  auto toPrinter = [&](int length) {
    RECT in = yAlong ? RECT{0, 0, 0, length} : RECT{0, 0, length, 0}, out = in;
    if (ILabelDriver* driver = label_->GetDriver()) driver->ActualToPrinter(&in, &out);
    return yAlong ? out.bottom - out.top : out.right - out.left;
  };
  auto measure = [&](int widthCode, const std::u16string& s) {
    POINT size{0, 0};
    const plat::gdi::OwnedDC measuring(CreateCompatibleDC(nullptr));
    label_->textFieldCharStep(measuring, font, height, widthCode, style, &size, s.c_str(), interspace, rotation, ttName,
                              1, m.flags & kMtInverse, (m.flags & kMtNaturalWidth) != 0, printerFontPoints);
    return toPrinter(size.x);
  };
  const int extent = yAlong ? rect.bottom - rect.top : rect.right - rect.left;
  if (m.flags & kMtFitToBoxWidth) {
    // the section at its own width, stretched to its rectangle
    const int natural = std::max(1, measure(font ? width : kSizeMark, text));
    const int value = (width & kSizeMark) ? width & ~kSizeMark : width - 300;
    width = plat::MulDiv(value, extent, natural) | kSizeMark;
  } else if ((alignment == 1 || alignment == 2) && m.dataSource != kDataVariable) {
    const int driverAligns = label_->GetPrinterName(nullptr, subcode::DriverAligns, font);
    if (driverAligns == 1) {
      while (!text.empty() && text.back() == u' ') text.pop_back();
      const int length = measure(width, text);
      const RECT area = rect;
      POINT start{rect.left, rect.top};
      switch (rotation & 3) {
        case 1:
          start = POINT{rect.right, rect.top};
          break;
        case 2:
          start = POINT{rect.right, rect.bottom};
          break;
        case 3:
          start = POINT{rect.left, rect.bottom};
          break;
        default:
          break;
      }
      CField::AdjustStartPositionForAlignment(alignment, rotation & 3, &area, &start, length);
      switch (rotation & 3) {
        case 1:
          rect.top = start.y;
          break;
        case 2:
          rect.right = start.x;
          break;
        case 3:
          rect.bottom = start.y;
          break;
        default:
          rect.left = start.x;
          break;
      }
    }
  }
  if (text.empty()) {
    // an empty inverse section prints no black bar
    text = u" ";
    alignWord &= ~0x8000;
  }
  if (m.dataSource == kDataVariable) text = std::u16string(View(m.sourceNames)).substr(0, 400);
  std::u16string name(View(m.printerFontName));
  label_->GetPrinterName(name.data(), subcode::PrinterFontName, 0);
  const int result = label_->pText(&rect, text.c_str(), alignWord, style & 0xFF, width, height,
                                   (font & 0xFF) | ((printerFontPoints & 0xFF) << 8), rotation, interspace,
                                   reinterpret_cast<std::intptr_t>(dc), (style >> 8) & 0xFF);
  return result ? 1 : 0;
}
