// The Data Matrix field (field type 11): one ECC 200 (or older ECC 000-140) symbol whose
// data is fixed, taken from other fields, a database column or a label variable; drawn
// through the DmEnc module, or handed to the driver as a printer-resident symbol.
#pragma once
#include "engine/core/labelconfig/PropEntry.h"
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/label/model/FieldCopies.h"
#include "engine/label/printer/FieldDots.h"

// Members in the order of the stored record.
struct tagLABEL_BARDATAMATRIX {
  std::uint8_t fieldFlags;   // kDmDbValueIsData, kDmDbFlag
  std::uint8_t symbolFlags;  // kDmInverse, kDmMirror, kDmMultiOptionCopy
  char dataSource;
  std::uint16_t lineCount;
  std::uint8_t databaseNumber;
  char16_t dbFieldName[300];
  char16_t otherFieldNames[300];
  char16_t textFileName[260];
  std::uint8_t paragraphsToSkip;
  std::uint8_t limitLineChars;
  std::uint8_t paragraphsToInclude;
  std::uint8_t ignoreFormat;
  std::uint16_t maxLineChars;
  std::uint8_t multiLineOption;
  std::uint16_t moduleWidth;
  std::uint16_t moduleHeight;
  std::uint8_t printAsBitmap;
  std::uint8_t structured;
  std::uint32_t spare;  // low half: kDmValidityMark once a symbol size was chosen; kept as read
  std::uint32_t otherFieldTextOffset;  // binary label file only
  std::uint8_t autoSizeOff;
  std::uint16_t horizontalCells;
  std::uint16_t verticalCells;
  std::uint8_t symbolType;  // 0-13, 13 ECC 200
  std::uint8_t fnc1;        // kDmFnc1Prefix or 0
  std::uint8_t printerVariableFlags;
  std::uint8_t agencyCodeSet;  // kDmAgencyCodeSet when agencyCode is valid
  char agencyCode[4];
};

constexpr std::uint8_t kDmDbValueIsData = 0x10;
constexpr std::uint8_t kDmDbFlag = 0x40;
constexpr std::uint8_t kDmInverse = 0x04;
constexpr std::uint8_t kDmMirror = 0x40;
constexpr std::uint8_t kDmMultiOptionCopy = 0x80;
constexpr std::uint8_t kDmPrinterVariable = 0x40;
constexpr std::uint8_t kDmAgencyCodeSet = 0xC3;
constexpr std::uint8_t kDmFnc1Prefix = 'Z';
constexpr std::uint8_t kDmEcc200 = 13;
constexpr std::uint16_t kDmValidityMark = 0x55AA;
constexpr std::size_t kDmMaxDataChars = 3120;

namespace dmfield {
// The ECC number of a symbol type index (an index above 13 comes back unchanged).
int EccFromIndex(int index);
}  // namespace dmfield

class CFldDatamatrix : public CFieldCopies<CFldDatamatrix> {
 public:
  // The kind's property table, registered with the kind.
  static const proptext::PropEntry* PropertyTable();
  // Cleared record, field type 11, a square of min(200, a quarter of the label's sides).
  explicit CFldDatamatrix(CLabel* label);
  ~CFldDatamatrix() override;

  tagLABEL_BARDATAMATRIX& Dm() { return dm_; }
  const tagLABEL_BARDATAMATRIX& Dm() const { return dm_; }
  // The content block's text; empty without one.
  std::u16string Content() const;
  // Replaces the content block (an empty text frees it); 0 when memory fails.
  int SetContent(std::u16string_view text);

  // --- Stored forms (FldDatamatrixFile.cpp) ---
  plat::HGLOBAL GetFieldDescriptionToText(long* length) override;
  int SetFieldDescriptionFromText(const char* text) override;
  void CopyUFieldIntoFileFormat(tagFIELD_FILE* record, void* typePart, int mode) override;
  int SaveInFile_LongData_DbName_OtherFieldNames(void* file, void* recordTable, int index, long* offset) override;
  void InitializeUFieldFromFileFormat(const tagFIELD_FILE* record, long longDataOffset, long longDataSize,
                                      int mode) override;
  plat::HGLOBAL FieldMakeClipFieldData(long* size, plat::HGLOBAL longData) override;
  void PasteField(const tagCLIP_FIELD* record) override;

  int GetFieldListBitmapID() override { return 7; }
  int FieldHasVariableFilePart() override { return 1; }
  int GetFieldListBitmapNoForDataType() override;
  int GetFieldTypeID() override { return kFieldDatamatrix; }
  int IsPrinterEmbedded() override { return !dm_.printAsBitmap; }
  int IsPrintAsBitmap() override { return dm_.printAsBitmap; }
  void SetInverseBar(int inverse) override;
  void SetMirrorField(int mirror, int mode) override;
  int IsInverse() const { return (dm_.symbolFlags & kDmInverse) != 0; }
  int IsMirror() const { return dm_.printAsBitmap && (dm_.symbolFlags & kDmMirror); }
  char GetFieldDataType() override { return dm_.dataSource; }
  void SetFieldToFixedData() override { dm_.dataSource = kDataFixed; }
  int FldDatabaseType() override { return dm_.dataSource == kDataDatabase ? dm_.databaseNumber : 0; }
  BYTE GetDatabaseNumber() override { return dm_.dataSource == kDataDatabase ? dm_.databaseNumber : 255; }
  void SetDatabaseNumber(BYTE number) override { dm_.databaseNumber = number; }
  int GetDatabaseFieldName(char16_t* name) override;
  int SetDatabaseFieldName(const char16_t* name) override;
  int GetFieldOtherFieldName(char16_t* text) override;
  const char16_t* GetFieldContent() override;
  void GetFieldContentAndFormat(char16_t* content, char16_t* format, int mode) override;
  int PokeFieldWithNewData(const char16_t* text) override;
  // The content as a remote client sets it, the box kept (the symbol has no format: a
  // format is ignored).
  int SetFieldContent(const char16_t* content, const char16_t* format) override;
  int PatchFieldWithData(const char16_t* text) override;
  int GetLongFieldData(plat::HGLOBAL* handle) override;
  plat::HGLOBAL AddDataToField(BYTE dataSource, BYTE database, const char16_t* content, const char16_t* name) override;
  int DatabaseDataIsFileName() override;
  int CheckIfFieldDataChangesDuringPrint() override;
  int HasVariableBitmap() override;
  int GetPrinterVariable() override { return (dm_.printerVariableFlags & kDmPrinterVariable) != 0; }
  void SetPrinterVariable(int on) override;
  int GetFieldVariableNameAndType(char16_t* name, int capacity, int* type) override;
  void GetSDKcommonValues(tagSDK_COMMON* record) override;
  // The multi-line set-up record of the data dialog (its text file name is the field's own).
  void GetDBData(tagMULTILINE_DB* record) override;
  void SetDBData(tagMULTILINE_DB* record) override;
  int DataTypeCanBeFromVariablesAndConstants() override { return 1; }
  int CanNeverHavePrinterOperatorVariables() override { return 1; }
  int DataCanBeTakenFromOtherFields() override { return 1; }
  int FieldCanTakeDataFromExternalProgOrDatabase() override { return 1; }
  // The defaults of a field the designer creates.
  void AddGeneralIntoEditField(int flag, CField* field);
  static int GetSymbolTypeFromIndex(int index) { return dmfield::EccFromIndex(index); }
  // The agency code as the size and the message need it ("05" while none is set).
  std::string AgencyCode() const;
  // Gives the field the code "05" when it has none (a client that defines the symbol).
  void SetDefaultAgencyCode();

  // --- Sizing, drawing and printing (FldDatamatrixDraw.cpp) ---
  int Draw(HDC dc, int pass) override;
  int Print(HDC dc, RECT* rect, int mode) override;
  void UpdateStatusWindow() override;
  int pCheckSerial(tagLABEL_NEW* record, int mode) override;
  // Size of the field for the content in tenths of a mm; the box follows from its anchor.
  virtual void UpdateFieldSizeAfterRefresh(const std::u16string& content);
  void UpdateFieldBox(int width, int height);
  // The printer's dots for a length in tenths of a mm, horizontally.
  int DotsFor(int tenths) const { return fielddots::DotsFor(label_, tenths); }
  // Tenths of a mm for a size in dots, rounded up on each axis, so that the box turned
  // back into dots holds the whole symbol; one length, horizontally.
  POINT TenthsHolding(POINT dots) const { return fielddots::TenthsHolding(label_, dots); }
  int TenthsFor(int dots) const { return int(TenthsHolding(POINT{dots, dots}).x); }
  // The symbol's size in dots: module width both ways, rotation 0, automatic cells.
  void CalcDmFieldSize(const std::u16string& data, POINT* size);
  // A monochrome picture of rect's size (dots) with the symbol in its centre; null when
  // the encoder draws nothing, and, with `cut` given, when the picture cannot hold the whole
  // symbol (*cut then set).
  HBITMAP DatamatrixToBitmap(const RECT& rect, int rotation, const std::u16string& data, int moduleWidth,
                             int moduleHeight, int structured, int fnc1, int symbolType, int rows, int columns,
                             bool* cut = nullptr);
  void DrawDatamatrixField(HDC dc, int pass);
  void DrawDatamatrix(HDC dc, const RECT& rect, int rotation, const std::u16string& content, int doNotPrint);
  // 0 when the symbol was not made or not taken (the field has said why).
  virtual int PrintDatamatrixField(RECT* rect, HDC dc);
  int BitmapPrintDatamatrixField(RECT* rect, const std::u16string& data);

  // --- Data sources (FldDatamatrixSource.cpp) ---
  int RefreshField(HDC dc) override;
  // print: the print path (current record, variable-data notice, rect out in dots).
  int GetDatamatrixDatabaseData(bool print, RECT* rect);
  int GetDatamatrixDataFromOtherFields(const char16_t* names, bool print, RECT* rect);
  void UpdateFieldFromOtherFieldData(int sizeFlag, const char16_t* changedName, const char16_t* changedContent,
                                     int counterFlag, char16_t* reference) override;
  void RefreshDataFromOtherFields(int sizeFlag) override;

 protected:
  // --- Copy steps (FldDatamatrixFile.cpp); the kinds on this record add their settings ---
  friend class CFieldCopies<CFldDatamatrix>;
  virtual void CopyKindMembers(const CFldDatamatrix& other) { dm_ = other.dm_; }
  // the edited copy's content replaces the field's (the property sheet's OK)
  void ModifyFrom(CFldDatamatrix& other) { ModifyWithDataBlockCopy(other); }
  int CopyContentFrom(CFldDatamatrix& other);
  int CloneContentFrom(CFldDatamatrix& original);

  // Tells the user why the field's symbol is not on the label.
  void ReportNotPrinted(const char16_t* why);
  // Whether the printer's symbol command can get the data: its 8-bit text keeps every
  // character (reported when not).
  bool FitsDriverText(const std::u16string& data);
  // The field box in printer dots at the label being printed.
  RECT PrintRect() const { return fielddots::PrintBox(label_, rec_.box); }
  // The common keys after the kind's own (colour, data source, printer variable, sources).
  void WriteCommonKeys(std::string& out, int indent);
  void ReadCommonKeys(const char* text);
  // Where the kinds that share this record differ in the binary file and on the clipboard.
  virtual std::size_t OtherTextAtInFile() const;
  // The status line after the type name, and the sub-code that says the printer has the
  // symbol's own command.
  virtual std::string StatusLine();
  virtual int NativeAnswer() const;
  // A language text as UTF-8 (empty without a workspace).
  std::string StatusText(int number);
  virtual const char16_t* WriteFailureText() const { return u"datamatrix:write"; }
  virtual const char16_t* PasteFailureText() const { return u"paste datamatrix:galloc"; }
  virtual void AppendKindBytes(std::vector<std::uint8_t>&) const {}
  virtual bool ReadKindBytes(const std::uint8_t*, std::size_t) { return true; }

 private:
  // The content a database value gives under the multi-line options; 0 when none.
  int MultiLineContent(const std::u16string& value, std::u16string& content);

  tagLABEL_BARDATAMATRIX dm_{};
  int savingUnicode_ = 0;  // the form of the label file being written
};

// Registers the class with the label's field types.
void RegisterDatamatrixField();
