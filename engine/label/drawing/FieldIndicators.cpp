// Colour marks in the label view that show where a field's data comes from, and small
// helpers of the field editing: indicator squares, ratio sizing, upper-casing around dates.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/setup/SetupData.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/Label.h"
#include "engine/label/content/LabelVariable.h"
#include "engine/label/content/LabelVariablesIO.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/text/WideStrings.h"
#include "platform/trace/Trace.h"

namespace {

constexpr int kFieldIndicatorsOtherChars = 4096;
constexpr int kTint = 60, kOpaque = 255;
constexpr int kIndicatorSize = 6;

// RGB values with red lowest, as COLORREF holds them.
constexpr COLORREF kDatabaseError = 0x0000FF;
constexpr COLORREF kOwnDatabase = 0xF564CC;
constexpr COLORREF kOtherDatabase = 0xBB7637;
constexpr COLORREF kOperator = 0x2C7000;
constexpr COLORREF kOtherFields = 0x07C1FE;
constexpr COLORREF kAutomatic = 0xFACE87;
constexpr COLORREF kCounter = 0xC0C0C0;
constexpr COLORREF kConcatenation = 0xC8F2FF;
constexpr COLORREF kMissingVariable = 0x0000FF;

}  // namespace

CField::Indicator CField::IndicatorColour() {
  Indicator mark{label_ ? label_->PaperColor() : RGB(255, 255, 255), 0};
  const char type = GetFieldDataType();
  // the kinds are tested in this order and a later match replaces an earlier one
  if (const int db = FldDatabaseType()) {
    if (IsDatabaseError())
      mark = {kDatabaseError, kOpaque};
    else
      mark = {db == 2 ? kOwnDatabase : kOtherDatabase, kTint};
  }
  if (type == kDataOperator) mark = {kOperator, kTint};
  if (type == kDataOtherFields) mark = {kOtherFields, kTint};
  if (HasFieldAutomaticData()) mark = {kAutomatic, kTint};
  if (IsCountField()) mark = {kCounter, kTint};
  if (type == kDataVariable) {
    std::u16string reference(kFieldIndicatorsOtherChars, u'\0');
    GetFieldOtherFieldName(reference.data());
    int global = 0, typeText = 0;
    std::u16string name;
    CheckIfVariable(reference.c_str(), &global, &name, &typeText);
    CLabelVariable* variable =
        label_ && !name.empty() ? label_->VariablesIO().Var_GetLabelVariableFromName(name.c_str(), global) : nullptr;
    CLabelVariable_Common* data = variable ? variable->GetCommonVariable() : nullptr;
    if (!data || !typeText)
      mark = {kMissingVariable, kOpaque};
    else if (data->GetType() == kVarConcatenate && rec_.fieldType == kFieldText)
      mark = {kConcatenation, kTint};
    else
      mark = {data->GetGuiColor(), kTint};
  }
  return mark;
}

void CField::DrawFieldTypeIndicators(HDC dc, const char16_t*) {
  if (!dc || !label_) return;
  const CSetupData* setup = label_->GetSetupData();
  if (!setup || !setup->Data().ShowDataTypes) return;
  const Indicator mark = IndicatorColour();
  const RECT& b = rec_.box;
  if (setup->Data().UseDataTypeColors) {
    // one premultiplied pixel stretched over the box: the whole box tinted
    const int a = mark.alpha;
    const std::uint8_t pixel[4] = {std::uint8_t(GetBValue(mark.colour) * a / 255),
                                   std::uint8_t(GetGValue(mark.colour) * a / 255),
                                   std::uint8_t(GetRValue(mark.colour) * a / 255), std::uint8_t(a)};
    plat::gdi::AlphaBlendPremultiplied(dc, b.left, b.top, b.right - b.left, b.bottom - b.top, pixel, 1, 1, 0, 0, 1,
                                       1);
    return;
  }
  const RECT square{b.right - kIndicatorSize, b.top, b.right, b.top + kIndicatorSize};
  FillRect(dc, &square, plat::gdi::OwnedBrush(CreateSolidBrush(mark.colour)));
}

RECT CField::CalcIndicatorRectangle(int position, const RECT& r, int size) {
  const int midX = (r.left + r.right) / 2 - size / 2, midY = (r.top + r.bottom) / 2 - size / 2;
  int x = 0, y = 0;
  switch (position) {
    case 0: x = r.left, y = r.top; break;
    case 1: x = midX, y = r.top; break;
    case 2: x = r.right - size, y = r.top; break;
    case 3: x = r.left, y = midY; break;
    case 4: x = r.right - size, y = midY; break;
    case 5: x = r.left, y = r.bottom - size; break;
    case 6: x = midX, y = r.bottom - size; break;
    case 7: x = r.right - size, y = r.bottom - size; break;
    default: return RECT{0, 0, 0, 0};
  }
  return RECT{x, y, x + size, y + size};
}

int CField::bmCalcDY(int a, int b, int c, int d, int e, int ratio) {
  return (e * 1000 + ratio * (a + b - d)) / 1000 - c;
}

int CField::bmCalcDXY(int a, int b, int c, int d, int e, int ratio, int horizontal) {
  int answer = 0;
  if (!horizontal) {
    const int h = std::abs(a + c - e);
    answer = ratio ? (d + h) * 1000 / ratio - b : 0;
  } else {
    const int h = std::abs(a + b - d);
    answer = (e * 1000 + ratio * h) / 1000 - c;
  }
  if (answer < -100 || answer > 100) {
    plat::Trace("LabelEngine", "reset");
    answer = 0;
  }
  return answer;
}

void CField::AnsiUpperExceptSpecialFields(char16_t* text) {
  if (!text) return;
  for (char16_t* p = text; *p;) {
    if (p[0] == u'<' && p[1] == u'<' && p[2] == u'd') {
      const std::u16string_view rest(p);
      const std::size_t close = rest.find(u">>");
      if (close == std::u16string_view::npos) return;  // an open escape: the rest stays as it is
      p += close + 2;
      continue;
    }
    *p = ovn::ToUpper(std::u16string_view(p, 1))[0];
    ++p;
  }
}
