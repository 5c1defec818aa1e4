#include "engine/barcodefields/FldBarcode.h"

#include <algorithm>
#include <vector>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "engine/barcodefields/BarText.h"
#include "engine/core/labelif/DataSource.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/core/util/FixedText.h"
#include "engine/barcodefields/FldAutonumBarcode.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/language/Language.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/content/Depend.h"
#include "engine/label/model/FieldFactory.h"
#include "engine/label/model/Label.h"
#include "engine/label/printer/FieldDots.h"
#include "engine/printing/driver/LabelDriver.h"
#include "engine/label/barcode/Ean128.h"

using fixedtext::Store;
using fixedtext::View;
using namespace bartypes;

namespace {
constexpr unsigned kCannotPrint = prncap::k2NoBitmaps | prncap::k2NoLinearBarcodes;  // both: the field cannot print
constexpr int kComposeChars = 999;  // the joined data of a field's sources
constexpr int kStatusStart = 44, kStatusEnd = 46;  // application host events around a status update

}  // namespace

CFldBarcode::CFldBarcode(CLabel* label) : CFld1DBar(label) {}

int CFldBarcode::Draw(HDC dc, int pass) {
  if (pass != rec_.prePrinted) return 1;
  DrawBarcodeField(dc, pass, 0);
  return 1;
}

namespace {

// "V:" and a name that is not a plain number: a label variable the driver keeps.
bool NamesDriverVariable(std::u16string_view reference) {
  if (reference.size() < 2 || (reference[0] != u'V' && reference[0] != u'v') || reference[1] != u':') return false;
  const std::u16string_view rest = reference.substr(2);
  return rest.empty() || rest.find_first_not_of(u"0123456789") != std::u16string_view::npos;
}

}  // namespace

RECT CFldBarcode::PrintBox() const { return fielddots::PrintBox(label_, rec_.box); }

bool CFldBarcode::FitBoxToContent() {
  if (bar_.alignment != 0) return false;
  const RECT before = rec_.box;
  const int width = GetNormalBarCodeWidth(CompatibleBarcodeType(bar_.barType), std::u16string(View(bar_.content)),
                                          rotation());
  if (width > 0) NewWidthUpdateFieldRect(&rec_.box, width, rotation());
  const RECT& now = rec_.box;
  return before.left != now.left || before.top != now.top || before.right != now.right || before.bottom != now.bottom;
}

CFldBarcode::OtherSources CFldBarcode::FindOtherSources() {
  OtherSources o;
  o.found.assign(kComposeChars + 1, 0);
  o.gotData = label_->bCheckIfOtherFieldsAreAuto(this, bar_.name, &o.index, &o.automatic, &o.concatenated,
                                                 o.found.data()) != 0;
  return o;
}

int CFldBarcode::PrintFromOtherFields(RECT* box, bool enabled, const OtherSources& o) {
  if (o.automatic) {
    if (enabled) label_->Printer().VariableField();
    // the mask of a single counter source; several sources have none the printer could use
    char16_t content[kBarTextChars] = {}, mask[kBarTextChars] = {};
    CField* source = label_->Depend().FieldAt(o.index);
    if (!o.concatenated && source) source->GetFieldContentAndFormat(content, mask, 0);
    label_->Printer().FieldMask(mask, 0);
    // a copy of a counter in a job the printer counts itself counts with it
    if (enabled && label_->Data().job.printerSerialises)
      if (auto* counter = dynamic_cast<CFldAutonumBarcode*>(source)) SendCounterSettings(counter->Bar());
  } else if (enabled && (o.gotData || NamesDriverVariable(View(bar_.name)))) {
    std::u16string names = ExtractOtherFieldName(bar_.name);
    names.push_back(0);
    label_->Printer().VariableField(names.data(), 0);
  }
  // the sources' masks that counters left while printing become the mask the driver gets
  const std::u16string_view sourceMasks = View(label_->Data().otherFieldFormats);
  if (!sourceMasks.empty())
    pendingMask_ = MergeFormatWithFormatFromOtherFields(label_->Data().otherFieldFormats, bar_.format);
  // a counter source changes the label's fields
  if (RebuildFromOtherData(0, bar_.name, kBarTextChars - 1) == 1 && o.automatic)
    label_->Depend().UpdateDependentFieldsEx(0, this, rec_.name, bar_.content);
  if (FitBoxToContent()) *box = PrintBox();
  return 1;
}

int CFldBarcode::FetchFromDatabase(RECT* box, bool enabled) {
  NoteChangingDataPrinted();
  if (FitBoxToContent()) *box = PrintBox();
  // fetched, fixed up and handed to the dependent fields; an error fails the field
  if (!RefreshField1Bar(nullptr)) return 0;
  if (enabled && FitBoxToContent()) *box = PrintBox();
  return 1;
}

void CFldBarcode::SendDatabaseMarks(bool enabled) {
  if (enabled) label_->Printer().VariableField();
  label_->Printer().BarcodeRecord(reinterpret_cast<std::intptr_t>(&bar_));
  if (!enabled || !bar_.printAsBitmap) return;
  std::intptr_t* block = label_->Data().job.counterSettings;
  std::fill(block, block + 4, 0);
  block[9] = 0;
  SendCounterBlock();
}

int CFldBarcode::Print(HDC, RECT* box, int) {
  if (!label_ || !box) return 0;
  const char source = bar_.dataSource;
  // fixed data as the printer's own barcode: a band that writes nothing for it (a driver's
  // scan pass) needs none of its print
  if (source == kDataFixed && !bar_.printAsBitmap && !IsFieldDisabled() &&
      label_->Printer().BandPrinterBarcode())
    return 1;
  std::u16string content(View(bar_.content));
  const barcheck::Context context = CheckContext();
  // without a date escape the expansion reads as the content: no copy made
  std::u16string expanded;
  bool datesExpanded = false;
  auto expand = [&] {
    datesExpanded = context.expandDates && CLabel::HasSpecialFields(content);
    if (datesExpanded) {
      expanded = context.expandDates(content);
      datesExpanded = expanded != content;
    }
  };
  expand();
  if (IsFieldDisabled() && source != kDataDatabase && source != kDataOtherFields) return 1;
  const bool enabled = !IsFieldDisabled();
  // The data is known and checked before the driver hears of the field: a colour, a
  // variable-field mark or a record sent for a field that then prints nothing would apply
  // to the next field.
  OtherSources others;
  if (source == kDataOtherFields) others = FindOtherSources();
  if (source == kDataDatabase) {
    if (!FetchFromDatabase(box, enabled)) return 0;
    content = View(bar_.content);
    expand();
  }
  const bool counters = others.automatic != 0;
  const std::u16string& printed = bar_.printAsBitmap && datesExpanded ? expanded : content;
  const bool withMother = enabled && SkipAddonBarcodeSendTogetherWithMother();
  std::optional<PrintedData> checked;
  if (enabled && !withMother) {
    checked = PrintableData(printed.c_str(), counters ? 1 : 0, &context);
    if (!checked) return 0;
  }

  if (IsColorGivenInRGB() && CanFieldHaveColorValueAsRGB())
    label_->Printer().RgbColour(std::intptr_t(GetRGBcolor(0)));
  else
    label_->Printer().SelectColour(rec_.headNumber);
  const bool printerVariable = GetPrinterVariable() != 0;
  if (printerVariable && enabled) label_->Printer().VariableField();
  pendingMask_.clear();
  switch (source) {
    case kDataFixed:
      if (!(bar_.hibcFlags & kFromDatabase) && !datesExpanded && !printerVariable)
        label_->Printer().FixedData();
      break;
    case kDataOperator:
      if (!printerVariable && enabled) label_->Printer().VariableField();
      break;
    case kDataOtherFields:
      // printed as the label's refresh left it; the rebuild serves the fields that follow
      PrintFromOtherFields(box, enabled, others);
      break;
    case kDataDatabase:
      SendDatabaseMarks(enabled);
      if (!enabled) return 1;
      break;
    default:
      break;
  }
  if (!pendingMask_.empty()) {
    if (counters && enabled) SendCounterBlock();
    label_->Printer().FieldMask(pendingMask_.data(), 0);
    pendingMask_.clear();
  }
  if (!enabled) return 1;
  if (withMother) return 1;
  // Fixed data without dates reads the same as it did when it was checked above, and working
  // it out asked the driver nothing: the form is printed as it is. Date escapes are read
  // again, as the driver is asked about them again.
  if (source == kDataFixed && checked && !CLabel::HasSpecialFields(printed))
    return StandarBarPrint(box, printed.c_str(), std::move(*checked), &context);
  return StandarBarPrint(box, printed.c_str(), counters ? 1 : 0);
}

void CFldBarcode::UpdateStatusWindow() {
  CAppIf* app = label_ ? label_->GetAppIf() : nullptr;
  if (app) app->Send(kStatusStart, nullptr);
  const RECT& b = rec_.box;
  UpdateStatusPos(b.left, b.top, b.right - b.left, b.bottom - b.top);
  UpdateCommonProperties();
  UpdateCommonAlign(1, bar_.alignment);
  if (!app) return;
  char16_t barType[200] = {};
  GetBarcodeTextWithDots(barType, 200);
  char16_t title[256] = {};
  if (label_->GetWorkspace()) label_->GetWorkspace()->Language().LoadTextString(engtext::IDSR_BARCODE, title, 256);
  app->SetFieldStatusText(0, title, barType);
  app->Send(kStatusEnd, nullptr);
}

int CFldBarcode::RefreshField(HDC) {
  if (bar_.dataSource == kDataFixed) return 1;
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
  if (bar_.dataSource == kDataDatabase) return DatabaseFieldConstantDuringPrinting() ? 0 : 1;
  if (bar_.dataSource == kDataOtherFields && label_) {
    int index = -1, automatic = 0, concatenated = 0;
    label_->bCheckIfOtherFieldsAreAuto(this, bar_.name, &index, &automatic, &concatenated, nullptr);
    if (automatic) return 1;
  }
  if (HasFieldAutomaticData()) {
    // date escapes change unless the printer fills them itself
    const LabelPrinter printer = Printer();
    if (!printer.HasHost()) return 1;
    std::u16string data(View(bar_.content));
    data.resize(kBarTextChars, u'\0');
    if (!printer.SupportsDateField(prncap::kDateFields, 0, data.data(), int(data.size()))) return 1;
  }
  if (!CheckIfBarcodeIsAiSerial() || !label_) return 0;
  int step = 0;
  label_->Ean128().StartAiSerialNumbering(&step);
  return step != 0 ? 1 : 0;
}

int CFldBarcode::UpdateDatabaseFieldAfterPrint() {
  if (bar_.dataSource != kDataDatabase || bar_.alignment != 0) return 0;
  FitBoxToContent();
  return 1;
}

void CFldBarcode::UpdateFieldFormatFromOther(const char16_t* name, const char16_t* oldFormat,
                                             const char16_t* newFormat) {
  if (bar_.dataSource != kDataOtherFields || !name) return;
  std::u16string upper(name);
  for (char16_t& c : upper)
    if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
  std::u16string mask(View(bar_.format));
  // the content keeps the mask's marks of special characters in place
  UpdateMultifieldFormat(0, upper.c_str(), bar_.name, oldFormat, newFormat, bar_.content, mask,
                         (bar_.counterFlags & kCntFixedLength) != 0);
  if (mask.size() < kBarTextChars) Store(bar_.format, mask);
}

int CFldBarcode::ImpossibleToPrintField() { return ImpossibleToPrintField(unsigned(Printer().Capabilities2())); }

int CFldBarcode::ImpossibleToPrintField(unsigned answer) {
  return (answer & kCannotPrint) == kCannotPrint ? 1 : 0;
}

void RegisterLinearBarcodeFields() {
  RegisterFieldType(kFieldBarcode, [](CLabel* label) -> CField* { return new CFldBarcode(label); }, bartext::kBarPropTable);
  RegisterFieldType(kFieldAutonumBarcode, [](CLabel* label) -> CField* { return new CFldAutonumBarcode(label); }, bartext::kBarPropTable);
}
