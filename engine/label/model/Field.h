// The abstract base of every field of a label: the common field record, the link to the
// owning label, and the default body of every operation the field classes share. The field
// classes override what differs; the table at the end of this header says which answer yes
// where the base answers no.
#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/labelif/IField.h"
#include "engine/label/model/FieldRecord.h"
#include "engine/printing/driver/LabelPrinter.h"
#include "platform/WinTypes.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/memory/GlobalMem.h"

class CLabel;
struct FieldTextLine;
namespace longdata {
struct Parts;
}
struct tagLABEL_DATA;
// Records of the file, clipboard and database forms; their layouts belong to the field
// records and the field classes that read them.
struct tagFIELD_FILE;
struct tagCLIP_FIELD;
struct tagSDK_COMMON;
struct tagMULTILINE_DB;
struct tagLABEL_NEW;
namespace proptext {
struct PropValue;
}

class CField : public IField {
 public:
  explicit CField(CLabel* label);
  ~CField() override;
  // A copy would share the data object and the rotated bitmap; copies are made through
  // CloneField or CopyFieldWithoutObjects, which decide who owns what.
  CField(const CField&) = delete;
  CField& operator=(const CField&) = delete;

  // --- Operations every field class supplies ---
  virtual int Draw(HDC dc, int mode) = 0;
  virtual int Print(HDC dc, RECT* rect, int mode) = 0;
  virtual void InitializeUFieldFromFileFormat(const tagFIELD_FILE* record, long longDataOffset, long longDataSize,
                                              int mode) = 0;
  virtual void UpdateStatusWindow() = 0;
  virtual int RefreshField(HDC dc) = 0;
  virtual void CopyUFieldIntoFileFormat(tagFIELD_FILE* record, void* typePart, int mode) = 0;
  virtual plat::HGLOBAL FieldMakeClipFieldData(long* size, plat::HGLOBAL longData) = 0;
  // The kind's facts from the field type registry (FieldFactory.h): the display name (its
  // language text, else the fallback), the first free automatic name, the data sources.
  virtual void GetFieldTypeDisplayName(char16_t* text);
  virtual void AddAutomaticFieldName(char16_t* text);
  virtual void PasteField(const tagCLIP_FIELD* record) = 0;
  virtual plat::HGLOBAL GetFieldDescriptionToText(long* length) = 0;
  virtual int SetFieldDescriptionFromText(const char* text) = 0;
  // One property by the id of its line in the property text, typed as the line carries it;
  // the kind answers from the same rows its text is written and read with. 1 when the kind
  // has the property, 0 otherwise. A text read stays valid until the field changes.
  virtual int GetProperty(int /*id*/, proptext::PropValue& /*value*/) const { return 0; }
  virtual int SetProperty(int /*id*/, const proptext::PropValue& /*value*/) { return 0; }
  // The property of a block of this kind whose value is the mask of a secret (which keeps
  // only a stored secret, so cannot make a new field); empty when none is.
  virtual std::string MaskedSecretIn(const char*) { return {}; }
  virtual CField* CloneField(CLabel* label) = 0;
  virtual int CopyContentAndDataObjects(CField* field) = 0;
  virtual void CopyModifiedField(CField* field) = 0;
  virtual int CheckValidDataType(char dataType);
  // The data source after index (-1: the first); 0 after the last.
  virtual int EnumSupportedDataTypes(int index);
  virtual int GetFieldListBitmapID() = 0;
  virtual int FieldHasVariableFilePart() = 0;
  virtual int GetFieldListBitmapNoForDataType() = 0;
  virtual int GetFieldTypeID() = 0;

  // --- Operations with a base body ---
  virtual int IsPrinterEmbedded() { return 0; }
  virtual void RotateOneDegreeTextOrBitmap(int /*angle*/, RECT* /*rect*/) {}
  // A snapshot of the field (undo keeps it); null from the base.
  virtual plat::HGLOBAL FieldMakeClipFieldObject(int /*mode*/, long* size);
  virtual int IsBitmapColors() { return 0; }
  virtual int HasVariableBitmap() { return 0; }
  virtual int IsVariableField() { return 0; }
  // Sizes count the terminator.
  int CheckIfFieldToBeLogged(char16_t* name, int nameSize, char16_t* content, int contentSize) override;
  virtual void ConvertToUpperCase() {}
  virtual int FieldCanBeSourceForOthers(char16_t* /*name*/) { return 0; }
  virtual int MatchFieldNameAsSource(const char16_t* /*name*/) { return 0; }
  virtual void CopyToOther(int /*mode*/, char16_t* /*text*/, int /*capacity*/, int* /*flag1*/, int* /*flag2*/) {}
  virtual int CheckIfDBflagSetForField() { return 0; }
  virtual void GetFieldContentAndFormat(char16_t* content, char16_t* format, int mode);
  virtual int GetVariableFieldData(int index, char16_t* name, char16_t* content, char16_t* format, int* freeEntry);
  virtual void PutVariableFieldData(int index, int mode, const char16_t* text);
  // The name of the field this one takes its data from; 0 and an empty text when none.
  virtual int GetFieldOtherFieldName(char16_t* text);
  // Copies data into out without the Code 128 command characters where the field drops
  // them when copying (out may be data itself); 0 and nothing copied otherwise.
  virtual int IsRemove128FncCodes(char16_t* /*out*/, const char16_t* /*data*/) { return 0; }
  virtual void DeleteObjectForField() {}
  virtual HPALETTE HasPalette() { return nullptr; }
  virtual void DeleteScrBitmap() {}
  virtual void SetScrBitmap(HBITMAP /*bitmap*/) {}
  virtual int CopyTrueTypeNameFromFieldRec(char16_t* /*text*/) { return 0; }
  virtual void SetFieldToFixedData() {}
  virtual char GetFieldDataType() { return 0; }
  virtual CField* CopyFieldWithoutObjects(CLabel* /*label*/) { return nullptr; }
  virtual void SizeBitmap() {}
  virtual int SetCounterData(const char16_t* /*start*/, const char16_t* /*step*/, int /*reset*/) { return 0; }
  virtual int GetCounterData(char16_t* start, char16_t* step, int* reset);
  virtual const char16_t* GetFieldContent() { return u""; }
  virtual int SetFieldContent(const char16_t* /*content*/, const char16_t* /*format*/) { return 0; }
  virtual void SetTextFieldProperty(int /*property*/, const char16_t* /*text*/, const int* /*tenNumbers*/,
                                    const RECT* /*rect*/) {}
  virtual void GetSDKcommonValues(tagSDK_COMMON* record);
  virtual int bIsFieldOKComposed(const char16_t* reference, int* flag, int* count, int* length);
  virtual int IsTextField() { return 0; }
  virtual WORD GetCharInterspace() { return 0; }
  virtual int CalcTextFieldSize(HDC dc, int a, int b, int c, int d, SIZE* size, const char16_t* text, int e, int flags,
                                int f, const char16_t* text2);
  virtual int SetDatabaseFieldName(const char16_t* /*name*/) { return 0; }
  virtual int GetDatabaseFieldName(char16_t* name);
  virtual int PokeFieldWithNewData(const char16_t* /*text*/) { return 0; }
  virtual int CalcFieldDimension(const char16_t* text, SIZE* size);
  virtual int PatchFieldWithData(const char16_t* /*text*/) { return 0; }
  // Builds the field's data from the fields it takes it from; the answer tells whether the
  // result is complete, *automatic whether it changes by itself.
  virtual int CopyOtherFields(int mode, char16_t* text, int capacity, const char16_t* reference, int* automatic,
                              int* concatenated, int firstFieldIndex);
  virtual int GetLongFieldData(plat::HGLOBAL* handle);
  virtual void MakeContentFromOther(char16_t* content, const char16_t* mask, const char16_t* source, int start);
  virtual BYTE GetDatabaseNumber() { return 255; }
  virtual void SetDatabaseNumber(BYTE /*number*/) {}
  virtual int pCheckSerial(tagLABEL_NEW* /*record*/, int /*mode*/) { return 1; }
  virtual void SetAutoIndex(std::int64_t /*index*/) {}
  virtual int GetCurrentAutoString(char16_t* /*text*/, int /*capacity*/) { return 0; }
  virtual int ResetCounterData() { return 0; }
  virtual int IsSingleLineTextField() { return 0; }
  virtual int OkToResizeWithMouse() { return 0; }
  virtual int OkToShowFieldBoarder() { return 1; }
  virtual int GetFieldFont() { return -1; }
  virtual void UpdatePosOfLinkedFields() {}
  virtual int DropLinkedFieldToMother() { return 0; }
  virtual void UpdateOriginalFieldBox(const RECT* /*rect*/) {}
  virtual int RepositionLinkedFieldToMother(RECT* /*rect*/) { return 0; }
  virtual int ImpossibleToPrintField(unsigned /*value*/) { return 0; }
  virtual int ImpossibleToPrintField() { return 0; }
  virtual POINT PossiblyAddSelectedFieldRectangle() { return POINT{0, 0}; }
  virtual void UpdateStatusPos(int x, int y, int width, int height);
  virtual int SaveInFile_LongData_DbName_OtherFieldNames(void* /*file*/, void* /*recordTable*/, int /*index*/,
                                                         long* /*offset*/) {
    return 1;
  }
  virtual void FieldSizeWithMouse_Init() {}
  virtual int SupportStdSizing() { return 0; }
  virtual int FieldSizeWithMouse_GetFixedRatioAndSizeDirection(int* ratio, int* direction);
  virtual int FieldSizeWithMouse_KeepPhysicalSameRatio() { return 1; }
  virtual int FieldSizeWithMouse_KeepMouseSize() { return 1; }
  virtual void FieldSizeWithMouse_Exit(int /*mode*/, RECT* /*rect*/, int, int, int, int) {}
  virtual void MoveChangesToOtherSelectedTextField(CField* /*changed*/, CField* /*before*/) {}
  virtual int FieldContainsCode128CommandCodes() { return 0; }
  virtual void UpdateFieldFromOtherFieldData(int /*mode*/, const char16_t* /*sourceName*/,
                                             const char16_t* /*sourceContent*/, int /*flags*/, char16_t* /*text*/) {}
  virtual void RefreshDataFromOtherFields(int /*mode*/) {}
  virtual void SetMirrorField(int /*mirror*/, int /*mode*/) {}
  virtual void SetInverseBar(int /*inverse*/) {}
  virtual WORD GetBarType() { return 0xFFFF; }
  virtual void SetBarType(WORD /*type*/) {}
  virtual int SetNewFieldStatusProperty(int property, const char16_t* text);
  virtual void GetDBData(tagMULTILINE_DB* /*record*/) {}
  virtual void SetDBData(tagMULTILINE_DB* /*record*/) {}
  virtual void UpdateFieldFormatFromOther(const char16_t* /*name*/, const char16_t* /*oldFormat*/,
                                          const char16_t* /*newFormat*/) {}
  virtual plat::HGLOBAL FieldMakeClipLongDataField(long* size);
  virtual int IsHIBCPri() { return 0; }
  virtual int FldDatabaseType() { return 0; }
  virtual int IsPrintAsBitmap() { return 0; }
  virtual int CalcNewOrientRotate();
  virtual void PostHandleAfterFieldRotated() {}
  virtual void unRotateField(int /*smallAngle*/, int /*angle*/, int /*fieldType*/) {}
  virtual int GetVarFieldMaxDataLength(int /*index*/) { return 0; }
  virtual int GetPropTextFontNeverChanges() { return 0; }
  virtual int AllowVerticalSizeWithFixedFontSize() { return 0; }
  virtual void SetPropFontNeverChanges(int /*flag*/) {}
  virtual plat::HGLOBAL AddDataToField(BYTE /*a*/, BYTE /*b*/, const char16_t* /*t1*/, const char16_t* /*t2*/) {
    return nullptr;
  }
  virtual int DatabaseDataIsFileName() { return 0; }
  virtual int CheckIfFieldDataChangesDuringPrint() { return 0; }
  virtual int CheckIfChangePropertiesDuringSizing() { return 0; }
  virtual void ResetCounterOnResetTime() {}
  virtual int UpdateCounter(int /*a*/, int /*b*/) { return 0; }
  virtual int UpdateDatabaseFieldAfterPrint() { return 0; }
  virtual void SaveGlobalCounter(const char16_t* /*text*/, int /*value*/) {}
  virtual void GetGlobalFieldCounterFromIniFile(const char16_t* /*text*/, int /*value*/) {}
  virtual int IsCountField() { return 0; }
  virtual void SetTempUpdateToDiskCounterFlag() {}
  virtual int RestoreUpdateToDiskCounterFlag() { return 0; }
  virtual int AllowBarcodeToBeLinked() { return 0; }
  virtual int IsDatabaseError() { return databaseError_; }
  virtual int AutomaticCalcCheckDigits() { return 1; }
  virtual int GetNoDecimalsInData() { return 0; }
  virtual int IsFieldPrintable() { return 1; }
  virtual int StrikeThroughLineEnabled() { return 0; }
  virtual int SupportUnderline69() { return 0; }
  virtual void RememberContent() {}
  virtual void RestoreContent() {}
  virtual int IsMultiLine() { return 0; }
  virtual int HasStrikeThroughLine() { return 0; }
  virtual int TextFontCanMirror() { return 0; }
  virtual void SetStrikeThrough(int /*flag*/) {}
  virtual int HiLiteField(int /*a*/, int /*b*/, int /*c*/) { return 0; }
  virtual int GetPrinterVariable() { return 0; }
  virtual void SetPrinterVariable(int /*number*/) {}
  virtual void EnsureForegroundBackgroundColorDifferent(BYTE* foreground, BYTE* background);
  virtual void Set_ConvertBinaryToHexFlag(int /*flag*/) {}
  virtual int HasFieldAutomaticData() { return 0; }
  virtual int CanRequestKeyboardInputBeforePrinting() { return 0; }
  virtual int DataTypeCanBeFromVariablesAndConstants() { return 0; }
  virtual int CanNeverHavePrinterOperatorVariables() { return 0; }
  virtual int DataCanBeTakenFromOtherFields() { return 0; }
  virtual int FieldCanTakeDataFromExternalProgOrDatabase() { return 0; }
  virtual int NoDataTypeSetting() { return 0; }
  virtual int GetFieldVariableNameAndType(char16_t* name, int capacity, int* type) = 0;

  // --- Long data and texts of the binary label file (FieldLongData.cpp) ---
  // Splits the field's long data block of a record being read into the destinations asked
  // for in out (fresh). A record without data answers 1 and reads nothing; 0 for a damaged block.
  static int ReadLongData(const tagFIELD_FILE* record, longdata::Parts& out);
  // The 8-bit text at a file offset of the record's file (up to 1,000 bytes, at most
  // capacity kept); empty when the offset is outside the file. Answers 1.
  static int ReadMultiOtherField(const tagFIELD_FILE* record, std::string& text, std::size_t capacity,
                                 std::uint32_t offset);
  // For field classes with texts outside their record, while a binary label file is built:
  // writes block (when given) through the file's long-field-name writer, its length going
  // into recordPart; then, when textOffset is given, the text in 8-bit (UTF-8 for a Unicode
  // file, else the ANSI code page; at most 1,000 bytes) with its terminator at the running
  // offset, textOffset receiving where. 0 on a failed write, else 1.
  int PrpFieldSaveMultiTextCommon(void* file, void* recordTable, int index, long* offset,
                                  const std::string* block, std::uint8_t* recordPart, std::uint32_t* textOffset,
                                  const char16_t* text, int unicode);
  // Writes the data object's text (when it holds one) with its terminator at the running
  // offset and its length as the long data length of entry index, then saves like the
  // above with a block holding only the long data header's text (kind 1).
  int PrpFieldSaveObjectCommon(void* file, void* recordTable, int index, long* offset, const char16_t* headerText,
                               std::uint8_t* recordPart, std::uint32_t* textOffset, const char16_t* text,
                               int unicode);

  // --- Clipboard form ---
  // The field's clipboard object (head, common record, the class's long data and type
  // part) in a new block the caller frees; null when a step fails.
  plat::HGLOBAL MakeClipFieldObject(int mode);
  // 1 when the clipboard objects of the two fields differ, 0 when not, -1 when either
  // cannot be made.
  static int HasFieldChanged(CField* a, CField* b);
  // A pasted field's name when another field of the label has it: "$$7" becomes "$$8",
  // any other name is emptied.
  void ClearFieldNameIfAlreadyExists(char16_t* name);

  // --- Plain members ---
  tagFIELD& Record() { return rec_; }
  const tagFIELD& Record() const { return rec_; }
  CLabel* GetLabel() const { return label_; }
  // The label's printer; without a label every question answers 0.
  LabelPrinter Printer() const;
  int IsValidField() const { return rec_.valid; }
  void GetFieldName(char16_t* text) const;
  const char16_t* FieldName() const { return rec_.name; }
  void SetFieldName(const char16_t* name);
  int GetLocked() const { return rec_.locked; }
  void SetLocked(int flag) { rec_.locked = flag ? 1 : 0; }
  int GetPrePrinted() const { return rec_.prePrinted; }
  int SetPrePrinted(int flag);
  int SetDisabledPrint(int flag);
  int IsFieldDisabled() const { return rec_.printDisabled; }
  int IsFieldOnBackSide() const { return rec_.backSide; }
  void MoveFieldToSide(int side) { rec_.backSide = side ? 1 : 0; }
  int IsFieldSelected() const { return selection_; }
  void SetFieldSelected(int state) { selection_ = state; }
  void SetFieldStringIndent(int blanks) { indent_ = blanks; }
  int GetFieldStringIndent() const { return indent_; }
  // Non-zero while the field writes its property text for a reader outside the label file
  // (remote clients): secrets show a mask and byte blocks go as hex, never as references
  // to blocks of this process.
  void SetFieldStringForOutside(int outside) {
    outsideText_ = outside;
    if (outside) Set_ConvertBinaryToHexFlag(1);
  }
  int IsFieldStringForOutside() const { return outsideText_; }
  static void AppendTCHAR(std::u16string& text, const char16_t* more);
  int SetInitialFrontOrBackSide() const;
  int GetDisplayIndex() const;
  static void AddDefaultFieldInfo(tagFIELD* record, const RECT* rect);

  // --- Field status display and view marks ---
  // Rows of the host's status display; -9999 leaves left or top (and their centre) out.
  void UpdateCommonProperties();
  void UpdateCommonStatusPos(int left, int top, int width, int height);
  void UpdateCommonAlign(int shown, int alignment);
  void UpdateStatusSize(int width, int height);
  // A value typed into status row `row`; the text gets the value as it was taken.
  int GeneralSetNewFieldStatusProperty(int row, std::u16string& text);
  // The data-source mark: a square at the top right, or the whole box tinted by the setting.
  void DrawFieldTypeIndicators(HDC dc, const char16_t* unused);
  struct Indicator {
    COLORREF colour;
    int alpha;
  };
  Indicator IndicatorColour();
  static RECT CalcIndicatorRectangle(int position, const RECT& rect, int size);
  static int bmCalcDY(int a, int b, int c, int d, int e, int ratio);
  static int bmCalcDXY(int a, int b, int c, int d, int e, int ratio, int horizontal);
  // Upper-cases all but date escapes ("<<d" up to the next ">>").
  static void AnsiUpperExceptSpecialFields(char16_t* text);

  static int SetBoxSize(RECT* rect, int width, int height);
  static int SetBoxPos(RECT* rect, int x, int y);
  void AdjustFieldBox(int dx, int dy);
  static void UpdateFieldRect(RECT* rect, int first, int second, int rotation);
  static void NewWidthUpdateFieldRect(RECT* rect, int width, int rotation);

  int SaveDataInFieldObject(const char16_t* text);
  void MultiLineDeleteObject();
  void ClearObjectHandleData();
  HBITMAP FieldGetRotateObject() const { return rec_.rotatedBitmap; }
  void FieldSetRotateObject(HBITMAP bitmap);
  // Turns the field's turned bitmap a quarter turn; nothing without one.
  void RotateBitmap();

  // Colours.
  int IsColorGivenInRGB() const { return rec_.colorMarker == kRgbColorMarker; }
  COLORREF GetRGBcolor(int background) const { return background ? rec_.backColor : rec_.foreColor; }
  void SetRGBcolor(COLORREF value, int background);
  int CanFieldHaveColorValueAsRGB();
  BYTE GetPrinterHeadNumber() const { return rec_.headNumber; }
  void SetPrinterHeadNumber(BYTE index) { rec_.headNumber = index; }
  BYTE GetPrinterHeadNumberBK() const { return rec_.headNumberBK; }
  void SetPrinterHeadNumberBK(BYTE index) { rec_.headNumberBK = index; }
  COLORREF GetCurrentRGB(int background, int prePrintedTable);
  COLORREF GetRGBFromIndex(int index, int background);
  void SetCurrentColor(int index, int backSide);
  // After loading: RGB colours where they are allowed, the indexes alone elsewhere.
  void ResolveColorsAfterLoading();

  // --- Content from other fields, counters and variable references (FieldContent.cpp,
  // FieldCounterPart.cpp, FieldFormatFromOther.cpp) ---
  // The decimals after the first ":" of a reference; 0 without one.
  static int ExtractNumDecimals(const char16_t* reference, int* decimals);
  // The multi-line content composed from a reference; null when memory is short.
  plat::HGLOBAL GetMultiLineContentFromOtherFields(const char16_t* reference);
  // 1 when a field name part of the reference equals the name ignoring case.
  static int CheckIfFieldSourceForOtherMulti(const char16_t* name, const char16_t* reference);
  // Whether a change of the named field concerns a field with this reference: a part names
  // it (ignoring case), or the reference is a formula that reads it, as in (2*Weight).
  static int ReferenceNamesField(const char16_t* reference, const char16_t* name);
  int IsSimpleCopyFromOther(const char16_t* reference, const char16_t* sourceFormat);
  // Whether the reference names a counter field: kind 1 counter text, 2 counter barcode;
  // the part naming it replaces the reference.
  int CheckIfOtherFieldIsAuto(std::u16string& reference, int* index, int* kind);
  static int bOtherFieldNameChanged(int changeKind, int* rename);
  // The counter part of a data text (under the mask's "^" run, else the last run of digits);
  // its length, 0 when there is none.
  static int extractAutostringFromString(int* start, int* end, std::u16string& counter, const char16_t* data,
                                         const char16_t* mask);
  void MergeCountFieldFormatWithNewData(std::u16string& result, const char16_t* mask, const char16_t* data) const;
  void ResetCounterData(std::u16string& data, const char16_t* mask) const;
  std::u16string ExtrackCounterOnlyFromData(const char16_t* data, const char16_t* mask) const;
  void MergeCounterOnlyInfoData(std::u16string& data, const char16_t* mask, const char16_t* counter) const;
  // 1 when the stored reset time has come; the next one is then stored in the settings file.
  int CheckIfCounterShouldReset();
  // Tells the host the counter would pass its last value (the job stops before that label).
  void TellCounterAtLastValue() const;
  // A global counter's values taken from the constants file label by label while jobs run.
  struct GlobalCounterReservation {
    // values were taken from the file: it holds the counter's value from then on (`next`
    // after the last one this label took, or more when another process took some since),
    // and the counter's own saves after a job leave it alone
    bool taken = false;
    std::u16string next;
    // the print index whose label took the last value in the running count of labels; -1
    // none (a pass that counts its labels from the start again never reuses a value)
    std::int64_t reservedFor = -1;
  };
  // How a counter moves: `group` labels a value (1 for 0), and set counting (the index
  // taken modulo the group).
  struct CounterSteps {
    std::int64_t group = 1;
    bool setCounting = false;
  };
  // Takes the next value of the global counter for one label: under the file's exclusive
  // lock it reads the stored value, writes the value after it, and answers the value to
  // print in text. 0 when the counter cannot be made or the file cannot be written; the
  // value is then not used. `index` is the field's print index, kept.
  int ReserveGlobalCounterValue(GlobalCounterReservation& reservation, const char16_t* file, int fieldIndex,
                                const char16_t* format, CounterSteps steps, std::int64_t index, std::u16string& text);
  // The same for this counter field with its own reservation, format, steps and index.
  int ReserveGlobalCounterValue(const char16_t* file, int fieldIndex, std::u16string& text);
  // While a print job runs: the value of a global counter for this label, reserved in the
  // constants file at the start of each group, once for the label however often it is
  // asked (its dependants before it prints, then its own print). 1 made; 0 not made; -1
  // the constants file gave no value (the label fails either way).
  int GlobalCounterTextForLabel(GlobalCounterReservation& reservation, const char16_t* format, CounterSteps steps,
                                std::int64_t index, char16_t* text, int capacity);
  // The same for this counter field; 1 made, 0 not (the host told why).
  int GlobalCounterTextForLabel(char16_t* text, int capacity);
  // A global counter while a print job (not a test print) runs: its values come from the
  // constants file label by label.
  bool GlobalCounterInJob();
  // A counter kept in the constants file.
  bool IsGlobalCounter() { return GetCounterFacts().global; }
  // The counter text of the label being printed for a field that takes its data from this
  // counter: a global counter in a job takes (or reuses) the label's value from the
  // constants file, so that the dependant and the counter print the same value. 1 made;
  // 0 the content is the value (kept on disk outside a job: already advanced); -1 not made.
  int CounterTextForDependants(char16_t* text, int capacity);
  // A print pass begins whose first label has the print index `first`. A value reserved
  // for a label at or after it belongs to an earlier pass or job whose count started again:
  // the pass takes its own values. A pass that goes on with the count keeps the group it
  // continues. What the constants file holds is not touched.
  void BeginCounterPass(std::int64_t first);
  // A global counter in a job cannot be counted by the printer itself: each label's value
  // is taken from the constants file. Sets the reason in the job's serial-check word; true
  // when it did.
  bool GlobalCounterStopsPrinterSerial();
  void TellGlobalCounterUnavailable() const;
  // The field's position in its label's field array (0 when it has none).
  int OwnFieldIndex() const;
  // A global counter in the counters file: the section is the field's name, or "$$n" with
  // the field's index + 1 for a field without one; keys "Value" and "Format".
  std::u16string GlobalCounterSection(int fieldIndex) const;
  // A cell copy of a multi-up page keeps its global counter where the field it copies
  // keeps it: the copy's name and index are its cell's, and a section of their own would
  // count on from a value of its own.
  void TakeCounterSectionOf(const CField& original, int originalIndex) {
    counterSection_ = original.GlobalCounterSection(originalIndex);
  }
  bool WriteGlobalCounter(const char16_t* file, int fieldIndex, const char16_t* content, const char16_t* format) const;
  // The content a stored counter gives the field: with a stored format, the stored value's
  // counter part merged into content under the field's own format; with only a value, the
  // value. False, content unchanged, when nothing usable is stored.
  bool ReadGlobalCounter(const char16_t* file, int fieldIndex, const char16_t* format, std::u16string& content) const;
  // A prompted counter kept on disk whose name starts with format characters: the label
  // rewrites a copy of the format from the new counter text.
  void FakeFormatForPromptedCounter(char dataSource, const char16_t* format, const char16_t* text) const;
  static int GetNoDecimalsInString(const char16_t* text);
  // 1 when the text holds one of the five format characters of the set-up data or an apostrophe.
  int CheckIfStringContainsFormatChar(const char16_t* text) const;
  // 1 while the label's application interface holds updates: contents are then neither
  // composed from other fields nor pushed to them.
  int HostHoldsUpdates() const;
  int DatabaseFieldConstantDuringPrinting() const;
  int GetCurrentAutofieldIndex() const;
  // content holds 301 characters; mask, when given, 301 too.
  void DirtyCopyContentMakeFormat(char16_t* content, char16_t* mask, const char16_t* source);
  static char16_t CopyOldToNew(char16_t newMaskChar, char16_t oldMaskChar);
  void UpdateMultifieldFormat(int mode, const char16_t* changedName, const char16_t* reference,
                              const char16_t* oldContent, const char16_t* newContent, const char16_t* secondMask,
                              std::u16string& mask, int keep);
  static int InitFormatFromStartpos(std::u16string& mask, const char16_t* source, int start, int keep);
  static std::u16string MergeFormatWithFormatFromOtherFields(const char16_t* sourceMaskPart, const char16_t* mask);
  void AddOtherFieldFormatToBuffer(const char16_t* text);
  // Type name and variable name joined by ":" (the label's) or ";" (global).
  static int GetVariableNameAndType(std::u16string& typeName, std::u16string& name, const char16_t* reference,
                                    int* global);
  int GetVariableDataFromNameAndType(char16_t* text, int capacity, const char16_t* reference);
  int UpdateOrvaneVariableDataForMultiLineField(const char16_t* reference);
  int CheckIfVariable(const char16_t* reference, int* global, std::u16string* name, int* typeText);
  static int HasFieldNameVariableSyntax(const char16_t* name);
  int HasThisFieldNameVariableSyntax() const { return HasFieldNameVariableSyntax(rec_.name); }

  int GetFirstSaveId() const { return firstSaveId_; }
  void SetFirstSaveId(int id) { firstSaveId_ = id; }

  // The field's source name reduced to the field names it refers to.
  static std::u16string ExtractOtherFieldName(const char16_t* sourceName);

  // --- Printer-resident font sizes and text placement (FieldPrintFont.cpp) ---
  // Size codes: 0x4000 | size is absolute; otherwise a width step 300 + n or height step 350 + n.
  int SetInternalFontSizeValue(int absolute, int size, int height);
  static int GetAbsoluteWidth(int code);
  static int GetAbsoluteHeight(int code);
  static int getPhysicalSize(int code, int base);
  int newScalableHeight();
  int newScalableWidth(int heightCode);
  int setWidth(int width, int rotation, int clamp);
  int setHeight(int height, int rotation, int clamp);
  void GetVectorfontMinMaxSize(int* smallestWidth, int* largestWidth, int* smallestHeight, int* largestHeight);
  int PrinterCanInverse(int inverse);
  int isOCRfont(int font);
  int PrinterSupportsFieldID();
  void Print_Send_CommonData();
  std::u16string GetPrinterFontNameFromFontID(int font);
  static int MakeIntFromWord(WORD value) { return static_cast<std::int16_t>(value); }
  static void CalcRealFieldRectangle(RECT* out, int rotation, int x, int y, int length, int height);
  static void AdjustStartPositionForAlignment(int alignment, int rotation, const RECT* box, POINT* start, int length);
  static void ModifyStartPositionFromHorizontalAlignment(SIZE text, const RECT* box, int rotation, int alignment,
                                                         int* x, int* y);
  static void ModifyStartPositionFromVerticalAlignment(SIZE text, const RECT* box, int rotation, int alignment,
                                                       int* x, int* y);
  static void UpdateClipRectangle(RECT* clip, int* x, int* y, const int* advances, int count, int escapement);
  // --- Drawing services of the field classes (FieldDrawColors.cpp, FieldTextOut.cpp,
  // FieldTextRuns.cpp) ---
  // Text and background colours of the context for the field; bit 0 of inverse swaps them.
  void SetTextColors(HDC dc, int inverse, int grey);
  void SetTextColorsEx(HDC dc, int inverse, int grey, COLORREF background);
  // Draws the bitmap into dest and deletes it; without one dest gets a black hatch.
  // source: left and top to start at, right and bottom limits (0: none).
  void DrawLabelObjectFromBitmap(HDC dc, HBITMAP bitmap, const RECT* dest, const RECT* source, int grey, int hatch,
                                 int inverse, int mirror);
  // The name a field's bitmap goes to the driver under: the field name, or the type's display
  // name, "_Field" and the field's number (and "_" and the suffix when there is one).
  std::u16string BitmapNameForPrinter(const char16_t* suffix);
  // Names the bitmap for the driver (sub-code 149) and sends it through the print job's
  // bitmap output at rect (printer units); the caller keeps the bitmap. The driver's answer.
  int Field_SendBitmapToPrinter(const RECT& rect, HBITMAP bitmap, HDC dc, int newPicture, int mirror, int inverse,
                                int ditherOption, int brightness, const char16_t* suffix);
  // Draws one line of text fitted into its box; answers the point size in tenths of a mm.
  int FieldTextOutCommon(HDC dc, const FieldTextLine& line);
  // The size of a text in the selected font (italic 25% of its last character longer); the
  // smallest size keeps the smaller of each coordinate when firstSizeCode is set and mode 1.
  void CalcLengthOfText(HDC dc, int printerFont, int mode, const char16_t* text, int count, SIZE* smallest,
                        SIZE* size, int firstSizeCode, int styleWord);
  // Measured by the driver for a printer font, else with TrueType in the selected font.
  void MessureStringSize(HDC dc, int printerFont, const char16_t* text, SIZE* size, int spacing, int width,
                         int height, int style, int fontPage);
  // The largest font up to largestHeight in which the text fits the box, created and
  // selected (*oldFont the one it replaced); *fitted 1 when a height below the largest won.
  SIZE FindLargestFontThatFits(HDC dc, const char16_t* text, int count, int boxLength, int boxHeight,
                               LOGFONTW* font, HFONT* newFont, HGDIOBJ* oldFont, int largestHeight, int* fitted);
  BOOL MyExtTextOut(HDC dc, int x, int y, UINT options, const RECT* clip, const char16_t* text, int count,
                    const int* advances, int underline, const BYTE* highlight);
  BOOL HiliteExtTextOut(HDC dc, int x, int y, UINT options, const RECT* clip, const char16_t* text, int count,
                        const int* advances, const BYTE* highlight);
  // The cached text scaling of the last drawing; any change of content, font or box clears it.
  int IsTextScalingCached() const { return textScalingCached_; }
  void ClearTextScaling() { textScalingCached_ = 0; }

  static constexpr BYTE kRgbColorMarker = 0xA5;

 protected:
  // Copies the common record and the plain members; the copy owns neither handle.
  void CopyBaseWithoutObjects(const CField& other);
  // The common members of other (no handles), this field belonging to label and its data.
  void TakeBaseFrom(const CField& other, CLabel* label);
  // other's common members while this field stays on its own label: the step every
  // CopyModifiedField and CopyContentAndDataObjects begins with.
  void TakeBaseKeepingLabel(const CField& other) { TakeBaseFrom(other, label_); }
  // --- The copy trio's shared steps (CopyFieldWithoutObjects, CloneField,
  // CopyContentAndDataObjects, CopyModifiedField) ---
  // A new field of this one's type for label, holding this field's common members (no
  // handles): the start of every CopyFieldWithoutObjects. The type registry makes it; when
  // the registry makes no T for the type, a T itself where T can be made (null otherwise).
  template <class T>
  T* NewCopyOfType(CLabel* label) const {
    CField* made = NewFieldOfType(rec_.fieldType, label);
    T* copy = dynamic_cast<T*>(made);
    if (!copy) {
      delete made;
      if constexpr (std::is_constructible_v<T, CLabel*>) copy = new T(label);
    }
    if (copy) copy->TakeBaseFrom(*this, label);
    return copy;
  }
  // field as one of kind T to copy from; null for another kind or this field itself.
  template <class T>
  T* OtherOfKind(CField* field) const {
    auto* other = dynamic_cast<T*>(field);
    return other == this ? nullptr : other;
  }
  // other's common members (other's label too) while this field keeps its own data block
  // and picture.
  void CopyBaseKeepingObjects(const CField& other);
  // Drops this field's data block for a copy of other's.
  void TakeDataBlockCopy(const CField& other);
  // other's common members (this field keeping its label) and other's data block, which
  // other gives up; this field's own block is dropped.
  void TakeBaseAndDataBlock(CField& other);
  // Whether a copy of other, which takes its data from the fields named by reference, can
  // keep doing so: not when a source is missing or changes by itself from label to label.
  // *index (may be null) gets the index the label found for the source, -1 for none.
  static bool CopyKeepsOtherFieldsSource(CField* other, const char16_t* reference, int* index = nullptr);
  // A copy of a live movable block; null for none.
  static plat::HGLOBAL CopyOfBlock(plat::HGLOBAL block);
  // The field the label's type registry makes for type (CLabel::GetNewFieldFromType).
  static CField* NewFieldOfType(int type, CLabel* label);
  tagLABEL_DATA* LabelData() const { return labelData_; }
  // What the counter steps shared by the two counter kinds need of one; a field that does
  // not count has no reservation.
  struct CounterFacts {
    GlobalCounterReservation* reservation = nullptr;
    const char16_t* format = u"";
    CounterSteps steps{};
    std::int64_t index = 0;  // the print index
    bool global = false, toDisk = false, wrapped = false;
  };
  virtual CounterFacts GetCounterFacts() { return {}; }

  tagFIELD rec_{};
  int firstSaveId_ = 0;
  tagLABEL_DATA* labelData_ = nullptr;
  CLabel* label_ = nullptr;
  std::u16string StatusText(int number) const;
  std::u16string StatusUnitText(int value) const;
  void SendStatusRow(int row, const std::u16string& value, int number);
  int databaseError_ = 0;
  char16_t remembered_[301] = {};
  int textScalingCached_ = 0;
  void* oldFormatFile_ = nullptr;
  char16_t mergedFormat_[200] = {};
  int scaling_[3] = {};
  int indent_ = 0;
  int outsideText_ = 0;
  int selection_ = 0;
  std::u16string counterSection_;  // a multi-up cell copy's: the section of the field it copies

 private:
  // The colour table the driver answers for the current selection (sub-code 92).
  int DriverColorTable(const BYTE** table);
  COLORREF ScreenTextColor(COLORREF colour, int grey);
  int QuarterTurns() const;
  void HighlightColors(BYTE code, COLORREF* background, COLORREF* text);
  void DrawFixedSizeText(HDC dc, const FieldTextLine& line, LOGFONTW font);
  void Display_MinMaxFontFitTextInField(HDC dc, const FieldTextLine& line, const RECT& box, POINT start,
                                        LOGFONTW font, int largestHeight);
  // What the cached text scaling was found for: text, box, font and fitting.
  std::size_t scalingKey_ = 0;
  // The background mode and colours before the first highlighted run.
  struct {
    int mode = 0;
    COLORREF background = 0, text = 0;
  } hilite_;
};

// Which field classes answer yes where the base answers no (slot numbers of the operation
// table in brackets); every class not named keeps the base's no.
//   GetFieldListBitmapID (18), GetFieldTypeID (21): CFldText (field type 1)
//   FieldHasVariableFilePart (19): every class but CFldCircle, CFldLine, CFldRectangle
//   IsBitmapColors (25): CFldGraphic, CFldRtfText
//   IsTextField (55): CFldSingleLineText, CFldMultiLineText, CFldRtfText
//   OkToResizeWithMouse (73): CFldAutonumBarcode, CFldCircle, CFldGraphic, CFldLine,
//     CFldMagStripe, CFldRectangle, CFldRfID, CFldRtfText
//   SupportStdSizing (86): CFldCircle, CFldGraphic, CFldRectangle
//   CheckIfFieldDataChangesDuringPrint (116), IsCountField (123): CFldAutonumText, CFldAutonumBarcode
//   CheckIfChangePropertiesDuringSizing (117): CFld1DBar, CFldMultiLineText, CFldRtfText
//   StrikeThroughLineEnabled, SupportUnderline69, TextFontCanMirror: CFldSingleLineText
//   IsMultiLine (135): CFldMultiLineText, CFldRtfText
//   CanRequestKeyboardInputBeforePrinting (145): CFldText, CFldAutonumText, CFldBarcode, CFldAutonumBarcode
//   DataTypeCanBeFromVariablesAndConstants (146): CFldText, CFldBarcode, CFldMultiLineText,
//     CFldDatamatrix, CFldCodablock, CFldPDF417, CFldQRCode
//   CanNeverHavePrinterOperatorVariables (147): CFldMultiLineText, CFldDatamatrix, CFldCodablock,
//     CFldPDF417, CFldQRCode
//   DataCanBeTakenFromOtherFields (148): CFldText, CFldAutonumText, CFldBarcode, CFldAutonumBarcode,
//     CFldMultiLineText, CFldDatamatrix, CFldCodablock, CFldPDF417, CFldQRCode, CFldMaxiCode,
//     CFldMagStripe, CFldRfID
//   FieldCanTakeDataFromExternalProgOrDatabase (149): the classes of 148 and CFldGraphic
//   IsPrinterEmbedded (22): CFld1DBar, CFldAutonumBarcode, CFldDatamatrix, CFldCodablock unless
//     printed as a bitmap; CFldMultiLineText with a printer font number
