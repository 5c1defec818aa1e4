// The RFID field (field type 17): the data the printer writes into a label's tag, with the
// encoder settings. Fixed data, data from other fields or a database server's value; in
// EPC mode variable data is merged into the stored EPC data by the outside merge module.
#pragma once
#include "engine/core/labelconfig/PropEntry.h"
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/fields/FldMedia.h"
#include "engine/label/files/FieldClipSteps.h"

// The 693-byte type part; its first 692 bytes are the record the merge module reads.
struct RfidMembers {
  std::uint8_t flags = 0;   // bit 4 during a test-data refresh, bit 6 on a copy of a database field
  std::uint8_t flags2 = 0;
  std::uint16_t contentLength = 0;
  char dataType = kDataFixed;
  std::uint8_t databaseNumber = 0;
  char16_t sourceName[300] = {};
  std::uint8_t driverByte = 1;  // record offset 606: the drivers' own
  std::uint8_t dataFormat = 0;  // 2 and above: EPC data
  std::uint8_t transponderType = 0;
  std::uint8_t firstBlock = 1;
  std::uint8_t writeProtect = 0;
  std::uint8_t reserved611 = 0;
  std::int32_t antennaCentre = 0;  // label units from the top edge; 0: none
  std::int32_t chipCentre = 0;
  std::uint8_t reserved624[12] = {};
  std::uint8_t readWriteRetries = 0;
  std::uint8_t labelRetries = 0;
  std::uint8_t power = 0;
  std::uint32_t accessPassword = 0;  // secrets: never traced
  std::uint32_t writePassword = 0;
  std::uint8_t showCodingPos = 0;
  std::uint8_t epcVariableFields = 0;
  char16_t voidText[21] = {};
  std::int16_t tagAdjust = 0;
};

namespace rfid {

// Property ids of the text.
enum RfidPropId : int {
  kRfidPropFormat = 2500,
  kRfidPropTransponder = 2501,
  kRfidPropFirstBlock = 2502,
  kRfidPropWriteProtect = 2503,
  kRfidPropAntenna = 2504,
  kRfidPropChip = 2505,
  kRfidPropRetries = 2506,
  kRfidPropLabelRetries = 2507,
  kRfidPropPower = 2508,
  kAccessPassword = 2509,
  kWritePassword = 2510,
  kRfidPropShowCoding = 2511,
  kRfidPropEpcFields = 2512,
  kRfidPropVoidText = 2513,
  kTagAdjust = 2514,
  kRfidPropContent = 2515,
};

constexpr std::size_t kPartBytes = 693;
constexpr std::size_t kRecordBytes = 692;  // tagLABEL_RFID
constexpr int kFileRecordBytes = 99;
// The transponder position and chip offset in the file record, which the driver's encode
// record keeps at the same offsets (32-bit, little-endian).
constexpr int kFileAntennaOffset = 52, kFileChipOffset = 56;
constexpr std::size_t kEpcBytes = 1000;
constexpr std::size_t kDataTextBytes = 5000;
constexpr std::uint8_t kFlagTestRefresh = 0x10;
constexpr std::uint8_t kFlagCopiedDatabase = 0x40;
// What the property text given outside the label file shows in place of a tag password.
constexpr const char* kPasswordMask = "********";
// Puts the mask in place of every tag password other than 0 in a label's property text;
// the number of passwords masked.
int MaskPasswords(std::string& text);
// The key of the first tag password of a field block (up to its closing line) that holds
// the mask; empty when none does.
std::string MaskedPasswordIn(std::string_view block);

// The 693 bytes of the clipboard, little-endian.
void WritePart(std::uint8_t* out, const RfidMembers& m);
void ReadPart(const std::uint8_t* in, RfidMembers& m);
// The 99-byte type part of the binary file's record (the name's slot left as it is).
void WriteFileRecord(std::uint8_t* part, const RfidMembers& m, const tagFIELD& field, unsigned codePage);
void ReadFileRecord(const std::uint8_t* part, RfidMembers& m, tagFIELD& field, unsigned codePage);

// The record handed to the merge module: tagLABEL_RFID's 692 bytes at their offsets (the
// 32-bit address word at 620 stays 0), then the EPC buffer's address pointer-sized.
struct MergeRecord {
  std::uint8_t bytes[696];
  char* epcBuffer;
};
static_assert(offsetof(MergeRecord, epcBuffer) == 696);

}  // namespace rfid

class CFldRfID : public CFieldClip<CFldRfID, CFldMediaCopies<CFldRfID>> {
 public:
  // The kind's property table, registered with the kind.
  static const proptext::PropEntry* PropertyTable();
  explicit CFldRfID(CLabel* label);
  ~CFldRfID() override;

  RfidMembers& Rf() { return rf_; }
  const RfidMembers& Rf() const { return rf_; }
  std::u16string Content() const;
  void SetContent(std::u16string_view text);

  int Draw(HDC dc, int pass) override;
  int Print(HDC dc, RECT* rect, int mode) override;
  void InitializeUFieldFromFileFormat(const tagFIELD_FILE* record, long longDataOffset, long longDataSize,
                                      int mode) override;
  int RefreshField(HDC dc) override;
  void CopyUFieldIntoFileFormat(tagFIELD_FILE* record, void* typePart, int mode) override;
  void PasteField(const tagCLIP_FIELD* record) override;
  plat::HGLOBAL GetFieldDescriptionToText(long* length) override;
  int SetFieldDescriptionFromText(const char* text) override;
  int GetProperty(int id, proptext::PropValue& value) const override;
  int SetProperty(int id, const proptext::PropValue& value) override;
  std::string MaskedSecretIn(const char* block) override;
  int GetFieldListBitmapID() override { return 17; }
  int GetFieldListBitmapNoForDataType() override;
  int GetFieldTypeID() override { return kFieldRfId; }
  void GetFieldContentAndFormat(char16_t* content, char16_t* format, int mode) override;
  void DeleteObjectForField() override { MultiLineDeleteObject(); }
  void SetFieldToFixedData() override { rf_.dataType = kDataFixed; }
  char GetFieldDataType() override { return rf_.dataType; }
  void GetSDKcommonValues(tagSDK_COMMON* record) override;
  int SetDatabaseFieldName(const char16_t* name) override;
  int GetDatabaseFieldName(char16_t* name) override;
  int PokeFieldWithNewData(const char16_t* text) override { return SaveDataInFieldObject(text); }
  int PatchFieldWithData(const char16_t* text) override;
  int GetLongFieldData(plat::HGLOBAL* handle) override;
  BYTE GetDatabaseNumber() override { return rf_.dataType == kDataDatabase ? rf_.databaseNumber : 255; }
  void SetDatabaseNumber(BYTE number) override { rf_.databaseNumber = number; }
  int pCheckSerial(tagLABEL_NEW* record, int mode) override;
  int SaveInFile_LongData_DbName_OtherFieldNames(void* file, void* recordTable, int index, long* offset) override;
  void RefreshDataFromOtherFields(int mode) override;
  // TextUpdateFieldFromOtherFieldData: refreshed when the source names the changed field.
  void UpdateFieldFromOtherFieldData(int mode, const char16_t* changedName, const char16_t* content, int flags,
                                     char16_t* text) override;
  int FldDatabaseType() override { return rf_.dataType == kDataDatabase ? rf_.databaseNumber : 0; }
  plat::HGLOBAL AddDataToField(BYTE type, BYTE number, const char16_t* t1, const char16_t* t2) override;
  int CheckIfFieldDataChangesDuringPrint() override;

  // The print-time fetch; 1, or 0 on a database error or when EPC data cannot take the value.
  int GetRFIDDatabaseData();
  // Replaces the content by the combined content of the fields the names give, merged into
  // EPC data as the refresh merges it; 0 when EPC data cannot take it.
  int GetRFIDDataFromOtherFields(const char16_t* names);
  // The label's tag data fetched and merged before any of the label is sent: 1, or 0 when
  // it cannot be had (the label must then not go out at all). Print then takes it as it is.
  int PrepareTagData();
  // Hands the content to the driver (sub-code 194); 1 without content.
  int EncodeRfIdField(const std::u16string& content, int left, int right);
  // Merges variable data into EPC text through the merge module; 1 when merged.
  int MergeIntoEpcData(std::u16string& epc, std::size_t capacity, const std::u16string& variable);
  // The driver's record of sub-code 194 for the given content (data points into text).
  void FillEncodeRecord(void* record, const std::string& text) const;
  // The 8-bit data text the driver gets (UTF-8 in a Unicode label, else ANSI).
  std::string DataText(const std::u16string& content) const;

 protected:

 private:
  // --- Copy steps (FldRfid.cpp) ---
  friend class CFieldCopies<CFldRfID, CFldMedia>;
  friend class CFldMediaCopies<CFldRfID>;
  void CopyKindMembers(const CFldRfID& other) { rf_ = other.rf_; }
  int CopyContentFrom(CFldRfID& other);
  // The clipboard step (FieldClipSteps.h).
  friend CFieldClip;
  std::size_t ClipBlockBytes() const { return rfid::kPartBytes; }
  void WriteClipBlock(std::uint8_t* out) const { rfid::WritePart(out, rf_); }
  // A database value or other-field data as the new content (merged in EPC mode); false
  // when EPC data cannot take it (no merge module, or the module refuses).
  bool NewContentFrom(const std::u16string& value, std::size_t capacity, std::u16string& out);
  // The label fails with a notice and an action-log row: EPC data not merged.
  int RefuseUnmergedEpc();
  // The database value (at most chars - 1 characters) into text, the error shown; the
  // server's answer (negative on an error).
  int FetchDatabaseValue(std::size_t chars, std::u16string& text);
  // The label's data from its database or other fields, merged; 1, or 0 when it fails.
  int FetchTagData();
  int savingUnicode_ = 0;  // the file form being written (between record and long data)
  bool preparedForLabel_ = false;  // the content is the data of the label being printed

  RfidMembers rf_;
};

void RegisterRfidFieldType();
