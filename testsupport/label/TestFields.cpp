#include "testsupport/label/TestFields.h"

#include <algorithm>
#include <cstring>

#include "engine/core/util/WideText.h"
#include "engine/label/files/FieldClip.h"
#include "engine/label/model/FieldFactory.h"
#include "engine/label/files/FieldText.h"
#include "engine/label/model/Label.h"
#include "engine/label/files/PropText.h"
#include "platform/ByteOrder.h"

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

// The type part of the clipboard object: the record and the content, after the head,
// common record and long data that the base placed in the block.
plat::HGLOBAL TestFieldBase::FieldMakeClipFieldData(long* size, plat::HGLOBAL block) {
  if (size) *size = 0;
  const std::size_t old = plat::GlobalSize(block);
  plat::HGLOBAL grown = plat::GlobalReAlloc(block, old + sizeof(Snapshot), plat::GMEM_MOVEABLE);
  if (!grown) {
    plat::GlobalFree(block);
    return nullptr;
  }
  Snapshot s;
  std::memset(&s, 0, sizeof s);
  std::memcpy(&s.record, &Record(), sizeof s.record);
  ovn::CopyStringW(s.content, content.c_str(), 301);
  auto* bytes = static_cast<std::uint8_t*>(plat::GlobalLock(grown));
  std::memcpy(bytes + old, &s, sizeof s);
  plat::GlobalUnlock(grown);
  if (size) *size = sizeof(Snapshot);
  return grown;
}

plat::HGLOBAL TestFieldBase::FieldMakeClipFieldObject(int, long* size) {
  if (size) *size = 0;
  return nullptr;
}

void TestFieldBase::PasteField(const tagCLIP_FIELD* record) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(record);
  Snapshot s;
  std::memcpy(&s, bytes + fieldclip::kFixedBytes + plat::Le32(bytes + 4), sizeof s);
  // the handles stay the field's own
  plat::HGLOBAL data = Record().dataObject;
  HBITMAP bitmap = Record().rotatedBitmap;
  Record() = s.record;
  Record().dataObject = data;
  Record().rotatedBitmap = bitmap;
  content = s.content;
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
  RegisterFieldType(kFieldText, [](CLabel* label) -> CField* { return new TestTextField(label); });
  RegisterFieldType(kFieldRectangle, [](CLabel* label) -> CField* { return new TestRectField(label); });
}

ScopedFieldTypes::ScopedFieldTypes() {
  for (int type = 0; type < kFieldTypeSlots; ++type) saved_[type] = RegisteredFieldType(type);
}

ScopedFieldTypes::~ScopedFieldTypes() {
  for (int type = 0; type < kFieldTypeSlots; ++type)
    if (FindFieldType(type)) RegisterFieldType(type, saved_[type]);
}

std::string PropertyText(CField& field) {
  long length = 0;
  plat::GlobalHolder block(field.GetFieldDescriptionToText(&length));
  std::string text;
  if (const auto* p = block.get() ? static_cast<const char*>(plat::GlobalLock(block.get())) : nullptr) {
    text = p;
    plat::GlobalUnlock(block.get());
  }
  return text;
}

}  // namespace testsupport
