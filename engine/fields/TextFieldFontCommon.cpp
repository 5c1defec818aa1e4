#include "engine/fields/TextFieldFontCommon.h"

#include <algorithm>

#include "engine/barcodefields/FixedText.h"
#include "engine/core/fonts/TTfont.h"
#include "engine/fields/FldSingleLineText.h"
#include "engine/label/Label.h"
#include "engine/label/LabelDriver.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"

namespace {

constexpr int kSubCapabilities = 1;
constexpr int kSubDriverAligns = 57;
constexpr int kSubColorPrinter = 100;
constexpr int kSubPrinterFontName = 178;
constexpr int kSubTransparentColor = 207;
constexpr std::uint32_t kCapInverseFonts = 0x8;

int Along(const RECT& r, int rotation) { return (rotation & 1) ? r.bottom - r.top : r.right - r.left; }
int Across(const RECT& r, int rotation) { return (rotation & 1) ? r.right - r.left : r.bottom - r.top; }

// Narrows the rectangle along the text to `length`, keeping the start edge for left
// alignment (the far edge for right alignment, the middle for centred text).
void Narrow(RECT& r, int rotation, int alignment, int length) {
  LONG& lo = (rotation & 1) ? r.top : r.left;
  LONG& hi = (rotation & 1) ? r.bottom : r.right;
  const int extent = hi - lo;
  // where the text starts along the rectangle's own axis
  const bool reversed = rotation == 2 || rotation == 3;
  int keepFar = alignment == 2 ? !reversed : reversed;
  if (alignment == 1) {
    const int start = lo + (extent - length) / 2;
    lo = start;
    hi = start + length;
  } else if (keepFar) {
    lo = hi - length;
  } else {
    hi = lo + length;
  }
}

std::u16string TrimTrailingBlanks(std::u16string s) {
  while (!s.empty() && s.back() == u' ') s.pop_back();
  return s;
}

}  // namespace

template <>
HBITMAP CTextFieldFontCommon<CFldSingleLineText>::RenderToBitmap(RECT* printerRect, const char16_t* text,
                                                                 const char16_t* ttName, int printFlag,
                                                                 const char16_t*) {
  if (!printerRect || !label_) return nullptr;
  tagLABEL_TEXT& t = field_->Text();
  tagFIELD& f = field_->Record();
  const int rotation = field_->QuarterTurns();
  std::u16string s = text ? text : u"";
  if (t.alignment) s = TrimTrailingBlanks(s);
  RECT rect = *printerRect;
  RECT received = *printerRect;
  label_->convertToBitmapRectangle(&rect);

  // The text's extent in label units.
  const bool fit = (t.textFlags & kTxtFit) != 0;
  SIZE extent{Along(f.box, rotation), Across(f.box, rotation)};
  if (!fit) extent = field_->MeasureText(s);
  const int L = std::max(1, Along(f.box, rotation));
  int D = std::max(1, Across(f.box, rotation));
  const int used = std::max<int>(1, std::min<int>(extent.cx, L));
  const int textDepth = std::max<int>(1, extent.cy);

  const std::uint32_t caps = std::uint32_t(label_->GetPrinterName(nullptr, kSubCapabilities, 0));
  const bool inverse = (t.textFlags & kTxtInverse) && (t.fontId == 0 || (caps & kCapInverseFonts));

  // Saved for the call.
  const tagLABEL_TEXT savedText = t;
  const RECT savedBox = f.box;
  int length = L;
  if ((t.alignment == 1 || t.alignment == 2) && !fit) {
    // The field shrinks to its text and is drawn left-aligned.
    RECT box = f.box;
    Narrow(box, rotation, t.alignment, used);
    f.box = box;
    Narrow(rect, rotation, t.alignment, plat::MulDiv(Along(rect, rotation), used, L));
    Narrow(received, rotation, t.alignment, plat::MulDiv(Along(received, rotation), used, L));
    length = used;
    D = textDepth;
    t.alignment = 0;
  }
  // A shorter text is stretched along the box; the height fills the box's depth.
  const int widthValue = t.sizeWidth & ~kSizeMark;
  t.sizeWidth = std::uint16_t(plat::MulDiv(widthValue, length, used) | kSizeMark);
  t.charInterspace = std::uint16_t(plat::MulDiv(int(t.charInterspace) - kInterspaceBase, length, used) + kInterspaceBase);
  t.sizeHeight = std::uint16_t(plat::MulDiv(t.sizeHeight & ~kSizeMark, D, textDepth) | kSizeMark);

  const int w = std::max<int>(1, rect.right - rect.left), h = std::max<int>(1, rect.bottom - rect.top);
  const bool colour = label_->GetPrinterName(nullptr, kSubColorPrinter, 0) != 0;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = colour ? CreateCompatibleBitmap(screen, w, h) : CreateBitmap(w, h, 1, 1, nullptr);
  ReleaseDC(nullptr, screen);
  if (!dc || !bitmap) {
    if (dc) DeleteDC(dc);
    if (bitmap) DeleteObject(bitmap);
    t = savedText;
    f.box = savedBox;
    return nullptr;
  }
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);

  // Colours: a monochrome print is black and white, inverse white on black.
  const bool mono = !colour && printFlag;
  COLORREF fore = mono ? RGB(0, 0, 0) : field_->GetCurrentRGB(0, f.prePrinted);
  COLORREF back = mono ? RGB(255, 255, 255) : field_->GetCurrentRGB(1, f.prePrinted);
  if (!mono && (t.optionFlags & kOptTransparent)) back = label_->GetLabelBackgroundColor();
  if (!mono && fore == back) back = (~back) & 0xFFFFFF;
  if (inverse) {
    back = mono ? RGB(0, 0, 0) : fore;
    fore = RGB(255, 255, 255);
  }
  HBRUSH fill = CreateSolidBrush(back);
  RECT all{0, 0, w, h};
  FillRect(dc, &all, fill);
  DeleteObject(fill);

  // Label units to dots of the bitmap along and across the text.
  const int dotsAlong = (rotation & 1) ? h : w, dotsAcross = (rotation & 1) ? w : h;
  auto alongDots = [&](int v) { return plat::MulDiv(v, dotsAlong, std::max(1, length)); };
  auto acrossDots = [&](int v) { return plat::MulDiv(v, dotsAcross, std::max(1, D)); };
  const int fontHeight = std::max(1, acrossDots(t.sizeHeight & ~kSizeMark));
  const int fontWidth = alongDots(t.sizeWidth & ~kSizeMark);
  const int spacing = alongDots(int(t.charInterspace) - kInterspaceBase);
  last_ = Rendering{fontWidth, fontHeight, spacing, rect};

  CTTfont tt(label_, nullptr);
  const std::u16string face = ttName && *ttName ? ttName : field_->FontName();
  HFONT font = tt.ttFieldFont(face, std::uint16_t(kSizeMark | (fontWidth & 0x3FFF)),
                              std::uint16_t(kSizeMark | (fontHeight & 0x3FFF)), t.textStyle ? t.textStyle : kStyleBase,
                              rotation, 0, 0, fontWidth == 0);
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetTextColor(dc, fore);
  SetBkMode(dc, TRANSPARENT);
  SetTextCharacterExtra(dc, spacing);
  POINT start{0, 0};
  switch (rotation) {
    case 1: start = {w, 0}; break;
    case 2: start = {w, h}; break;
    case 3: start = {0, h}; break;
    default: break;
  }
  TextOutW(dc, start.x, start.y, reinterpret_cast<const WCHAR*>(s.c_str()), int(s.size()));
  SelectObject(dc, oldFont);
  DeleteObject(font);
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);

  t = savedText;
  f.box = savedBox;
  *printerRect = rect;
  return bitmap;
}

template <>
int CTextFieldFontCommon<CFldSingleLineText>::PrintText(RECT* printerRect, const char16_t* textIn, int alignWord,
                                                        int style, int width, int height, int font, int rotation,
                                                        int interspace, HDC dc, const char16_t* ttName,
                                                        int printerFontPoints, const char16_t* format) {
  if (!printerRect || !label_) return 0;
  tagLABEL_TEXT& t = field_->Text();
  std::u16string text = textIn ? textIn : u"";
  const std::uint8_t savedFlags = t.textFlags;
  if (text.empty()) {
    // an empty inverse field prints no black bar
    text = u" ";
    t.textFlags &= ~kTxtInverse;
    alignWord &= ~0x8000;
  }
  const bool mirror = (t.styleFlags & kStyMirror) != 0;
  int result = 0;
  if (font == 0 && (!field_->PrinterCanHandleTTfont() || mirror)) {
    RECT rect = *printerRect;
    HBITMAP bitmap = RenderToBitmap(&rect, text.c_str(), ttName, 1, format);
    if (bitmap) {
      if (t.optionFlags & kOptTransparent) {
        const bool whiteText = field_->GetCurrentRGB(0, field_->Record().prePrinted) == RGB(255, 255, 255);
        label_->GetPrinterName(nullptr, kSubTransparentColor, whiteText ? 0 : 0xFFFFFF);
      }
      result = field_->SendBitmapToPrinter(bitmap, rect, mirror) ? 1 : 0;
      DeleteObject(bitmap);
    }
    t.textFlags = savedFlags;
    return result;
  }
  t.textFlags = savedFlags;

  RECT rect = *printerRect;
  const int alignment = alignWord & 0x7FFF;
  if ((t.textFlags & kTxtFit) && font == 0) {
    // the text at its own width, stretched to the box
    tagLABEL_TEXT saved = t;
    t.sizeWidth = kSizeMark;
    const SIZE measured = field_->MeasureText(text);
    t = saved;
    RECT probe{0, 0, measured.cx, measured.cy}, dots{};
    if (ILabelDriver* driver = label_->GetDriver()) driver->ActualToPrinter(&probe, &dots);
    const int measuredDots = std::max<int>(1, dots.right - dots.left);
    width = plat::MulDiv(width & ~kSizeMark, Along(rect, rotation), measuredDots) | kSizeMark;
  } else if ((alignment == 1 || alignment == 2) && t.dataSource != '%' &&
             label_->GetPrinterName(nullptr, kSubDriverAligns, font) <= 1) {
    text = TrimTrailingBlanks(text);
    const SIZE measured = field_->MeasureText(text);
    RECT box = field_->Record().box;
    POINT startLabel{box.left, box.top};
    switch (rotation) {
      case 1: startLabel = {box.right, box.top}; break;
      case 2: startLabel = {box.right, box.bottom}; break;
      case 3: startLabel = {box.left, box.bottom}; break;
      default: break;
    }
    CField::AdjustStartPositionForAlignment(alignment, rotation, &box, &startLabel, measured.cx);
    RECT in{startLabel.x, startLabel.y, startLabel.x, startLabel.y}, out{};
    if (ILabelDriver* driver = label_->GetDriver()) driver->ActualToPrinter(&in, &out);
    const LONG dx = out.left - (rotation == 1 || rotation == 2 ? rect.right : rect.left);
    const LONG dy = out.top - (rotation == 2 || rotation == 3 ? rect.bottom : rect.top);
    if (rotation == 0) rect.left += dx;
    if (rotation == 1) rect.top += dy;
    if (rotation == 2) rect.right += dx;
    if (rotation == 3) rect.bottom += dy;
  }
  label_->GetPrinterName(std::u16string(fixedtext::View(t.printerFontName)).data(), kSubPrinterFontName, 0);
  result = label_->pText(&rect, text.c_str(), alignWord, style & 0xFF, width, height,
                         font | ((printerFontPoints & 0xFF) << 8), rotation, interspace,
                         reinterpret_cast<std::intptr_t>(dc), (style >> 8) & 0xFF);
  return result ? 1 : 0;
}

template <>
void CTextFieldFontCommon<CFldSingleLineText>::DrawFieldText(HDC dc, const RECT& box, const std::u16string& text) {
  if (!dc || !label_) return;
  tagLABEL_TEXT& t = field_->Text();
  const int rotation = field_->QuarterTurns();
  CTTfont tt(label_, nullptr);
  HFONT font = tt.ttFieldFont(field_->FontName(), t.sizeWidth, t.sizeHeight, t.textStyle ? t.textStyle : kStyleBase,
                              rotation, 0, 0, (t.sizeWidth & ~kSizeMark) == 0);
  HGDIOBJ old = SelectObject(dc, font);
  SetTextColor(dc, field_->GetCurrentRGB(0, field_->Record().prePrinted));
  SetBkMode(dc, TRANSPARENT);
  SetTextCharacterExtra(dc, int(t.charInterspace) - kInterspaceBase);
  POINT start{box.left, box.top};
  switch (rotation) {
    case 1: start = {box.right, box.top}; break;
    case 2: start = {box.right, box.bottom}; break;
    case 3: start = {box.left, box.bottom}; break;
    default: break;
  }
  TextOutW(dc, start.x, start.y, reinterpret_cast<const WCHAR*>(text.c_str()), int(text.size()));
  SetTextCharacterExtra(dc, 0);
  SelectObject(dc, old);
  DeleteObject(font);
}
