// The Codablock F field (field type 13): multi-line text from fixed text, other fields, a
// database column (its text or the text file it names) or a label variable, optionally HIBC
// data, drawn and printed as a Codablock F picture made by the encoder (CodablockPaint.h).
// With print as bitmap off the field leaves its output to the printer.
//
// Files: FldCodablock.cpp (record, copies, accessors), FldCodablockFile.cpp (binary label
// file and property text), FldCodablockDraw.cpp (measuring, drawing, printing),
// FldCodablockSource.cpp (refresh, data sources, HIBC parts).
#pragma once
#include "engine/core/labelconfig/PropEntry.h"
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/barcodefields/CodablockPaint.h"
#include "engine/label/barcode/HibcRecord.h"
#include "engine/label/files/FieldClipSteps.h"
#include "engine/label/model/FieldCopies.h"

struct tagMULTILINE_DB;

constexpr int kCbSourceNameChars = 300;
constexpr int kCbDbNameChars = 300;
constexpr int kCbFileNameChars = 260;

// Bits of tagLABEL_CODABLOCK::flags.
enum CodablockFlag : std::uint8_t {
  kCbHibcData = 0x08,
  kCbDbDataIsText = 0x10,  // the column holds the text itself, not a file name
  kCbFromDatabase = 0x40,  // copied from a database-fed field
};
// Bits of tagLABEL_CODABLOCK::displayFlags.
enum CodablockDisplayFlag : std::uint8_t {
  kCbInverse = 0x04,
  kCbMirror = 0x40,
  kCbNoDbSetup = 0x80,
};

// The field's record: one block without pointers, copied whole by clones, the clipboard
// and undo.
struct tagLABEL_CODABLOCK {
  std::uint8_t flags;
  std::uint8_t displayFlags;
  char dataSource;  // ' ', '"', '#', '$' or '%'
  std::uint16_t contentLength;
  std::uint8_t databaseNumber;
  char16_t sourceNames[kCbSourceNameChars];
  char16_t dbFieldName[kCbDbNameChars];
  char16_t textFileName[kCbFileNameChars];
  std::uint8_t paragraphsToSkip;
  std::uint8_t limitLineChars;
  std::uint8_t paragraphsToInclude;
  std::uint8_t ignoreFormat;
  std::uint16_t maxLineChars;
  std::uint8_t dbSetup;
  std::uint16_t moduleWidth;  // dots
  std::uint16_t rowHeight;    // 0.1 mm
  std::uint8_t printAsBitmap;
  std::uint8_t structured;
  std::uint32_t reserved;
  std::uint16_t columns;
  std::uint8_t ignoreLineBreaks;
  std::uint8_t separator;  // 0.1 mm
  std::uint8_t gs1;
};

// Registers the field type's creator.
void RegisterCodablockFieldType();

class CFldCodablock : public CFieldClipContent<CFldCodablock, CFieldCopies<CFldCodablock>> {
 public:
  // The kind's property table, registered with the kind.
  static const proptext::PropEntry* PropertyTable();
  explicit CFldCodablock(CLabel* label);
  ~CFldCodablock() override;

  tagLABEL_CODABLOCK& Codablock() { return cb_; }
  const tagLABEL_CODABLOCK& Codablock() const { return cb_; }
  tagHIBC_Struct& HibcRecord() { return hibc_; }
  // The text of the data object; empty without one.
  std::u16string Content() const;
  // Replaces the data object with a copy of the text (none for an empty text).
  void SetContent(std::u16string_view text);

  // --- CField operations ---
  int Draw(HDC dc, int layer) override;
  int Print(HDC dc, RECT* printerRect, int mode) override;
  void InitializeUFieldFromFileFormat(const tagFIELD_FILE* record, long longDataOffset, long longDataSize,
                                      int unicode) override;
  void UpdateStatusWindow() override;
  int RefreshField(HDC dc) override;
  void CopyUFieldIntoFileFormat(tagFIELD_FILE* record, void* typePart, int unicode) override;
  plat::HGLOBAL GetFieldDescriptionToText(long* length) override;
  int SetFieldDescriptionFromText(const char* text) override;
  int GetFieldListBitmapID() override { return 9; }
  int FieldHasVariableFilePart() override { return 1; }
  int GetFieldListBitmapNoForDataType() override;
  int GetFieldTypeID() override { return kFieldCodablock; }
  int IsPrinterEmbedded() override { return !cb_.printAsBitmap; }
  int IsPrintAsBitmap() override { return cb_.printAsBitmap; }
  int HasVariableBitmap() override;
  int IsVariableField() override;
  int GetVariableFieldData(int index, char16_t* name, char16_t* content, char16_t* format, int* emptyMask) override;
  void PutVariableFieldData(int index, int count, const char16_t* text) override;
  int GetVarFieldMaxDataLength(int index) override;
  int FieldCanBeSourceForOthers(char16_t* name) override;
  int MatchFieldNameAsSource(const char16_t* name) override;
  void CopyToOther(int mode, char16_t* text, int capacity, int* counterFlag, int* variableFlag) override;
  int GetFieldVariableNameAndType(char16_t* name, int capacity, int* type) override;
  int SetDatabaseFieldName(const char16_t* name) override;
  int GetDatabaseFieldName(char16_t* name) override;
  BYTE GetDatabaseNumber() override { return cb_.dataSource == kDataDatabase ? cb_.databaseNumber : 255; }
  void SetDatabaseNumber(BYTE number) override { cb_.databaseNumber = number; }
  int FldDatabaseType() override { return cb_.dataSource == kDataDatabase ? cb_.databaseNumber : 0; }
  int GetFieldOtherFieldName(char16_t* text) override;
  int PokeFieldWithNewData(const char16_t* text) override;
  // The content as a remote client sets it (the symbol has no format: a format is ignored).
  int SetFieldContent(const char16_t* content, const char16_t* format) override;
  void GetFieldContentAndFormat(char16_t* content, char16_t* format, int mode) override;
  const char16_t* GetFieldContent() override;
  char GetFieldDataType() override { return cb_.dataSource; }
  void SetFieldToFixedData() override { cb_.dataSource = kDataFixed; }
  int PatchFieldWithData(const char16_t* text) override;
  int pCheckSerial(tagLABEL_NEW* record, int mode) override;
  int SaveInFile_LongData_DbName_OtherFieldNames(void* file, void* recordTable, int index, long* offset) override;
  void UpdateFieldFromOtherFieldData(int mode, const char16_t* sourceName, const char16_t* sourceContent, int flags,
                                     char16_t* text) override;
  void RefreshDataFromOtherFields(int mode) override;
  void SetInverseBar(int inverse) override;
  void GetDBData(tagMULTILINE_DB* record) override;
  void SetDBData(tagMULTILINE_DB* record) override;
  plat::HGLOBAL AddDataToField(BYTE source, BYTE database, const char16_t* name, const char16_t* text) override;
  int DatabaseDataIsFileName() override {
    return (cb_.dataSource == kDataDatabase || cb_.dataSource == kDataDatabase2) && !(cb_.flags & kCbDbDataIsText);
  }
  void GetSDKcommonValues(tagSDK_COMMON* record) override;
  int CheckIfFieldDataChangesDuringPrint() override;
  int GetLongFieldData(plat::HGLOBAL* handle) override;
  void RememberContent() override;
  void RestoreContent() override;

  // --- Own operations ---
  int IsInverseBar() const { return (cb_.displayFlags & kCbInverse) != 0; }
  int IsMirrorField() const { return cb_.printAsBitmap && (cb_.displayFlags & kCbMirror) ? 1 : 0; }
  // The HIBC record when the field is a HIBC Codablock F field in use; else 0.
  int HIBC_RetriveHIBCStruct(tagHIBC_Struct* out) const;
  // A new field's defaults: the record's defaults, the database value as the data.
  void AddGeneralIntoEditField(int flag, CField* field);
  // The paint request for the content at the label's printer scale.
  codablock::PaintRequest Request(std::u16string_view text) const;
  // The symbol size of the text in 0.1 mm, unturned; false when no symbol can be built.
  bool MeasureText(std::u16string_view text, SIZE* size) const;
  // Sizes the box to the content for the field's rotation; false (box kept) when the
  // content gives no symbol.
  bool UpdateFieldSizeAfterRefresh();
  int GetCodablockDataFromOtherFields();
  // A picture of the symbol for a box in printer dots: turned, coloured; null when none.
  // With `cut` given, none when the picture cannot hold the whole symbol (*cut then set).
  HBITMAP CodaBlockToBitmap(const RECT& dots, int monochrome, bool* cut = nullptr);
  int DrawCodablock(HDC dc);
  int PrintCodablockField(const RECT& printerRect);
  COLORREF SymbolColour();
  // The printer's dots per 1000 tenths of a millimetre, as the driver converts the label.
  codablock::PrinterScale Scale() const;

 private:
  // --- Copy steps (FieldCopies.h): the content is the data block, which a clone, an edited
  // copy and a content copy get a copy of in place of their own ---
  friend class CFieldCopies<CFldCodablock>;
  void CopyKindMembers(const CFldCodablock& other);
  void ModifyFrom(CFldCodablock& other);
  int CopyContentFrom(CFldCodablock& other);
  int CloneContentFrom(CFldCodablock& original);
  // --- Clipboard steps (FieldClipSteps.h): the content block, then the record as it is in
  // memory ---
  friend CFieldClip;
  friend CFieldClipContent;
  tagLABEL_CODABLOCK& ClipRecord() { return cb_; }
  static constexpr char16_t kClipNoMemory[] = u"paste Codablock:galloc";
  // A loaded database value (or the text file it names) as the new content.
  int InstallLoadedText(const std::u16string& value, bool valueIsText);
  int HibcForm() const;
  int rotationCode() const;

  tagLABEL_CODABLOCK cb_{};
  tagHIBC_Struct hibc_{};
  std::u16string remembered_;
  bool hasRemembered_ = false;
  int savingUnicode_ = 0;  // the file form of the record last written
};
