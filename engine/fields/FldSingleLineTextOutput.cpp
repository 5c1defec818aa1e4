// How a single-line text field is measured, drawn and printed: printer text, a bitmap of
// TrueType text, or a bitmap of text turned by a free angle.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "engine/core/graphics/FieldBitmaps.h"
#include "engine/core/util/FixedText.h"
#include "engine/core/fonts/TTfont.h"
#include "engine/core/graphics/GraphUtils.h"
#include "engine/core/util/EngineText.h"
#include "engine/core/util/GdiCopies.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/language/Language.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/fields/FldSingleLineText.h"
#include "engine/fields/TextFieldFontCommon.h"
#include "engine/fields/TextFontQuery.h"
#include "engine/label/content/Depend.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "platform/WinMath.h"
#include "platform/event/Beep.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/gdi/QuarterTurn.h"

using fixedtext::Store;
using fixedtext::View;

namespace {

constexpr COLORREF kSingleLineTextOutputWhite = 0xFFFFFF;
constexpr COLORREF kNotPrintedGrey = 0xC0C0C0;
constexpr double kPi = 3.14159265358979323846;

// The memory context of the measurements made without one: a record's texts are measured
// several times each.
using MeasuringContext = plat::gdi::KeptDC<plat::gdi::KeptUse::Measuring>;

RECT SingleLineTextOutputToPrinter(CLabel* label, const RECT& in) {
  RECT out = in;
  if (ILabelDriver* driver = label ? label->GetDriver() : nullptr) driver->ActualToPrinter(&in, &out);
  return out;
}

// The bounding size of a w x h rectangle turned clockwise by `degrees`, and where its
// top-left corner (the start of the text) lands inside that bounding box.
struct SingleLineTextOutputTurned {
  int width = 0, height = 0;
  POINT start{};
};
SingleLineTextOutputTurned Turn(int w, int h, int degrees) {
  const double a = degrees * kPi / 180.0, c = std::cos(a), s = std::sin(a);
  // corners relative to the top-left corner, turned clockwise on a y-down surface
  const double xs[4] = {0, w * c, w * c - h * s, -h * s};
  const double ys[4] = {0, w * s, w * s + h * c, h * c};
  const double minX = *std::min_element(xs, xs + 4), maxX = *std::max_element(xs, xs + 4);
  const double minY = *std::min_element(ys, ys + 4), maxY = *std::max_element(ys, ys + 4);
  SingleLineTextOutputTurned t;
  t.width = std::max(1, int(std::lround(maxX - minX)));
  t.height = std::max(1, int(std::lround(maxY - minY)));
  t.start = POINT{LONG(std::lround(-minX)), LONG(std::lround(-minY))};
  return t;
}

}  // namespace

SIZE CFldSingleLineText::MeasureText(std::u16string_view text, HDC dc) {
  return MeasureTextAtWidth(text, text_.sizeWidth, dc);
}

SIZE CFldSingleLineText::MeasureTextAtWidth(std::u16string_view text, std::uint16_t widthCode, HDC dc) const {
  return MeasureTextAs(text_, text, widthCode, QuarterTurns(), dc);
}

SIZE CFldSingleLineText::MeasureTextAs(const tagLABEL_TEXT& t, std::u16string_view text, std::uint16_t widthCode,
                                       int quarterTurns, HDC dcIn) const {
  if (!label_) return SIZE{0, 0};
  // Only a measurement of the field's own look in a context of the field's own is kept (a
  // caller's context may be in any state; trial looks of fitting would only push it out),
  // and only with a driver host whose answers can be checked.
  const LabelPrinter printer = dcIn || &t != &text_ ? LabelPrinter() : label_->Printer();
  const void* host = printer.Host();
  MeasuredText::Key key{.look = {.host = host,
                                 .answersStamp = printer.AnswersStamp(),
                                 .fontId = t.fontId,
                                 .sizeHeight = t.sizeHeight,
                                 .widthCode = widthCode,
                                 .style = t.textStyle ? t.textStyle : kStyleBase,
                                 .interspace = t.charInterspace,
                                 .inverse = std::uint8_t(t.textFlags & kTxtInverse),
                                 .printerFontPoints = t.printerFontPoints,
                                 .quarterTurns = quarterTurns},
                        .font = {},
                        .line = {}};
  // checked in place before the key's texts are copied: a hit is the common case
  const auto kept = [&](const MeasuredText::Key& k) {
    if (k.look != key.look || !SameText(k.font, FontViewOf(t))) return false;
    // the kept line has no line ends: a text of its length is it or not, a shorter one is not
    if (text.size() <= k.line.size()) return SameText(text, k.line);
    std::size_t at = 0;
    for (const char16_t c : text) {
      if (c == u'\r' || c == u'\n') continue;
      if (at == k.line.size() || k.line[at] != c) return false;
      ++at;
    }
    return at == k.line.size();
  };
  if (host && kept(measured_.key)) return SIZE{measured_.cx, measured_.cy};
  if (host) {
    // the kept key goes (it no longer answers) and its texts' room serves this key: a
    // measurement made during this one finds nothing kept
    measured_.key.look = {};
    key.font = std::move(measured_.key.font);
    key.line = std::move(measured_.key.line);
  }
  key.font.assign(FontViewOf(t));
  key.line.assign(text);
  // One line: measured part by part between the inline style codes, as it is drawn.
  std::erase_if(key.line, [](char16_t c) { return c == u'\r' || c == u'\n'; });

  std::optional<MeasuringContext> own;
  if (!dcIn) own.emplace();
  HDC dc = dcIn ? dcIn : own->get();
  POINT size{0, 0};
  const MeasuredText::Key::Look& look = key.look;
  label_->textFieldCharStep(dc, look.fontId, look.sizeHeight, widthCode, look.style, &size, key.line.c_str(),
                            look.interspace, quarterTurns, key.font.c_str(), 0, look.inverse,
                            (widthCode & ~kSizeMark) == 0, look.printerFontPoints);
  if (host) {
    // a measurement during which the driver's answers changed is not kept (a look of no host
    // answers nothing)
    measured_.key.look = {};
    // nor is an empty box of a text (a driver without its printer yet)
    const bool empty = size.x == 0 && size.y == 0 && !key.line.empty();
    if (printer.AnswersStamp() == key.look.answersStamp && !empty) {
      measured_.key = std::move(key);
      measured_.cx = size.x;
      measured_.cy = size.y;
    }
  }
  return SIZE{size.x, size.y};
}

RECT CFldSingleLineText::CalcTextFieldBox(const RECT& box) {
  const std::u16string content(View(text_.content));
  SIZE extent = MeasureText(ExpandedContent(content, int(content.size()) * 2 + 600));
  if (QuarterTurns() & 1) std::swap(extent.cx, extent.cy);
  // the measured extent around the old box's centre, never before the label's origin
  const LONG cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  RECT out{std::max<LONG>(0, cx - extent.cx / 2), std::max<LONG>(0, cy - extent.cy / 2), 0, 0};
  out.right = out.left + extent.cx;
  out.bottom = out.top + extent.cy;
  return out;
}

int CFldSingleLineText::CalcNewOrientRotate() {
  // only a printer font asks the driver, which may skip orientations it cannot print
  if (text_.fontId == 0) return (QuarterTurns() + 1) % 4;
  return CField::CalcNewOrientRotate();
}

void CFldSingleLineText::unRotateField(int deleteBitmap, int degrees, int) {
  if (deleteBitmap) FieldSetRotateObject(nullptr);
  rec_.rotation = std::int16_t((degrees / 90) & 3);
  rec_.box = CalcTextFieldBox(rec_.box);
}

std::u16string CFldSingleLineText::ExpandedContent(const std::u16string& text, int capacity) {
  if (!label_) return text;
  // the text ends at its first terminator, as the expansion's answer does
  std::u16string out = text.substr(0, text.find(u'\0'));
  if (CLabel::HasSpecialFields(out)) {
    out.resize(std::size_t(std::max<int>(capacity, int(text.size()) + 1)), u'\0');
    label_->ExpandSpecialFields(out.data(), int(out.size()));
    out.resize(std::char_traits<char16_t>::length(out.c_str()));
  }
  if (HasFormattingRule()) {
    std::u16string formatted(std::max<std::size_t>(2048, out.size() + 1), u'\0');
    label_->GetSetupData()->FormatDataFromRuleName(text_.formattingRule, out.c_str(), formatted.data(),
                                                   int(formatted.size()));
    out = formatted.c_str();
  }
  return out;
}

bool CFldSingleLineText::HasFormattingRule() const { return text_.formattingRule[0] && label_->GetSetupData(); }

bool CFldSingleLineText::ExpansionKeeps(std::u16string_view text) const {
  // one pass for a terminator and a special field's start, both at or below '<'
  static_assert(CLabel::kSpecialFieldStart[0] == u'<');
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c > u'<') continue;
    if (c == u'\0' || (c == u'<' && text.substr(i).starts_with(CLabel::kSpecialFieldStart))) return false;
  }
  return !HasFormattingRule();
}

SIZE CFldSingleLineText::MeasureExpandedText(std::u16string_view text, int capacity) {
  return label_ && ExpansionKeeps(text) ? MeasureText(text)
                                        : MeasureText(ExpandedContent(std::u16string(text), capacity));
}

int CFldSingleLineText::PrinterCanHandleTTfont() {
  return textfont::PrinterCanHandleTTfont(
      label_, {text_.fontId, View(text_.ttFontName), char16_t(text_.textFlags & kTxtInverse), text_.textStyle},
      textfont::AskingKind::SingleLineText);
}

bool CFldSingleLineText::MakeTextBitmap(int w, int h, TextBitmap* out) {
  const bool colour = Printer().ColourPrinter() != 0;
  // drawn in the thread's kept context, made as the screen's alike, as a colour picture's
  // depth is
  return out->HoldInKept(CreateBitmap(w, h, 1, colour ? 32 : 1, nullptr));
}

int CFldSingleLineText::IsMirrorField() {
  const CSetupData* setup = label_ ? label_->GetSetupData() : nullptr;
  return (text_.styleFlags & kStyMirror) && setup && setup->Data().EnableMirror ? 1 : 0;
}

int CFldSingleLineText::RotateOneDegreeTextOrBitmap(int angle, RECT* box, const char16_t* textIn) {
  if (!label_) return 0;
  FieldSetRotateObject(nullptr);
  const std::u16string content = textIn ? std::u16string(textIn) : std::u16string(View(text_.content));
  // The unturned box of the text and one blank, around the old box's centre.
  rec_.rotation = 0;
  const SIZE extent = MeasureText(ExpandedContent(content + u" ", kTextChars * 2));
  const LONG cx = (rec_.box.left + rec_.box.right) / 2, cy = (rec_.box.top + rec_.box.bottom) / 2;
  RECT flat{cx - extent.cx / 2, cy - extent.cy / 2, 0, 0};
  if (flat.left < 0) flat.left = 0;
  if (flat.top < 0) flat.top = 0;
  flat.right = flat.left + extent.cx;
  flat.bottom = flat.top + extent.cy;
  rec_.box = flat;
  SetFreeAngle(angle);
  // The whole text is drawn, however long.
  const std::u16string text = ExpandedContent(content, int(content.size()) * 2 + 600);

  RECT dots = SingleLineTextOutputToPrinter(label_, flat);
  label_->convertToBitmapRectangle(&dots);
  const int w = std::max<int>(1, dots.right - dots.left), h = std::max<int>(1, dots.bottom - dots.top);
  const SingleLineTextOutputTurned turnedDots = Turn(w, h, angle);
  const SingleLineTextOutputTurned turnedLabel = Turn(flat.right - flat.left, flat.bottom - flat.top, angle);

  // Font sizes in dots of this printer.
  RECT thousand = SingleLineTextOutputToPrinter(label_, RECT{0, 0, 1000, 1000});
  label_->convertToBitmapRectangle(&thousand);
  const int perX = std::max<int>(1, thousand.right), perY = std::max<int>(1, thousand.bottom);
  int height = plat::MulDiv(text_.sizeHeight & ~kSizeMark, perY, 1000);
  int width = plat::MulDiv(text_.sizeWidth & ~kSizeMark, perX, 1000);
  int spacing = plat::MulDiv(int(text_.charInterspace) - kInterspaceBase, perX, 1000);
  // Small text is drawn larger and reduced afterwards.
  const int factor = height > 0 && height < 70 ? (height + 69) / height : 1;
  const int scale = factor >= 2 ? factor : 1;

  const bool colour = Printer().ColourPrinter() != 0;
  const int bw = turnedDots.width * scale, bh = turnedDots.height * scale;
  TextBitmap made;
  if (!MakeTextBitmap(bw, bh, &made)) return 0;
  HDC dc = made.dc();
  const bool inverse = (text_.textFlags & kTxtInverse) &&
                       (text_.fontId == 0 || (std::uint32_t(Printer().Capabilities()) & prncap::kInverse));
  COLORREF fore = colour ? GetCurrentRGB(0, rec_.prePrinted) : RGB(0, 0, 0);
  COLORREF back = RGB(255, 255, 255);
  if (inverse) std::swap(fore, back);
  {
    plat::gdi::OwnedBrush brush(CreateSolidBrush(back));
    RECT all{0, 0, bw, bh};
    FillRect(dc, &all, brush);
  }
  CTTfont tt(label_, nullptr);
  const std::uint16_t style = text_.textStyle;
  {
    plat::gdi::OwnedFont font(tt.ttOneDegreeFont(FontName(), width * scale, height * scale, (style & 0x1002) == 0x1002,
                                                 (style & 0x1004) == 0x1004, (style & 0x1008) == 0x1008, angle));
    plat::gdi::SelectedObject withFont(dc, font);
    SetTextColor(dc, fore);
    SetBkMode(dc, TRANSPARENT);
    SetTextCharacterExtra(dc, spacing * scale);
    TextOutW(dc, turnedDots.start.x * scale, turnedDots.start.y * scale, reinterpret_cast<const WCHAR*>(text.c_str()),
             int(text.size()));
  }
  plat::gdi::OwnedBitmap turned;
  if (scale > 1) {
    plat::gdi::OwnedDC small(CreateCompatibleDC(nullptr));
    plat::gdi::OwnedBitmap reduced(colour ? CreateCompatibleBitmap(dc, turnedDots.width, turnedDots.height)
                                          : CreateBitmap(turnedDots.width, turnedDots.height, 1, 1, nullptr));
    if (small && reduced) {
      plat::gdi::SelectedObject onReduced(small, reduced);
      SetStretchBltMode(small, HALFTONE);
      StretchBlt(small, 0, 0, turnedDots.width, turnedDots.height, dc, 0, 0, bw, bh, SRCCOPY);
      onReduced.restore();
      turned = std::move(reduced);
    }
  }
  if (!turned) turned.reset(made.Take());
  FieldSetRotateObject(turned.release());

  // The box becomes the bounding box of the turned text around the unturned box's centre.
  const LONG mx = (flat.left + flat.right) / 2, my = (flat.top + flat.bottom) / 2;
  RECT bounding{mx - turnedLabel.width / 2, my - turnedLabel.height / 2, 0, 0};
  bounding.right = bounding.left + turnedLabel.width;
  bounding.bottom = bounding.top + turnedLabel.height;
  rec_.box = bounding;
  if (box) *box = bounding;
  return 1;
}

int CFldSingleLineText::StandardTextPrint(RECT* printerRect, const char16_t* textIn, const char16_t* ttName, HDC dc,
                                          int formatGiven) {
  if (!label_ || !printerRect) return 0;
  return StandardTextPrint(printerRect, std::u16string(textIn ? textIn : u""), ttName, dc, formatGiven);
}

int CFldSingleLineText::StandardTextPrint(RECT* printerRect, std::u16string text, const char16_t* ttName, HDC dc,
                                          int formatGiven) {
  if (!label_ || !printerRect) return 0;
  if (const std::size_t end = text.find(u'\0'); end != std::u16string::npos) text.resize(end);
  if (HasFormattingRule()) {
    std::u16string formatted(std::max<std::size_t>(300, text.size() + 1), u'\0');
    label_->GetSetupData()->FormatDataFromRuleName(text_.formattingRule, text.c_str(), formatted.data(),
                                                   int(formatted.size()));
    text = formatted.c_str();
  }
  if (rec_.printDisabled) return 1;
  // The printer fills date codes itself, or they are expanded here.
  const LabelPrinter printer = label_->Printer();
  const bool host = printer.HasHost();
  // A text without date codes is what the host's answer would leave it: no buffer for it.
  const bool plain = host && printer.WithoutDateCodes(text);
  std::u16string buffer;
  if (!plain) {
    buffer = text;
    buffer.resize(std::max<std::size_t>(buffer.size() + 1, 301) + 600, u'\0');
  }
  const int printerFills =
      plain ? 1 : host ? printer.SupportsDateFieldEx(prncap::kDateFields, text_.fontId, buffer.data(), int(buffer.size())) : 0;
  if (!printerFills) {
    if (!host) label_->ExpandSpecialFields(buffer.data(), int(buffer.size()));
    text = buffer.c_str();
    printer.VariableField();
  }
  const std::uint32_t caps = printer.Caps();
  const bool inverse = (text_.textFlags & kTxtInverse) && (text_.fontId == 0 || (caps & prncap::kInverse));
  if (!IsFreeAngle()) {
    if (!formatGiven) QueryText(&PrinterQuestions::FieldMask, View(text_.format), text_.fontId);
    const int alignWord = text_.alignment | (inverse ? 0x8000 : 0);
    return renderer_->PrintText(printerRect, std::move(text), alignWord, text_.textStyle, text_.sizeWidth,
                                text_.sizeHeight, text_.fontId, QuarterTurns(), text_.charInterspace, dc, ttName,
                                text_.printerFontPoints, text_.format);
  }
  // A turned text goes as the bitmap of its turned form, at its bounding box in dots.
  RECT bounding{};
  if (!RotateOneDegreeTextOrBitmap(FreeAngle(), &bounding, text.c_str())) return 0;
  Printer().BitmapPalette();
  RECT rect = SingleLineTextOutputToPrinter(label_, bounding);
  label_->convertToBitmapRectangle(&rect);
  QueryText(&PrinterQuestions::BitmapName, View(rec_.name));
  if (text_.optionFlags & kOptTransparent) {
    const bool whiteText = GetCurrentRGB(0, rec_.prePrinted) == RGB(255, 255, 255);
    Printer().TransparentColour(whiteText ? 0 : 0xFFFFFF);
  }
  return Field_SendBitmapToPrinter(rect, FieldGetRotateObject(), dc, 0, 0, 0, 0, 0, nullptr) ? 1 : 0;
}

// --- Drawing on the label view ---

HFONT CFldSingleLineText::textFieldFont(HDC dc, const std::u16string& text, int fontId, int width, int height,
                                        int style, int rotation, int interspace) {
  if (!label_) return nullptr;
  if (fontId)
    return reinterpret_cast<HFONT>(label_->FieldFont(reinterpret_cast<std::intptr_t>(dc), text.c_str(), fontId, width,
                                                     height, style, rotation, interspace,
                                                     text_.printerFontPoints & 0xFF));
  CTTfont tt(label_, nullptr);
  return tt.ttFieldFont(FontName(), std::uint16_t(width), std::uint16_t(height), std::uint16_t(style), rotation, 0, 0,
                        (width & ~kSizeMark) == 0);
}

COLORREF CFldSingleLineText::BackgroundRGB() {
  return IsColorGivenInRGB() ? GetRGBcolor(1) & 0xFFFFFF : GetRGBFromIndex(rec_.headNumberBK, 1) & 0xFFFFFF;
}

void CFldSingleLineText::SetTextColorsAndBackgroundMode(HDC dc) {
  if (!label_ || !dc) return;
  COLORREF background = kSingleLineTextOutputWhite;
  int mode = TRANSPARENT;
  if ((!rec_.prePrinted && !Printer().ColourPrinter()) || text_.fontId) {
    // a monochrome printer prints on the paper whatever the field says
    const COLORREF paper = label_->PaperColor() & 0xFFFFFF;
    background = paper ? paper : kSingleLineTextOutputWhite;
    mode = (text_.textFlags & kTxtInverse) ? OPAQUE : TRANSPARENT;
  } else if (text_.optionFlags & kOptTransparent) {
    background = kSingleLineTextOutputWhite;
    mode = TRANSPARENT;
  } else {
    background = BackgroundRGB();
    mode = OPAQUE;
  }
  SetBkMode(dc, mode);
  SetTextColorsEx(dc, text_.textFlags, rec_.prePrinted ? 0 : rec_.printDisabled, background);
}

COLORREF CFldSingleLineText::ViewTextColour() {
  SetCurrentColor(rec_.headNumber, rec_.backSide);
  COLORREF colour = IsColorGivenInRGB() ? GetRGBcolor(0) : GetRGBFromIndex(label_->GetCurrentHead(), 0);
  colour &= 0xFFFFFF;
  if (rec_.printDisabled && !label_->GetGlobalPrePrinted()) colour = kNotPrintedGrey;
  return label_->MakeColorVisibleIfSameAsPaperColor(colour);
}

int CFldSingleLineText::Draw(HDC dc, int pass) {
  if (pass != rec_.prePrinted) return 1;
  if (!dc || !label_) return 1;
  // The colour table of the field's kind of font, the field's colour and side.
  label_->InitPrinterColorTable(text_.fontId ? 1 : 0);
  SetCurrentColor(rec_.headNumber, rec_.backSide);
  if (IsFreeAngle()) {
    const int saved = SaveDC(dc);
    SetTextColor(dc, ViewTextColour());
    SetBkColor(dc, kSingleLineTextOutputWhite);
    ScreenDisplayOneDegreeTextBitmap(dc, FreeAngle());
    RestoreDC(dc, saved);
  } else {
    ScreenDrawTextField(dc);
  }
  DrawFieldTypeIndicators(dc, text_.dataName);
  return 1;
}

void CFldSingleLineText::ScreenDrawTextField(HDC dc) {
  RemoveLineBreaksFromContent();
  if (!text_.content[0] || !label_) return;
  const int rotation = QuarterTurns();
  std::u16string text(View(text_.content));
  text.resize(std::min<std::size_t>(text.size(), kTextMaxChars));
  if (HasFormattingRule()) {
    std::u16string formatted(std::max<std::size_t>(2048, text.size() + 1), u'\0');
    label_->GetSetupData()->FormatDataFromRuleName(text_.formattingRule, text.c_str(), formatted.data(),
                                                   int(formatted.size()));
    text = formatted.c_str();
  }
  if (text_.fontId) {
    Printer().SelectColour(rec_.headNumber);
    LetDriverModifyTextString(text);
  }
  if (IsAligned()) {
    while (!text.empty() && text.back() == u' ') text.pop_back();
  }
  text.resize(text.size() * 2 + 600, u'\0');
  label_->ExpandSpecialFields(text.data(), int(text.size()));
  text.resize(std::char_traits<char16_t>::length(text.c_str()));

  // The drawing fits copies of the text values and the box; the field keeps its own.
  tagLABEL_TEXT look = text_;
  RECT box = rec_.box;
  bool followsText = false;
  if ((look.textFlags & kTxtSuppressZeros) || rec_.name[0] == u'#') {
    StripNumberZeros(text);
    followsText = true;
  }
  const bool fit = (look.textFlags & kTxtFit) != 0;
  SIZE extent{quarterturn::Along(box, rotation), quarterturn::Across(box, rotation)};
  if (!fit) {
    if (look.fontId) QueryText(&PrinterQuestions::PrinterFontName, View(look.printerFontName));
    extent = MeasureText(text);
  }
  if (followsText && look.alignment == 0 && IsAutoSized()) NewWidthUpdateFieldRect(&box, extent.cx, rotation);
  if (extent.cx > quarterturn::Along(box, rotation))
    extent = SIZE{quarterturn::Along(box, rotation), quarterturn::Across(box, rotation)};

  if ((IsAligned() || IsAutoSized()) && !fit) {
    // An aligned text is drawn left-aligned in a box of its own length.
    quarterturn::NarrowAligned(box, rotation, look.alignment, extent.cx);
    look.alignment = 0;
  }
  if (!GetPropTextFontNeverChanges() && extent.cx > 0 && extent.cy > 0) {
    // The text fills its box: the height always, the width where the box follows the text.
    auto scaled = [](int code, int to, int from) {
      return (code & kSizeMark) ? std::uint16_t(plat::MulDiv(code & ~kSizeMark, to, from) | kSizeMark)
                                : std::uint16_t(code);
    };
    look.sizeHeight = scaled(look.sizeHeight, quarterturn::Across(box, rotation), extent.cy);
    if (IsAutoSized()) {
      look.sizeWidth = scaled(look.sizeWidth, quarterturn::Along(box, rotation), extent.cx);
      look.charInterspace = std::uint16_t(
          plat::MulDiv(int(look.charInterspace) - kInterspaceBase, quarterturn::Along(box, rotation), extent.cx) +
          kInterspaceBase);
    }
  }

  if (IsMirrorField()) {
    DrawMirrored(dc, look, box, text);
  } else {
    renderer_->DrawFieldText(look, dc, box, text, 0, nullptr, look.format);
  }
}

void CFldSingleLineText::StripNumberZeros(std::u16string& text) const {
  const CWorkspace* workspace = label_ ? label_->GetWorkspace() : nullptr;
  ovn::StripLeadingZeros(text, View(rec_.name), workspace ? workspace->decimalSeparator : u'\0',
                         workspace ? workspace->thousandsSeparator : u'\0');
}

void CFldSingleLineText::DrawMirrored(HDC dc, const tagLABEL_TEXT& look, const RECT& box, const std::u16string& text) {
  // The box's size in pixels of the view.
  POINT corners[2] = {{box.left, box.top}, {box.right, box.bottom}};
  LPtoDP(dc, corners, 2);
  const int w = std::abs(int(corners[1].x - corners[0].x)) + 1, h = std::abs(int(corners[1].y - corners[0].y)) + 1;
  TextBitmap made;
  if (!MakeTextBitmap(w, h, &made)) return;
  HDC memory = made.dc();
  PatBlt(memory, 0, 0, w, h, WHITENESS);
  // The view's scale without its scroll offsets, the box at the origin.
  SIZE windowExt{1, 1}, viewportExt{1, 1};
  GetWindowExtEx(dc, &windowExt);
  GetViewportExtEx(dc, &viewportExt);
  SetMapMode(memory, GetMapMode(dc));
  SetWindowExtEx(memory, windowExt.cx, windowExt.cy, nullptr);
  SetViewportExtEx(memory, viewportExt.cx, viewportExt.cy, nullptr);
  SetWindowOrgEx(memory, 0, 0, nullptr);
  SetViewportOrgEx(memory, 0, 0, nullptr);
  renderer_->DrawFieldText(look, memory, RECT{0, 0, box.right - box.left, box.bottom - box.top}, text, 0, nullptr,
                           look.format);
  const plat::gdi::OwnedBitmap drawn(made.Take());
  DisplayMirrorBitmap(dc, box, drawn, rec_.printDisabled, (look.optionFlags & kOptTransparent) != 0, BackgroundRGB());
}

void CFldSingleLineText::DisplayMirrorBitmap(HDC dc, const RECT& box, HBITMAP bitmap, int, int transparent,
                                             COLORREF background) {
  if (!dc || !bitmap) return;
  plat::gdi::OwnedBitmap mirrored(fieldbitmaps::Mirrored(bitmap));
  if (!mirrored) return;
  SetTextColor(dc, ViewTextColour());
  SetBkColor(dc, kSingleLineTextOutputWhite);
  BITMAP info{};
  GetObjectW(mirrored, sizeof info, &info);
  if (transparent && Printer().ColourPrinter()) {
    plat::HGLOBAL dib = CGraphUtils::DibFromBitmap(mirrored, BI_RGB, 24);
    if (dib) {
      CGraphUtils::PrintDibEx(dc, box, dib, true, background, SRCCOPY);
      plat::GlobalFree(dib);
    }
  } else {
    plat::gdi::OwnedDC memory(CreateCompatibleDC(dc));
    plat::gdi::SelectedObject onMirrored(memory, mirrored);
    StretchBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, memory, 0, 0, info.bmWidth,
               info.bmHeight, ovn::RasterOpForBitmap(info));
  }
}

void CFldSingleLineText::ScreenDisplayOneDegreeTextBitmap(HDC dc, int angle) {
  if (!dc || !label_) return;
  const std::u16string content(View(text_.content));
  // The unturned box of the text and one blank.
  const SIZE extent = MeasureTextAs(text_, ExpandedContent(content + u" ", kTextChars * 2), text_.sizeWidth, 0);
  const std::u16string text = ExpandedContent(content, 500);
  // SingleLineTextOutputTurned about the box's centre, the text starts where the unturned top-left corner lands.
  const SingleLineTextOutputTurned turned = Turn(extent.cx, extent.cy, angle);
  const LONG cx = (rec_.box.left + rec_.box.right) / 2, cy = (rec_.box.top + rec_.box.bottom) / 2;
  const POINT start{cx - turned.width / 2 + turned.start.x, cy - turned.height / 2 + turned.start.y};

  const bool inverse = (text_.textFlags & kTxtInverse) != 0;
  const int grey = rec_.prePrinted ? 0 : rec_.printDisabled;
  // Inverse text: white on the field's colour, as it prints.
  SetTextColorsEx(dc, inverse ? 1 : 0, grey, kSingleLineTextOutputWhite);
  const std::uint16_t style = text_.textStyle;
  CTTfont tt(label_, nullptr);
  plat::gdi::OwnedFont font(tt.ttOneDegreeFont(FontName(), text_.sizeWidth & ~kSizeMark, text_.sizeHeight & ~kSizeMark,
                                               (style & 0x1002) == 0x1002, (style & 0x1004) == 0x1004,
                                               (style & 0x1008) == 0x1008, angle));
  plat::gdi::SelectedObject withFont(dc, font);
  const int extra = SetTextCharacterExtra(dc, int(text_.charInterspace) - kInterspaceBase);
  SetBkMode(dc, inverse ? OPAQUE : TRANSPARENT);
  TextOutW(dc, start.x, start.y, reinterpret_cast<const WCHAR*>(text.c_str()), int(text.size()));
  SetTextCharacterExtra(dc, extra);
}

int CFldSingleLineText::ResizeModifiedTextField(int toOrigin, const char16_t* textIn, int disablePrint) {
  if (!label_) return 0;
  // What the dependants' formats are updated from once the new text is in place.
  const std::u16string before(View(text_.content));
  std::u16string text = textIn ? std::u16string(textIn).substr(0, kTextMaxChars) : std::u16string();
  if (text_.fontId && Printer().UpperCaseFont(text_.fontId))
    for (char16_t& c : text)
      if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
  Store(text_.content, text);
  ClearTextScaling();
  SIZE extent{0, 0};
  if (text.empty() && text_.dataSource != kDataFixed) {
    // an empty field keeps its place and the depth of a blank
    extent = MeasureText(u" ");
    extent.cx = 0;
  } else {
    std::u16string measured = text;
    if (text_.fontId) {
      // the driver may rewrite a printer font's text, down to nothing
      LetDriverModifyTextString(measured);
      if (measured.empty()) {
        MessageBeep(0);
        return 0;
      }
    }
    short width = short(text_.sizeWidth), height = short(text_.sizeHeight);
    label_->adjustTextSize(text_.fontId, &width, &height);
    text_.sizeWidth = std::uint16_t(width);
    text_.sizeHeight = std::uint16_t(height);
    measured = ExpandedContent(measured, 602);
    if ((text_.textFlags & kTxtFit) && (text_.fitTextFlags & 0x04)) {
      // the depth of the largest font, the length of the box
      RECT box = rec_.box;
      SetFieldRectangleFromPointSize(text_.maxFont, &box, &extent);
      extent.cx = (QuarterTurns() & 1) ? rec_.box.bottom - rec_.box.top : rec_.box.right - rec_.box.left;
    } else {
      extent = MeasureText(measured);
    }
    extent = resizeIfSingleLineOverflow(nullptr, extent, QuarterTurns(), measured);
    if (extent.cx <= 0 || extent.cy <= 0) {
      if (CAppIf* app = label_->GetAppIf()) {
        char16_t message[256] = {};
        if (label_->GetWorkspace()) label_->GetWorkspace()->Language().LoadTextString(600, message, 256);
        app->ShowFieldMessage(message, rec_.name);
      }
      return 0;
    }
  }
  if (IsFreeAngle()) {
    RECT box = rec_.box;
    RotateOneDegreeTextOrBitmap(FreeAngle(), &box, nullptr);
  } else if (toOrigin) {
    const bool across = QuarterTurns() & 1;
    rec_.box = RECT{0, 0, across ? extent.cy : extent.cx, across ? extent.cx : extent.cy};
  } else {
    const bool takesLength = text_.format[0] || (text_.alignment == 0 && IsAutoSized());
    const int along = (QuarterTurns() & 1) ? rec_.box.bottom - rec_.box.top : rec_.box.right - rec_.box.left;
    UpdateFieldRect(&rec_.box, takesLength ? extent.cx : along, extent.cy, QuarterTurns());
  }
  rec_.printDisabled = disablePrint ? 1 : 0;
  if (rec_.name[0] && text_.dataSource != kDataOtherFields) {
    CDepend& depend = label_->Depend();
    depend.UpdateFormatOfDependentFields(this, rec_.name, before.c_str(), text_.content);
    depend.UpdateDependentFieldsEx(0, this, rec_.name, text_.content);
  }
  return 1;
}

int CFldSingleLineText::PokeTextFieldWithNewData(const char16_t* text, int plain) {
  if (!text) return 0;
  const std::u16string value = std::u16string(text).substr(0, kTextMaxChars);
  const bool fits = (text_.textFlags & kTxtFit) != 0;
  if (!value.empty() && !(plain && fits)) ResizeModifiedTextField(0, value.c_str(), rec_.printDisabled);
  if (plain && fits) {
    DirtyCopyContentMakeFormat(text_.content, nullptr, value.c_str());
  } else {
    std::u16string format(View(text_.format));
    format.resize(kTextChars, u'\0');
    DirtyCopyContentMakeFormat(text_.content, format.data(), value.c_str());
    Store(text_.format, format.c_str());
  }
  ClearTextScaling();
  return 1;
}
