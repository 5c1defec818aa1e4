#include "engine/label/content/Depend.h"

#include "engine/core/hostif/AppIf.h"
#include "platform/text/WideStrings.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/label/model/Field.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/label/model/LabelData.h"
#include "engine/printing/driver/LabelDriver.h"

namespace {
bool IsNameSeparator(char16_t c) { return c == u'(' || c == u')' || c == u'*' || c == u'+' || c == u'-' || c == u'/'; }
constexpr std::size_t kMaxNameChars = 399;
constexpr std::size_t kMaxPartChars = 49;
constexpr int kDependReferenceChars = 400;
}  // namespace

int CDepend::SearchForOtherFieldName(const char16_t* reference) const {
  CField* field = nullptr;
  return Search(reference, &field);
}

CField* CDepend::FindOtherField(const char16_t* reference) const {
  CField* field = nullptr;
  Search(reference, &field);
  return field;
}

CField* CDepend::FieldAt(int index) const {
  if (index < 0 || !label_) return nullptr;
  CFieldList& list = label_->FieldList();
  for (CField* f = list.FldGetFirstField(); f; f = list.FldGetNextField(f), --index)
    if (index == 0) return f;
  return nullptr;
}

int CDepend::Search(const char16_t* reference, CField** found) const {
  if (!reference || !*reference || !label_) return -1;
  CFieldList& list = label_->FieldList();
  const char16_t* p = reference;
  while (*p) {
    std::u16string name;
    while (*p && !IsNameSeparator(*p)) {
      if (name.size() < kMaxNameChars) name.push_back(*p);
      ++p;
    }
    if (name.empty()) return -1;
    int index = 0;
    for (CField* f = list.FldGetFirstField(); f; f = list.FldGetNextField(f), ++index)
      if (f->IsValidField() && f->MatchFieldNameAsSource(name.c_str())) {
        *found = f;
        return index;
      }
    if (!*p) return -1;
    ++p;
  }
  return -1;
}

int CDepend::OtherFieldNameMatch(const char16_t* reference, const char16_t* name) {
  if (!name || !*name || !reference) return 0;
  const std::u16string wanted(name);
  const char16_t* p = reference;
  for (;;) {
    std::u16string part;
    while (*p && *p != u'+' && *p != u'*') {
      if (part.size() < kMaxPartChars) part.push_back(*p);
      ++p;
    }
    if (part == wanted) return 1;
    // the comparison goes on after the next "+"
    while (*p && *p != u'+') ++p;
    if (!*p) return 0;
    ++p;
  }
}

void CDepend::UpdateAllDependencies(int mode) {
  if (fullNesting_ >= kMaxNesting) return;
  ++fullNesting_;
  LocUpdateAllDependencies(mode);
  if (fullNesting_ == 1) RefreshFieldsFromOtherFields(mode);
  --fullNesting_;
}

void CDepend::LocUpdateAllDependencies(int mode) {
  if (passNesting_ >= kMaxNesting || !label_ || !data_) return;
  ++passNesting_;
  data_->contentChanged = 0;
  CFieldList& list = label_->FieldList();
  if (!list.FldGetFirstField()) {
    --passNesting_;
    return;
  }
  const std::int32_t savedPass = data_->dependencyPass;
  data_->dependencyPass = 1;
  if (!data_->formatDefined) {
    data_->dependencyPass = savedPass;
    --passNesting_;
    return;
  }
  // Only fields that name a source can take anything from one: with none, no source needs its
  // content read, and each source walks those fields alone rather than the whole list.
  const std::vector<CField*> dependents = FieldsNamingOthers();
  for (CField* f = list.FldGetFirstField(); f && !dependents.empty(); f = list.FldGetNextField(f)) {
    char16_t name[kFieldNameChars + 1] = {};
    if (f->FieldCanBeSourceForOthers(name)) UpdateDependentFields(mode, f, name, dependents);
  }
  // a field whose content changed may be the source of others: let the chain settle
  if (data_->contentChanged) UpdateAllDependencies(mode);
  label_->ConvertUpperCaseFieldsToUpperCase();
  if (data_->busy > 0) --data_->busy;
  --passNesting_;
  data_->dependencyPass = savedPass;
}

void CDepend::RefreshFieldsFromOtherFields(int mode) {
  if (!label_ || !data_) return;
  CFieldList& list = label_->FieldList();
  for (CField* f = list.FldGetFirstField(); f; f = list.FldGetNextField(f))
    if (f->IsValidField()) f->RefreshDataFromOtherFields(mode);
  data_->otherFieldFormats[0] = 0;
}

std::vector<CField*> CDepend::FieldsNamingOthers() const {
  std::vector<CField*> fields;
  if (!label_) return fields;
  CFieldList& list = label_->FieldList();
  for (CField* f = list.FldGetFirstField(); f; f = list.FldGetNextField(f)) {
    // the field classes write at most 400 and a terminator, and read nothing of it: a room
    // cleared for every field of every pass cost more than the question
    char16_t reference[kDependReferenceChars + 1];
    reference[0] = 0;
    if (f->IsValidField() && f->GetFieldOtherFieldName(reference)) fields.push_back(f);
  }
  return fields;
}

void CDepend::UpdateDependentFields(int mode, CField* source, const char16_t* sourceName) {
  UpdateDependentFields(mode, source, sourceName, FieldsNamingOthers());
}

void CDepend::UpdateDependentFields(int mode, CField* source, const char16_t* sourceName,
                                    const std::vector<CField*>& dependents) {
  if (!source || dependents.empty()) return;
  constexpr int kChars = 2000;
  std::vector<char16_t> content(kChars + 1, 0), format(kChars + 1, 0);
  source->GetFieldContentAndFormat(content.data(), format.data(), 1);
  UpdateDependentFieldsEx(mode, source, sourceName, content.data(), dependents);
}

void CDepend::UpdateDependentFieldsEx(int mode, CField* source, const char16_t* sourceName,
                                      const char16_t* content) {
  UpdateDependentFieldsEx(mode, source, sourceName, content, FieldsNamingOthers());
}

void CDepend::UpdateDependentFieldsEx(int mode, CField* source, const char16_t* sourceName, const char16_t* content,
                                      const std::vector<CField*>& dependents) {
  if (!label_ || !sourceName || dependents.empty()) return;
  if (const CAppIf* app = label_->GetAppIf(); app && app->IsUpdateHeld()) return;
  std::u16string upper(sourceName);
  for (char16_t& c : upper)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  for (CField* f : dependents) {
    if (f == source) continue;
    char16_t reference[kDependReferenceChars + 1] = {};
    if (!f->GetFieldOtherFieldName(reference)) continue;
    f->UpdateFieldFromOtherFieldData(mode, upper.c_str(), content ? content : u"", f->FieldContainsCode128CommandCodes(),
                                     reference);
  }
}

void CDepend::UpdateAllAutofieldDependencies() {
  if (!label_ || !data_) return;
  constexpr int kCounterChars = 500;
  const bool twoSided = (data_->rec.flags & kLabelDoubleSided) != 0;
  const auto& state = data_->printState;
  CFieldList& list = label_->FieldList();
  // the fields that name a source, found once for all counters of the label
  std::optional<std::vector<CField*>> dependents;
  for (CField* f = list.FldGetFirstField(); f; f = list.FldGetNextField(f)) {
    if (!f->IsValidField()) continue;
    label_->Printer().PageSide(twoSided && f->IsFieldOnBackSide() ? 1 : 0);
    const int type = f->Record().fieldType;
    if (type != kFieldAutonumText && type != kFieldAutonumBarcode) continue;
    f->SetAutoIndex(std::int64_t(state.printedCount) + state.startOffset);
    // a counter's value is written whole with its end; nothing reads past it
    char16_t text[kCounterChars + 1];
    text[0] = 0;
    if (!f->GetCurrentAutoString(text, kCounterChars + 1) || !text[0]) continue;
    if (state.totalQuantity == 0 && state.printedCount == 0) continue;
    const char dataType = f->GetFieldDataType();
    if ((dataType == kDataFixed || dataType == kDataOperator) && f->FieldName()[0]) {
      if (!dependents) dependents = FieldsNamingOthers();
      UpdateDependentFieldsEx(1, f, f->FieldName(), text, *dependents);
    }
  }
}

void CDepend::UpdateFormatOfDependentFields(CField* source, const char16_t* sourceName, const char16_t* oldFormat,
                                            const char16_t* newFormat) {
  if (!label_ || !sourceName) return;
  CFieldList& list = label_->FieldList();
  for (CField* f = list.FldGetFirstField(); f; f = list.FldGetNextField(f)) {
    if (f == source || !f->IsValidField() || ovn::CompareNoCase(f->FieldName(), sourceName) == 0) continue;
    f->UpdateFieldFormatFromOther(sourceName, oldFormat, newFormat);
  }
}

void CLabel::ConvertUpperCaseFieldsToUpperCase() {
  // each field converts its data when it is marked upper case
  for (CField* f = fieldList_->FldGetFirstField(); f; f = fieldList_->FldGetNextField(f))
    if (f->IsValidField()) f->ConvertToUpperCase();
}
