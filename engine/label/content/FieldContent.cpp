// A field's content from the fields its reference names, quoted literals, a formula, or a
// label variable.
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/text/Numbers.h"
#include "platform/text/Tokens.h"
#include "platform/text/WideStrings.h"
#include "engine/core/util/WideText.h"
#include "engine/label/content/Depend.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/content/Formula.h"
#include "engine/label/model/Label.h"
#include "engine/label/content/LabelVariablesIO.h"

namespace {

constexpr std::size_t kMultiLineWorkChars = 65536;
constexpr std::size_t kAutoPartChars = 99;
constexpr int kContentChars = 2000;

const char16_t* SkipBlanks(const char16_t* p) {
  while (*p == u' ') ++p;
  return p;
}

// The part up to the next "+" and the position after that "+" (or at the end).
const char16_t* NamePart(const char16_t* p, std::u16string& part, std::size_t maxChars = 0) {
  part.clear();
  while (*p && *p != u'+') {
    if (!maxChars || part.size() < maxChars) part.push_back(*p);
    ++p;
  }
  while (!part.empty() && part.back() == u' ') part.pop_back();
  return *p ? p + 1 : p;
}

void AppendLimited(std::u16string& out, const std::u16string& more, std::size_t limit) {
  if (out.size() >= limit) return;
  out.append(more, 0, limit - out.size());
}

bool IsCounterType(int type) { return type == kFieldAutonumText || type == kFieldAutonumBarcode; }

}  // namespace

int CField::ExtractNumDecimals(const char16_t* reference, int* decimals) {
  int value = 0;
  const char16_t* colon = reference ? ovn::FindCharW(reference, u':') : nullptr;
  if (colon) {
    std::u16string number;
    for (const char16_t* p = colon + 1; *p && *p != u':'; ++p) number.push_back(*p);
    int digits = 0;
    value = ovn::ParseIntW(number.c_str(), &digits);
  }
  if (decimals) *decimals = value;
  return value;
}

int CField::CopyOtherFields(int mode, char16_t* text, int capacity, const char16_t* reference, int* automatic,
                            int* concatenated, int firstFieldIndex) {
  if (automatic) *automatic = 0;
  if (concatenated) *concatenated = 0;
  if (!text || capacity < 1) return 0;
  text[0] = 0;
  if (!reference || !label_) return 0;
  int decimals = 0;
  ExtractNumDecimals(reference, &decimals);
  const std::u16string name = ExtractOtherFieldName(reference);
  const CFormula* formula = label_->GetFormula();

  if (formula && formula->Formula_IsValid(label_, mode, name.c_str())) {
    double value = 0;
    char16_t decimal = 0, thousands = 0;
    if (!formula->Formula_GetValue(label_, mode, name.c_str(), &value, &decimal, &thousands)) return 0;
    char number[400];
    std::snprintf(number, sizeof number, "%.*f", std::clamp(decimals, 0, 50), value);
    std::u16string out(number, number + std::min<std::size_t>(std::char_traits<char>::length(number), 99));
    if (decimal) std::replace(out.begin(), out.end(), u'.', decimal);
    CFormula::Formula_InsertThousandDelimitters(out, decimal ? decimal : u'.', thousands);
    ovn::CopyStringW(text, out.c_str(), capacity);
    return 1;
  }

  const std::size_t limit = static_cast<std::size_t>(capacity - 1);
  std::u16string out;
  std::u16string buffer(limit + 1, u'\0');
  int found = 0;
  // Appends a field's copy within the capacity and takes over the flags it set.
  auto copyField = [&](CField* field) {
    if (!field || out.size() >= limit) return;
    const int room = static_cast<int>(limit - out.size()) + 1;
    int a = 0, c = 0;
    buffer[0] = 0;
    field->CopyToOther(mode, buffer.data(), room, &a, &c);
    out.append(buffer.c_str(), std::min<std::size_t>(std::char_traits<char16_t>::length(buffer.c_str()),
                                                     limit - out.size()));
    if (mode == 1) {
      out.push_back(0);
      field->IsRemove128FncCodes(out.data(), out.data());
      out.resize(std::char_traits<char16_t>::length(out.c_str()));
    }
    if (a && automatic) *automatic = 1;
    if (c && concatenated) *concatenated = 1;
    ++found;
  };

  CDepend& depend = label_->Depend();
  // the decimals after ":" are a formula's: the fields are joined by their names alone
  const char16_t* p = SkipBlanks(name.c_str());
  bool first = true;
  while (*p) {
    p = SkipBlanks(p);
    if (*p == u'"') {
      std::u16string literal;
      // a doubled quotation mark inside stands for one, as the pages that accept the literal
      // read it (the rest of the literal was lost)
      for (++p; *p && (*p != u'"' || p[1] == u'"'); ++p) {
        if (*p == u'"') {
          literal.push_back(*++p);
        } else if (*p == u'\\' && (p[1] == u'n' || p[1] == u'r' || p[1] == u't')) {
          ++p;
          literal.push_back(*p == u'n' ? u'\n' : *p == u'r' ? u'\r' : u'\t');
        } else {
          literal.push_back(*p);
        }
      }
      AppendLimited(out, literal, limit);
      while (*p && *p != u'+') ++p;
      if (*p) ++p;
    } else {
      std::u16string part;
      p = NamePart(p, part);
      // The caller's index says whether the first part names a field; the part itself is
      // looked up, so that an unknown first name never takes the next part's field.
      copyField(first && firstFieldIndex < 0 ? nullptr : depend.FindOtherField(part.c_str()));
    }
    first = false;
  }
  ovn::CopyStringW(text, out.c_str(), capacity);
  return found ? 1 : 0;
}

plat::HGLOBAL CField::GetMultiLineContentFromOtherFields(const char16_t* reference) {
  if (HostHoldsUpdates()) return nullptr;
  std::u16string out;
  if (reference && label_) {
    CDepend& depend = label_->Depend();
    std::u16string work(kMultiLineWorkChars, u'\0');
    const char16_t* p = reference;
    while (*(p = SkipBlanks(p))) {
      if (*p == u'"') {
        std::u16string literal;
        p = ovn::UnescapeQuotedW(literal, p + 1);
        AppendLimited(out, literal, kMultiLineWorkChars - 1);
        while (*p && *p != u'+') ++p;
        if (*p) ++p;
        continue;
      }
      std::u16string part;
      p = NamePart(p, part);
      CField* field = depend.FindOtherField(part.c_str());
      if (!field || out.size() >= kMultiLineWorkChars - 1) continue;
      const int room = static_cast<int>(kMultiLineWorkChars - out.size());
      int a = 0, c = 0;
      work[0] = 0;
      field->CopyToOther(1, work.data(), room, &a, &c);
      label_->Filler_ExpandSpecialFields(work.data(), room, 0);
      out += work.c_str();
    }
  }
  plat::HGLOBAL h = plat::GlobalAlloc(plat::GHND, (out.size() + 1) * sizeof(char16_t));
  if (!h) return nullptr;
  auto* dst = static_cast<char16_t*>(plat::GlobalLock(h));
  std::copy(out.begin(), out.end(), dst);
  dst[out.size()] = 0;
  plat::GlobalUnlock(h);
  return h;
}

int CField::CheckIfFieldSourceForOtherMulti(const char16_t* name, const char16_t* reference) {
  if (!name || !reference) return 0;
  const char16_t* p = reference;
  while (p && *p) {
    p = SkipBlanks(p);
    if (*p == u'"') {
      // a quoted part names no field
      std::u16string skipped;
      p = ovn::UnescapeQuotedW(skipped, p + 1);
    } else {
      std::u16string part;
      p = ovn::CopyUntilCharW(part, p, u'+');
      if (!part.empty() && ovn::CompareNoCase(part, name) == 0) return 1;
    }
    while (p && *p && *p != u'+') ++p;
    if (p && *p) ++p;
  }
  return 0;
}

int CField::ReferenceNamesField(const char16_t* reference, const char16_t* name) {
  if (!reference || !name || !*name) return 0;
  if (CheckIfFieldSourceForOtherMulti(name, reference)) return 1;
  return CFormula::Formula_IsDependentOn(ExtractOtherFieldName(reference).c_str(), name) ? 1 : 0;
}

int CField::IsSimpleCopyFromOther(const char16_t* reference, const char16_t* sourceFormat) {
  if (!reference) return 0;
  for (const char16_t* p = reference; *p; ++p)
    if (*p == u'*' || *p == u'+' || *p == u'-' || *p == u'/') return 0;
  std::u16string content(kContentChars + 1, u'\0'), own(kContentChars + 1, u'\0');
  GetFieldContentAndFormat(content.data(), own.data(), 0);
  const char16_t* m = own.c_str();
  const char16_t* s = sourceFormat ? sourceFormat : u"";
  for (;;) {
    if (*m == u'^') return *s == u'^' ? 0 : 1;
    if (*m && *m != u'*') {
      ++m;
      continue;
    }
    const bool maskEnded = !*m;
    if (*s) ++s;
    if (!maskEnded) ++m;
    if (!*m && !*s) return 1;
  }
}

int CField::CheckIfOtherFieldIsAuto(std::u16string& reference, int* index, int* kind) {
  if (index) *index = -1;
  if (kind) *kind = -1;
  if (!label_) return 0;
  CDepend& depend = label_->Depend();
  const std::u16string whole = reference;
  const char16_t* p = whole.c_str();
  while (*p) {
    std::u16string part;
    p = NamePart(SkipBlanks(p), part, kAutoPartChars);
    const int at = depend.SearchForOtherFieldName(part.c_str());
    CField* field = at >= 0 ? depend.FieldAt(at) : nullptr;
    if (field && IsCounterType(field->Record().fieldType)) {
      if (index) *index = at;
      if (kind) *kind = field->Record().fieldType == kFieldAutonumText ? 1 : 2;
      reference = part;
      return 1;
    }
  }
  return 0;
}

int CField::bIsFieldOKComposed(const char16_t* reference, int* flag, int* count, int* length) {
  if (flag) *flag = 0;
  if (count) *count = 0;
  if (!label_ || !reference) return 1;
  CDepend& depend = label_->Depend();
  if (depend.SearchForOtherFieldName(reference) < 0) return 1;
  bool counterMet = false;
  const char16_t* p = reference;
  while (*p) {
    // each part on its own, so that a part naming no field is not counted as the next one
    std::u16string part;
    p = NamePart(p, part);
    CField* field = depend.FindOtherField(part.c_str());
    if (!field) continue;
    if (count) ++*count;
    if (IsCounterType(field->Record().fieldType)) {
      std::u16string content(kContentChars + 1, u'\0'), mask(kContentChars + 1, u'\0');
      GetFieldContentAndFormat(content.data(), mask.data(), 0);
      if (length)
        *length = static_cast<int>(std::max(std::char_traits<char16_t>::length(content.c_str()),
                                             std::char_traits<char16_t>::length(mask.c_str())));
      if (counterMet) return 0;
      counterMet = true;
      if (flag) *flag = 1;
    }
  }
  return 1;
}

int CField::bOtherFieldNameChanged(int changeKind, int* rename) {
  const int renamed = changeKind == 768 || changeKind == 5;
  if (rename) *rename = renamed ? 1 : 0;
  return renamed || changeKind == 9 ? 1 : 0;
}

// --- Variable references ---

int CField::GetVariableNameAndType(std::u16string& typeName, std::u16string& name, const char16_t* reference,
                                   int* global) {
  typeName.clear();
  name.clear();
  if (global) *global = 0;
  if (!reference) return 0;
  const std::u16string_view text(reference);
  for (char16_t separator : {u':', u';'}) {
    const std::size_t at = text.find(separator);
    if (at == std::u16string_view::npos || text.find(separator, at + 1) != std::u16string_view::npos) continue;
    typeName.assign(text.substr(0, at));
    name.assign(text.substr(at + 1));
    if (global) *global = separator == u';' ? 1 : 0;
    return 1;
  }
  return 0;
}

namespace {
CLabelVariable* FindVariable(CLabel* label, const char16_t* reference) {
  std::u16string type, name;
  int global = 0;
  if (!label || !reference || !*reference || !CField::GetVariableNameAndType(type, name, reference, &global))
    return nullptr;
  return label->VariablesIO().Var_GetLabelVariableFromName(name.c_str(), global);
}
}  // namespace

int CField::GetVariableDataFromNameAndType(char16_t* text, int capacity, const char16_t* reference) {
  CLabelVariable* variable = FindVariable(label_, reference);
  if (!variable || !variable->GetCommonVariable()) return 0;
  variable->GetCommonVariable()->ToString(text, capacity);
  return 1;
}

int CField::UpdateOrvaneVariableDataForMultiLineField(const char16_t* reference) {
  constexpr int kValueChars = 32768;
  CLabelVariable* variable = FindVariable(label_, reference);
  if (!variable || !variable->GetCommonVariable()) return 0;
  std::u16string value(kValueChars + 1, u'\0');
  variable->GetCommonVariable()->ToString(value.data(), kValueChars + 1);
  value.resize(std::char_traits<char16_t>::length(value.c_str()));
  if (value.empty()) {
    MultiLineDeleteObject();
    return 1;
  }
  plat::HGLOBAL h = plat::GlobalAlloc(plat::GHND, (value.size() + 1) * sizeof(char16_t));
  if (!h) return 0;
  auto* dst = static_cast<char16_t*>(plat::GlobalLock(h));
  std::copy(value.begin(), value.end(), dst);
  dst[value.size()] = 0;
  plat::GlobalUnlock(h);
  MultiLineDeleteObject();
  rec_.dataObject = h;
  return 1;
}

int CField::CheckIfVariable(const char16_t* reference, int* global, std::u16string* name, int* typeText) {
  if (typeText) *typeText = 0;
  std::u16string type, variableName;
  int isGlobal = 0;
  GetVariableNameAndType(type, variableName, reference, &isGlobal);
  if (global) *global = isGlobal;
  if (name) *name = variableName;
  CLabelVariable* variable = FindVariable(label_, reference);
  if (variable && variable->GetCommonVariable() && typeText)
    *typeText = CLabelVariable_Common::GetGroupTextIdFromType(variable->GetCommonVariable()->GetType());
  return 0;
}

int CField::HasFieldNameVariableSyntax(const char16_t* name) {
  if (!name || (name[0] != u'V' && name[0] != u'v') || name[1] != u':') return 0;
  int digits = 0;
  ovn::ParseIntW(name + 2, &digits);
  return name[2] && digits == 0 ? 1 : 0;
}
