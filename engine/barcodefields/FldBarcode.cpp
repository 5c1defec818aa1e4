#include "engine/barcodefields/FldBarcode.h"

#include "engine/barcodefields/BarTypes.h"
#include "engine/barcodefields/FixedText.h"
#include "engine/barcodefields/FldAutonumBarcode.h"
#include "engine/label/Depend.h"
#include "engine/label/FieldFactory.h"
#include "engine/label/Label.h"
#include "engine/label/LabelDriver.h"

using fixedtext::View;
using namespace bartypes;

namespace {
constexpr int kSubRgbColour = 232;
constexpr int kSubColour = 93;
constexpr int kSubVariableField = 76;
constexpr int kSubFixedData = 188;

}  // namespace

CFldBarcode::CFldBarcode(CLabel* label) : CFld1DBar(label) {}

int CFldBarcode::Draw(HDC dc, int pass) {
  if (pass != rec_.prePrinted) return 1;
  DrawBarcodeField(dc, pass, 0);
  return 1;
}

int CFldBarcode::Print(HDC, RECT* box, int) {
  if (!label_ || !box) return 0;
  const char source = bar_.dataSource;
  const std::u16string content(View(bar_.content));
  std::u16string expanded = content;
  const barcheck::Context context = CheckContext();
  if (context.expandDates) expanded = context.expandDates(content);
  const bool datesExpanded = expanded != content;
  if (IsFieldDisabled() && source != '#' && source != '"') return 1;
  const int enabled = !IsFieldDisabled();
  if (IsColorGivenInRGB() && CanFieldHaveColorValueAsRGB())
    label_->GetPrinterName(nullptr, kSubRgbColour, std::intptr_t(GetRGBcolor(0)));
  else
    label_->GetPrinterName(nullptr, kSubColour, rec_.headNumber);
  const bool printerVariable = GetPrinterVariable() != 0;
  if (printerVariable && enabled) label_->GetPrinterName(nullptr, kSubVariableField, 0);
  switch (source) {
    case ' ':
      if (!(bar_.hibcFlags & kFromDatabase) && !datesExpanded && !printerVariable)
        label_->GetPrinterName(nullptr, kSubFixedData, 0);
      break;
    case '!':
      if (!printerVariable && enabled) label_->GetPrinterName(nullptr, kSubVariableField, 0);
      break;
    case '"': {
      // the label's refresh has brought the content up to date before printing
      if (enabled) label_->GetPrinterName(nullptr, kSubVariableField, 0);
      // a copy of a counter in a job the printer counts itself counts with it
      std::u16string reference(View(bar_.name));
      int index = -1, kind = 0;
      if (enabled && label_->Data().job.printerSerialises && CheckIfOtherFieldIsAuto(reference, &index, &kind))
        if (auto* counter = dynamic_cast<CFldAutonumBarcode*>(label_->Depend().FieldAt(index)))
          SendCounterSettings(counter->Bar());
      break;
    }
    case '#':
      if (enabled) label_->GetPrinterName(nullptr, kSubVariableField, 0);
      break;
    default:
      break;
  }
  if (SkipAddonBarcodeSendTogetherWithMother()) return 1;
  return StandarBarPrint(box, bar_.printAsBitmap ? expanded.c_str() : content.c_str(), 0);
}

void CFldBarcode::UpdateStatusWindow() {}

int CFldBarcode::RefreshField(HDC) {
  if (bar_.dataSource == ' ') return 1;
  std::u16string previous;
  return RefreshField1Bar(&previous);
}

int CFldBarcode::OkToResizeWithMouse() {
  if (bar_.barType != kDataBar) return 1;
  const int kind = bar_.options & kDataBarTypeMask;
  // the stacked DataBar kinds keep their shape
  return kind == 2 || kind == 3 || kind == kDataBarExpandedStacked ? 0 : 1;
}

int CFldBarcode::CheckIfFieldDataChangesDuringPrint() {
  if (bar_.dataSource == '#') return 1;
  if (HasFieldAutomaticData()) return 1;
  return CheckIfBarcodeIsAiSerial();
}

void RegisterLinearBarcodeFields() {
  RegisterFieldType(kFieldBarcode, [](CLabel* label) -> CField* { return new CFldBarcode(label); });
  RegisterFieldType(kFieldAutonumBarcode, [](CLabel* label) -> CField* { return new CFldAutonumBarcode(label); });
}
