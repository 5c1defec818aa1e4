// Repair after reading a binary label file: a field that takes a date from other fields,
// saved with a format shorter than that data, holds the start of the date code "<<d"
// without its end. The format gets the missing placeholders and the content is rebuilt.
#include <algorithm>
#include <string>

#include "engine/label/content/Depend.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/FieldRecord.h"
#include "engine/label/content/Formula.h"
#include "engine/label/model/Label.h"
#include "engine/label/files/LabelFileIO.h"

namespace {

constexpr int kTextChars = 2001;
constexpr int kSourceChars = 300;  // 299 characters and the terminator
constexpr int kReferenceChars = 401;
constexpr int kRepairMaskChars = 300;

bool BrokenDateField(const std::u16string& content) {
  const std::size_t marker = content.find(u"<<d");
  return marker != std::u16string::npos && content.find(u">>", marker + 3) == std::u16string::npos;
}

}  // namespace

void CFileIO::FixupBrokenDateFormatAndData(CField* field) {
  std::u16string content(kTextChars, u'\0'), mask(kTextChars, u'\0');
  field->GetFieldContentAndFormat(content.data(), mask.data(), 0);
  content.resize(std::char_traits<char16_t>::length(content.c_str()));
  mask.resize(std::char_traits<char16_t>::length(mask.c_str()));
  std::size_t placeholders = 0;
  for (char16_t c : mask) placeholders += c == u'*';

  char16_t reference[kReferenceChars] = {};
  field->GetFieldOtherFieldName(reference);
  const CFormula* formula = label_->GetFormula();
  if (label_->Depend().SearchForOtherFieldName(reference) < 0 &&
      !(formula && formula->Formula_IsValid(label_, field->Record().fieldType, reference)))
    return;
  char16_t source[kSourceChars] = {};
  int automatic = 0, concatenated = 0;
  field->CopyOtherFields(0, source, kSourceChars, reference, &automatic, &concatenated, 0);
  const std::size_t length = std::char_traits<char16_t>::length(source);
  if (length <= placeholders) return;

  // The placeholders go where the date code starts, so the whole code fits.
  std::size_t at = mask.find(u"<<d");
  if (at == std::u16string::npos) at = std::min(content.find(u"<<d"), mask.size());
  mask.insert(at, length - placeholders, u'*');
  if (mask.size() > kRepairMaskChars - 1) return;  // no room for the whole code: left as read
  char16_t rebuilt[kRepairMaskChars + 1] = {};
  std::char_traits<char16_t>::copy(rebuilt, content.c_str(), std::min<std::size_t>(content.size(), kRepairMaskChars));
  field->MakeContentFromOther(rebuilt, mask.c_str(), source, 0);
  field->SetFieldContent(rebuilt, mask.c_str());
  label_->Depend().UpdateDependentFieldsEx(0, field, field->Record().name, rebuilt);
}

void CFileIO::FixBadDateFieldsFromTooShortFormats() {
  label_->Depend().UpdateAllDependencies(0);
  CFieldList& list = label_->FieldList();
  for (CField* f = list.FldGetFirstField(); f; f = list.FldGetNextField(f)) {
    if (!f->IsValidField()) continue;
    const int type = f->Record().fieldType;
    if (type != kFieldText && type != kFieldBarcode) continue;
    if (f->GetFieldDataType() != kDataOtherFields) continue;
    // A field whose content was copied from a database field keeps what it holds.
    if (f->CheckIfDBflagSetForField()) continue;
    std::u16string content(kTextChars, u'\0'), mask(kTextChars, u'\0');
    f->GetFieldContentAndFormat(content.data(), mask.data(), 0);
    content.resize(std::char_traits<char16_t>::length(content.c_str()));
    if (BrokenDateField(content)) FixupBrokenDateFormatAndData(f);
  }
}
