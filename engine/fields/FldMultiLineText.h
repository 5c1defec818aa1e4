// The multi-line text field (field type 7): a block of lines of fixed text, text joined
// from other fields, a label variable's value or a database column (its text, or the text
// file it names), with tabs and, for TrueType fonts, inline style and height tags. The text
// lives in the field's data object (UTF-16, zero-terminated).
//
// Files: FldMultiLineText.cpp (record, copies, accessors), FldMultiLineTextFile.cpp
// (binary label file), FldMultiLineTextProp.cpp (property text), FldMultiLineTextSource.cpp
// (refresh and data sources), FldMultiLineTextEdit.cpp (sizing, editing, defaults); layout
// and drawing in MultiLineLayout*.cpp, printing in FldMultiLineTextPrint*.cpp.
#pragma once
#include "engine/core/labelconfig/PropEntry.h"
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/label/content/MultiLineData.h"
#include "engine/label/files/FieldClipSteps.h"
#include "engine/label/model/FieldCopies.h"

template <class T>
class CTextFieldFontCommon;
class CFldSingleLineText;
namespace mlayout { struct MultiLineSettings; }

// The field's settings record. Its bytes in this order are the type-specific block of the
// clipboard form; the members keep natural alignment without padding.
// Property ids of the text.
namespace multitextprop {
enum MultiTextPropId : int {
  kMtpInverse = 1200,
  kMtpSizeInPoints = 1201,
  kMtpDbDataIsData = 1202,
  kMtpKeepFieldBorders = 1203,
  kMtpFontSizeIsFixed = 1204,
  kMtpTransparent = 1205,
  kMtpLineDistance = 1206,
  kMtpTextAlign = 1207,
  kMtpTextStyle = 1208,
  kMtpContent = 1209,
  kMtpTextSizeWidth = 1210,
  kMtpTextFontId = 1211,
  kMtpTextSizeHeight = 1212,
  kMtpCharInterspacing = 1213,
  kMtpTabStops = 1214,
  kMtpTextFileName = 1215,
  kMtpParagraphsToSkip = 1216,
  kMtpParagraphsInclude = 1217,
  kMtpLimitLineChars = 1218,
  kMtpMaxLineCharacters = 1219,
  kMtpIgnoreFormat = 1220,
  kMtpNoAutoSize = 1232,
  kMtpFontSizeNeverChange = 1233,
  kMtpPrinterFontName = 1234,
};
}  // namespace multitextprop

constexpr int kMultiTextRecordBytes = 2428;
constexpr int kMtFontNameChars = 100;
constexpr int kMtSourceNameChars = 300;

// Bits of tagLABEL_MULTITEXT::flags.
enum MultiTextFlag : std::uint8_t {
  kMtInverse = 0x01,
  kMtNaturalWidth = 0x02,
  kMtFitToBoxWidth = 0x04,
  kMtSizeInPoints = 0x08,
  kMtDbDataIsText = 0x10,  // the column holds the text itself, not a file name
  kMtKeepBorders = 0x20,
  kMtTempDatabase = 0x40,
};
// Bits of flags2.
enum MultiTextFlag2 : std::uint8_t {
  kMt2ColorsInitialised = 0x08,
  kMt2Mirror = 0x40,
  kMt2Utf8File = 0x80,
};
// Bits of flags3.
enum MultiTextFlag3 : std::uint8_t {
  kMt3Transparent = 0x10,
  kMt3FontSizeFixed = 0x20,
};

struct tagLABEL_MULTITEXT {
  std::uint8_t flags;         // 0
  std::uint8_t flags2;        // 1
  std::uint8_t flags3;        // 2
  std::uint8_t autoSize;      // 3
  char16_t printerFontName[kMtFontNameChars];  // 4
  std::uint32_t contentLength;                 // 204
  char dataSource;                             // 208
  std::uint8_t reserved1[3];                   // 209
  std::uint32_t reservedWord;                  // 212
  std::uint8_t lineDistance;                   // 216
  std::uint8_t reserved2;                      // 217
  std::uint16_t alignment;                     // 218: 0 left, 1 centre, 2 right, 3 kept
  std::uint16_t style;                         // 220
  std::uint16_t widthCode;                     // 222
  std::uint16_t fontId;                        // 224: 0 TrueType
  std::uint16_t heightCode;                    // 226
  std::uint16_t spacingCode;                   // 228
  std::uint16_t reserved3;                     // 230
  std::uint32_t tabStops;                      // 232
  std::uint8_t databaseNumber;                 // 236
  std::uint8_t reserved4;                      // 237
  char16_t dbFieldName[kMtDbNameChars];        // 238
  char16_t sourceNames[kMtSourceNameChars];    // 758
  char16_t textFileName[kMtFileNameChars];     // 1358
  char16_t ttFontName[kMtFontNameChars];       // 1878
  std::uint8_t paragraphsToSkip;               // 2078
  std::uint8_t limitLineChars;                 // 2079
  std::uint8_t paragraphsToInclude;            // 2080
  std::uint8_t ignoreFormat;                   // 2081
  std::uint16_t maxLineChars;                  // 2082
  std::uint8_t ansiFlag;                       // 2084
  std::uint8_t reserved5[3];                   // 2085
  std::uint32_t reservedWord2;                 // 2088
  std::uint32_t fontIdHigh;                    // 2092
  std::uint8_t reserved6[332];                 // 2096
};
static_assert(sizeof(tagLABEL_MULTITEXT) == kMultiTextRecordBytes, "the clipboard form carries the record whole");

// Internal marks of the layout (never saved).
constexpr char16_t kMarkBold = 0xE400;
constexpr char16_t kMarkItalic = 0xE401;
constexpr char16_t kMarkUnderline = 0xE402;
constexpr char16_t kMarkHeight = 0xE403;
constexpr char16_t kMarkPlain = 14;

class CFldMultiLineText : public CFieldClipContent<CFldMultiLineText, CFieldCopies<CFldMultiLineText>> {
 public:
  // The kind's property table, registered with the kind.
  static const proptext::PropEntry* PropertyTable();
  explicit CFldMultiLineText(CLabel* label);
  ~CFldMultiLineText() override;

  tagLABEL_MULTITEXT& MultiText() { return mt_; }
  const tagLABEL_MULTITEXT& MultiText() const { return mt_; }
  // The text of the data object; empty without one.
  std::u16string Content() const;
  // Replaces the data object with a copy of the text (none for an empty text).
  void SetContent(std::u16string_view text);
  CTextFieldFontCommon<CFldMultiLineText>& Renderer() { return *renderer_; }

  // --- CField operations, in the order of the operation table ---
  int Draw(HDC dc, int layer) override;
  int Print(HDC dc, RECT* printerRect, int unused) override;  // printing file
  void InitializeUFieldFromFileFormat(const tagFIELD_FILE* record, long longDataOffset, long longDataSize,
                                      int unicode) override;
  void UpdateStatusWindow() override;
  int RefreshField(HDC dc) override;
  void CopyUFieldIntoFileFormat(tagFIELD_FILE* record, void* typePart, int unicode) override;
  plat::HGLOBAL GetFieldDescriptionToText(long* length) override;
  int SetFieldDescriptionFromText(const char* text) override;
  int GetProperty(int id, proptext::PropValue& value) const override;
  int SetProperty(int id, const proptext::PropValue& value) override;
  int GetFieldListBitmapID() override { return 2; }
  int FieldHasVariableFilePart() override { return 1; }
  int GetFieldListBitmapNoForDataType() override;
  int GetFieldTypeID() override { return kFieldMultiLineText; }
  int IsPrinterEmbedded() override { return mt_.fontId != 0; }
  void RotateOneDegreeTextOrBitmap(int, RECT*) override {}
  plat::HGLOBAL FieldMakeClipFieldObject(int, long* size) override;
  int IsBitmapColors() override { return mt_.fontId == 0; }
  int HasVariableBitmap() override;
  int IsVariableField() override { return 0; }
  void ConvertToUpperCase() override;
  int FieldCanBeSourceForOthers(char16_t*) override { return 0; }
  int MatchFieldNameAsSource(const char16_t*) override { return 0; }
  int CheckIfDBflagSetForField() override { return (mt_.flags & kMtTempDatabase) != 0; }
  void GetFieldContentAndFormat(char16_t* content, char16_t* format, int mode) override;
  int GetFieldOtherFieldName(char16_t* text) override;
  void DeleteObjectForField() override { MultiLineDeleteObject(); }
  int CopyTrueTypeNameFromFieldRec(char16_t* text) override;
  void SetFieldToFixedData() override { mt_.dataSource = kDataFixed; }
  char GetFieldDataType() override { return mt_.dataSource; }
  const char16_t* GetFieldContent() override;
  // External text properties: rotation, TrueType name and the numbers height, width, bold,
  // italic, underline, width given, alignment kind, inverse, spacing, line distance.
  void SetTextFieldProperty(int rotation, const char16_t* ttName, const int* numbers, const RECT* box) override;
  void GetSDKcommonValues(tagSDK_COMMON* record) override;
  int IsTextField() override { return 1; }
  WORD GetCharInterspace() override { return mt_.spacingCode; }
  // (dc, font, width code, height code, style, size out, text with tags, spacing code, tab
  // stops, rotation, TrueType name): the layout's measure of the text. Layout file.
  int CalcTextFieldSize(HDC dc, int font, int width, int height, int style, SIZE* size, const char16_t* text,
                        int spacing, int tabStops, int rotation, const char16_t* ttName) override;
  int SetDatabaseFieldName(const char16_t* name) override;
  int GetDatabaseFieldName(char16_t* name) override;
  int PokeFieldWithNewData(const char16_t* text) override { return SaveDataInFieldObject(text); }
  int PatchFieldWithData(const char16_t* text) override;
  int GetLongFieldData(plat::HGLOBAL* handle) override;
  BYTE GetDatabaseNumber() override { return BYTE(FldDatabaseType()); }
  void SetDatabaseNumber(BYTE number) override { mt_.databaseNumber = number; }
  int pCheckSerial(tagLABEL_NEW* record, int unused) override;
  void SetAutoIndex(std::int64_t) override {}
  int OkToResizeWithMouse() override;
  int OkToShowFieldBoarder() override { return 1; }
  int GetFieldFont() override { return mt_.fontId; }
  POINT PossiblyAddSelectedFieldRectangle() override;
  int SaveInFile_LongData_DbName_OtherFieldNames(void* file, void* recordTable, int index, long* offset) override;
  int SupportStdSizing() override { return 0; }
  int FieldSizeWithMouse_GetFixedRatioAndSizeDirection(int* horizontal, int* vertical) override;
  int FieldSizeWithMouse_KeepMouseSize() override;
  void FieldSizeWithMouse_Exit(int unused, RECT* box, int widthNum, int widthDen, int heightNum,
                               int heightDen) override;
  void MoveChangesToOtherSelectedTextField(CField* changed, CField* before) override;
  void UpdateFieldFromOtherFieldData(int mode, const char16_t* sourceName, const char16_t* sourceContent, int flags,
                                     char16_t* text) override;
  void RefreshDataFromOtherFields(int mode) override;
  void GetDBData(tagMULTILINE_DB* record) override;
  void SetDBData(tagMULTILINE_DB* record) override;
  int FldDatabaseType() override { return mt_.dataSource == kDataDatabase ? mt_.databaseNumber : 0; }
  int CalcNewOrientRotate() override;
  void PostHandleAfterFieldRotated() override;
  int GetPropTextFontNeverChanges() override { return (mt_.flags3 & kMt3FontSizeFixed) != 0; }
  int AllowVerticalSizeWithFixedFontSize() override { return GetPropTextFontNeverChanges(); }
  void SetPropFontNeverChanges(int flag) override;
  plat::HGLOBAL AddDataToField(BYTE source, BYTE database, const char16_t* unused, const char16_t* text) override;
  int DatabaseDataIsFileName() override { return FldDatabaseType() != 0 && !(mt_.flags & kMtDbDataIsText); }
  int CheckIfFieldDataChangesDuringPrint() override;
  int CheckIfChangePropertiesDuringSizing() override { return 1; }
  int IsMultiLine() override { return 1; }
  int DataTypeCanBeFromVariablesAndConstants() override { return 1; }
  int CanNeverHavePrinterOperatorVariables() override { return 1; }
  int DataCanBeTakenFromOtherFields() override { return 1; }
  int FieldCanTakeDataFromExternalProgOrDatabase() override { return 1; }
  int GetFieldVariableNameAndType(char16_t* name, int capacity, int* type) override;

  // --- Other operations of the field ---
  // Rebuilds the text from the source fields; the new box's printer rectangle goes to
  // *printerRect (offset by dx, dy) when given. 0 when the sources give no text.
  int GetMultiTextDataFromOtherFields(RECT* printerRect, int dx, int dy, int noZoom);
  // Lines of a text: 1 for an empty text, else 1 plus the line feeds, less 1 when the text
  // ends with a line feed that only carriage returns follow.
  static int getNoLines(const char16_t* text);
  int OKtoResizeDBMultiTextField();
  int isTrueTypeField() const { return mt_.fontId == 0; }
  // The new-field defaults (apply: take them; field: the field of the label whose settings
  // are kept when the label keeps the last multi-line settings).
  void AddGeneralIntoEditField(int apply, CField* field);
  int IsMirrorField();
  int GetTextTransparentFlag() const { return (mt_.flags3 & kMt3Transparent) != 0; }
  int isScalableFont();
  int IsAligned() const { return mt_.alignment != 0; }
  int QuarterTurns() const { return rec_.rotation & 3; }
  // The font number the driver calls receive: low byte and the high byte at 2092.
  int DriverFontNumber() const { return (mt_.fontId & 0xFF) | int(mt_.fontIdHigh << 8); }
  // The text measured as the field lays it out (line distance counted) on a context of the
  // label window in the measuring view; (0, 0) when it cannot be measured.
  SIZE MeasureContent(const std::u16string& text);
  // Sets the box to a measured size, keeping the width along the lines where the refresh
  // rule holds it.
  void SizeBoxToText(SIZE measured, bool keepWidthRule);
  // A measured text larger than the label: one step down to three quarters of what fits.
  void resizeIfOverflow(HDC dc, SIZE* size, int rotation, const std::u16string& text, const char16_t* ttName);
  // The loaded text of a database value (or a variable's, as text) installed as the
  // content; 0 when nothing could be loaded, 1 otherwise (an empty load keeps the text).
  int InstallLoadedText(const std::u16string& value, bool valueIsText);

  // Changes of another selected text field (changed, and its copy before the change) that
  // this field takes over: the font settings that differ, then its text is checked against
  // the font and measured, and its settings become the label's default for new fields.
  void vHandleTextToMultiText(const CFldSingleLineText& changed, const CFldSingleLineText& before);
  void vHandleMultiTextToMultiText(const CFldMultiLineText& changed, const CFldMultiLineText& before);

  // --- Layout and drawing (MultiLineLayout*.cpp) ---
  void MakeInternalFontTags(std::u16string& text) const;
  void RemoveFontTagsFromText(std::u16string& text) const;
  static int TagFoundInString(std::u16string_view text, char16_t mark);
  // Measures a text with tags: the widest line and the total height (label units).
  int TABmyFieldCharStep(HDC dc, int font, int width, int height, int style, SIZE* size, const char16_t* text,
                         int spacing, DWORD tabStops, int rotation, const char16_t* ttName);
  int locTABmyFieldCharStep(HDC dc, int font, int width, int height, int style, SIZE* size, const char16_t* text,
                            int spacing, DWORD tabStops, int rotation, const char16_t* ttName);
  int MultiLineTFieldCharStep(HDC dc, int font, int width, int height, int style, SIZE* size, const char16_t* text,
                              int spacing, int rotation, const char16_t* ttName);
  int MultiLineTFieldCharStepEx(HDC dc, int font, int width, int height, int style, SIZE* size,
                                const char16_t* text, int spacing, int rotation, const char16_t* ttName, int* bold,
                                int* italic, int* underline, int* activeHeight, int* savedHeight, int* savedWidth);
  int makeTabReplacementString(HDC dc, std::u16string& out, const char16_t* line, int length, DWORD tabStops,
                               int font, int style, int width, int height, int spacing, int rotation,
                               const char16_t* ttName);
  // The position of the tab stop taken after the line so far, and its dot string.
  int calcNextTabPositionMakeTabText(HDC dc, std::u16string& out, const char16_t* lineSoFar, int length,
                                     DWORD tabStops, int font, int style, int width, int height, int spacing,
                                     int rotation, const char16_t* ttName);
  static int tabTextPos(int k);
  int CalcMaxLengthOfLastTabSectionOfMultiLines(HDC dc, const char16_t* text);
  static int CalcNoLines(const char16_t* text);
  HFONT textFieldFont(HDC dc, const char16_t* text, int font, int width, int height, int style, int rotation,
                      int spacing);
  int GetFontDescent(HDC dc, int width, int height, int style, int rotation);
  void DrawMultiTextField(HDC dc, const RECT* box, int printing);
  void PaintDrawMultiTextField(HDC dc, const RECT* box);
  void DrawThisMultiTextField(HDC dc, const RECT* box, int printing);
  void SetTextColorsAndBackgroundMode(HDC dc);
  SIZE ttFontTextSizeForGivenFontSize(HDC dc, const char16_t* text, int count, int width, int height, int style);

  // --- Printing (FldMultiLineTextPrint*.cpp) ---
  int PrintMultiTextField(RECT* printerRect, HDC dc, const char16_t* text, const char16_t* ttName);
  int TABpText(RECT* lineRect, const char16_t* line, int alignWord, int style, int width, int height, int font,
               int rotation, int spacing, DWORD tabStops, HDC dc, int unused, const char16_t* ttName);
  int ttPrintMultiTextField(RECT* printerRect, const char16_t* textWithMarks, const char16_t* ttName);
  int TrimDataSentToPrinter(HDC dc, const RECT* box, std::u16string& out, const char16_t* text, int font, int width,
                            int height, int style, int spacing, DWORD tabStops, int rotation,
                            const char16_t* ttName);
  static void AdjustMultitextBoxForAlignment(RECT* rect, int textWidth, int rotation, int alignment);
  int PrinterCanHandleTTfont();
  void LabGetPrintOrigin(int lines, int font, int rotation, const RECT* rect, int* x, int* y);
  int getActualInterSpace(int font, int width, int spacing);
  int GetAlignInverse(int font, int alignment, int flags);
  // The database value a print takes first; 0 when it cannot be had or loads nothing.
  int TakeDatabaseValueForPrint(RECT* printerRect);
  // Mirror counts only where mirrored fields are enabled.
  int MirrorOn();
  // The text with marks drawn into a bitmap for the printer rectangle, `box` mapped onto it,
  // with `settings` in place of the field's own when given.
  HBITMAP RenderMultiTextBitmap(const RECT& printerRect, const RECT& box, const std::u16string& text,
                                const mlayout::MultiLineSettings* settings = nullptr);
  // Sends the bitmap at the printer rectangle and deletes it; the driver's answer.
  int SendMultiTextBitmap(const RECT& printerRect, HBITMAP bitmap, HDC dc);

  // --- Layout state of one pass (never saved) ---
  struct LayoutState {
    int fixedLineDistance = 0;
    int lastTabSectionStart = 0;  // 0: none chosen in this pass
    int extentAlong = 0;          // box extent along the lines
    int alignWidth = 0;
    int maxDescent = 0;           // largest font descent of the current line
    int widestLastTabSection = 0;
  };
  LayoutState& Layout() { return layout_; }
  std::u16string& TabScratch() { return tabScratch_; }  // 65,536 characters reserved

 protected:
  struct FontSettings {
    std::uint8_t flags;
    std::uint16_t fontId, height, width, spacing, style;
    std::uint8_t fontNameFlags, printDisabled;
    std::u16string ttName;
  };
  void TakeFontSettings(const FontSettings& changed, const FontSettings& before, std::uint8_t flagMask);
  void FinishTakenFontChanges();
  // The copy steps (FieldCopies.h).
  friend class CFieldCopies<CFldMultiLineText>;
  void CopyKindMembers(const CFldMultiLineText& other);
  void ModifyFrom(CFldMultiLineText& other);
  int CopyContentFrom(CFldMultiLineText& other);
  int CloneContentFrom(CFldMultiLineText& original);
  // The clipboard steps (FieldClipSteps.h): the type part is the record as it is in memory.
  friend CFieldClip;
  friend CFieldClipContent;
  tagLABEL_MULTITEXT& ClipRecord() { return mt_; }
  static constexpr char16_t kClipNoMemory[] = u"paste multitext:galloc";

  tagLABEL_MULTITEXT mt_{};
  LayoutState layout_;
  std::u16string tabScratch_;
  std::unique_ptr<CTextFieldFontCommon<CFldMultiLineText>> renderer_;
  int savingUnicode_ = 0;  // the file form of the record last written
};

// Registers CFldMultiLineText for field type 7 with the label's field registry.
void RegisterMultiLineTextFieldType();
