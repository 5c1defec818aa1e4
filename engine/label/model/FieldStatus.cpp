// The field status display of a host program: rows of name, position, size and data source
// of the selected field, and the values a user types back into them.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/language/EngineTextIds.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/undo/UndoRedo.h"
#include "platform/text/WideStrings.h"
#include "engine/core/view/Units.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/core/pages/DualPage.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/label/content/LabelVariable.h"

namespace {

constexpr int kNotGiven = -9999;
constexpr int kOtherChars = 4096;

// Row numbers and the language texts that name them.
enum StatusRow {
  kRowName = 0,
  kRowType = 1,
  kRowIndex = 2,
  kRowLeft = 3,
  kRowTop = 4,
  kRowWidth = 5,
  kRowHeight = 6,
  kRowCentreX = 7,
  kRowCentreY = 8,
  kRowRotation = 9,
  kRowAlign = 10,
  kRowEmbedded = 12,
  kRowDataType = 13,
  kRowVariableType = 14,
  kRowVariableName = 15,
};
constexpr int kRowText[] = {843, 861, 602, 793, 794, 890, 450, 791, 792, 795, 10008, 0, 1002, 1003, 1004, 1822};

// Undo kinds of the typed values.
constexpr int kUndoName = 1, kUndoMove = 4, kUndoSize = 5;

// A size a field marks as typeable carries bit 31 over its value; a plain negative size
// (bits 30 and 31 both set) is shown as it is.
int ShownSize(int size) {
  const auto bits = static_cast<std::uint32_t>(size);
  return (bits & 0xC0000000u) == 0x80000000u ? static_cast<int>(bits & 0x7FFFFFFFu) : size;
}

std::u16string AsciiWide(const char* s) { return std::u16string(s, s + std::char_traits<char>::length(s)); }

}  // namespace

std::u16string CField::StatusText(int number) const {
  char16_t text[512] = {};
  CWorkspace* ws = label_ ? label_->GetWorkspace() : nullptr;
  if (ws) ws->Language().LoadTextString(number, text, 512);
  return text;
}

void CField::SendStatusRow(int row, const std::u16string& value, int number) {
  if (label_) label_->GUI_SetFieldProperty(row, StatusText(kRowText[row]).c_str(), value.c_str(), number);
}

std::u16string CField::StatusUnitText(int value) const {
  CUnits units(label_);
  return units.PutUnitString(units.SignedActualToUnit(value), 1);
}

void CField::UpdateCommonProperties() {
  if (!label_) return;
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%d / %d", GetDisplayIndex(), label_->GetNumberOfFields());
  SendStatusRow(kRowIndex, AsciiWide(buffer), 0);
  SendStatusRow(kRowName, rec_.name, 1);
  char16_t typeName[256] = {};
  GetFieldTypeDisplayName(typeName);
  SendStatusRow(kRowType, typeName, 0);
  const int degrees = (rec_.rotation & 0x8000) ? (rec_.rotation >> 2) & 0x1FF : (rec_.rotation & 3) * 90;
  std::snprintf(buffer, sizeof buffer, "%d", degrees);
  SendStatusRow(kRowRotation, AsciiWide(buffer), 0);
  SendStatusRow(kRowEmbedded,
                StatusText(IsPrinterEmbedded() ? engtext::IDS_PRINTEREMBEDDED_YES : engtext::IDS_PRINTEREMBEDDED_NO),
                0);

  std::u16string dataText;
  switch (GetFieldDataType()) {
    case kDataFixed:
      dataText = StatusText(engtext::IDS_FLDFIXED);
      if (HasFieldAutomaticData()) dataText += u" - " + StatusText(engtext::IDS_AUTOMATIC);
      break;
    case kDataOperator:
      dataText = StatusText(engtext::IDS_VARIABLE);
      break;
    case kDataOtherFields:
      dataText = StatusText(engtext::IDS_FROMOTHERFIELD);
      break;
    case kDataDatabase: {
      const CSetupData* setup = label_->GetSetupData();
      if (FldDatabaseType() == 2)
        dataText = StatusText(engtext::IDSR_CONNECTIONS);
      else if (setup && setup->Data().ServerProgramName[0])
        dataText = setup->Data().ServerProgramName;
      else
        dataText = StatusText(engtext::IDS_EXTERNAL);
      break;
    }
    case kDataDatabase2:
      dataText = StatusText(engtext::IDSR_CONNECTIONS);
      break;
    case kDataVariable:
      dataText = StatusText(engtext::IDSR_LABELVARIABLE);
      break;
    default:
      return;  // no source rows for other kinds
  }
  SendStatusRow(kRowDataType, dataText, 0);
  if (GetFieldDataType() != kDataVariable) return;
  std::u16string reference(kOtherChars, u'\0');
  GetFieldOtherFieldName(reference.data());
  int global = 0, typeText = 0;
  std::u16string name;
  CheckIfVariable(reference.c_str(), &global, &name, &typeText);
  SendStatusRow(kRowVariableType, typeText ? StatusText(typeText) : std::u16string(), 0);
  if (global) name += u"(" + StatusText(engtext::IDS_FGLOBAL) + u")";
  SendStatusRow(kRowVariableName, name, 0);
}

void CField::UpdateCommonStatusPos(int left, int top, int width, int height) {
  if (!label_) return;
  // a two-sided label shown widened: back-page positions are shown from their own page
  if (left != kNotGiven && label_->DualPage().IsExpanded() && left >= label_->PageOffset())
    left -= label_->PageOffset();
  if (left != kNotGiven) SendStatusRow(kRowLeft, StatusUnitText(left), 1);
  if (top != kNotGiven) SendStatusRow(kRowTop, StatusUnitText(top), 1);
  const int typedWidth = width < 0 ? 1 : 0, typedHeight = height < 0 ? 1 : 0;
  width = ShownSize(width);
  height = ShownSize(height);
  SendStatusRow(kRowWidth, StatusUnitText(width), typedWidth);
  SendStatusRow(kRowHeight, StatusUnitText(height), typedHeight);
  if (left != kNotGiven) SendStatusRow(kRowCentreX, StatusUnitText(left + width / 2), 1);
  if (top != kNotGiven) SendStatusRow(kRowCentreY, StatusUnitText(top + height / 2), 1);
}

void CField::UpdateCommonAlign(int shown, int alignment) {
  if (!label_) return;
  if (!shown) {
    label_->GUI_SetFieldProperty(kRowAlign, u"", u"", 0);
    return;
  }
  const int text = alignment == 1   ? engtext::IDS_CENTER
                   : alignment == 2 ? engtext::IDSR_ALIGN_RIGHT
                                    : engtext::IDSR_ALIGN_LEFT;
  SendStatusRow(kRowAlign, StatusText(text), 0);
}

void CField::UpdateStatusPos(int x, int y, int width, int height) { UpdateCommonStatusPos(x, y, width, height); }

void CField::UpdateStatusSize(int width, int height) { UpdateStatusPos(kNotGiven, kNotGiven, width, height); }

int CField::SetNewFieldStatusProperty(int property, const char16_t* text) {
  std::u16string value = text ? text : u"";
  return GeneralSetNewFieldStatusProperty(property, value);
}

int CField::GeneralSetNewFieldStatusProperty(int row, std::u16string& text) {
  RECT& box = rec_.box;
  if (row == kRowName) {
    if (label_ && ovn::CompareNoCase(text, rec_.name) != 0 && label_->FieldNameAlreadyExists(text.c_str())) {
      label_->DisplayDuplicateFieldNameError(nullptr, text.c_str());
      text = rec_.name;
      return 0;
    }
    // the undo point keeps the field as it was before the change
    if (label_) label_->UndoRedo().AddUndoPoint(kUndoName, this, 0);
    const std::size_t n = std::min(text.size(), std::size_t(kFieldNameChars - 1));
    text.copy(rec_.name, n);
    rec_.name[n] = 0;
    if (label_) label_->GUI_UpdateFieldInfoInTreeViewWindow(this);
    return 1;
  }
  if (row < kRowLeft || row > kRowCentreY) return 0;
  CUnits units(label_);
  int unit = 0;
  if (!units.DecodeUnitString(text, &unit)) return 0;
  const int value = unit < 0 ? -units.UnitToActual(-unit) : units.UnitToActual(unit);
  const int width = box.right - box.left, height = box.bottom - box.top;
  const bool sizing = row == kRowWidth || row == kRowHeight;
  if (label_) label_->UndoRedo().AddUndoPoint(sizing ? kUndoSize : kUndoMove, this, 0);
  switch (row) {
    case kRowLeft:
      box.left = value;
      box.right = value + width;
      break;
    case kRowTop:
      box.top = value;
      box.bottom = value + height;
      break;
    case kRowWidth:
      box.right = box.left + value;
      break;
    case kRowHeight:
      box.bottom = box.top + value;
      break;
    case kRowCentreX:
      box.left = value - width / 2;
      box.right = box.left + width;
      break;
    case kRowCentreY:
      box.top = value - height / 2;
      box.bottom = box.top + height;
      break;
  }
  text = StatusUnitText(value);
  return 1;
}
