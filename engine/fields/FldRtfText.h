// The rich-text field (field type 18): a text in Rich Text Format, fixed, from a database
// column or composed from other fields, rendered by CRtfBasic into a bitmap at the screen's
// scale for the view and at the printer's resolution for printing, turned by quarter turns
// and printed as a picture. The field's size follows its rendered content.
//
// The content (the field's data object) is always 8-bit RTF with its terminator. A wide
// text that reaches the field (a remote poke, the property text, a database value, the
// operations shared with the multi-line field) is turned into it in one place,
// StoredRtfFromWide: characters outside ASCII become \uN escapes, so the stored bytes read
// the same as UTF-8, as the ANSI page and as wide text; a text that is not RTF becomes an
// RTF document of that plain text.
//
// Files: FldRtfText.cpp (record, content, copies, clipboard, kinds), FldRtfTextFile.cpp
// (binary label file), FldRtfTextProp.cpp (property text), FldRtfTextPrint.cpp (rendering,
// sizing, drawing, printing, database values).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/graphics/RtfBasic.h"
#include "engine/core/labelconfig/PropEntry.h"
#include "engine/label/files/FieldClipSteps.h"
#include "engine/label/model/FieldCopies.h"

constexpr int kRtfDbNameChars = 260;
constexpr int kRtfSourceNameChars = 300;
constexpr int kRtfFileNameChars = 260;
// The member block of the clipboard form: the members from the field flags up to the
// original height.
constexpr std::size_t kRtfClipBlockBytes = 1650;

// Bits of RtfMembers::fieldFlags.
enum RtfFieldFlag : std::uint8_t {
  kRtfInverse = 0x01,
  kRtfPatched = 0x10,
  kRtfDatabaseCopy = 0x40,
};
// Bits of RtfMembers::displayFlags (bits 0 and 1 carry pre-printed and locked in the
// binary record only).
enum RtfDisplayFlag : std::uint8_t {
  kRtfBackgroundSet = 0x08,
  kRtfMirror = 0x40,
};
constexpr std::uint8_t kRtfTransparent = 0x10;  // of RtfMembers::textFlags

struct RtfMembers {
  std::uint8_t fieldFlags = 0;
  std::uint8_t displayFlags = 0;
  std::uint8_t textFlags = 0;
  char dataSource = kDataFixed;
  std::uint8_t databaseNumber = 0;
  std::uint8_t reserved = 0;
  char16_t dbFieldName[kRtfDbNameChars] = {};
  char16_t otherFieldNames[kRtfSourceNameChars] = {};
  char16_t textFileName[kRtfFileNameChars] = {};
  std::uint16_t originalWidth = 0;
  std::uint16_t originalHeight = 0;
};

class CFldRtfText : public CFieldClipContent<CFldRtfText, CFieldCopies<CFldRtfText>> {
 public:
  static const proptext::PropEntry* PropertyTable();
  // The sample a new field's scale factor is measured with.
  static const char kScaleSample[];
  explicit CFldRtfText(CLabel* label);
  ~CFldRtfText() override;

  RtfMembers& Rtf() { return rt_; }
  const RtfMembers& Rtf() const { return rt_; }
  float ScaleFactor() const { return scale_; }
  void SetScaleFactor(float scale) { scale_ = scale; }
  // The stored 8-bit RTF; empty without content.
  std::string Content() const;
  // Replaces the content by 8-bit RTF bytes (none for an empty text).
  void SetContent(std::string_view rtf);
  // The content as the shared text operations see it (the stored bytes widened).
  std::u16string WideContent() const;
  // The one conversion of wide text into stored RTF (see the header's note).
  static std::string StoredRtfFromWide(std::u16string_view text);
  // Stored RTF from 8-bit bytes of a label file in the given code page.
  static std::string StoredRtfFromBytes(std::string_view bytes, unsigned codePage);

  // --- CField operations ---
  int Draw(HDC dc, int pass) override;
  int Print(HDC dc, RECT* rect, int mode) override;
  void InitializeUFieldFromFileFormat(const tagFIELD_FILE* record, long longDataOffset, long longDataSize,
                                      int unicode) override;
  void UpdateStatusWindow() override;
  int RefreshField(HDC dc) override;
  void CopyUFieldIntoFileFormat(tagFIELD_FILE* record, void* typePart, int unicode) override;
  plat::HGLOBAL GetFieldDescriptionToText(long* length) override;
  int SetFieldDescriptionFromText(const char* text) override;
  int GetFieldListBitmapID() override { return 4; }
  int FieldHasVariableFilePart() override { return 1; }
  int GetFieldListBitmapNoForDataType() override;
  int GetFieldTypeID() override { return kFieldRtfText; }
  int IsBitmapColors() override { return 1; }
  int HasVariableBitmap() override;
  int CheckIfDBflagSetForField() override { return (rt_.fieldFlags & kRtfDatabaseCopy) != 0; }
  int GetFieldOtherFieldName(char16_t* text) override;
  void DeleteObjectForField() override { MultiLineDeleteObject(); }
  void SetFieldToFixedData() override { rt_.dataSource = kDataFixed; }
  char GetFieldDataType() override { return rt_.dataSource; }
  void GetSDKcommonValues(tagSDK_COMMON* record) override;
  int IsTextField() override { return 1; }
  int SetDatabaseFieldName(const char16_t* name) override;
  int GetDatabaseFieldName(char16_t* name) override;
  int PokeFieldWithNewData(const char16_t* text) override;
  int PatchFieldWithData(const char16_t* text) override;
  int GetLongFieldData(plat::HGLOBAL* handle) override;
  BYTE GetDatabaseNumber() override { return BYTE(FldDatabaseType()); }
  void SetDatabaseNumber(BYTE number) override { rt_.databaseNumber = number; }
  int pCheckSerial(tagLABEL_NEW* record, int mode) override;
  int OkToResizeWithMouse() override { return 1; }
  POINT PossiblyAddSelectedFieldRectangle() override;
  int SaveInFile_LongData_DbName_OtherFieldNames(void* file, void* recordTable, int index, long* offset) override;
  int FieldSizeWithMouse_GetFixedRatioAndSizeDirection(int* first, int* second) override;
  int FieldSizeWithMouse_KeepMouseSize() override { return 0; }
  void FieldSizeWithMouse_Exit(int mode, RECT* box, int, int, int, int) override;
  void MoveChangesToOtherSelectedTextField(CField* changed, CField* before) override;
  void RefreshDataFromOtherFields(int mode) override;
  int FldDatabaseType() override { return rt_.dataSource == kDataDatabase ? rt_.databaseNumber : 0; }
  int CalcNewOrientRotate() override;
  plat::HGLOBAL AddDataToField(BYTE source, BYTE database, const char16_t* unused, const char16_t* text) override;
  int DatabaseDataIsFileName() override { return FldDatabaseType() != 0 && !(rt_.fieldFlags & kRtfPatched); }
  int CheckIfFieldDataChangesDuringPrint() override;
  int CheckIfChangePropertiesDuringSizing() override { return 1; }
  int IsMultiLine() override { return 1; }
  int DataCanBeTakenFromOtherFields() override { return 1; }
  int FieldCanTakeDataFromExternalProgOrDatabase() override { return 1; }
  int GetFieldVariableNameAndType(char16_t*, int, int*) override { return 0; }

  // --- Other operations ---
  // The content rendered at the zoom on the field's background colour; null without
  // content or when the renderer refuses it (Problem() of the renderer says why).
  HBITMAP MakeRtfBitmap(float zoom);
  // Sizes the field to its content rendered at the scale factor.
  void UpdateFieldSizeFromData();
  // The scale factor of a field made now: from the sample rendered at zoom 1.
  static float MeasureScaleFactor();
  void AddGeneralIntoEditField(int apply, CField* field);
  const std::string& RenderProblem() const { return renderer_.Problem(); }

 private:
  // The copy steps (FieldCopies.h).
  friend class CFieldCopies<CFldRtfText>;
  void CopyKindMembers(const CFldRtfText& other);
  void ModifyFrom(CFldRtfText& other);
  int CopyContentFrom(CFldRtfText& other);
  int CloneContentFrom(CFldRtfText& original) { return CopyContentFrom(original); }
  COLORREF BackgroundColour();
  // The database value (or nothing) as the content; 0 when the server failed.
  int TakeDatabaseValue(bool printing);
  int TakeOtherFieldsValue();
  // Fails the label: a notice to the host and a row in the action log.
  int RefuseToPrint(const char16_t* why);
  // The clipboard steps (FieldClipSteps.h).
  friend CFieldClip;
  friend CFieldClipContent;
  std::size_t ClipBlockBytes() const { return kRtfClipBlockBytes; }
  void WriteClipBlock(std::uint8_t* out) const;
  void ReadClipBlock(const std::uint8_t* in);
  static constexpr char16_t kClipNoMemory[] = u"paste rtftext:galloc";

  RtfMembers rt_;
  CRtfBasic renderer_;
  float scale_ = 1.0f;
  std::uint32_t reserved2_ = 0;
  int savingUnicode_ = 0;
};

// Registers CFldRtfText for field type 18 with the label's field registry.
void RegisterRtfTextFieldType();
