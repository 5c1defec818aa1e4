// A linear barcode field's content taken from its source: other fields (by name, joined
// names or a formula), a database server and label variables.
#include <algorithm>

#include "engine/core/util/FixedText.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/label/barcode/BarUtils.h"
#include "engine/barcodefields/Fld1DBar.h"
#include "engine/label/content/Depend.h"
#include "engine/label/content/Formula.h"
#include "engine/label/model/Label.h"
#include "engine/label/content/LabelDbValues.h"

using fixedtext::Store;
using fixedtext::View;
using namespace bartypes;

namespace {

constexpr std::size_t kUpdateChars = 1999;   // data of one changed source
constexpr std::size_t kRefreshChars = 399;   // data of all sources read again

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

// The data the reference gives, with the start position it is read from.
struct OtherData {
  bool found = false;   // the reference names a field or is a formula
  CField* source = nullptr;  // the single source field, when the reference names one
  int start = 0;
  std::u16string data;
};

OtherData ReadOtherData(CField& self, CLabel* label, const char16_t* reference, int startPos, std::size_t capacity) {
  OtherData out;
  if (!label || !reference) return out;
  const std::u16string name = CField::ExtractOtherFieldName(reference);
  const bool joined = name.find(u'+') != std::u16string::npos;
  out.source = joined ? nullptr : label->Depend().FindOtherField(name.c_str());
  const CFormula* formula = label->GetFormula();
  const bool isFormula =
      !out.source && formula && formula->Formula_IsValid(label, self.Record().fieldType, name.c_str());
  out.found = out.source || isFormula || (joined && label->Depend().SearchForOtherFieldName(name.c_str()) >= 0);
  if (!out.found) return out;
  // Counted from 1 (0 and 1 both mean the first character), a counter's start as it is.
  out.start = IsCounterField(out.source) ? startPos + 1 : startPos;
  std::u16string buffer(capacity + 1, u'\0');
  int automatic = 0, concatenated = 0, counterFlag = 0, variableFlag = 0;
  if (out.source)
    out.source->CopyToOther(1, buffer.data(), int(capacity + 1), &counterFlag, &variableFlag);
  else
    self.CopyOtherFields(1, buffer.data(), int(capacity + 1), reference, &automatic, &concatenated, 0);
  out.data.assign(buffer.c_str());
  if (self.Record().fieldType == kFieldBarcode && DropsDecimalSeparator(reference)) {
    std::size_t at = out.data.find_first_of(u".,");
    if (at != std::u16string::npos) out.data.erase(at, 1);
  }
  return out;
}

void RemoveLineEnds(std::u16string& text) {
  text.erase(std::remove_if(text.begin(), text.end(), [](char16_t c) { return c == u'\r' || c == u'\n'; }),
             text.end());
}

}  // namespace

void CFld1DBar::SendCounterNotices(int value, bool withNext) {
  if (!label_ || rec_.printDisabled) return;
  label_->Printer().VariableField();
  // The counter settings go where the counting is drawn here or done by the printer.
  const bool printerCounts = label_->Data().job.printerCounters > 0;
  if (!bar_.printAsBitmap && !printerCounts) return;
  SendCounterSettings(bar_);
  if (withNext) label_->Printer().BeforeField(value);
}

int CFld1DBar::CopyAutoBARInfoFromOtherField(const char16_t* reference) {
  OtherData other = ReadOtherData(*this, label_, reference, bar_.startPos, kBarTextChars - 1);
  if (!other.found) return 0;
  if (other.data.empty()) {
    if (!IsCounterField(other.source)) return 0;
    // A counter that gave nothing: its current value for this copy of the label.
    const auto& state = label_->Data().printState;
    other.source->SetAutoIndex(std::int64_t(state.printedCount) + state.startOffset);
    char16_t counter[kBarTextChars] = {};
    other.source->GetCurrentAutoString(counter, kBarTextChars);
    if (!counter[0]) return 0;
    MakeContentFromOther(bar_.content, bar_.format, counter, other.start);
    const std::u16string_view mask = View(bar_.format);
    const auto stars = std::count(mask.begin(), mask.end(), u'*');
    const int used = int(View(counter).size()) - (bar_.startPos ? bar_.startPos - 1 : 0);
    if (used < stars) SendCounterNotices(0, false);
    return 1;
  }

  if (bar_.format[0]) {
    MakeContentFromOther(bar_.content, bar_.format, other.data.c_str(), other.start);
  } else {
    std::size_t from = other.start > 1 ? std::size_t(other.start - 1) : 0;
    Store(bar_.content, from < other.data.size() ? std::u16string_view(other.data).substr(from) : std::u16string_view());
  }
  if (bar_.includeCheckDigit) FixupContent();
  if (bar_.barType == kEan128 && (bar_.options & barcheck::kOptApplicationId))
    CBarUtils::FixupEanAiCheckDigits(bar_.content, kBarTextChars);
  int flag = 0, count = 0, length = 0;
  if (bIsFieldOKComposed(reference, &flag, &count, &length)) SendCounterNotices(flag, true);
  return 1;
}

int CFld1DBar::RefreshField1Bar(std::u16string* previous) {
  if (previous) {
    barcheck::Context context = CheckContext();
    *previous = context.expandDates ? context.expandDates(View(bar_.content)) : std::u16string(View(bar_.content));
  }
  std::u16string value;
  switch (bar_.dataSource) {
    case kDataOtherFields: {
      if (View(bar_.name) == View(rec_.name)) return 1;
      const std::u16string before(View(bar_.content));
      CopyAutoBARInfoFromOtherField(bar_.name);
      if (bar_.includeCheckDigit && fault_.ok()) AutomaticCalcCheckDigits();
      WidenAfterNewContent(before, true);
      return fault_.ok();
    }
    case kDataDatabase: {
      if (!label_) return 1;
      char16_t buffer[kBarTextChars] = {};
      int error = 0;
      CLabelDbValues& db = label_->DbValues();
      const int answer =
          db.myRequestDataFromDBserver(bar_.databaseNumber, bar_.name, buffer, kBarTextChars, bar_.format, 1, &error);
      if (answer < 0) {
        databaseError_ = 1;
        db.DisplayDatabaseError(nullptr, bar_.databaseNumber, answer, bar_.name);
        return 0;
      }
      databaseError_ = 0;
      value = buffer;
      break;
    }
    case kDataVariable: {
      char16_t buffer[kBarTextChars] = {};
      if (!GetVariableDataFromNameAndType(buffer, kBarTextChars, bar_.name)) return 1;  // no such variable
      value = buffer;
      break;
    }
    default:
      return 1;  // fixed and prompted data stay
  }
  RemoveLineEnds(value);
  const std::u16string before(View(bar_.content));
  const bool ok = ApplySourceValue(value).ok();
  if (ok && label_) label_->Depend().UpdateDependentFieldsEx(0, this, rec_.name, bar_.content);
  if (ok) WidenAfterNewContent(before, true);
  return ok;
}

// --- Updates after a source changed ---

void CFld1DBar::UpdateFieldFromOtherFieldData(int sizeFlag, const char16_t* changedName, const char16_t*, int,
                                              char16_t* reference) {
  BarUpdateFieldFromOtherFieldData(sizeFlag, changedName, reference);
}

void CFld1DBar::RefreshDataFromOtherFields(int sizeFlag) {
  if (bar_.dataSource == kDataOtherFields) BarRefreshDataFromOtherFields(sizeFlag, bar_.name);
}

void CFld1DBar::WidenAfterNewContent(const std::u16string& before, bool allowed) {
  if (!allowed || bar_.alignment != 0 || !label_ || View(bar_.content) == before) return;
  const int type = CompatibleBarcodeType(bar_.barType);
  const int was = GetNormalBarCodeWidth(type, before, rotation());
  const int now = GetNormalBarCodeWidth(type, std::u16string(View(bar_.content)), rotation());
  if (now > 0 && now != was) NewWidthUpdateFieldRect(&rec_.box, now, rotation());
}

int CFld1DBar::RebuildFromOtherData(int sizeFlag, const char16_t* reference, std::size_t capacity) {
  OtherData other = ReadOtherData(*this, label_, reference, bar_.startPos, capacity);
  if (!other.found) return 0;
  std::u16string mask(View(bar_.format));
  const int start =
      InitFormatFromStartpos(mask, other.data.c_str(), other.start, (bar_.counterFlags & kCntFixedLength) != 0);
  const std::u16string before(View(bar_.content));
  std::u16string content;
  if (IsAutonum()) {
    MergeCountFieldFormatWithNewData(content, mask.c_str(), other.data.c_str());
  } else {
    char16_t built[kBarTextChars] = {};
    Store(built, before);
    MakeContentFromOther(built, mask.c_str(), other.data.c_str(), start);
    content = built;
  }
  if (content.size() >= kBarTextChars || mask.size() >= kBarTextChars) {
    Report({barcheck::Fault::kTooLong, int(kBarTextChars) - 1});
    return 0;
  }
  Store(bar_.format, mask);
  Store(bar_.content, content);
  if (bar_.content[0]) FixupContent();
  // compared with the check digits in place, so that reading the same data again is no change
  const bool changed = View(bar_.content) != before;
  if (changed && label_) label_->Depend().UpdateDependentFieldsEx(0, this, rec_.name, bar_.content);
  WidenAfterNewContent(before, sizeFlag != 0);
  return changed ? 2 : 1;
}

int CFld1DBar::BarUpdateFieldFromOtherFieldData(int sizeFlag, const char16_t* changedName,
                                                const char16_t* reference) {
  if (!reference || !changedName || !ReferenceNamesField(reference, changedName)) return 0;
  return RebuildFromOtherData(sizeFlag, reference, kUpdateChars) != 0;
}

int CFld1DBar::BarRefreshDataFromOtherFields(int sizeFlag, const char16_t* reference) {
  const int result = RebuildFromOtherData(sizeFlag, reference, kRefreshChars);
  if (result == 2 && label_) label_->SetLabelModified(1);
  return result != 0;
}
