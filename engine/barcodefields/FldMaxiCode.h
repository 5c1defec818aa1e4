// The MaxiCode field (field type 15): one MaxiCode symbol of four separately sourced parts,
// the data, the postcode, the country code and the class of service, each fixed, from other
// fields or from a database column. Drawn through UpsCodeEnc or handed to the printer's own
// command; both get the same symbol text.
//
// Files: FldMaxiCode.cpp (record, copies, clipboard, sources), FldMaxiCodeFile.cpp
// (property text, binary label file), FldMaxiCodeDraw.cpp (sizing, drawing, printing).
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/labelconfig/PropEntry.h"
#include "engine/label/model/FieldCopies.h"
#include "engine/label/printer/FieldDots.h"

constexpr int kMaxiNameChars = 300;
constexpr int kMaxiPostcodeChars = 10;

// The four parts, in their stored order.
enum MaxiPart : int { kMaxiData = 0, kMaxiPostcode, kMaxiCountry, kMaxiClass, kMaxiParts };

// Source codes of a part.
constexpr std::uint8_t kMaxiFixed = 127;
constexpr std::uint8_t kMaxiFromOther = 126;
constexpr std::uint8_t kMaxiDatabase = 0x80;  // + the connection, 1 or 2

constexpr std::uint8_t kMaxiInverse = 0x04;
constexpr std::uint8_t kMaxiMirror = 0x40;
constexpr std::uint8_t kMaxiTestData = 0x10;  // of the field flags: a test-data refresh runs

struct tagLABEL_MAXICODE {
  std::uint8_t fieldFlags = 0;
  std::uint8_t symbolFlags = 0;
  std::uint16_t contentSize = 0;
  std::uint8_t sources[kMaxiParts] = {kMaxiFixed, kMaxiFixed, kMaxiFixed, kMaxiFixed};
  char16_t sourceNames[kMaxiParts][kMaxiNameChars] = {};
  std::uint8_t postalFlag = 1;
  std::uint8_t symbolNumber = 1;
  std::uint8_t symbolCount = 1;
  std::uint8_t mode = 2;
  char16_t postcode[kMaxiPostcodeChars] = u"000000000";
  std::uint16_t country = 840;
  std::uint16_t serviceClass = 1;
  std::uint8_t spare = 0;
  std::uint8_t printAsBitmap = 0;
};

class CFldMaxiCode : public CFieldCopies<CFldMaxiCode> {
 public:
  static const proptext::PropEntry* PropertyTable();
  explicit CFldMaxiCode(CLabel* label);
  ~CFldMaxiCode() override;

  tagLABEL_MAXICODE& Maxi() { return mx_; }
  const tagLABEL_MAXICODE& Maxi() const { return mx_; }
  std::u16string Content() const;
  int SetContent(std::u16string_view text);
  // The country's mode from the postal country table; an unknown code keeps the mode.
  void SetCountry(int code);

  // --- Stored forms (FldMaxiCodeFile.cpp) ---
  plat::HGLOBAL GetFieldDescriptionToText(long* length) override;
  int SetFieldDescriptionFromText(const char* text) override;
  void CopyUFieldIntoFileFormat(tagFIELD_FILE* record, void* typePart, int mode) override;
  int SaveInFile_LongData_DbName_OtherFieldNames(void* file, void* recordTable, int index, long* offset) override;
  void InitializeUFieldFromFileFormat(const tagFIELD_FILE* record, long longDataOffset, long longDataSize,
                                      int mode) override;

  // --- Record, clipboard, sources (FldMaxiCode.cpp) ---
  plat::HGLOBAL FieldMakeClipFieldData(long* size, plat::HGLOBAL longData) override;
  void PasteField(const tagCLIP_FIELD* record) override;
  int GetFieldListBitmapID() override { return 11; }
  int FieldHasVariableFilePart() override { return 1; }
  int GetFieldListBitmapNoForDataType() override;
  int GetFieldTypeID() override { return kFieldMaxiCode; }
  char GetFieldDataType() override;
  int IsPrinterEmbedded() override { return !mx_.printAsBitmap; }
  int IsPrintAsBitmap() override { return mx_.printAsBitmap; }
  void SetInverseBar(int inverse) override;
  void SetMirrorField(int mirror, int mode) override;
  int IsInverse() const { return mx_.printAsBitmap && (mx_.symbolFlags & kMaxiInverse) ? 1 : 0; }
  int IsMirror() const { return mx_.printAsBitmap && (mx_.symbolFlags & kMaxiMirror) ? 1 : 0; }
  int FldDatabaseType() override;
  BYTE GetDatabaseNumber() override;
  void SetDatabaseNumber(BYTE number) override;
  // The connection of a database source code, else 0.
  static int IsMaxiCodeDbConnection(std::uint8_t code);
  int CheckIfDBflagSetForField() override;
  int GetDatabaseFieldName(char16_t* name) override;
  int HasVariableBitmap() override;
  void SetFieldToFixedData() override;
  const char16_t* GetFieldContent() override;
  int PokeFieldWithNewData(const char16_t* text) override;
  // The data part as a remote client sets it, the box kept (the postal parts keep theirs; a
  // format is ignored).
  int SetFieldContent(const char16_t* content, const char16_t* format) override;
  // A new field's data from a remote client: the data part's source and its text (fixed data)
  // or column (a database); the postal parts stay fixed.
  plat::HGLOBAL AddDataToField(BYTE dataSource, BYTE database, const char16_t* content, const char16_t* name) override;
  // One refresh with the test text as the data part's value; the field is then as before.
  int PatchFieldWithData(const char16_t* text) override;
  // The data part's source, column and value.
  void GetSDKcommonValues(tagSDK_COMMON* record) override;
  int GetLongFieldData(plat::HGLOBAL* handle) override;
  int CheckIfFieldDataChangesDuringPrint() override;
  int GetFieldVariableNameAndType(char16_t* name, int capacity, int* type) override;
  int RefreshField(HDC dc) override;
  void RefreshDataFromOtherFields(int mode) override;
  // Fetches the database parts and sizes the field; rect (when given) gets the box in
  // printer dots for printing. 0 on a database error.
  int GetMaxiCodeDatabaseData(bool print, RECT* rect);
  // The defaults of a field the designer creates.
  void AddGeneralIntoEditField(int flag, CField* field);
  void SetDefaultFieldSize();

  // --- Sizing, drawing, printing (FldMaxiCodeDraw.cpp) ---
  int Draw(HDC dc, int pass) override;
  int Print(HDC dc, RECT* rect, int mode) override;
  void UpdateStatusWindow() override;
  int pCheckSerial(tagLABEL_NEW* record, int mode) override;
  void UpdateFieldSize();
  // The symbol text of the engine's own picture, and the one the driver and the long data
  // get (the field's postal values; a symbol number or count of 0 sent as 1).
  std::u16string EncoderPostcode() const;
  std::string DriverSymbolText() const;
  // Why the field's symbol cannot be made; null when it can.
  const char16_t* Refusal() const;
  // A white monochrome picture one dot larger than rect (dots) with the symbol turned by
  // rotation quarter turns at a whole scale in its centre; null when none is made.
  HBITMAP MaxiCodeToBitmap(const RECT& rect, int rotation);
  int PrintMaxiCodeField(RECT* rect);
  // The printer's dots per 10 mm, as its pictures are drawn (the symbol has one size in mm).
  int DotsPer10mm() const;

 private:
  // --- Copy steps (FldMaxiCode.cpp) ---
  friend class CFieldCopies<CFldMaxiCode>;
  void CopyKindMembers(const CFldMaxiCode& other) { mx_ = other.mx_; }
  // the message is the field's data block: an edited copy hands it back with the rest
  void ModifyFrom(CFldMaxiCode& other) { ModifyWithDataBlockCopy(other); }
  int CopyContentFrom(CFldMaxiCode& other);
  int CloneContentFrom(CFldMaxiCode& original);

  void ReportNotPrinted(const char16_t* why);
  RECT PrintRect() const { return fielddots::PrintBox(label_, rec_.box); }
  std::u16string PartValue(int part) const;
  void SetPartValue(int part, std::u16string_view value);

  tagLABEL_MAXICODE mx_{};
  int savingUnicode_ = 0;
};

void RegisterMaxiCodeField();
