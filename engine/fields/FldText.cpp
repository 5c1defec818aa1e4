#include "engine/fields/FldText.h"

#include <algorithm>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/util/FixedText.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/util/EngineText.h"
#include "engine/label/model/FieldNaming.h"
#include "engine/fields/FldAutonumText.h"
#include "engine/fields/TextProp.h"
#include "engine/label/content/Depend.h"
#include "engine/label/model/FieldFactory.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"

using fixedtext::Store;
using fixedtext::View;

// Every call registers: a later registration for the same number must not make this one a silent no-op.
void RegisterTextFieldTypes() {
  RegisterFieldType(kFieldText, [](CLabel* label) -> CField* { return new CFldText(label); }, textprop::kTextPropTable);
  RegisterCounterTextFieldType();
}

CFldText::CFldText(CLabel* label) : CFldSingleLineText(label) { rec_.fieldType = kFieldText; }

int CFldText::GetFieldListBitmapNoForDataType() {
  switch (text_.dataSource) {
    case kDataOperator:
      return 1;
    case kDataOtherFields:
      return 2;
    case kDataDatabase:
    case kDataDatabase2:
      return text_.databaseNumber <= 1 ? 3 : 4;
    default: return 0;
  }
}

// --- Binary file form ---

void CFldText::CopyUFieldIntoFileFormat(tagFIELD_FILE*, void* typePart, int mode) {
  // Fixed and typed-in fields store no stale name; the field keeps its own.
  tagLABEL_TEXT written = text_;
  if (written.dataSource == kDataFixed || written.dataSource == kDataOperator)
    std::fill(written.dataName, written.dataName + 5, u'\0');
  WriteTypePart(typePart, mode, false, &written);
}

int CFldText::SaveInFile_LongData_DbName_OtherFieldNames(void* file, void* recordTable, int index, long* offset) {
  return WritePendingLongData(file, recordTable, index, offset);
}

void CFldText::InitializeUFieldFromFileFormat(const tagFIELD_FILE* record, long, long longDataSize, int mode) {
  ReadTypePart(record, longDataSize, mode, false);
}

// --- Data ---

int CFldText::CalcFieldDimension(const char16_t* text, SIZE* size) {
  if (!size) return 0;
  *size = MeasureText(ExpandedContent(text ? text : u"", 500));
  return 1;
}

int CFldText::OkToResizeWithMouse() {
  if (IsAligned()) return 1;
  if (IsFreeAngle()) return 0;
  if (text_.fontId && ((std::uint32_t(Printer().Capabilities()) & prncap::kFreeSizes) ||
                       !Printer().ScalableFont(text_.fontId)))
    return 0;
  return 1;
}

int CFldText::CheckIfFieldDataChangesDuringPrint() {
  if (text_.dataSource == kDataDatabase && !DatabaseFieldConstantDuringPrinting()) return 1;
  if (text_.dataSource == kDataOtherFields && label_) {
    int index = -1, automatic = 0, concatenated = 0;
    label_->bCheckIfOtherFieldsAreAuto(this, text_.dataName, &index, &automatic, &concatenated, nullptr);
    if (automatic) return 1;
  }
  return PrinterFillsContentDates() ? 0 : 1;
}

int CFldText::UpdateDatabaseFieldAfterPrint() {
  if (text_.dataSource != kDataDatabase || text_.alignment != 0 || !IsAutoSized() || (text_.textFlags & kTxtFit) ||
      text_.optionFlags)
    return 0;
  const SIZE extent = MeasureExpandedText(View(text_.content), kTextChars * 2);
  if (extent.cx > 0) NewWidthUpdateFieldRect(&rec_.box, extent.cx, QuarterTurns());
  return 1;
}

void CFldText::UpdateFieldFormatFromOther(const char16_t* name, const char16_t* oldFormat, const char16_t* newFormat) {
  if (text_.dataSource != kDataOtherFields || !name) return;
  std::u16string upper(name);
  for (char16_t& c : upper)
    if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
  std::u16string format(View(text_.format));
  UpdateMultifieldFormat(0, upper.c_str(), text_.dataName, oldFormat, newFormat, nullptr, format, 0);
  Store(text_.format, format.substr(0, kTextMaxChars));
}

// --- Refresh and print ---

RECT CFldText::PrinterRectangle() const {
  RECT out = rec_.box;
  if (ILabelDriver* driver = label_ ? label_->GetDriver() : nullptr) driver->ActualToPrinter(&rec_.box, &out);
  return out;
}

int CFldText::RefreshField(HDC) {
  RECT rect = PrinterRectangle();
  RefreshFieldSingleLineText(&rect);
  return 1;
}

void CFldText::SendColoursAndName() {
  if (IsColorGivenInRGB()) {
    Printer().RgbColour(std::intptr_t(rec_.foreColor));
    Printer().BackRgb(std::intptr_t(rec_.backColor));
  } else {
    SetCurrentColor(rec_.headNumber, rec_.backSide);
    Printer().SelectColour(label_->GetCurrentHead());
  }
  QueryText(&PrinterQuestions::FieldName, View(rec_.name), 100);
}

bool CFldText::WidenToText(const std::u16string& text, int capacity) {
  const SIZE extent = MeasureExpandedText(text, capacity);
  if (extent.cx > 0) NewWidthUpdateFieldRect(&rec_.box, extent.cx, QuarterTurns());
  return extent.cx > 0;
}

void CFldText::PlanFixedText(bool printerVariable, bool printing) {
  if (!(text_.textFlags & kTxtFromDatabase) && !printerVariable) Printer().FixedData();
  if ((text_.layoutFlags & kLayTrackText) && printing) Printer().TrackTextOld();
}

void CFldText::PlanTypedText(PrintPlan& plan, bool printerVariable, bool printing) {
  if (!printerVariable && printing) Printer().VariableField();
  if (!text_.fontId || !VariableFieldLengthCanVary()) return;
  // typed text of any length: the driver may rewrite it, and the box follows it
  std::u16string typed(View(text_.content));
  LetDriverModifyTextString(typed);
  Store(text_.content, typed.substr(0, kTextMaxChars));
  plan.formatGiven = 1;
  if (!IsFreeAngle() && WidenToText(typed, 200)) plan.rect = PrinterRectangle();
  plan.text = View(text_.content);
}

void CFldText::PlanFromOtherFields(PrintPlan& plan, bool printing) {
  const OtherSources sources = FindOtherSources(text_.dataName);
  bool takeSource = sources.index >= 0;
  if (sources.variable) {
    if (sources.index < 0) takeSource = false;
    else MakeContentFromOther(text_.content, text_.format, sources.joined.c_str(), text_.otherStartPos);
  }
  if (takeSource) {
    char16_t sourceContent[kTextChars * 2] = {}, sourceFormat[kTextChars * 2] = {};
    if (sources.source) sources.source->GetFieldContentAndFormat(sourceContent, sourceFormat, 1);
    if (sources.counter) {
      // the printer counts: the field's format over its source's goes to the driver
      if (printing) Printer().VariableField();
      plan.formatGiven = 1;
      HandMergedSourceFormat(sources, sourceFormat);
    } else {
      const std::u16string_view sourceName = sources.source ? std::u16string_view(sources.source->FieldName()) : u"";
      const bool personal = sourceName.size() >= 3 && (sourceName[0] == u'V' || sourceName[0] == u'v') &&
                            sourceName[1] == u':' && sourceName[2] == u'0';
      if ((sources.variable || personal) && printing) QueryText(&PrinterQuestions::VariableField, sourceName);
      if (!sources.several) HandMergedSourceFormat(sources, sourceFormat);
    }
  }
  CopyAutoTEXTInfoFromOtherField(text_.dataName);
  if (sources.counter) label_->Depend().UpdateDependentFieldsEx(0, this, rec_.name, text_.content);
  plan.text = View(text_.content);
  if (text_.alignment == 0 && IsAutoSized() && !(text_.textFlags & kTxtFit) && !IsFreeAngle()) {
    WidenToText(plan.text, kTextChars * 2);
    plan.rect = PrinterRectangle();
  }
}

CFldText::DatabaseStep CFldText::TakeDatabaseValue(PrintPlan& plan, bool printing) {
  // An automatically sized box prints the value it is widened to; any other prints the
  // content as it was before this fetch.
  const bool takesValue = printing && text_.alignment == 0 && IsAutoSized() && !(text_.textFlags & kTxtFit) &&
                          !(text_.optionFlags & kOptFixedLength);
  if (!takesValue) plan.text = View(text_.content);
  std::u16string value;
  const int result = FetchDatabaseValue(value);
  if (result < 0) {
    // The previous record's text must not print in this record's place.
    ShowDatabaseError(result);
    databaseError_ = 1;
    return DatabaseStep::Failed;
  }
  databaseError_ = 0;
  if (!SameText(View(text_.content), value))
    label_->Depend().UpdateDependentFieldsEx(0, this, rec_.name, value.c_str());
  if (!printing) return DatabaseStep::Done;
  if (text_.fontId == 0) {
    // no printer counter goes with a TrueType database text
    tagPRINT_JOB& job = label_->Data().job;
    std::fill(std::begin(job.counterSettings), std::end(job.counterSettings), 0);
    SendPrinterCounterRecord();
  }
  if (takesValue) {
    Store(text_.content, value);
    plan.text = std::move(value);
    if (!IsFreeAngle()) {
      WidenToText(plan.text, kTextChars * 2);
      plan.rect = PrinterRectangle();
    }
  }
  return DatabaseStep::Print;
}

int CFldText::Print(HDC dc, RECT* printerRect, int) {
  if (!label_) return 0;
  RemoveLineBreaksFromContent();
  const std::u16string ttName = FontName();
  const bool printing = !rec_.printDisabled;
  SendColoursAndName();

  // a record's value takes its text in TakeDatabaseValue
  PrintPlan plan{printerRect ? *printerRect : PrinterRectangle(),
                 text_.dataSource == kDataDatabase ? std::u16string() : std::u16string(View(text_.content))};
  const bool printerVariable = GetPrinterVariable() != 0;
  if (printerVariable && printing) Printer().VariableField();
  switch (text_.dataSource) {
    case kDataFixed:
      PlanFixedText(printerVariable, printing);
      break;
    case kDataOperator:
      PlanTypedText(plan, printerVariable, printing);
      break;
    case kDataOtherFields:
      PlanFromOtherFields(plan, printing);
      break;
    case kDataDatabase:
      if (printing) Printer().VariableField();
      break;
    case kDataDatabase2:
    case kDataVariable:
      QueryText(&PrinterQuestions::FieldMask, View(text_.format), text_.fontId);
      plan.formatGiven = 1;
      break;
    default:
      break;
  }
  if (text_.dataSource == kDataDatabase) {
    const DatabaseStep step = TakeDatabaseValue(plan, printing);
    if (step == DatabaseStep::Failed) return 0;
    if (step == DatabaseStep::Done) return 1;
  }
  // number fields (a name beginning with "#") print without leading zeros
  if (rec_.name[0] == u'#') StripNumberZeros(plan.text);
  return StandardTextPrint(&plan.rect, std::move(plan.text), ttName.c_str(), dc, plan.formatGiven);
}
