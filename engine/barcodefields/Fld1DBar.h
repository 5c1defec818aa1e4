// The common base of the linear barcode fields (barcode, field type 2, and counter barcode,
// field type 6): the barcode record and its HIBC record, the stored forms, the accessors,
// and the content rules with a field error that says why data cannot be used. Drawing and
// the concrete classes build on it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/label/barcode/BarCheck.h"
#include "engine/label/barcode/BarRecord.h"
#include "engine/barcodefields/BarText.h"
#include "engine/label/barcode/HibcRecord.h"
#include "engine/label/model/FieldCopies.h"

struct tagSDK_COMMON;

// The designer's bar-width menu (width items 301 to 340, ratio items 200 to 202) as the
// engine decides it; the designer shows it, and the driver narrows the host's own menu.
constexpr int kBarWidthItems = 40;
struct tagBARWIDTH_MENU {
  bool widthEnabled[kBarWidthItems + 1] = {};  // by width in dots (item 300 + width)
  bool ratioEnabled = false;
  // in: the items' texts; out: each cut at its first blank, with the sample's size in percent
  std::u16string widthText[kBarWidthItems + 1];
  int width = 0;  // in and out: the module width in dots; an odd width the ratio bars moves up
};

class CFld1DBar : public CFieldCopies<CFld1DBar> {
 public:
  // Cleared record, in use, field type 2, a square box of a quarter of the label's smaller
  // side (200 on labels 800 or wider).
  explicit CFld1DBar(CLabel* label);

  tagLABEL_BARCODE& Bar() { return bar_; }
  const tagLABEL_BARCODE& Bar() const { return bar_; }
  int IsAutonum() const { return rec_.fieldType == kFieldAutonumBarcode; }

  // --- Stored forms ---
  plat::HGLOBAL GetFieldDescriptionToText(long* length) override;
  int SetFieldDescriptionFromText(const char* text) override;
  int GetProperty(int id, proptext::PropValue& value) const override;
  int SetProperty(int id, const proptext::PropValue& value) override;
  // The 201-byte field table entry (common part and barcode part); answers the long data
  // block to write after the field records, empty when none.
  std::vector<std::uint8_t> CopyBarFieldIntoFileFormat(std::uint8_t* entry, unsigned codePage) const;
  void CopyBardataFromFileformatToInternal(const std::uint8_t* entry, const std::uint8_t* longData,
                                           std::size_t longSize, unsigned codePage, bool oldFile);
  // The label file's field operations: the type part is written first, its long data
  // block (when there is one) after the field records.
  void CopyUFieldIntoFileFormat(tagFIELD_FILE* record, void* typePart, int mode) override;
  int SaveInFile_LongData_DbName_OtherFieldNames(void* file, void* recordTable, int index, long* offset) override;
  // Writes the pending block at *offset, puts its size in the field's table entry and
  // moves *offset past it; 0 (told to the host) when the file cannot take it.
  int Bar_SaveInFile_LongData_DbName_OtherFieldNames(void* file, void* recordTable, int index, long* offset);
  void InitializeUFieldFromFileFormat(const tagFIELD_FILE* record, long longDataOffset, long longDataSize,
                                      int mode) override;

  // --- Accessors ---
  WORD GetBarType() override { return bar_.barType; }
  void SetBarType(WORD type) override { bar_.barType = type; }
  const char16_t* GetFieldContent() override { return bar_.content; }
  void GetFieldContentAndFormat(char16_t* content, char16_t* format, int mode) override;
  // Null leaves that part; a text that does not fit its 300 characters is refused (0).
  int SetFieldContent(const char16_t* content, const char16_t* format) override;
  char GetFieldDataType() override { return bar_.dataSource; }
  void SetFieldToFixedData() override { bar_.dataSource = kDataFixed; }
  int SetDatabaseFieldName(const char16_t* name) override;
  int GetDatabaseFieldName(char16_t* name) override;
  BYTE GetDatabaseNumber() override { return bar_.dataSource == kDataDatabase ? bar_.databaseNumber : 255; }
  void SetDatabaseNumber(BYTE number) override { bar_.databaseNumber = number; }
  int GetFieldOtherFieldName(char16_t* text) override;
  int FldDatabaseType() override { return bar_.dataSource == kDataDatabase ? bar_.databaseNumber : 0; }
  int IsPrintAsBitmap() override { return bar_.printAsBitmap; }
  int IsMirrorField() const { return bar_.printAsBitmap && (bar_.displayFlags & kDispMirror); }
  void SetMirrorField(int mirror, int mode) override;
  int IsInverseBar() const { return (bar_.displayFlags & kDispInverse) != 0; }
  void SetInverseBar(int inverse) override;
  int CheckIfKeepSize() const { return (bar_.displayFlags & kDispKeepSize) != 0; }
  int CheckIfBarHasHumanReadable() const { return (bar_.displayFlags & kDispHumanReadable) != 0; }
  void SetBarHumanReadable(int on);
  int GetPrinterVariable() override { return (bar_.counterFlags & kCntPrinterVariable) != 0; }
  void SetPrinterVariable(int on) override;
  int CheckIfDBflagSetForField() override { return (bar_.hibcFlags & kFromDatabase) != 0; }
  int IsHIBCPri() override { return (bar_.hibcFlags & kHibcData) && (bar_.hibcFlags & kHibcPrimary); }
  int FieldContainsCode128CommandCodes() override;
  int HasFieldAutomaticData() override;
  int CheckIfBarcodeIsAiSerial();
  // The counter and date checks of a field the printer is to produce for a whole job: the
  // reasons it cannot go into the job's serial-check word; 1 while that word is 0. itself:
  // the field is the counter (not a copy of one).
  int CheckIfPrinterSupportBarAutoField(const CFld1DBar& counter, bool itself);
  // Whether the printer fills the data's date escapes itself (data without any: yes).
  int PrinterFillsDates(bool native);
  // The counter settings of a counter field into the label's settings block, and that
  // block to the driver (sub-code 13).
  void FillCounterSettings(const tagLABEL_BARCODE& counter);
  void SendCounterSettings(const tagLABEL_BARCODE& counter);
  void SendCounterBlock();
  // The field being drawn prints data that changes from label to label (a serial, a
  // database value): its picture is sent on every label, never left to the driver to repeat.
  void NoteChangingDataPrinted();
  int FieldHasVariableFilePart() override { return 1; }
  int CheckIfChangePropertiesDuringSizing() override { return 1; }
  int IsPrinterEmbedded() override { return !bar_.printAsBitmap; }

  // --- Editing and handing data on ---
  // full: the defaults of a field the designer creates (the set-up data's default bar type
  // with its mask), then the host may change them (code 61, block kind 6).
  void AddGeneralIntoEditField(int full);
  void CopyToOther(int mode, char16_t* text, int capacity, int* counterFlag, int* variableFlag) override;
  int CheckIfFieldToBeLogged(char16_t* name, int nameSize, char16_t* content, int contentSize) override;
  // New data with its mask remade; data beyond the content's 300 characters is refused.
  int PokeFieldWithNewData(const char16_t* text) override;
  void RememberContent() override;
  void RestoreContent() override;
  int GetFieldListBitmapNoForDataType() override;

  // --- Content ---
  // What the content rules need of the label: the driver's capability word, the date
  // escapes, the host's answer for the reserved bar type and the MSI error text.
  barcheck::Context CheckContext();
  // Fixes length and check digits of the content and checks it. Data that cannot be used
  // stays as it is and the field keeps the fault (LastFault), reported to the host once.
  barcheck::Result FixupContent();
  const barcheck::Result& LastFault() const { return fault_; }
  // A database or label-variable value made the content: the value rules, then the fix-up.
  barcheck::Result ApplySourceValue(std::u16string_view value);
  // Builds the content from the fields (or the formula) the reference names; 0 when it
  // names none or they gave no data.
  int CopyAutoBARInfoFromOtherField(const char16_t* reference);
  // Refreshes the content from other fields or a label variable; previous gets the old
  // content with its date escapes expanded. 0 when the new data cannot be used.
  int RefreshField1Bar(std::u16string* previous);
  // Check digits of the content; 0 (content kept) when an MSI check digit cannot be made.
  int AutomaticCalcCheckDigits() override;

  // --- Clipboard form (Fld1DBarClip.cpp): the texts as long data, the whole barcode record
  // as the type part ---
  plat::HGLOBAL FieldMakeClipFieldObject(int mode, long* size) override;
  plat::HGLOBAL FieldMakeClipFieldData(long* size, plat::HGLOBAL block) override;
  // The common part and the record of a clipboard object; the name is cleared when another
  // field of the label bears it.
  void PasteField(const tagCLIP_FIELD* record) override;
  static std::size_t ClipRecordBytes();

  // --- Data handed to callers, drivers and other fields (Fld1DBarData.cpp) ---
  // A field with a name can feed others; references name it without regard to case.
  int FieldCanBeSourceForOthers(char16_t* name) override;
  int MatchFieldNameAsSource(const char16_t* name) override;
  int GetLongFieldData(plat::HGLOBAL* handle) override;
  int GetNoDecimalsInData() override;
  int GetFieldVariableNameAndType(char16_t* name, int capacity, int* type) override;
  plat::HGLOBAL AddDataToField(BYTE dataSource, BYTE database, const char16_t* name, const char16_t* content) override;
  void GetSDKcommonValues(tagSDK_COMMON* record) override;
  int IsRemove128FncCodes(char16_t* out, const char16_t* data) override;
  int PatchFieldWithData(const char16_t* text) override;
  // The bar type's menu text, and with the module width ("Code 39 (Width: 3 dots)").
  void GetBarcodeText(char16_t* text, int capacity);
  void GetBarcodeTextWithDots(char16_t* text, int capacity);
  // The content as the driver sees it, for alignment: record (33), mask (85) and data (101)
  // go to the driver first; "0" when empty.
  std::u16string GetVisibleBarcodeContent();
  // Data for the drawing and printing of a family: narrowed to the ANSI code page and put
  // into the OEM code page (each unit one byte); Code 128 and EAN 128 stay as they are.
  // False (with the position) for a character either page lacks.
  static bool ConvertBarcode2OEM(int family, std::u16string_view data, std::u16string& out,
                                 barcheck::Result* why = nullptr);
  // A field whose data comes from other fields: one of them changed (its upper-case name),
  // or all are read again.
  void UpdateFieldFromOtherFieldData(int sizeFlag, const char16_t* changedName, const char16_t* changedContent,
                                     int counterFlag, char16_t* reference) override;
  void RefreshDataFromOtherFields(int sizeFlag) override;
  int BarUpdateFieldFromOtherFieldData(int sizeFlag, const char16_t* changedName, const char16_t* reference);
  int BarRefreshDataFromOtherFields(int sizeFlag, const char16_t* reference);

  // --- Variable data and HIBC ---
  int IsVariableField() override;
  void MakeGlobalHIBCstructFromBarData(int lic);
  tagHIBC_Struct& HibcRecord() { return hibc_; }
  int GetVarFieldMaxDataLength(int index) override;
  int GetVariableFieldData(int index, char16_t* name, char16_t* content, char16_t* format, int* emptyMask) override;
  void PutVariableFieldData(int index, int count, const char16_t* text) override;

  // --- Drawing, sizing and printing (Fld1DBarDraw.cpp, Fld1DBarSize.cpp, Fld1DBarPrint.cpp) ---
  // The bar type the barcode module and the driver draw: ITF (DUN14) as Interleaved 2/5
  // unless the driver draws ITF itself, AI EAN-128 as EAN 128.
  int CompatibleBarcodeType(int barType);
  // The barcode module's option word for the field (descenders, UPC text positions).
  std::uint32_t GetBarExtraInfo();
  // Wide-to-narrow ratio in tenths: 25 for 5/2, 20 for 2/1, 30 otherwise.
  static int RatioTenths(int ratioCode);
  // Quarter turns 0 to 3 (a free angle counts as 0).
  int rotation() const { return rec_.rotation >= 0 ? rec_.rotation & 3 : 0; }
  int ModuleDots() const { return bar_.moduleWidth > 300 ? bar_.moduleWidth - 300 : 1; }
  // The content merged with its mask, date escapes expanded: what the symbol shows.
  std::u16string VisibleContent();
  // Screen drawing into the field box; 1 when a picture was drawn, 0 when the hatched box
  // stands for it.
  int DrawBarcodeField(HDC dc, int pass, int counter);
  int DrawBarcode(HDC dc, const RECT& box, int rotation, int printingDisabled, int mirror);
  // A picture of the symbol through the engine's barcode service (box in printer dots);
  // null when the service refuses.
  HBITMAP Barcode2Bitmap(const RECT& box, int barType, int ratioCode, int barHeightDots, int humanReadable,
                         int rotation, const std::string& data, std::uint32_t extra, int colour, int screen);
  // The picture of the field's symbol for the box in printer dots: the barcode service, or
  // the DataBar and Pharmacode modules; null when none could be made.
  HBITMAP SymbolPicture(const RECT& box, int barType, int barHeightDots, int rotation, const std::string& data,
                        int colour, int screen);
  // An inverted copy of the bar area (frame: two 2-dot lines along its long edges); frees
  // the picture it was given.
  HBITMAP InverseBarcodeItself(HBITMAP picture, int barType, int rotation, int barExtent, int frame);
  // The symbol width in 0.1 mm for the data.
  int GetNormalBarCodeWidth(int barType, const std::u16string& data, int rotation);
  // The symbol's length in printer dots as the program draws it, quiet zones included.
  int PictureLengthDots(int barType, const std::u16string& expandedData);
  // The symbol height (bars and text) in 0.1 mm.
  int CalcHeightOfBarcode(int eanFlag);
  // The box of the symbol inside the field box by the field's alignment.
  void ModifyBarRectangleForAlignment(RECT* out, const RECT& box, int rotation);
  // Stores new data and sizes the box to the symbol from its anchor; 0 for empty fixed data.
  int ResizeModifiedBarField(int force, const char16_t* data);
  int CheckIfBarcodeWillChangeSize(const char16_t* oldData, const char16_t* newData);
  // 0 when the ratio 5/2 bars odd module widths for the bar type.
  static int CheckOKoddBarWidth(int barType, int ratioCode);
  // The bar-width menu for the field (counter: a counter barcode's menu); menu and window
  // are the host's, handed to the driver (the window an IDriverCommands* that takes the
  // commands the driver posts).
  void FixBarwidthMenu(void* window, void* menu, int counter, tagBARWIDTH_MENU& items);
  // The widths and ratios the engine's rules allow the field, before the driver's say.
  void AllowedBarWidths(tagBARWIDTH_MENU& items);
  // With the ratio 5/2 the types that need even widths lose the odd ones; otherwise the odd
  // widths come back up to the first even width that is not allowed.
  static void EnableDisableOddBarWidths(tagBARWIDTH_MENU& items, int barType, int ratioCode);
  // The module width (dots) moved into the allowed widths in the direction of the change.
  int AdjustBarWidth(int width, int direction);
  // Grows the bar height so that the whole symbol (bars and text) gets the height asked
  // for (0.1 mm).
  void SizeBarHeightToSymbolHeight(int targetHeight);
  // Sizing with the mouse (Fld1DBarMouse.cpp). Init keeps the field as the drag found it;
  // each Exit sizes from that state to the rectangle, so the repeated calls of a drag and
  // the last one at the release give the same field. Of an unaligned field the handles at
  // the ends of the symbol size the module width; every other handle sizes the bar height
  // so that the whole symbol, text included, takes the rectangle's depth. The handle's
  // opposite side stays where it is.
  void FieldSizeWithMouse_Init() override;
  void FieldSizeWithMouse_Exit(int handle, RECT* box, int newLength, int oldLength, int newDepth,
                               int oldDepth) override;
  // Printing with the box in printer dots; dataFinal: the printer takes the data as it is.
  int StandarBarPrint(RECT* box, const char16_t* data, int dataFinal);
  // Whether the symbol takes the data as StandarBarPrint would print it; when not, the
  // field's error is shown and 0 returned, for callers to check before the driver hears of
  // the field.
  int CheckPrintableData(const char16_t* data, int dataFinal);
  // The class's print operation: the data to the symbol, natively or as a bitmap.
  // checkedIn: the context the symbol was found to take this data in (its dates expanded);
  // none: the data is checked here first.
  virtual int PrintBarcodeData(RECT* box, const char16_t* data, const barcheck::Context* checkedIn = nullptr);
  int prnBarCode(RECT* box, const char16_t* data, const barcheck::Context* checkedIn = nullptr);
  // The data StandarBarPrint sends and the data as printed (dates expanded, check digits
  // made); final: the printer takes the data as it is. context: the field's CheckContext
  // when the caller has it already.
  struct PrintedData {
    std::u16string sent, printed;  // printed: kept only when it is not final (else it reads as sent)
    bool final = false;
    const std::u16string& PrintedForm() const { return final ? sent : printed; }
  };
  PrintedData DataAsPrinted(const char16_t* data, int dataFinal, const barcheck::Context* context = nullptr);
  // asPrinted: a context that expands no dates (AsPrinted)
  int CheckPrinted(const std::u16string& printed, const barcheck::Context* asPrinted = nullptr);
  // CheckPrintableData that keeps what it worked out: the form of the data, none when the
  // symbol does not take it.
  std::optional<PrintedData> PrintableData(const char16_t* data, int dataFinal,
                                           const barcheck::Context* context = nullptr);
  // StandarBarPrint of the data in the form PrintableData gave for it, neither worked out
  // nor checked again; context: the one PrintableData was given.
  int StandarBarPrint(RECT* box, const char16_t* data, PrintedData checked,
                      const barcheck::Context* context = nullptr);
  // Add-on symbols: the mother of an add-on tied to it by name ('>' and the mother's name).
  CFld1DBar* FindAddonMother();
  int PositionAddonAfterEANUPC(RECT* box);
  int AllowBarcodeToBeLinked() override;
  int DropLinkedFieldToMother() override;
  void UpdatePosOfLinkedFields() override;
  int SkipAddonBarcodeSendTogetherWithMother();
  // A mother printed natively hands the driver the content of the add-on that prints with
  // its command (sub-code 82) before it prints; 1 when one was sent.
  int SendAddonChildField();

 protected:
  // --- Copy steps (FieldCopies.h): copies and clones are fields of the registered class of
  // this one's type; the content is all in the records, the picture objects stay ---
  friend class CFieldCopies<CFld1DBar>;
  // The barcode and HIBC records of another linear barcode field.
  void CopyKindMembers(const CFld1DBar& other);
  void ModifyFrom(CFld1DBar& other) { TakeMembersKeepingLabel(other); }
  // As ModifyFrom; a database-fed source marks the copy, and a source fed by counters (or
  // by fields that cannot be found) makes the copy a variable field.
  int CopyContentFrom(CFld1DBar& other);
  int CloneContentFrom(CFld1DBar& /*original*/) { return 1; }
  void Report(barcheck::Result result);
  // The variable-field notice and, for a field printed as a bitmap, the counter settings
  // (and withNext: the next-field notice with value); nothing when printing is disabled.
  void SendCounterNotices(int value, bool withNext);
  // Mask and content rebuilt from the data the reference gives (at most capacity
  // characters); 0 when it names nothing, 2 when the content changed, else 1.
  int RebuildFromOtherData(int sizeFlag, const char16_t* reference, std::size_t capacity);
  // A left-aligned field's box follows the symbol's width when new content changed it.
  void WidenAfterNewContent(const std::u16string& before, bool allowed);

  tagLABEL_BARCODE bar_{};
  tagHIBC_Struct hibc_{};
  barcheck::Result fault_;
  std::vector<std::uint8_t> pendingLongData_;  // written by CopyUFieldIntoFileFormat

 private:
  // StandarBarPrint's work, with the data's form given when it was checked already, and the
  // check context when the caller has one.
  int BarPrint(RECT* box, const char16_t* data, int dataFinal, PrintedData* checked,
               const barcheck::Context* context);
  // The context for data whose dates are expanded already.
  static barcheck::Context AsPrinted(barcheck::Context context);
  // The field as a mouse drag found it, and whether the drag sizes the module width.
  struct MouseSizing {
    bool started = false;
    bool widthSizing = false;
    int barHeight = 0;
    int moduleWidth = 0;
    RECT box{};
  } mouse_;
};
