#include "engine/label/Depend.h"

#include <string>

#include "engine/label/Field.h"
#include "engine/label/FieldList.h"
#include "engine/label/Label.h"

namespace {
bool IsNameSeparator(char16_t c) { return c == u'(' || c == u')' || c == u'*' || c == u'+' || c == u'-' || c == u'/'; }
constexpr std::size_t kMaxNameChars = 399;
constexpr std::size_t kMaxPartChars = 49;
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
