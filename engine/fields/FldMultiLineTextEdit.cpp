// Drawing entry and status line, sizing with the mouse, rotation, external property
// changes, changes handed over between selected text fields, and the defaults of a new
// multi-line text field.
#include <algorithm>
#include <cstring>
#include <string>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "engine/core/util/FixedText.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/language/Language.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/fields/FldSingleLineText.h"
#include "engine/label/model/Label.h"
#include "platform/WinMath.h"
#include "platform/gdi/QuarterTurn.h"

using fixedtext::Store;
using fixedtext::View;

namespace {

constexpr int kKeep = -1;
constexpr int kStatusStart = 44, kStatusEnd = 46;
constexpr std::uint16_t kMark = 0x4000;
// The font and layout bits both text kinds share: inverse, fit, size in points.
constexpr std::uint8_t kSharedFontFlags = kMtInverse | kMtFitToBoxWidth | kMtSizeInPoints;
// What a multi-line field hands to another: those and the natural width.
constexpr std::uint8_t kMultiFontFlags = kSharedFontFlags | kMtNaturalWidth;

std::uint16_t Marked(int value) { return std::uint16_t(kMark | (value & 0x3FFF)); }
int Unmarked(std::uint16_t code, int step) { return (code & kMark) ? code & ~kMark : int(code) - step; }

}  // namespace

// --- Drawing and status ---

int CFldMultiLineText::Draw(HDC dc, int layer) {
  if (layer != rec_.prePrinted) return 1;
  if (!dc || !label_) return 1;
  // the colour table of the field's kind of font, and its side
  label_->InitPrinterColorTable(mt_.fontId ? 1 : 0);
  SetCurrentColor(rec_.headNumber, rec_.backSide);
  PaintDrawMultiTextField(dc, &rec_.box);
  DrawFieldTypeIndicators(dc, mt_.sourceNames);
  return 1;
}

void CFldMultiLineText::UpdateStatusWindow() {
  CAppIf* app = label_ ? label_->GetAppIf() : nullptr;
  if (app) app->Send(kStatusStart, nullptr);
  const RECT& b = rec_.box;
  UpdateStatusPos(b.left, b.top, b.right - b.left, b.bottom - b.top);
  UpdateCommonProperties();
  UpdateCommonAlign(1, mt_.alignment);
  if (!app) return;
  char16_t title[128] = {};
  if (label_->GetWorkspace()) label_->GetWorkspace()->Language().LoadTextString(engtext::IDS_FONT, title, 128);
  std::u16string font(mt_.fontId ? GetPrinterFontNameFromFontID(mt_.fontId) : std::u16string(View(mt_.ttFontName)));
  if (mt_.heightCode & kMark) {
    const int tenths = mt_.heightCode & ~kMark;
    char size[32];
    if (mt_.flags & kMtSizeInPoints)
      std::snprintf(size, sizeof size, " - %d pt", plat::MulDiv(tenths, 72, 254));
    else
      std::snprintf(size, sizeof size, " - %d.%d mm", tenths / 10, tenths % 10);
    font += std::u16string(size, size + std::strlen(size));
  }
  app->SetFieldStatusText(0, title, font.c_str());
  app->Send(kStatusEnd, nullptr);
}

// --- Driver questions ---

int CFldMultiLineText::isScalableFont() {
  return mt_.fontId == 0 || Printer().ScalableFont(DriverFontNumber()) != 0;
}

int CFldMultiLineText::IsMirrorField() {
  return label_ && label_->GetDriver() && (mt_.flags2 & kMt2Mirror) ? 1 : 0;
}

// --- Rotation ---

int CFldMultiLineText::CalcNewOrientRotate() {
  int next = (QuarterTurns() + 1) % 4;
  if (mt_.fontId && label_) {
    Printer().ScalableFont(DriverFontNumber());
    next += Printer().RotationCorrection((std::intptr_t(kFieldMultiLineText) << 16) | next);
  }
  return next;
}

void CFldMultiLineText::PostHandleAfterFieldRotated() {
  if (mt_.fontId != 0 || GetPropTextFontNeverChanges()) return;
  const SIZE size = MeasureContent(Content());
  UpdateFieldRect(&rec_.box, int(size.cx), int(size.cy), QuarterTurns());
}

// --- External property changes ---

void CFldMultiLineText::SetTextFieldProperty(int rotation, const char16_t* ttName, const int* numbers,
                                             const RECT* box) {
  if (!numbers) return;
  const int height = numbers[0], width = numbers[1], bold = numbers[2], italic = numbers[3], underline = numbers[4],
            widthGiven = numbers[5], alignment = numbers[6], inverse = numbers[7], spacing = numbers[8],
            lineDistance = numbers[9];
  // changed on a copy, taken over at the end
  tagLABEL_MULTITEXT m = mt_;
  const bool named = ttName && ttName[0];
  Store(m.ttFontName, ttName ? std::u16string_view(ttName).substr(0, kMtFontNameChars - 1) : u"");
  m.flags &= std::uint8_t(~kMtKeepBorders);
  if (alignment == 0) m.alignment = 0;
  if (alignment == 1) {
    m.alignment = 1;
    m.flags |= kMtKeepBorders;
  }
  if (alignment == 2) m.alignment = 2;
  if (inverse != kKeep) m.flags = std::uint8_t(inverse ? (m.flags | kMtInverse) : (m.flags & ~kMtInverse));
  if (rotation != kKeep) rec_.rotation = std::int16_t(rotation & 3);
  if (box) {
    if (box->left != kKeep) rec_.box.left = box->left;
    if (box->top != kKeep) rec_.box.top = box->top;
    if (box->right != kKeep) rec_.box.right = box->right;
    if (box->bottom != kKeep) rec_.box.bottom = box->bottom;
  }
  const int givenWidth = widthGiven > 0 ? std::max(width, 0) : 0;
  if (named) {
    if (m.fontId != 0) {
      m.fontId = 0;
      m.widthCode = Marked(givenWidth);
      m.heightCode = Marked(height == kKeep ? 50 : height);
    } else {
      if (height != kKeep) m.heightCode = Marked(height);
      if (width != kKeep) m.widthCode = Marked(givenWidth);
    }
  }
  m.spacingCode = std::uint16_t(400 + spacing);
  m.lineDistance = std::uint8_t(std::max(lineDistance, 0));
  m.flags = std::uint8_t(width < 1 ? (m.flags | kMtSizeInPoints) : (m.flags & ~kMtSizeInPoints));
  m.flags &= std::uint8_t(~kMtFitToBoxWidth);
  if (m.fontId == 0 && widthGiven != kKeep) {
    if (widthGiven)
      m.flags |= kMtFitToBoxWidth;
    else
      m.flags |= kMtNaturalWidth;
  }
  m.style = std::uint16_t(0x1000 | ((bold & 0x7FFFFFFF) ? 0x2 : 0) | (italic ? 0x4 : 0) | (underline ? 0x8 : 0));
  if (m.fontId && label_ && (m.widthCode & kMark) && (m.heightCode & kMark)) {
    short w = short(m.widthCode), h = short(m.heightCode);
    label_->adjustTextSize(DriverFontNumber(), &w, &h);
    m.widthCode = std::uint16_t(w);
    m.heightCode = std::uint16_t(h);
  }
  mt_ = m;
}

// --- Sizing with the mouse ---

namespace {
bool VariableSource(char source) {
  return source == kDataOperator || source == kDataOtherFields || source == kDataDatabase;
}
}  // namespace

int CFldMultiLineText::OkToResizeWithMouse() {
  if (!rec_.valid) return 0;
  const bool variable = VariableSource(mt_.dataSource);
  if (GetPropTextFontNeverChanges() && variable) return 1;
  if (mt_.lineDistance) return 0;
  if (IsAligned() && variable) return 1;
  if (mt_.fontId && (std::uint32_t(Printer().Capabilities()) & prncap::kFreeSizes)) return 0;
  if (mt_.fontId && !Printer().ScalableFont(DriverFontNumber()))
    return mt_.dataSource == kDataDatabase ? IsAligned() : 0;
  return 1;
}

int CFldMultiLineText::OKtoResizeDBMultiTextField() {
  if (mt_.flags & kMtFitToBoxWidth) return 0;
  if (mt_.dataSource == kDataFixed || (mt_.dataSource == kDataDatabase && !(mt_.flags & kMtDbDataIsText))) return 1;
  return IsAligned() ? 0 : 1;
}

int CFldMultiLineText::FieldSizeWithMouse_GetFixedRatioAndSizeDirection(int* horizontal, int* vertical) {
  if (IsAligned() && mt_.dataSource == kDataDatabase) {
    if (QuarterTurns() & 1) {
      if (horizontal) *horizontal = 0;
    } else if (vertical) {
      *vertical = 0;
    }
  }
  return 0;
}

int CFldMultiLineText::FieldSizeWithMouse_KeepMouseSize() {
  if (mt_.dataSource != kDataDatabase || ((mt_.flags & kMtDbDataIsText) && IsAligned())) return 0;
  if (mt_.fontId) return Printer().DriverAligns(DriverFontNumber()) != 0;
  return (mt_.flags & kMtSizeInPoints) != 0;
}

void CFldMultiLineText::resizeIfOverflow(HDC, SIZE* size, int rotation, const std::u16string& text,
                                         const char16_t*) {
  if (!size || !label_) return;
  int limitW = label_->Record().width, limitH = label_->Record().height;
  if (rotation & 1) std::swap(limitW, limitH);
  if ((size->cx <= limitW && size->cy <= limitH) || !isScalableFont()) return;
  mt_.lineDistance = 0;
  if (size->cx > limitW && size->cx > 0) {
    const int w = Unmarked(mt_.widthCode, 300);
    mt_.widthCode = Marked(plat::MulDiv(plat::MulDiv(w, limitW, int(size->cx)), 3, 4));
  }
  if (size->cy > limitH && size->cy > 0) {
    const int h = Unmarked(mt_.heightCode, 350);
    mt_.heightCode = Marked(plat::MulDiv(plat::MulDiv(h, limitH, int(size->cy)), 3, 4));
  }
  short w = short(mt_.widthCode), h = short(mt_.heightCode);
  label_->adjustTextSize(DriverFontNumber(), &w, &h);
  mt_.widthCode = std::uint16_t(w);
  mt_.heightCode = std::uint16_t(h);
  *size = MeasureContent(text);
}

void CFldMultiLineText::FieldSizeWithMouse_Exit(int, RECT* box, int widthNum, int widthDen, int heightNum,
                                                int heightDen) {
  if (!box) return;
  const int turns = QuarterTurns();
  if (GetPropTextFontNeverChanges()) {
    // the box follows the mouse, but is never lower than one line of the font
    rec_.box = *box;
    const SIZE test = MeasureContent(u"Test");
    RECT& b = rec_.box;
    quarterturn::SetDepthAcross(b, turns, std::max(quarterturn::Across(b, turns), int(test.cy)));
    *box = rec_.box;
    return;
  }
  if (mt_.dataSource == kDataDatabase && !((mt_.flags & kMtDbDataIsText) && IsAligned()) &&
      (mt_.fontId ? Printer().DriverAligns(DriverFontNumber()) != 0 : (mt_.flags & kMtSizeInPoints) != 0))
    return;
  int w = (mt_.widthCode & kMark) ? (mt_.widthCode & ~kMark) : plat::MulDiv(int(mt_.widthCode) - 300, 256, 12);
  const int h = (mt_.heightCode & kMark) ? (mt_.heightCode & ~kMark) : plat::MulDiv(int(mt_.heightCode) - 350, 256, 12);
  if (w == 0) w = h * 40 / 100;
  if (widthDen) setWidth(plat::MulDiv(w, widthNum, widthDen), turns, 1);
  if (heightDen) setHeight(plat::MulDiv(h, heightNum, heightDen), turns, 1);
  mt_.flags &= std::uint8_t(~kMtSizeInPoints);
  if (label_) {
    short sw = short(mt_.widthCode), sh = short(mt_.heightCode);
    label_->adjustTextSize(DriverFontNumber(), &sw, &sh);
    mt_.widthCode = std::uint16_t(sw);
    mt_.heightCode = std::uint16_t(sh);
  }
  const std::u16string text = Content();
  SIZE size = MeasureContent(text);
  resizeIfOverflow(nullptr, &size, turns, text, mt_.ttFontName);
  UpdateFieldRect(&rec_.box, int(size.cx), int(size.cy), turns);
  *box = rec_.box;
}

// --- Changes handed over between selected text fields ---

void CFldMultiLineText::MoveChangesToOtherSelectedTextField(CField* changed, CField* before) {
  if (!changed || !before || changed == this || !IsFieldSelected()) return;
  const int type = changed->GetFieldTypeID();
  if (type == kFieldText || type == kFieldAutonumText) {
    const auto* f = dynamic_cast<const CFldSingleLineText*>(changed);
    const auto* o = dynamic_cast<const CFldSingleLineText*>(before);
    if (f && o) vHandleTextToMultiText(*f, *o);
  } else if (type == kFieldMultiLineText) {
    const auto* f = dynamic_cast<const CFldMultiLineText*>(changed);
    const auto* o = dynamic_cast<const CFldMultiLineText*>(before);
    if (f && o) vHandleMultiTextToMultiText(*f, *o);
  }
}

void CFldMultiLineText::TakeFontSettings(const FontSettings& f, const FontSettings& o, std::uint8_t flagMask) {
  if ((f.flags & flagMask) != (o.flags & flagMask))
    mt_.flags = std::uint8_t((mt_.flags & ~flagMask) | (f.flags & flagMask));
  if (f.fontId != o.fontId) mt_.fontId = f.fontId;
  if (f.height != o.height) mt_.heightCode = f.height;
  if (f.width != o.width) mt_.widthCode = f.width;
  if (f.spacing != o.spacing) mt_.spacingCode = f.spacing;
  if (f.style != o.style) mt_.style = f.style;
  if ((f.fontNameFlags & 1) != (o.fontNameFlags & 1))
    rec_.fontNameFlags = std::uint8_t((rec_.fontNameFlags & ~1) | (f.fontNameFlags & 1));
  if (f.printDisabled != o.printDisabled) rec_.printDisabled = f.printDisabled;
  if (f.ttName != o.ttName) Store(mt_.ttFontName, f.ttName);
  FinishTakenFontChanges();
}

void CFldMultiLineText::vHandleTextToMultiText(const CFldSingleLineText& changed, const CFldSingleLineText& before) {
  auto settings = [](const CFldSingleLineText& s) {
    const tagLABEL_TEXT& t = s.Text();
    return FontSettings{t.textFlags, t.fontId, t.sizeHeight, t.sizeWidth, t.charInterspace, t.textStyle,
                        s.Record().fontNameFlags, s.Record().printDisabled, std::u16string(View(t.ttFontName))};
  };
  TakeFontSettings(settings(changed), settings(before), kSharedFontFlags);
}

void CFldMultiLineText::vHandleMultiTextToMultiText(const CFldMultiLineText& changed, const CFldMultiLineText& before) {
  auto settings = [](const CFldMultiLineText& s) {
    const tagLABEL_MULTITEXT& m = s.MultiText();
    return FontSettings{m.flags, m.fontId, m.heightCode, m.widthCode, m.spacingCode, m.style,
                        s.Record().fontNameFlags, s.Record().printDisabled, std::u16string(View(m.ttFontName))};
  };
  TakeFontSettings(settings(changed), settings(before), kMultiFontFlags);
}

void CFldMultiLineText::FinishTakenFontChanges() {
  if (!label_) return;
  if (mt_.fontId && Printer().UpperCaseFont(DriverFontNumber())) ConvertToUpperCase();
  std::u16string text = Content();
  // an upper-case-only OCR font refuses a text with lower-case letters
  if (mt_.fontId && (std::uint32_t(Printer().Capabilities()) & prncap::kMultiLineText) &&
      isOCRfont(DriverFontNumber()) &&
      std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= u'a' && c <= u'z'; })) {
    char16_t message[256] = {};
    if (label_->GetWorkspace()) label_->GetWorkspace()->Language().LoadTextString(engtext::IDS_OCRUPPER, message, 256);
    if (CGuiIf* gui = label_->GetGuiIf()) gui->DisplayErrorMessage(message);
    return;
  }
  if (mt_.fontId && (mt_.widthCode & kMark) && (mt_.heightCode & kMark)) {
    short w = short(mt_.widthCode), h = short(mt_.heightCode);
    label_->adjustTextSize(DriverFontNumber(), &w, &h);
    mt_.widthCode = std::uint16_t(w);
    mt_.heightCode = std::uint16_t(h);
  }
  const SIZE size = MeasureContent(text);
  if (size.cx && size.cy) {
    SizeBoxToText(size, true);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&mt_);
    label_->DefaultTextBlock(CLabel::kDefaultMultiLineText).assign(bytes, bytes + sizeof mt_);
  }
}

// --- New-field defaults ---

void CFldMultiLineText::AddGeneralIntoEditField(int, CField*) {
  if (!label_) return;
  const std::vector<std::uint8_t>& kept = label_->DefaultTextBlock(CLabel::kDefaultMultiLineText);
  if (kept.size() == sizeof mt_) {
    std::memcpy(&mt_, kept.data(), sizeof mt_);
    mt_.dataSource = kDataFixed;
    return;
  }
  rec_.headNumber = 0;
  rec_.headNumberBK = label_->GetWhiteColorIndex();
  mt_.flags2 |= kMt2ColorsInitialised;
  const std::uint32_t sides = label_->Record().flags;
  rec_.backSide = (sides & (kLabelDoubleSided | kLabelViewBack)) == (kLabelDoubleSided | kLabelViewBack) &&
                  !(sides & kLabelViewFront);
  rec_.name[0] = 0;
  MultiLineDeleteObject();
  mt_.contentLength = 0;
  mt_.reservedWord = 0;
  mt_.dataSource = kDataFixed;
  mt_.ansiFlag = 0;
  mt_.limitLineChars = 0;
  mt_.lineDistance = 0;
  mt_.alignment = 0;
  mt_.flags3 &= std::uint8_t(~kMt3FontSizeFixed);
  mt_.fontId = std::uint16_t(Printer().DefaultFont());
  const int labelWidth = label_->Record().width, labelHeight = label_->Record().height;
  if (mt_.fontId == 0) {
    Store(mt_.ttFontName, u"Arial");
    mt_.flags |= kMtSizeInPoints;
    const int points = std::max(8, plat::MulDiv(22, labelHeight, 2500));
    mt_.heightCode = Marked(plat::MulDiv(points, 254, 72));
    mt_.spacingCode = 400;
    mt_.widthCode = kMark;
  } else if (Printer().ScalableFont(DriverFontNumber())) {
    mt_.heightCode = Marked(std::max(24, plat::MulDiv(labelWidth, 100, 2700)));
    mt_.widthCode = std::uint16_t(newScalableWidth(mt_.heightCode));
  } else {
    mt_.heightCode = 351;
    mt_.spacingCode = 400;
    mt_.widthCode = 301;
  }
  mt_.flags |= kMtDbDataIsText;
  mt_.style = 0x1000;
  Printer().PageSide();
  mt_.flags2 &= std::uint8_t(~kMt2Mirror);
}
