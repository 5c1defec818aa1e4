// The counter text field on the view, in a refresh and in a print job: the counter text of
// each label, its dependants given that value, and the printer counter record for a
// printer that counts by itself.
#include <algorithm>

#include "engine/core/util/FixedText.h"
#include "engine/fields/FldAutonumText.h"
#include "engine/label/content/Depend.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "engine/label/model/LabelMembers.h"

using fixedtext::Store;
using fixedtext::View;

RECT CFldAutonumText::PrinterRectangle() const {
  RECT out = rec_.box;
  if (ILabelDriver* driver = label_ ? label_->GetDriver() : nullptr) driver->ActualToPrinter(&rec_.box, &out);
  return out;
}

int CFldAutonumText::Draw(HDC dc, int pass) {
  if (pass != rec_.prePrinted) return 1;
  if (!dc || !label_) return 1;
  // a counter is drawn upright whatever its angle: its value changes label by label
  label_->InitPrinterColorTable(text_.fontId ? 1 : 0);
  SetCurrentColor(rec_.headNumber, rec_.backSide);
  ScreenDrawTextField(dc);
  DrawFieldTypeIndicators(dc, text_.dataName);
  return 1;
}

int CFldAutonumText::TakeDataFromNamedField() {
  if (text_.dataSource != kDataOtherFields || rec_.name[0] != u'&' || !label_) return 0;
  CField* source = label_->Depend().FindOtherField(rec_.name + 1);
  if (!source || source == this) return 0;
  char16_t data[kTextChars] = {};
  int counterFlag = 0, variableFlag = 0;
  source->CopyToOther(2, data, kTextChars, &counterFlag, &variableFlag);
  std::u16string merged;
  MergeCountFieldFormatWithNewData(merged, text_.format, data);
  if (merged.size() > std::size_t(kTextMaxChars)) return 0;
  Store(text_.content, merged);
  label_->Depend().UpdateDependentFieldsEx(0, this, rec_.name, text_.content);
  if (!IsFreeAngle()) {
    const SIZE extent = MeasureText(ExpandedContent(merged, kTextChars * 2));
    if (extent.cx > 0) NewWidthUpdateFieldRect(&rec_.box, extent.cx, QuarterTurns());
  }
  ClearTextScaling();
  return 1;
}

int CFldAutonumText::RefreshField(HDC) {
  RECT rect = PrinterRectangle();
  if (text_.dataSource == kDataOtherFields)
    TakeDataFromNamedField();
  else if (text_.dataSource == kDataDatabase)
    RefreshFieldSingleLineText(&rect);
  return 1;
}

void CFldAutonumText::UpdateDependentsWithText(const char16_t* text) {
  const std::u16string content(View(text_.content));
  const std::uint16_t type = rec_.fieldType;
  Store(text_.content, text);
  rec_.fieldType = kFieldText;
  label_->Depend().UpdateAllDependencies(0);
  rec_.fieldType = type;
  Store(text_.content, content);
}

int CFldAutonumText::Print(HDC dc, RECT* printerRect, int) {
  if (!label_) return 0;
  tagPRINT_JOB& job = label_->Data().job;
  RemoveLineBreaksFromContent();
  job.realDbBitmap2 = 1;  // the field changes from label to label
  const std::u16string ttName = FontName();
  if (text_.dataSource == kDataFixed && !(text_.textFlags & kTxtFromDatabase) && label_->Data().printing)
    Printer().FixedData();
  TakeDataFromNamedField();
  // while a job runs the index comes from the job's count of labels (or its preset index)
  if (job.passRunning) SetAutoIndex(GetCurrentAutofieldIndex());
  // a value made is written whole with its end; a room cleared label by label cost more
  char16_t text[kTextChars];
  text[0] = 0;
  const bool global = GlobalCounterInJob();
  const int made = global ? GlobalCounterTextForLabel(text, kTextChars) : GetCurrentAutoString(text, kTextChars);
  if (!made) return wrapped_ || global ? 0 : 1;  // the job stops rather than repeat a value
  if (PrintIndex() != 0) UpdateDependentsWithText(text);
  if (rec_.printDisabled) return 1;
  SetCurrentColor(rec_.headNumber, rec_.backSide);
  Printer().SelectColour(label_->GetCurrentHead());
  Printer().VariableField();
  // a printer that counts by itself, and a picture, take the counter's settings
  if (job.printerSerialises || job.printerCounterDefined || text_.fontId == 0) SendPrinterCounterRecord();
  RECT rect = printerRect ? *printerRect : PrinterRectangle();
  std::u16string printText(text);
  if ((text_.textFlags & kTxtSuppressZeros) || rec_.name[0] == u'#') {
    StripNumberZeros(printText);
    if (!IsFreeAngle()) {
      const SIZE extent = MeasureText(ExpandedContent(printText, kTextChars * 2));
      if (extent.cx > 0) NewWidthUpdateFieldRect(&rec_.box, extent.cx, QuarterTurns());
      rect = PrinterRectangle();
    }
  }
  return StandardTextPrint(&rect, printText.c_str(), ttName.c_str(), dc, 0);
}

int CFldAutonumText::pCheckSerial(tagLABEL_NEW* record, int allowMultiUp) {
  if (!label_) return 0;
  if (record && (record->columns > 1 || record->rows > 1) && !allowMultiUp) return 0;
  // a global counter is never one the printer counts
  if (GlobalCounterStopsPrinterSerial()) return 0;
  if (!rec_.printDisabled) ++label_->Data().job.printerCounters;
  return CheckIfPrinterSupportThisTextAutoField();
}
