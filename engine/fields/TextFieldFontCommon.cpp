#include "engine/core/graphics/FieldBitmaps.h"
#include "engine/fields/TextFieldFontCommon.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "engine/core/util/FixedText.h"
#include "engine/core/fonts/TTfont.h"
#include "engine/core/language/Language.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/fields/FldSingleLineText.h"
#include "engine/fields/TextPictureCache.h"
#include "engine/label/drawing/FieldTextLine.h"
#include "engine/label/drawing/InlineStyles.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/gdi/QuarterTurn.h"

using fixedtext::View;

namespace {

// A picture for a printer without colour is drawn black and white, whatever the field's
// colours: the picture's key leaves them out then.
bool DrawnBlackAndWhite(bool colourPrinter, int printFlag) { return !colourPrinter && printFlag; }

void TrimTrailingBlanksOf(std::u16string& s) {
  while (!s.empty() && s.back() == u' ') s.pop_back();
}

std::u16string TrimTrailingBlanks(std::u16string s) {
  TrimTrailingBlanksOf(s);
  return s;
}

}  // namespace

// The single-line text's drawing members, defined further down.
template <>
HBITMAP CTextFieldFontCommon<CFldSingleLineText>::PrintPicture(const tagLABEL_TEXT& look, RECT* printerRect,
                                                               const std::u16string& text, const char16_t* format);
template <>
HBITMAP CTextFieldFontCommon<CFldSingleLineText>::RenderDrawnToBitmap(const tagLABEL_TEXT& look, RECT* printerRect,
                                                                      const std::u16string& s,
                                                                      const std::u16string& drawn, int printFlag,
                                                                      const char16_t* format,
                                                                      const PrinterAnswers& printer);
template <>
void CTextFieldFontCommon<CFldSingleLineText>::TextAsDrawn(const tagLABEL_TEXT& t, const std::u16string& textIn,
                                                           bool intoBitmap, std::u16string& text);
template <>
void CTextFieldFontCommon<CFldSingleLineText>::DrawDrawnText(const tagLABEL_TEXT& look, HDC dc, const RECT& box,
                                                             const std::u16string& drawn, int bitmap,
                                                             const RECT* bitmapBox, const char16_t* format);

template <class T>
typename CTextFieldFontCommon<T>::PrinterAnswers CTextFieldFontCommon<T>::AskPrinter(const RECT& printerRect) {
  PrinterAnswers a;
  a.capabilities = std::uint32_t(label_->Printer().Capabilities());
  a.colour = label_->Printer().ColourPrinter() != 0;
  a.dots = printerRect;
  label_->convertToBitmapRectangle(&a.dots);
  return a;
}

// What the two kinds do differently in plain facts: their text record, whether an empty
// text becomes a blank before the picture and the alignment are decided (else only before
// it goes to the driver), and which answers of the driver to whether it aligns the text
// itself leave the alignment to be done here.
template <class T>
struct TextKind;
template <>
struct TextKind<CFldSingleLineText> {
  static tagLABEL_TEXT& Record(CFldSingleLineText& f) { return f.Text(); }
  static constexpr bool kBlankFirst = true;
  static bool AlignsHere(int driverAligns) { return driverAligns <= 1; }
};
template <>
struct TextKind<CFldMultiLineText> {
  static tagLABEL_MULTITEXT& Record(CFldMultiLineText& f) { return f.MultiText(); }
  static constexpr bool kBlankFirst = false;
  static bool AlignsHere(int driverAligns) { return driverAligns == 1; }
};

// --- What the single-line text does its own way when it prints ---

template <>
bool CTextFieldFontCommon<CFldSingleLineText>::GoesAsPicture() {
  const bool mirror = field_->IsMirrorField() != 0;
  return !field_->PrinterCanHandleTTfont() || mirror;
}

template <>
int CTextFieldFontCommon<CFldSingleLineText>::SendPicture(const RECT& printerRect, const std::u16string& text,
                                                          bool blank, const TextCall& call) {
  // an empty inverse field prints no black bar: a copy without it; any other prints as the
  // field's own values are (copying them, or zeroing room for a copy, costs as much as
  // finding a kept picture)
  auto send = [&](const tagLABEL_TEXT& look) {
    RECT rect = printerRect;
    const HBITMAP bitmap = PrintPicture(look, &rect, text, call.format);
    if (!bitmap) return 0;
    if (look.optionFlags & kOptTransparent) {
      const bool whiteText = field_->GetCurrentRGB(0, field_->Record().prePrinted) == RGB(255, 255, 255);
      label_->Printer().TransparentColour(whiteText ? 0 : 0xFFFFFF);
    }
    const int mirror = field_->IsMirrorField();
    return field_->Field_SendBitmapToPrinter(rect, bitmap, call.dc, 0, mirror, 0, 0, 0, nullptr) ? 1 : 0;
  };
  const tagLABEL_TEXT& own = field_->Text();
  if (!blank || !(own.textFlags & kTxtInverse)) return send(own);
  tagLABEL_TEXT withoutBar = own;
  withoutBar.textFlags &= ~kTxtInverse;
  return send(withoutBar);
}

template <>
bool CTextFieldFontCommon<CFldSingleLineText>::FitsRectangle(int font) {
  return (field_->Text().textFlags & kTxtFit) && font == 0;
}

template <>
int CTextFieldFontCommon<CFldSingleLineText>::FittedWidth(const RECT& rect, const std::u16string& text,
                                                          const TextCall& call) {
  // the text at its own width, stretched to the box
  const SIZE measured = field_->MeasureTextAtWidth(text, kSizeMark);
  RECT probe{0, 0, measured.cx, measured.cy}, dots{};
  if (ILabelDriver* driver = label_->GetDriver()) driver->ActualToPrinter(&probe, &dots);
  const int measuredDots = std::max<int>(1, dots.right - dots.left);
  return plat::MulDiv(call.width & ~kSizeMark, quarterturn::Along(rect, call.rotation), measuredDots) | kSizeMark;
}

template <>
POINT CTextFieldFontCommon<CFldSingleLineText>::AlignedStart(const RECT&, const std::u16string& text, int alignment,
                                                             const TextCall& call) {
  // placed in the field's box in label units, then taken to the printer
  const SIZE measured = field_->MeasureText(text);
  RECT box = field_->Record().box;
  POINT startLabel = quarterturn::StartCorner(box, call.rotation);
  CField::AdjustStartPositionForAlignment(alignment, call.rotation, &box, &startLabel, measured.cx);
  RECT in{startLabel.x, startLabel.y, startLabel.x, startLabel.y}, out{};
  if (ILabelDriver* driver = label_->GetDriver()) driver->ActualToPrinter(&in, &out);
  return POINT{out.left, out.top};
}

template <>
std::u16string CTextFieldFontCommon<CFldSingleLineText>::SentText(std::u16string text) {
  return text;
}

// --- What a tab section of the multi-line text does its own way ---

template <>
bool CTextFieldFontCommon<CFldMultiLineText>::GoesAsPicture() {
  return field_->MirrorOn() || !field_->PrinterCanHandleTTfont();
}

template <>
int CTextFieldFontCommon<CFldMultiLineText>::SendPicture(const RECT& printerRect, const std::u16string& text, bool,
                                                         const TextCall& call) {
  // The section as a bitmap of its rectangle.
  RECT box{};
  if (ILabelDriver* driver = label_->GetDriver()) driver->PrinterToActual(&printerRect, &box);
  std::u16string marks = text;
  field_->MakeInternalFontTags(marks);
  HBITMAP bitmap = field_->RenderMultiTextBitmap(printerRect, box, marks);
  return bitmap ? field_->SendMultiTextBitmap(printerRect, bitmap, call.dc) : 0;
}

namespace {

// The section's length along its writing in printer units, measured with the call's font.
int SectionLength(CLabel* label, const tagLABEL_MULTITEXT& m, const std::u16string& s, int widthCode, int font,
                  int height, int style, int interspace, int rotation, const char16_t* ttName, int points) {
  POINT size{0, 0};
  const plat::gdi::OwnedDC measuring(CreateCompatibleDC(nullptr));
  label->textFieldCharStep(measuring, font, height, widthCode, style, &size, s.c_str(), interspace, rotation, ttName, 1,
                           m.flags & kMtInverse, (m.flags & kMtNaturalWidth) != 0, points);
  const bool yAlong = (rotation & 1) != 0;
  RECT in = yAlong ? RECT{0, 0, 0, size.x} : RECT{0, 0, size.x, 0}, out = in;
  if (ILabelDriver* driver = label->GetDriver()) driver->ActualToPrinter(&in, &out);
  return quarterturn::Along(out, rotation);
}

}  // namespace

template <>
bool CTextFieldFontCommon<CFldMultiLineText>::FitsRectangle(int) {
  return (field_->MultiText().flags & kMtFitToBoxWidth) != 0;
}

template <>
int CTextFieldFontCommon<CFldMultiLineText>::FittedWidth(const RECT& rect, const std::u16string& text,
                                                         const TextCall& call) {
  // the section at its own width, stretched to its rectangle
  const int natural = std::max(1, SectionLength(label_, field_->MultiText(), text, call.font ? call.width : kSizeMark,
                                                call.font, call.height, call.style, call.interspace, call.rotation,
                                                call.ttName, call.printerFontPoints));
  const int value = (call.width & kSizeMark) ? call.width & ~kSizeMark : call.width - 300;
  return plat::MulDiv(value, quarterturn::Along(rect, call.rotation), natural) | kSizeMark;
}

template <>
POINT CTextFieldFontCommon<CFldMultiLineText>::AlignedStart(const RECT& rect, const std::u16string& text,
                                                            int alignment, const TextCall& call) {
  // placed in the section's own rectangle in printer units
  const int length = SectionLength(label_, field_->MultiText(), text, call.width, call.font, call.height, call.style,
                                   call.interspace, call.rotation, call.ttName, call.printerFontPoints);
  POINT start = quarterturn::StartCorner(rect, call.rotation);
  CField::AdjustStartPositionForAlignment(alignment, call.rotation & 3, &rect, &start, length);
  return start;
}

template <>
std::u16string CTextFieldFontCommon<CFldMultiLineText>::SentText(std::u16string text) {
  // a label variable goes as its reference
  const tagLABEL_MULTITEXT& m = field_->MultiText();
  return m.dataSource == kDataVariable ? std::u16string(fixedtext::View(m.sourceNames)).substr(0, 400) : text;
}

// --- The text to the printer: one body for both kinds ---

template <class T>
int CTextFieldFontCommon<T>::PrintText(RECT* printerRect, const char16_t* textIn, int alignWord, int style, int width,
                                       int height, int font, int rotation, int interspace, HDC dc,
                                       const char16_t* ttName, int printerFontPoints, const char16_t* format) {
  if (!printerRect || !label_) return 0;
  return PrintText(printerRect, std::u16string(textIn ? textIn : u""), alignWord, style, width, height, font, rotation,
                   interspace, dc, ttName, printerFontPoints, format);
}

template <class T>
int CTextFieldFontCommon<T>::PrintText(RECT* printerRect, std::u16string text, int alignWord, int style, int width,
                                       int height, int font, int rotation, int interspace, HDC dc,
                                       const char16_t* ttName, int printerFontPoints, const char16_t* format) {
  if (!printerRect || !label_) return 0;
  TextCall call{alignWord, style, width, height, font, rotation, interspace, dc, ttName, printerFontPoints, format};
  // an empty text prints as a blank, never as an inverse bar
  auto blankOut = [&] {
    text = u" ";
    call.alignWord &= ~0x8000;
  };
  using Kind = TextKind<T>;
  const bool blank = text.empty();
  if (blank && Kind::kBlankFirst) blankOut();
  if (font == 0 && GoesAsPicture()) return SendPicture(*printerRect, text, blank, call);

  RECT rect = *printerRect;
  const int alignment = call.alignWord & 0x7FFF;
  if (FitsRectangle(font)) {
    call.width = FittedWidth(rect, text, call);
  } else if ((alignment == 1 || alignment == 2) && Kind::Record(*field_).dataSource != kDataVariable &&
             Kind::AlignsHere(label_->Printer().DriverAligns(font))) {
    text = TrimTrailingBlanks(text);
    quarterturn::StartEdgeAt(rect, rotation, AlignedStart(rect, text, alignment, call));
  }
  if (text.empty() && !Kind::kBlankFirst) blankOut();
  return SendAsText(rect, SentText(std::move(text)), fixedtext::View(Kind::Record(*field_).printerFontName), call);
}

template <class T>
int CTextFieldFontCommon<T>::SendAsText(RECT& rect, const std::u16string& text, std::u16string_view printerFontName,
                                        const TextCall& call) {
  std::u16string name(printerFontName);
  label_->Printer().PrinterFontName(name.data(), 0);
  const int fontWord = (call.font & 0xFF) | ((call.printerFontPoints & 0xFF) << 8);
  const int sent = label_->pText(&rect, text.c_str(), call.alignWord, call.style & 0xFF, call.width, call.height,
                                 fontWord, call.rotation, call.interspace, reinterpret_cast<std::intptr_t>(call.dc),
                                 (call.style >> 8) & 0xFF);
  return sent ? 1 : 0;
}

template int CTextFieldFontCommon<CFldSingleLineText>::PrintText(RECT*, const char16_t*, int, int, int, int, int, int,
                                                                 int, HDC, const char16_t*, int, const char16_t*);
template int CTextFieldFontCommon<CFldMultiLineText>::PrintText(RECT*, const char16_t*, int, int, int, int, int, int,
                                                                int, HDC, const char16_t*, int, const char16_t*);
template int CTextFieldFontCommon<CFldSingleLineText>::PrintText(RECT*, std::u16string, int, int, int, int, int, int,
                                                                 int, HDC, const char16_t*, int, const char16_t*);
template int CTextFieldFontCommon<CFldMultiLineText>::PrintText(RECT*, std::u16string, int, int, int, int, int, int,
                                                                int, HDC, const char16_t*, int, const char16_t*);

// --- The single-line text's picture for the printer ---

template <>
void CTextFieldFontCommon<CFldSingleLineText>::PictureKey(TextPictureCache::Key& key, const tagLABEL_TEXT& t,
                                                          const RECT& printerRect, const std::u16string& text,
                                                          const std::u16string& drawn, int printFlag,
                                                          const char16_t* format, const PrinterAnswers& printer) {
  const tagFIELD& f = field_->Record();
  const tagLABEL_NEW& l = label_->Record();
  // A monochrome picture is black and white whatever the colours (as RenderDrawnToBitmap
  // draws it): they are asked only for a colour one.
  const bool mono = DrawnBlackAndWhite(printer.colour, printFlag);
  // The numbers, each widened alike into one block, then the texts and marks. The text's
  // font, size, style, alignment and highlight (not its counter, source or prompt, which
  // change nothing drawn); the field's place, turn, font name kind, side and colours; the
  // printer, its answers, the label's size and the rectangle in dots.
  const std::int64_t numbers[] = {t.textFlags,
                                  t.styleFlags,
                                  t.optionFlags,
                                  t.layoutFlags,
                                  t.dataSource,
                                  t.alignment,
                                  t.textStyle,
                                  t.sizeWidth,
                                  t.fontId,
                                  t.sizeHeight,
                                  t.charInterspace,
                                  t.fitTextFlags,
                                  t.maxFont,
                                  t.hiliteOn,
                                  t.hiliteStart,
                                  t.hiliteLength,
                                  t.hiliteCount,
                                  t.printerFontPoints,
                                  t.extraFlags,
                                  !(t.layoutFlags & kLayNoAutoSize),
                                  f.box.left,
                                  f.box.top,
                                  f.box.right,
                                  f.box.bottom,
                                  f.fieldType,
                                  f.rotation,
                                  f.fontNameFlags,
                                  f.prePrinted,
                                  f.backSide,
                                  f.headNumber,
                                  f.headNumberBK,
                                  f.colorMarker,
                                  f.foreColor,
                                  f.backColor,
                                  mono ? 0 : field_->GetCurrentRGB(0, f.prePrinted),
                                  mono ? 0 : field_->GetCurrentRGB(1, f.prePrinted),
                                  mono ? 0 : label_->GetLabelBackgroundColor(),
                                  l.flags,
                                  l.printerNumber,
                                  l.width,
                                  l.height,
                                  printer.capabilities,
                                  printer.colour,
                                  printer.dots.left,
                                  printer.dots.top,
                                  printer.dots.right,
                                  printer.dots.bottom,
                                  printerRect.left,
                                  printerRect.top,
                                  printerRect.right,
                                  printerRect.bottom,
                                  printFlag};
  key.Add(std::span<const std::int64_t>(numbers));
  key.Add(View(t.printerFontName)).Add(View(t.ttFontName)).Add(std::span<const std::uint8_t>(t.hilitePositions));
  key.Add(View(l.printerName));
  // the text as it is drawn: special characters converted, date and time codes expanded
  key.Add(std::u16string_view(text)).Add(std::u16string_view(drawn)).Add(std::u16string_view(format ? format : u""));
}

template <>
void CTextFieldFontCommon<CFldSingleLineText>::Drawable(const std::u16string& text, std::u16string& s) {
  s = text;
  if (field_->Text().alignment) TrimTrailingBlanksOf(s);
}

template <>
HBITMAP CTextFieldFontCommon<CFldSingleLineText>::RenderToBitmap(RECT* printerRect, const char16_t* text,
                                                                 const char16_t* /*ttName*/, int printFlag,
                                                                 const char16_t* format) {
  if (!printerRect || !label_) return nullptr;
  const tagLABEL_TEXT& look = field_->Text();
  std::u16string s, drawn;
  Drawable(text ? text : u"", s);
  TextAsDrawn(look, s, true, drawn);
  return RenderDrawnToBitmap(look, printerRect, s, drawn, printFlag, format, AskPrinter(*printerRect));
}

template <>
HBITMAP CTextFieldFontCommon<CFldSingleLineText>::RenderDrawnToBitmap(const tagLABEL_TEXT& look, RECT* printerRect,
                                                                      const std::u16string& s,
                                                                      const std::u16string& drawn, int printFlag,
                                                                      const char16_t* format,
                                                                      const PrinterAnswers& printer) {
  // The picture is drawn with a copy of the text values fitted to it; the field keeps its own.
  tagLABEL_TEXT t = look;
  const tagFIELD& f = field_->Record();
  const int rotation = field_->QuarterTurns();
  RECT rect = printer.dots;

  // The text's extent in label units.
  const bool fit = (t.textFlags & kTxtFit) != 0;
  SIZE extent{quarterturn::Along(f.box, rotation), quarterturn::Across(f.box, rotation)};
  if (!fit) extent = field_->MeasureTextAs(t, s, t.sizeWidth, rotation);
  const int L = std::max(1, quarterturn::Along(f.box, rotation));
  int D = std::max(1, quarterturn::Across(f.box, rotation));
  const int used = std::max<int>(1, std::min<int>(extent.cx, L));
  const int textDepth = std::max<int>(1, extent.cy);

  const bool inverse = (t.textFlags & kTxtInverse) && (t.fontId == 0 || (printer.capabilities & prncap::kInverse));

  int length = L;
  if ((t.alignment == 1 || t.alignment == 2) && !fit) {
    // The field shrinks to its text and is drawn left-aligned.
    quarterturn::NarrowAligned(rect, rotation, t.alignment, plat::MulDiv(quarterturn::Along(rect, rotation), used, L));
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
  const bool colour = printer.colour;
  CFldSingleLineText::TextBitmap made;
  if (!field_->MakeTextBitmap(w, h, &made)) return nullptr;
  HDC dc = made.dc();

  // Colours: a monochrome print is black and white, inverse white on black.
  const bool mono = DrawnBlackAndWhite(colour, printFlag);
  COLORREF fore = mono ? RGB(0, 0, 0) : field_->GetCurrentRGB(0, f.prePrinted);
  COLORREF back = mono ? RGB(255, 255, 255) : field_->GetCurrentRGB(1, f.prePrinted);
  if (!mono && (t.optionFlags & kOptTransparent)) back = label_->GetLabelBackgroundColor();
  if (!mono && fore == back) back = (~back) & 0xFFFFFF;
  if (inverse) {
    back = mono ? RGB(0, 0, 0) : fore;
    fore = RGB(255, 255, 255);
  }
  RECT all{0, 0, w, h};
  // a new bitmap is white already
  if ((back & 0xFFFFFF) != RGB(255, 255, 255)) {
    plat::gdi::OwnedBrush fill(CreateSolidBrush(back));
    FillRect(dc, &all, fill);
  }
  SetTextColor(dc, fore);
  SetBkColor(dc, back);
  SetBkMode(dc, TRANSPARENT);

  // What the scaled sizes come to in dots of the bitmap along and across the text.
  const int dotsAlong = quarterturn::Along(all, rotation), dotsAcross = quarterturn::Across(all, rotation);
  last_ = Rendering{plat::MulDiv(t.sizeWidth & ~kSizeMark, dotsAlong, std::max(1, length)),
                    std::max(1, plat::MulDiv(t.sizeHeight & ~kSizeMark, dotsAcross, std::max(1, D))),
                    plat::MulDiv(int(t.charInterspace) - kInterspaceBase, dotsAlong, std::max(1, length)), rect};

  // The box at the origin, mapped onto the bitmap, drawn as the view draws it.
  const RECT box = (rotation & 1) ? RECT{0, 0, D, length} : RECT{0, 0, length, D};
  fieldbitmaps::SetFieldMappingMode(dc, box, all, 0, 0);
  CLabel::DrawState& view = label_->Drawing();
  const int wasIntoBitmap = view.drawingIntoBitmap;
  view.drawingIntoBitmap = 1;
  DrawDrawnText(t, dc, box, drawn, 1, &all, format);
  view.drawingIntoBitmap = wasIntoBitmap;
  *printerRect = rect;
  return made.Take();
}

template <>
HBITMAP CTextFieldFontCommon<CFldSingleLineText>::PrintPicture(const tagLABEL_TEXT& look, RECT* printerRect,
                                                               const std::u16string& text, const char16_t* format) {
  const PrinterAnswers printer = AskPrinter(*printerRect);
  std::u16string& s = drawable_;
  std::u16string& drawn = drawn_;
  Drawable(text, s);
  TextAsDrawn(look, s, true, drawn);
  PictureKey(picture_.NextKey(), look, *printerRect, text, drawn, 1, format, printer);
  if (HBITMAP kept = picture_.Find()) {
    last_ = pictureRendering_;
    *printerRect = pictureRendering_.rect;
    return kept;
  }
  HBITMAP made = picture_.Keep(RenderDrawnToBitmap(look, printerRect, s, drawn, 1, format, printer));
  pictureRendering_ = last_;
  return made;
}

namespace {

constexpr std::size_t kDrawnChars = 902;
constexpr COLORREF kTextFieldFontCommonNotPrintedGrey = 0xC0C0C0;
constexpr COLORREF kWindowColour = 0xFFFFFF;

// How far the box reaches along the text from `start`.
int ReachFrom(const RECT& box, POINT start, int rotation) {
  RECT r = box;
  quarterturn::StartEdgeAt(r, rotation, start);
  return quarterturn::Along(r, rotation);
}

// The slice of the box from `from` to `to` along the text.
RECT Slice(const RECT& box, POINT start, int rotation, int from, int to) {
  RECT r = box;
  quarterturn::StartEdgeAt(r, rotation, quarterturn::AlongFrom(start, rotation, from));
  quarterturn::SetLengthAlong(r, rotation, to - from);
  return r;
}

bool Digit69(char16_t c) { return c == u'6' || c == u'9'; }

// A stretch of text drawn in one font: where it starts in the drawn text and its style.
struct Piece {
  std::size_t at;
  std::u16string_view text;
  int style, height, width;
};

std::u16string LanguageText(CLabel* label, int number) {
  char16_t buffer[128] = {};
  if (label && label->GetWorkspace()) label->GetWorkspace()->Language().LoadTextString(number, buffer, 128);
  return buffer;
}

std::u16string Printf(const char* format, int a, int b, const std::u16string& unit) {
  char number[64];
  std::snprintf(number, sizeof number, format, a, b);
  std::u16string out(number, number + std::strlen(number));
  return out + unit;
}

}  // namespace

template <>
int CTextFieldFontCommon<CFldSingleLineText>::FieldTextOut(const tagLABEL_TEXT& t, HDC dc, const RECT& box, int x,
                                                           int y, std::u16string_view text, int spacing, int rotation,
                                                           const LOGFONTW& font, int style, int underline69,
                                                           const BYTE* highlight, const char16_t* format) {
  FieldTextLine line;
  line.box = box;
  line.x = x;
  line.y = y;
  line.text = text.data();
  line.count = int(text.size());
  line.spacing = spacing;
  line.rotation = rotation;
  line.fitFlags = t.textFlags;
  line.font = &font;
  // A left-aligned box that does not follow its text never stretches the text.
  line.styleFlags = t.textFlags | (t.alignment == 0 && (t.layoutFlags & kLayNoAutoSize) ? 0x100u : 0u);
  line.printerFont = t.fontId;
  line.sizeValue = t.charInterspace;
  line.widthCode = t.sizeWidth;
  line.heightCode = t.sizeHeight;
  line.styleWord = style;
  line.alignment = t.alignment;
  line.driverField = field_->Record().headNumber;
  line.driverText = format ? format : t.format;
  line.fitMode = field_->GetFieldTypeID();
  line.pointSize = t.maxFont;
  line.horizontalAlignment = t.fitTextFlags & 1;
  line.verticalAlignment = (t.fitTextFlags >> 1) & 1;
  line.fitEnable = (t.fitTextFlags >> 2) & 1;
  line.underline = underline69;
  line.highlight = highlight;
  line.last = t.printerFontPoints;
  return field_->FieldTextOutCommon(dc, line);
}

// Per-character highlight marks of a single-line text: the highlighted run, then the
// positions added one by one.
struct TextHighlightMarks {
  explicit TextHighlightMarks(const tagLABEL_TEXT& t);
  // The marks from the character at `at` on; null when nothing is highlighted.
  const BYTE* At(std::size_t at) const { return on && at < std::size_t(kHilitePositions) ? marks + at : nullptr; }

  BYTE marks[kHilitePositions] = {};
  bool on = false;
};

TextHighlightMarks::TextHighlightMarks(const tagLABEL_TEXT& t) {
  if (t.hiliteOn)
    for (int i = std::max(0, t.hiliteStart); i < t.hiliteStart + t.hiliteLength && i < kHilitePositions; ++i)
      marks[i] = 1;
  for (int i = 0; i < std::min(t.hiliteCount, kHilitePositions); ++i) marks[i] = t.hilitePositions[i];
  on = t.hiliteOn || t.hiliteCount > 0;
}

template <>
void CTextFieldFontCommon<CFldSingleLineText>::TextAsDrawn(const tagLABEL_TEXT& t, const std::u16string& textIn,
                                                           bool intoBitmap, std::u16string& text) {
  // the driver and the special fields see the text being drawn (into a bitmap)
  CLabel::DrawState& view = label_->Drawing();
  const int wasDrawing = view.drawingText, wasIntoBitmap = view.drawingIntoBitmap;
  view.drawingText = 1;
  if (intoBitmap) view.drawingIntoBitmap = 1;
  text.assign(textIn, 0, kDrawnChars);
  const LabelPrinter printer = label_->Printer();
  if ((printer.Caps() & prncap::kConvertSpecial) && printer.HasHost()) {
    text.resize(kDrawnChars + 1, u'\0');
    printer.ConvertSpecialCharacters(text.data(), int(text.size()));
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
  }
  if (t.textFlags & kTxtFit) TrimTrailingBlanksOf(text);
  // the text ends at its first terminator, as the expansion's answer does; only date and
  // time codes need the room to grow into
  const std::size_t room = std::max<std::size_t>(text.size() * 2 + 600, kDrawnChars + 1);
  text.resize(std::char_traits<char16_t>::length(text.c_str()));
  if (CLabel::HasSpecialFields(text)) {
    text.resize(room, u'\0');
    label_->ExpandSpecialFields(text.data(), int(text.size()));
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
  }
  view.drawingText = wasDrawing;
  view.drawingIntoBitmap = wasIntoBitmap;
}

template <>
POINT CTextFieldFontCommon<CFldSingleLineText>::StartOfText(const tagLABEL_TEXT& t, RECT& box,
                                                            const std::u16string& text, int rotation) {
  POINT start = quarterturn::StartCorner(box, rotation);
  if (t.fontId) {
    label_->Printer().ScalableFont(t.fontId);
    int x = start.x, y = start.y;
    label_->GetPrintOrigin(1, rotation, &box, &x, &y);
    start = POINT{x, y};
  }
  const bool fixedText = t.dataSource == kDataFixed && !(t.textFlags & kTxtFromDatabase);
  if (!fixedText && !(t.textFlags & kTxtFit) && (t.alignment == 1 || t.alignment == 2)) {
    const SIZE measured = field_->MeasureTextAs(t, text, t.sizeWidth, field_->QuarterTurns());
    CField::AdjustStartPositionForAlignment(t.alignment, rotation, &box, &start, measured.cx);
  }
  quarterturn::StartEdgeAt(box, rotation, start);
  return start;
}

template <>
void CTextFieldFontCommon<CFldSingleLineText>::DrawPrinterFontLine(const tagLABEL_TEXT& t, HDC dc, const RECT& box,
                                                                   POINT start, const std::u16string& text, int style,
                                                                   const TextHighlightMarks& marks,
                                                                   const char16_t* format) {
  const int rotation = field_->QuarterTurns();
  int step = int(t.charInterspace) - kInterspaceBase;
  if (!label_->Printer().ScalableFont(t.fontId)) {
    // the driver's block: two zero words, the font, the width code and the spacing code
    std::int32_t block[5] = {0, 0, t.fontId, t.sizeWidth, t.charInterspace};
    step = label_->Printer().CharStep(reinterpret_cast<std::intptr_t>(block));
  }
  plat::gdi::OwnedFont font(field_->textFieldFont(dc, text, t.fontId, t.sizeWidth, t.sizeHeight, style, rotation,
                                                  t.charInterspace));
  LOGFONTW lf{};
  if (font) GetObjectW(font, sizeof lf, &lf);
  plat::gdi::SelectedObject withFont(dc, font);
  FieldTextOut(t, dc, box, start.x, start.y, text, step, rotation, lf, style,
               (t.styleFlags & kStyUnderline69) && !(t.textFlags & kTxtFit), marks.At(0), format);
}

namespace {

// The text cut at the inline style codes, and at the digits 6 and 9 when they are
// underlined; each piece with its own style and size codes.
std::vector<Piece> CutIntoPieces(const std::u16string& text, const tagLABEL_TEXT& t, int style, bool underline69) {
  std::vector<Piece> pieces;
  inlinestyle::State state = inlinestyle::FromStyle(style, t.sizeHeight, t.sizeWidth);
  inlinestyle::ForEachPart(text, state, [&](std::u16string_view part, const inlinestyle::State& s) {
    const std::size_t at = std::size_t(part.data() - text.data());
    const int partStyle = s.Style(style);
    if (!underline69) {
      pieces.push_back(Piece{at, part, partStyle, s.height, s.width});
      return;
    }
    std::size_t from = 0;
    for (std::size_t i = 1; i <= part.size(); ++i) {
      if (i < part.size() && Digit69(part[i]) == Digit69(part[from])) continue;
      const int pieceStyle = Digit69(part[from]) ? (partStyle | 0x1008) : partStyle;
      pieces.push_back(Piece{at + from, part.substr(from, i - from), pieceStyle, s.height, s.width});
      from = i;
    }
  });
  return pieces;
}

}  // namespace

template <>
void CTextFieldFontCommon<CFldSingleLineText>::DrawTrueTypeRuns(const tagLABEL_TEXT& t, HDC dc, const RECT& box,
                                                                POINT start, const std::u16string& text, int style,
                                                                const TextHighlightMarks& marks,
                                                                const char16_t* format) {
  const int rotation = field_->QuarterTurns();
  const bool fit = (t.textFlags & kTxtFit) != 0;
  const int spacing = int(t.charInterspace) - kInterspaceBase;
  const bool underline69 = (t.styleFlags & kStyUnderline69) && !fit;
  const std::vector<Piece> pieces = CutIntoPieces(text, t, style, underline69);
  const std::u16string face = CFldSingleLineText::FontNameOf(t);
  const int reach = ReachFrom(box, start, rotation);
  CTTfont tt(label_, nullptr);
  int along = 0;
  // Every part as the field's text is measured (CLabel::textFieldCharStep): with the
  // field's own width or the font's, whatever width a size code gives the part.
  const bool defaultWidth = (t.sizeWidth & ~kSizeMark) == 0;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    const Piece& p = pieces[k];
    SIZE size{0, 0};
    tt.ttFieldCharStep(dc, face, WORD(p.width), WORD(p.height), WORD(p.style), &size, p.text, t.charInterspace,
                       rotation, defaultWidth);
    // The spacing follows every character, the last one's before the next run.
    const int length = size.cx + spacing;
    int to = std::min(along + length, reach);
    // A text fitted into its box fills it to the end.
    if (fit && k + 1 == pieces.size()) to = reach;
    const RECT slice = Slice(box, start, rotation, std::min(along, to), to);
    plat::gdi::OwnedFont font(
        tt.ttFieldFont(face, WORD(p.width), WORD(p.height), WORD(p.style), rotation, 0, 0, defaultWidth));
    LOGFONTW lf{};
    if (font) GetObjectW(font, sizeof lf, &lf);
    plat::gdi::SelectedObject withFont(dc, font);
    const POINT at = quarterturn::AlongFrom(start, rotation, along);
    FieldTextOut(t, dc, slice, at.x, at.y, p.text, spacing, rotation, lf, p.style, underline69, marks.At(p.at), format);
    along += length;
  }
}

template <>
void CTextFieldFontCommon<CFldSingleLineText>::DrawTextRuns(const tagLABEL_TEXT& t, HDC dc, const RECT& boxIn,
                                                            const std::u16string& text, int bitmap,
                                                            const char16_t* format) {
  if (!dc || !label_) return;
  const int style = t.textStyle ? t.textStyle : kStyleBase;
  CLabel::DrawState& view = label_->Drawing();
  const int wasDrawing = view.drawingText;
  view.drawingText = 1;

  const TextHighlightMarks marks(t);
  if (!bitmap) field_->SetTextColorsAndBackgroundMode(dc);
  RECT box = boxIn;
  const POINT start = StartOfText(t, box, text, field_->QuarterTurns());
  if (t.fontId)
    DrawPrinterFontLine(t, dc, box, start, text, style, marks, format);
  else
    DrawTrueTypeRuns(t, dc, box, start, text, style, marks, format);

  field_->SetTextColorsEx(dc, 0, 0, kWindowColour);
  if (bitmap) {
    SetMapMode(dc, MM_TEXT);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
  }
  view.drawingText = wasDrawing;
}

template <>
void CTextFieldFontCommon<CFldSingleLineText>::DrawFieldText(const tagLABEL_TEXT& look, HDC dc, const RECT& box,
                                                             const std::u16string& text, int bitmap,
                                                             const RECT* bitmapBox, const char16_t* format) {
  if (!dc || !label_) return;
  std::u16string drawn;
  TextAsDrawn(look, text, bitmap != 0, drawn);
  DrawDrawnText(look, dc, box, drawn, bitmap, bitmapBox, format);
}

template <>
void CTextFieldFontCommon<CFldSingleLineText>::DrawFieldText(HDC dc, const RECT& box, const std::u16string& text,
                                                             int bitmap, const RECT* bitmapBox,
                                                             const char16_t* format) {
  DrawFieldText(field_->Text(), dc, box, text, bitmap, bitmapBox, format);
}

template <>
void CTextFieldFontCommon<CFldSingleLineText>::DrawDrawnText(const tagLABEL_TEXT& look, HDC dc, const RECT& box,
                                                             const std::u16string& drawn, int bitmap,
                                                             const RECT* bitmapBox, const char16_t* format) {
  DrawTextRuns(look, dc, box, drawn, bitmap, format);
  if (!(look.extraFlags & kExtStrikeThrough)) return;
  // One line through the middle along the text.
  const RECT r = bitmap && bitmapBox ? *bitmapBox : box;
  const int rotation = field_->QuarterTurns();
  const int depth = quarterturn::Across(r, rotation);
  const int pen = plat::MulDiv(depth, 8, 100);
  plat::gdi::OwnedPen line(
      CreatePen(PS_SOLID, pen, field_->Record().printDisabled ? kTextFieldFontCommonNotPrintedGrey : RGB(0, 0, 0)));
  plat::gdi::SelectedObject withLine(dc, line);
  if (rotation & 1) {
    const int x = (r.left + r.right) / 2 - pen / 2;
    MoveToEx(dc, x, r.top, nullptr);
    LineTo(dc, x, r.bottom);
  } else {
    const int y = (r.top + r.bottom) / 2 - pen / 2;
    MoveToEx(dc, r.left, y, nullptr);
    LineTo(dc, r.right, y);
  }
}

template <>
std::u16string CTextFieldFontCommon<CFldSingleLineText>::GetFontStatusText() {
  if (!label_) return u"";
  const tagLABEL_TEXT& t = field_->Text();
  const int font = t.fontId;
  const std::u16string name = font ? field_->GetPrinterFontNameFromFontID(font) : std::u16string(fixedtext::View(t.ttFontName));
  const bool points = (t.textFlags & kTxtSizeInPoints) != 0;
  const int height = t.sizeHeight & ~kSizeMark;
  std::u16string size;
  auto millimetres = [&](int tenths) { return Printf("%d.%d ", tenths / 10, tenths % 10, LanguageText(label_, 566)); };
  auto inPoints = [&](int value) { return Printf("%d ", value, 0, LanguageText(label_, 647)); };
  const bool vector = font && label_->Printer().ScalableFont(font);
  if (font == 0) {
    size = points ? inPoints(plat::MulDiv(height, 72, 254)) : millimetres(height);
  } else if (vector) {
    if (!points) size = millimetres(height);
  } else if (label_->Printer().PointSizes(font)) {
    size = inPoints(t.printerFontPoints);
  } else if (label_->Printer().PointSizedHeight(font)) {
    int value = (t.sizeHeight & kSizeMark) ? height : int(t.sizeHeight) - kHeightStep;
    if (value < 2) value = 42;
    size = inPoints(plat::MulDiv(value, 72, 254));
  } else {
    std::intptr_t word = font;
    const int count = label_->Printer().FontSizeList(reinterpret_cast<std::intptr_t>(&word));
    const int index = int(t.charInterspace) - kInterspaceBase;
    if (count == 0) {
      const int w = (t.sizeWidth & kSizeMark) ? (t.sizeWidth & ~kSizeMark) : int(t.sizeWidth) - kWidthStep;
      const int hv = (t.sizeHeight & kSizeMark) ? height : int(t.sizeHeight) - kHeightStep;
      size = LanguageText(label_, 1006) + Printf(": %d,%d", w, hv, u"");
    } else if (word && index >= 0 && index < std::abs(count)) {
      if (count < 0)
        size = millimetres(reinterpret_cast<const std::int16_t*>(word)[index]);
      else
        size = inPoints(reinterpret_cast<const std::uint8_t*>(word)[index]);
    }
  }
  return size.empty() ? name : name + u" - " + size;
}
