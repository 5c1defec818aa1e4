// Changes made to a single-line text field from outside its property sheet: quick settings
// of an external program, font changes carried over from another selected text field, the
// label's default block for new fields, the common values of the SDK, and sizing with the
// mouse.
#include <algorithm>
#include <cstring>

#include "engine/core/util/FixedText.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/fields/FldText.h"
#include "engine/label/model/Label.h"
#include "engine/label/model/SdkCommon.h"
#include "platform/WinMath.h"
#include "platform/gdi/QuarterTurn.h"

using fixedtext::Store;
using fixedtext::View;

namespace {

constexpr int kSingleLineTextEditKeep = -1;
constexpr int kDefaultTrueTypeHeight = 50;
constexpr std::uint8_t kFitKeepsRatio = 0x0C;  // fitTextFlags bits 2 and 3
constexpr std::uint8_t kOwnTextFlag = 0x40;    // content copied from a database: the field's own

template <std::size_t N>
void CopyTo(char16_t (&out)[N], std::u16string_view text) {
  const std::size_t n = std::min(text.size(), N - 1);
  std::copy_n(text.begin(), n, out);
  out[n] = 0;
}

std::uint16_t SingleLineTextEditMarked(int size) { return std::uint16_t(kSizeMark | (size & 0x3FFF)); }

// The box depth a text height needs, measured from the edge the text stands on.
void SetDepthFromHeight(RECT& box, int height, int quarterTurns) {
  quarterturn::SetDepthAcross(box, quarterTurns, plat::MulDiv(height, 135, 100));
}

}  // namespace

// --- The label's default block ---

bool CFldSingleLineText::TakeLabelDefaultTextBlock() {
  if (!label_) return false;
  const std::vector<std::uint8_t>& block = label_->DefaultTextBlock(CLabel::kDefaultSingleLineText);
  if (block.size() != sizeof(tagLABEL_TEXT)) return false;
  std::memcpy(&text_, block.data(), sizeof text_);
  text_.content[0] = 0;
  text_.format[0] = 0;
  text_.dataSource = kDataFixed;
  return true;
}

void CFldSingleLineText::MakeLabelDefaultTextBlock() const {
  if (!label_) return;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&text_);
  label_->DefaultTextBlock(CLabel::kDefaultSingleLineText).assign(bytes, bytes + sizeof text_);
}

// --- Quick settings ---

void CFldSingleLineText::SetTextFieldProperty(int rotation, const char16_t* ttName, const int* numbers,
                                              const RECT* boxIn) {
  if (!numbers) return;
  const int height = numbers[0], width = numbers[1], bold = numbers[2], italic = numbers[3], underline = numbers[4],
            fit = numbers[5], alignment = numbers[6], inverse = numbers[7], interspace = numbers[8];
  RECT given =
      boxIn ? *boxIn
            : RECT{kSingleLineTextEditKeep, kSingleLineTextEditKeep, kSingleLineTextEditKeep, kSingleLineTextEditKeep};
  if (label_) {
    const LONG lastX = LONG(label_->Record().width) - 1, lastY = LONG(label_->Record().height) - 1;
    if (given.right != kSingleLineTextEditKeep) given.right = std::min(given.right, lastX);
    if (given.bottom != kSingleLineTextEditKeep) given.bottom = std::min(given.bottom, lastY);
  }
  // Changed on a copy, taken over at the end.
  tagLABEL_TEXT t = text_;
  const bool ttGiven = ttName && ttName[0];
  if (ttGiven) Store(t.ttFontName, std::u16string_view(ttName).substr(0, kFontNameChars - 1));
  if (alignment >= 0 && alignment <= 2) t.alignment = std::uint16_t(alignment);
  if (inverse == 0 || inverse == 1)
    t.textFlags = std::uint8_t(inverse ? (t.textFlags | kTxtInverse) : (t.textFlags & ~kTxtInverse));
  if (rotation != kSingleLineTextEditKeep) rec_.rotation = std::int16_t(rotation);

  RECT& box = rec_.box;
  if (given.left != kSingleLineTextEditKeep) box.left = given.left;
  if (given.top != kSingleLineTextEditKeep) box.top = given.top;
  if (given.right != kSingleLineTextEditKeep) box.right = given.right;
  if (given.bottom != kSingleLineTextEditKeep) box.bottom = given.bottom;
  if (height != kSingleLineTextEditKeep) {
    SetDepthFromHeight(box, height, QuarterTurns());
    if (fit != 0 && fit != kSingleLineTextEditKeep) SetDepthFromHeight(box, height, QuarterTurns());
  }

  if (ttGiven && t.fontId != 0) {
    // a printer font gives way to the TrueType font named
    t.fontId = 0;
    t.sizeWidth = SingleLineTextEditMarked(width != kSingleLineTextEditKeep ? width : 0);
    t.sizeHeight = SingleLineTextEditMarked(height != kSingleLineTextEditKeep ? height : kDefaultTrueTypeHeight);
  } else {
    if (height != kSingleLineTextEditKeep) t.sizeHeight = SingleLineTextEditMarked(height);
    if (width != kSingleLineTextEditKeep) t.sizeWidth = SingleLineTextEditMarked(width);
  }

  t.charInterspace = std::uint16_t(kInterspaceBase + interspace);
  t.textFlags = std::uint8_t(width > 0 ? (t.textFlags & ~kTxtSizeInPoints) : (t.textFlags | kTxtSizeInPoints));
  t.textFlags &= std::uint8_t(~kTxtFit);
  if (t.fontId == 0 && fit != 0 && fit != kSingleLineTextEditKeep) t.textFlags |= kTxtFit;
  t.textStyle = std::uint16_t((t.textStyle & ~(kStyleBold | kStyleItalic | kStyleUnderline)) | kStyleBase |
                              (bold ? kStyleBold : 0) | (italic ? kStyleItalic : 0) |
                              (underline ? kStyleUnderline : 0));
  if (t.fontId && label_ && (t.sizeWidth & kSizeMark) && (t.sizeHeight & kSizeMark)) {
    short w = short(t.sizeWidth), h = short(t.sizeHeight);
    label_->adjustTextSize(t.fontId, &w, &h);
    t.sizeWidth = std::uint16_t(w);
    t.sizeHeight = std::uint16_t(h);
  }
  text_ = t;
  ClearTextScaling();
}

// --- Common values of the SDK ---

void CFldSingleLineText::GetSDKcommonValues(tagSDK_COMMON* record) {
  if (!record) return;
  *record = tagSDK_COMMON{};
  record->dataType = text_.dataSource;
  CopyTo(record->name, View(rec_.name));
  CopyTo(record->content, View(text_.content));
  if (text_.dataSource == kDataDatabase) {
    CopyTo(record->column, View(text_.dataName));
    record->secondDatabase = text_.databaseNumber > 1 ? 1 : 0;
  }
}

// --- Changes carried over from another selected text field ---

void CFldSingleLineText::TakeTextFontChanges(const CFldSingleLineText& changed, const CFldSingleLineText& before) {
  const tagLABEL_TEXT &f = changed.text_, &o = before.text_;
  if (f.textFlags != o.textFlags)
    text_.textFlags = std::uint8_t((f.textFlags & ~kOwnTextFlag) | (text_.textFlags & kOwnTextFlag));
  if (f.fontId != o.fontId) text_.fontId = f.fontId;
  if (f.sizeHeight != o.sizeHeight) text_.sizeHeight = f.sizeHeight;
  if (f.sizeWidth != o.sizeWidth) text_.sizeWidth = f.sizeWidth;
  if (f.charInterspace != o.charInterspace) text_.charInterspace = f.charInterspace;
  if (f.textStyle != o.textStyle) text_.textStyle = f.textStyle;
  if ((changed.rec_.fontNameFlags & 1) != (before.rec_.fontNameFlags & 1))
    rec_.fontNameFlags = std::uint8_t((rec_.fontNameFlags & ~1) | (changed.rec_.fontNameFlags & 1));
  if (changed.rec_.printDisabled != before.rec_.printDisabled) rec_.printDisabled = changed.rec_.printDisabled;
  if (View(f.ttFontName) != View(o.ttFontName)) std::memcpy(text_.ttFontName, f.ttFontName, sizeof text_.ttFontName);
  // a printer font carries no TrueType name
  if (text_.fontId) text_.ttFontName[0] = 0;
  ResizeModifiedTextField(0, text_.content, rec_.printDisabled);
  MakeLabelDefaultTextBlock();
}

void CFldSingleLineText::vHandleMultiTextToText(const CFldMultiLineText& changed, const CFldMultiLineText& before) {
  const tagLABEL_MULTITEXT &f = changed.MultiText(), &o = before.MultiText();
  // the bits both kinds share: inverse, fit and size in points
  constexpr std::uint8_t kShared = kTxtInverse | kTxtFit | kTxtSizeInPoints;
  if ((f.flags & kShared) != (o.flags & kShared))
    text_.textFlags = std::uint8_t((text_.textFlags & ~kShared) | (f.flags & kShared));
  if (f.fontId != o.fontId) text_.fontId = f.fontId;
  if (f.heightCode != o.heightCode) text_.sizeHeight = f.heightCode;
  if (f.widthCode != o.widthCode) text_.sizeWidth = f.widthCode;
  if (f.spacingCode != o.spacingCode) text_.charInterspace = f.spacingCode;
  if (f.style != o.style) text_.textStyle = f.style;
  if ((changed.Record().fontNameFlags & 1) != (before.Record().fontNameFlags & 1))
    rec_.fontNameFlags = std::uint8_t((rec_.fontNameFlags & ~1) | (changed.Record().fontNameFlags & 1));
  if (changed.Record().printDisabled != before.Record().printDisabled)
    rec_.printDisabled = changed.Record().printDisabled;
  if (View(f.ttFontName) != View(o.ttFontName)) Store(text_.ttFontName, View(f.ttFontName));
  if (text_.fontId) text_.ttFontName[0] = 0;
  ResizeModifiedTextField(0, text_.content, rec_.printDisabled);
  MakeLabelDefaultTextBlock();
}

void CFldSingleLineText::MoveChangesToOtherSelectedTextField(CField* changed, CField* before) {
  if (!changed || !before || changed == this || !IsFieldSelected()) return;
  const int type = changed->GetFieldTypeID();
  if (type == kFieldMultiLineText) {
    const auto* f = dynamic_cast<const CFldMultiLineText*>(changed);
    const auto* o = dynamic_cast<const CFldMultiLineText*>(before);
    if (f && o) vHandleMultiTextToText(*f, *o);
    return;
  }
  if (type != kFieldText && type != kFieldAutonumText) return;
  const auto* f = dynamic_cast<const CFldSingleLineText*>(changed);
  const auto* o = dynamic_cast<const CFldSingleLineText*>(before);
  if (f && o) TakeTextFontChanges(*f, *o);
}

// --- Sizing ---

int CFldText::FieldSizeWithMouse_GetFixedRatioAndSizeDirection(int* horizontal, int* vertical) {
  const bool fit = (text_.textFlags & kTxtFit) != 0;
  const bool keepsRatio = (text_.fitTextFlags & kFitKeepsRatio) == kFitKeepsRatio;
  const bool fixedDepth = (!IsAligned() && fit && !keepsRatio) ||
                          (IsAligned() && (!fit || !IsAutoSized() || !keepsRatio));
  if (fixedDepth) {
    if (QuarterTurns() & 1) {
      if (horizontal) *horizontal = 0;
    } else if (vertical) {
      *vertical = 0;
    }
  }
  return 0;
}

int CFldText::AdjustFieldRectangeToIncludeText(HDC dc) {
  if (!IsAligned() && IsAutoSized()) return 0;
  const SIZE extent = MeasureText(ExpandedContent(std::u16string(View(text_.content)), 400), dc);
  const int turns = QuarterTurns();
  const bool across = turns & 1;
  RECT& box = rec_.box;
  const LONG boxLength = quarterturn::Along(box, turns) + 1;
  const LONG length = extent.cx;
  if (length <= boxLength) return 0;
  const RECT was = box;
  if (text_.alignment == 1) {
    LONG& first = across ? box.top : box.left;
    LONG& last = across ? box.bottom : box.right;
    const LONG middle = (first + last) / 2;
    first = middle - length / 2;
    last = first + length;
  } else if (text_.alignment == 2) {
    quarterturn::SetLengthBack(box, turns, length);
  }
  return std::memcmp(&was, &box, sizeof box) != 0 ? 1 : 0;
}
