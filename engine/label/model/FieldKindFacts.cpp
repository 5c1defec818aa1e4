// The field base's answers from the field type registry: what every field kind used to
// write again in its own class.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/language/Language.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldFactory.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"

void CField::GetFieldTypeDisplayName(char16_t* text) {
  if (!text) return;
  const FieldTypeInfo* kind = FindFieldType(rec_.fieldType);
  char16_t buffer[256] = {};
  if (kind && kind->displayText && label_ && label_->GetWorkspace())
    label_->GetWorkspace()->Language().LoadTextString(kind->displayText, buffer, 256);
  const std::u16string_view name =
      buffer[0] ? std::u16string_view(buffer) : std::u16string_view(kind ? kind->displayFallback : u"");
  const std::size_t n = std::min<std::size_t>(name.size(), kFieldNameChars - 1);
  std::copy_n(name.begin(), n, text);
  text[n] = 0;
}

void CField::AddAutomaticFieldName(char16_t* text) {
  if (!text) return;
  const FieldTypeInfo* kind = FindFieldType(rec_.fieldType);
  text[0] = 0;
  if (!kind || !kind->namePattern) return;
  for (int n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, kind->namePattern, n);
    const std::u16string wide(name, name + std::strlen(name));
    bool taken = false;
    if (label_)
      for (CField* f = label_->FieldList().FldGetFirstField(); f && !taken; f = label_->FieldList().FldGetNextField(f))
        taken = f->IsValidField() && wide == f->FieldName();
    if (!taken) {
      std::copy(wide.begin(), wide.end(), text);
      text[wide.size()] = 0;
      return;
    }
  }
}

int CField::CheckValidDataType(char dataType) { return FieldAcceptsDataSource(rec_.fieldType, dataType) ? 1 : 0; }

int CField::EnumSupportedDataTypes(int index) { return NextFieldDataSource(rec_.fieldType, index); }
