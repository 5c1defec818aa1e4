#include "testsupport/label/TestFields.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "engine/core/util/WideText.h"
#include "engine/label/FieldFactory.h"
#include "engine/label/FieldText.h"
#include "engine/label/Label.h"
#include "engine/label/PropText.h"

namespace testsupport {

const proptext::PropEntry kContentTable[] = {{1, "FIELDPROP_TXS_CONTENT", proptext::kText}, {0, nullptr, 0}};

int TestFieldBase::live = 0;

namespace {
// What the snapshot of a test field holds.
struct Snapshot {
  tagFIELD record;
  char16_t content[301];
};
}  // namespace

TestFieldBase::TestFieldBase(CLabel* label, int type) : CField(label) {
  Record().valid = 1;
  Record().fieldType = static_cast<std::uint16_t>(type);
  ++live;
}

TestFieldBase::~TestFieldBase() { --live; }

plat::HGLOBAL TestFieldBase::FieldMakeClipFieldData(long* size, plat::HGLOBAL) {
  return FieldMakeClipFieldObject(0, size);
}

plat::HGLOBAL TestFieldBase::FieldMakeClipFieldObject(int, long* size) {
  plat::HGLOBAL h = plat::GlobalAlloc(plat::GHND, sizeof(Snapshot));
  if (!h) return nullptr;
  auto* s = static_cast<Snapshot*>(plat::GlobalLock(h));
  s->record = Record();
  ovn::CopyStringW(s->content, content.c_str(), 301);
  plat::GlobalUnlock(h);
  if (size) *size = sizeof(Snapshot);
  return h;
}

void TestFieldBase::PasteField(const tagCLIP_FIELD* record) {
  const auto* s = reinterpret_cast<const Snapshot*>(record);
  // the handles stay the field's own
  plat::HGLOBAL data = Record().dataObject;
  HBITMAP bitmap = Record().rotatedBitmap;
  Record() = s->record;
  Record().dataObject = data;
  Record().rotatedBitmap = bitmap;
  content = s->content;
}

// The common lines and, for the text field, a CONTENT line.
plat::HGLOBAL TestFieldBase::GetFieldDescriptionToText(long* length) {
  if (length) *length = 0;
  std::string text;
  int indent = GetFieldStringIndent();
  fieldtext::CommonExtras extras{GetLabel() ? GetLabel()->GetWritingFieldNumber() : 0, GetFirstSaveId()};
  fieldtext::MakeFieldStringCommonHeader(text, indent, proptext::FieldTypeKeyword(Record().fieldType), Record(),
                                         extras);
  if (Record().fieldType == kFieldText) {
    proptext::PropValue v;
    v.wide = content;
    proptext::MakeTablePropLine(text, kContentTable, 1, v, indent);
  }
  fieldtext::CloseFieldString(text, indent);
  plat::HGLOBAL h = plat::GlobalFromBytes(text.c_str(), text.size() + 1);
  if (h && length) *length = static_cast<long>(text.size() + 1);
  return h;
}

int TestFieldBase::SetFieldDescriptionFromText(const char* text) {
  fieldtext::CommonExtras extras;
  fieldtext::SetCommonFieldPropertiesFromString(Record(), extras, text);
  SetFirstSaveId(extras.orgAutoId);
  int code = 0;
  std::int32_t number = 0;
  std::u16string value;
  for (const char* p = text; (p = proptext::GetNextPropertyLine(p, &code, &number, value, kContentTable));) {
    if (code == proptext::kLineClose) break;
    if (code == 1) content = value;
  }
  return 1;
}

TestTextField::TestTextField(CLabel* label, std::u16string name, std::u16string ref, std::u16string text)
    : TestFieldBase(label, kFieldText), reference(std::move(ref)) {
  SetFieldName(name.c_str());
  content = std::move(text);
  if (!reference.empty()) dataType = kDataOtherFields;
  Record().box = RECT{0, 0, 200, 50};
}

CField* TestTextField::CloneField(CLabel* label) {
  auto* copy = new TestTextField(label, FieldName(), reference, content);
  copy->dataType = dataType;
  return copy;
}

int TestTextField::GetFieldOtherFieldName(char16_t* text) {
  ovn::CopyStringW(text, reference.c_str(), 400);
  return reference.empty() ? 0 : 1;
}

int TestTextField::MatchFieldNameAsSource(const char16_t* name) {
  return name && std::u16string(name) == FieldName() ? 1 : 0;
}

void TestTextField::GetFieldContentAndFormat(char16_t* text, char16_t* mask, int) {
  if (text) ovn::CopyStringW(text, content.c_str(), 2001);
  if (mask) ovn::CopyStringW(mask, format.c_str(), 2001);
}

void TestTextField::CopyToOther(int, char16_t* text, int capacity, int*, int*) {
  if (text && capacity > 0) ovn::CopyStringW(text, content.c_str(), capacity);
}

int TestTextField::CopyOtherFields(int, char16_t* text, int capacity, const char16_t*, int* automatic,
                                   int* concatenated, int) {
  if (automatic) *automatic = 0;
  if (concatenated) *concatenated = 0;
  if (text && capacity > 0) text[0] = 0;
  return 0;
}

TestRectField::TestRectField(CLabel* label, RECT box) : TestFieldBase(label, kFieldRectangle) { Record().box = box; }

CField* TestRectField::CloneField(CLabel* label) { return new TestRectField(label, Record().box); }

CField* TestRectField::CopyFieldWithoutObjects(CLabel* label) {
  auto* copy = new TestRectField(label);
  copy->CopyBaseWithoutObjects(*this);
  return copy;
}

void RegisterTestFieldTypes() {
  // once per process, like the field classes' own registration at start-up
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterFieldType(kFieldText, [](CLabel* label) -> CField* { return new TestTextField(label); });
    RegisterFieldType(kFieldRectangle, [](CLabel* label) -> CField* { return new TestRectField(label); });
  });
}

}  // namespace testsupport
