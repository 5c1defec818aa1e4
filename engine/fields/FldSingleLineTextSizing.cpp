// How a single-line text field's box follows the mouse, the label's size and its turns,
// and the font line of the status display.
#include <algorithm>
#include <cstdint>

#include "engine/core/util/FixedText.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/language/Language.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/fields/FldSingleLineText.h"
#include "engine/fields/TextFieldFontCommon.h"
#include "engine/label/model/Label.h"
#include "platform/WinMath.h"
#include "platform/gdi/QuarterTurn.h"

using fixedtext::View;

namespace {
constexpr int kSingleLineTextSizingStatusStart = 44,
              kSingleLineTextSizingStatusEnd = 46;  // application host events around a status update

int MM10ToPoints(int tenths) { return plat::MulDiv(tenths, 72, 254); }
int PointsToMM10(int points) { return plat::MulDiv(points, 254, 72); }
}  // namespace

SIZE CFldSingleLineText::resizeIfSingleLineOverflow(HDC dc, SIZE extent, int rotation, const std::u16string& text) {
  if (!label_) return extent;
  const bool across = rotation & 1;
  const int labelLength = across ? label_->Record().height : label_->Record().width;
  const int labelDepth = across ? label_->Record().width : label_->Record().height;
  if (extent.cx <= labelLength && extent.cy <= labelDepth) return extent;
  if (text_.fontId && !Printer().ScalableFont(text_.fontId)) return extent;
  if (extent.cx <= 0 || extent.cy <= 0) return extent;
  // Three quarters of the size at which the text would just fit the label (the tighter of
  // its length and depth, so that a text too deep is never made larger).
  int to = labelLength, from = int(extent.cx);
  if (std::int64_t(labelDepth) * extent.cx < std::int64_t(labelLength) * extent.cy) to = labelDepth, from = int(extent.cy);
  auto shrunk = [&](int code) {
    return std::uint16_t(plat::MulDiv(plat::MulDiv(code & ~kSizeMark, to, from), 3, 4) | kSizeMark);
  };
  short width = short(shrunk(text_.sizeWidth)), height = short(shrunk(text_.sizeHeight));
  label_->adjustTextSize(text_.fontId, &width, &height);
  text_.sizeWidth = std::uint16_t(width);
  text_.sizeHeight = std::uint16_t(height);
  return MeasureText(text, dc);
}

int CFldSingleLineText::CalcMaxFontFromHeight(const RECT& box) {
  const int depth = (QuarterTurns() & 1) ? box.right - box.left : box.bottom - box.top;
  if (MM10ToPoints(depth) <= 3) return 0;
  // trial heights on a copy of the text values
  tagLABEL_TEXT trial = text_;
  int height = depth;
  for (; height > 1; --height) {
    trial.sizeHeight = std::uint16_t(height | kSizeMark);
    if (MeasureTextAs(trial, u"x", trial.sizeWidth, QuarterTurns()).cy <= depth) break;
  }
  return MM10ToPoints(height);
}

void CFldSingleLineText::SetFieldRectangleFromPointSize(int points, RECT* box, SIZE* extent) {
  if (!box) return;
  tagLABEL_TEXT trial = text_;
  trial.sizeHeight = std::uint16_t(PointsToMM10(points) | kSizeMark);
  const int depth = MeasureTextAs(trial, u"x", trial.sizeWidth, QuarterTurns()).cy;
  switch (QuarterTurns()) {
    case 1: box->left = box->right - depth; break;
    case 2: box->top = box->bottom - depth; break;
    case 3: box->right = box->left + depth; break;
    default: box->bottom = box->top + depth; break;
  }
  if (extent) extent->cy = depth;
}

void CFldSingleLineText::FieldSizeWithMouse_Exit(int, RECT* box, int newLength, int oldLength, int newDepth,
                                                 int oldDepth) {
  if (!box || !label_) return;
  ClearTextScaling();
  if (IsFreeAngle()) {
    // The turned text keeps its size; only its place follows the mouse.
    const int w = rec_.box.right - rec_.box.left, h = rec_.box.bottom - rec_.box.top;
    *box = RECT{box->left, box->top, box->left + w, box->top + h};
    return;
  }
  if (GetPropTextFontNeverChanges()) return;
  const int rotation = QuarterTurns();
  SIZE extent{quarterturn::Along(*box, rotation) + 1, quarterturn::Across(*box, rotation) + 1};
  const bool fit = (text_.textFlags & kTxtFit) != 0;
  if (text_.alignment == 0 && IsAutoSized() && !fit && oldLength > 0 && oldDepth > 0) {
    // The font follows the box.
    const int heightValue = GetAbsoluteHeight(text_.sizeHeight);
    int widthValue = (text_.sizeWidth & ~kSizeMark) ? GetAbsoluteWidth(text_.sizeWidth) : heightValue * 40 / 100;
    text_.sizeWidth = std::uint16_t(setWidth(plat::MulDiv(widthValue, newLength, oldLength), rotation, 1));
    text_.textFlags &= std::uint8_t(~kTxtSizeInPoints);
    text_.sizeHeight = std::uint16_t(setHeight(plat::MulDiv(heightValue, newDepth, oldDepth), rotation, 1));
    short width = short(text_.sizeWidth), height = short(text_.sizeHeight);
    label_->adjustTextSize(text_.fontId, &width, &height);
    text_.sizeWidth = std::uint16_t(width);
    text_.sizeHeight = std::uint16_t(height);
    const std::u16string text = ExpandedContent(std::u16string(View(text_.content)), kTextChars * 2);
    extent = resizeIfSingleLineOverflow(nullptr, MeasureText(text), rotation, text);
  }
  if (fit && text_.fontId == 0 && (text_.fitTextFlags & 0x08)) {
    const int largest = CalcMaxFontFromHeight(*box);
    const int points = MM10ToPoints(text_.sizeHeight & ~kSizeMark);
    text_.maxFont = std::uint8_t(std::clamp(std::max(largest, points), 0, 255));
    if (points >= largest) {
      SetFieldRectangleFromPointSize(points, box, &extent);
      return;
    }
  }
  UpdateFieldRect(box, extent.cx, extent.cy, rotation);
}

void CFldSingleLineText::PostHandleAfterFieldRotated() {
  if (text_.fontId || text_.alignment != 0 || !IsAutoSized() || (text_.textFlags & kTxtFit)) return;
  const SIZE extent = MeasureText(ExpandedContent(std::u16string(View(text_.content)), kTextChars * 2));
  if (extent.cx > 0 && extent.cy > 0) UpdateFieldRect(&rec_.box, extent.cx, extent.cy, QuarterTurns());
  ClearTextScaling();
}

void CFldSingleLineText::ResizeIfOneDegreeRotation() {
  if (!IsFreeAngle() || !label_) return;
  const POINT corner{rec_.box.left, rec_.box.top};
  if (text_.fontId) {
    // A printer font cannot turn freely: it loses the angle.
    FieldSetRotateObject(nullptr);
    rec_.rotation = 0;
    const SIZE extent = MeasureText(ExpandedContent(std::u16string(View(text_.content)), kTextChars * 2));
    rec_.box = RECT{corner.x, corner.y, corner.x + extent.cx - 1, corner.y + extent.cy - 1};
    return;
  }
  RECT turned{};
  if (!RotateOneDegreeTextOrBitmap(FreeAngle(), &turned, nullptr)) return;
  rec_.box = RECT{corner.x, corner.y, corner.x + (turned.right - turned.left), corner.y + (turned.bottom - turned.top)};
}

void CFldSingleLineText::UpdateSingleLineStatusWindow() {
  CAppIf* app = label_ ? label_->GetAppIf() : nullptr;
  if (app) app->Send(kSingleLineTextSizingStatusStart, nullptr);
  const RECT& b = rec_.box;
  UpdateStatusPos(b.left, b.top, b.right - b.left, b.bottom - b.top);
  UpdateCommonProperties();
  UpdateCommonAlign(1, text_.alignment);
  if (app) {
    char16_t title[128] = {};
    if (label_->GetWorkspace()) label_->GetWorkspace()->Language().LoadTextString(engtext::IDS_FONT, title, 128);
    const std::u16string font = renderer_->GetFontStatusText();
    app->SetFieldStatusText(0, title, font.c_str());
    app->Send(kSingleLineTextSizingStatusEnd, nullptr);
  }
}
