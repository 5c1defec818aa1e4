// A linear barcode field's content taken from its source: other fields (by name, joined
// names or a formula) and label variables.
#include <algorithm>

#include "engine/barcodefields/BarTypes.h"
#include "engine/barcodefields/BarUtils.h"
#include "engine/barcodefields/FixedText.h"
#include "engine/barcodefields/Fld1DBar.h"
#include "engine/label/Depend.h"
#include "engine/label/Formula.h"
#include "engine/label/Label.h"

using fixedtext::Store;
using fixedtext::View;
using namespace bartypes;

namespace {

// Whether the reference asks for the decimal separator to go: '0' after its second ':'.
bool DropsDecimalSeparator(std::u16string_view reference) {
  std::size_t first = reference.find(u':');
  if (first == std::u16string_view::npos) return false;
  std::size_t second = reference.find(u':', first + 1);
  return second != std::u16string_view::npos && second + 1 < reference.size() && reference[second + 1] == u'0';
}

bool IsCounterField(const CField* f) {
  return f && (f->Record().fieldType == kFieldAutonumText || f->Record().fieldType == kFieldAutonumBarcode);
}

}  // namespace

int CFld1DBar::CopyAutoBARInfoFromOtherField(const char16_t* reference) {
  if (!label_ || !reference) return 0;
  const std::u16string name = ExtractOtherFieldName(reference);
  const bool joined = name.find(u'+') != std::u16string::npos;
  CField* source = joined ? nullptr : label_->Depend().FindOtherField(name.c_str());
  const CFormula* formula = label_->GetFormula();
  const bool isFormula = !source && formula && formula->Formula_IsValid(label_, rec_.fieldType, name.c_str());
  if (!source && !isFormula && !(joined && label_->Depend().SearchForOtherFieldName(name.c_str()) >= 0)) return 0;

  // Counted from 1 (0 and 1 both mean the first character), a counter's start as it is.
  const int start = IsCounterField(source) ? bar_.startPos + 1 : bar_.startPos;
  char16_t buffer[kBarTextChars] = {};
  int automatic = 0, concatenated = 0, counterFlag = 0, variableFlag = 0;
  if (source)
    source->CopyToOther(1, buffer, kBarTextChars, &counterFlag, &variableFlag);
  else
    CopyOtherFields(1, buffer, kBarTextChars, reference, &automatic, &concatenated, 0);
  std::u16string data(buffer);
  if (data.empty()) return 0;

  if (rec_.fieldType == kFieldBarcode && DropsDecimalSeparator(reference)) {
    std::size_t at = data.find_first_of(u".,");
    if (at != std::u16string::npos) data.erase(at, 1);
  }
  if (bar_.format[0]) {
    MakeContentFromOther(bar_.content, bar_.format, data.c_str(), start);
  } else {
    std::size_t from = start > 1 ? std::size_t(start - 1) : 0;
    Store(bar_.content, from < data.size() ? std::u16string_view(data).substr(from) : std::u16string_view());
  }
  if (bar_.includeCheckDigit) FixupContent();
  if (bar_.barType == kEan128 && (bar_.options & barcheck::kOptApplicationId))
    CBarUtils::FixupEanAiCheckDigits(bar_.content, kBarTextChars);
  return 1;
}

int CFld1DBar::RefreshField1Bar(std::u16string* previous) {
  if (previous) {
    barcheck::Context context = CheckContext();
    *previous = context.expandDates ? context.expandDates(View(bar_.content)) : std::u16string(View(bar_.content));
  }
  switch (bar_.dataSource) {
    case '"':
      if (View(bar_.name) == View(rec_.name)) return 1;
      CopyAutoBARInfoFromOtherField(bar_.name);
      if (bar_.includeCheckDigit && fault_.ok()) AutomaticCalcCheckDigits();
      return fault_.ok();
    case '%': {
      char16_t value[kBarTextChars] = {};
      if (!GetVariableDataFromNameAndType(value, kBarTextChars, bar_.name)) return 1;  // no such variable
      return ApplySourceValue(value).ok();
    }
    default:
      return 1;  // fixed and prompted data stay; database values come through ApplySourceValue
  }
}
