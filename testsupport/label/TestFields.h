// Field classes for tests of the label model until the real field types exist: a text-like
// field with a name, a source reference and a content, and a rectangle. Both keep a
// snapshot of their record and content for undo, and count their live objects.
#pragma once
#include <string>

#include "engine/label/model/Field.h"
#include "engine/label/model/FieldFactory.h"

namespace testsupport {

class TestFieldBase : public CField {
 public:
  explicit TestFieldBase(CLabel* label, int type);
  ~TestFieldBase() override;

  int Draw(HDC, int) override { return 1; }
  int Print(HDC, RECT*, int) override { return 1; }
  void InitializeUFieldFromFileFormat(const tagFIELD_FILE*, long, long, int) override {}
  void UpdateStatusWindow() override { ++statusUpdates; }
  int RefreshField(HDC) override { return 1; }
  void CopyUFieldIntoFileFormat(tagFIELD_FILE*, void*, int) override {}
  plat::HGLOBAL FieldMakeClipFieldData(long* size, plat::HGLOBAL) override;
  void GetFieldTypeDisplayName(char16_t* text) override { text[0] = 0; }
  void AddAutomaticFieldName(char16_t*) override {}
  plat::HGLOBAL FieldMakeClipFieldObject(int mode, long* size) override;
  void PasteField(const tagCLIP_FIELD* record) override;
  plat::HGLOBAL GetFieldDescriptionToText(long* length) override;
  int SetFieldDescriptionFromText(const char* text) override;
  int CopyContentAndDataObjects(CField*) override { return 1; }
  void CopyModifiedField(CField*) override {}
  int CheckValidDataType(char) override { return 1; }
  int EnumSupportedDataTypes(int) override { return 0; }
  int GetFieldListBitmapID() override { return 0; }
  int GetFieldListBitmapNoForDataType() override { return 0; }
  int GetFieldTypeID() override { return Record().fieldType; }
  int GetFieldVariableNameAndType(char16_t*, int, int*) override { return 0; }

  std::u16string content;
  int statusUpdates = 0;
  static int live;  // objects alive
};

class TestTextField : public TestFieldBase {
 public:
  TestTextField(CLabel* label, std::u16string name = u"", std::u16string reference = u"", std::u16string content = u"");
  CField* CloneField(CLabel* label) override;
  int FieldHasVariableFilePart() override { return 1; }
  int IsTextField() override { return 1; }
  int IsSingleLineTextField() override { return 1; }
  int GetFieldFont() override { return printerFont; }
  char GetFieldDataType() override { return dataType; }
  const char16_t* GetFieldContent() override { return content.c_str(); }
  void GetFieldContentAndFormat(char16_t* text, char16_t* mask, int mode) override;
  int GetFieldOtherFieldName(char16_t* text) override;
  int MatchFieldNameAsSource(const char16_t* name) override;
  void CopyToOther(int mode, char16_t* text, int capacity, int* flag1, int* flag2) override;
  int CheckIfFieldDataChangesDuringPrint() override { return changesDuringPrint; }
  int IsVariableField() override { return dataType == kDataOperator ? 1 : 0; }
  int CheckIfDBflagSetForField() override { return databaseFlag; }
  int CopyOtherFields(int mode, char16_t* text, int capacity, const char16_t* reference, int* automatic,
                      int* concatenated, int first) override;
  int HiLiteField(int, int, int) override { return ++hilites; }

  std::u16string reference;
  std::u16string format;  // the field's mask
  char dataType = kDataFixed;
  int printerFont = 0;
  int changesDuringPrint = 0;
  int databaseFlag = 0;
  int hilites = 0;
};

class TestRectField : public TestFieldBase {
 public:
  explicit TestRectField(CLabel* label, RECT box = RECT{0, 0, 100, 100});
  CField* CloneField(CLabel* label) override;
  CField* CopyFieldWithoutObjects(CLabel* label) override;
  int FieldHasVariableFilePart() override { return 0; }
  int OkToResizeWithMouse() override { return 1; }
  int SupportStdSizing() override { return 1; }
};

// Registers both classes for their type numbers (1 and 8) with the label.
void RegisterTestFieldTypes();

// The label's field-type registry is process-wide: a fixture holding this puts every
// type's creator back as it found it, so a test's registrations do not reach the next test.
class ScopedFieldTypes {
 public:
  ScopedFieldTypes();
  ~ScopedFieldTypes();
  ScopedFieldTypes(const ScopedFieldTypes&) = delete;
  ScopedFieldTypes& operator=(const ScopedFieldTypes&) = delete;

 private:
  FieldFactory saved_[kFieldTypeSlots] = {};
};

// The field's block of the property text.
std::string PropertyText(CField& field);

}  // namespace testsupport
