// The common base of the single-line text fields (plain text, field type 1, and counter
// text, field type 3): the text block, its stored forms (binary record, property text,
// clipboard), the data sources, and the output through the text renderer. Never made as a
// field itself (type number 0).
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fields/TextFile.h"
#include "engine/fields/TextRecord.h"
#include "engine/label/files/FieldClipSteps.h"
#include "engine/label/model/FieldCopies.h"
#include "platform/gdi/Owned.h"

class CFldMultiLineText;
class CFldSingleLineText;
template <class T>
class CTextFieldFontCommon;

class CFldSingleLineText : public CFieldClip<CFldSingleLineText, CFieldCopies<CFldSingleLineText>> {
 public:
  // The default block of a new field on this label.
  explicit CFldSingleLineText(CLabel* label);
  ~CFldSingleLineText() override;

  tagLABEL_TEXT& Text() { return text_; }
  const tagLABEL_TEXT& Text() const { return text_; }
  CTextFieldFontCommon<CFldSingleLineText>& Renderer() { return *renderer_; }
  virtual int IsCounter() const { return 0; }

  // --- The defaults of a new field (size from the label's height, white background) ---
  void SetDefaultTextBlock();
  // A new field starts from the label's default text block when it has one (fixed data,
  // no content or format); 0 when it has none.
  bool TakeLabelDefaultTextBlock();
  // This field's text block becomes the label's default for new single-line text fields.
  void MakeLabelDefaultTextBlock() const;

  // --- Operations every text field shares ---
  int Draw(HDC dc, int mode) override;
  int Print(HDC, RECT*, int) override { return 1; }
  void InitializeUFieldFromFileFormat(const tagFIELD_FILE*, long, long, int) override {}
  void UpdateStatusWindow() override { UpdateSingleLineStatusWindow(); }
  int RefreshField(HDC) override { return 1; }
  void CopyUFieldIntoFileFormat(tagFIELD_FILE*, void*, int) override {}
  void PasteField(const tagCLIP_FIELD* record) override;
  plat::HGLOBAL GetFieldDescriptionToText(long*) override { return nullptr; }
  int SetFieldDescriptionFromText(const char*) override { return 0; }
  int GetProperty(int id, proptext::PropValue& value) const override;
  int SetProperty(int id, const proptext::PropValue& value) override;
  int GetFieldListBitmapID() override { return 0; }
  int FieldHasVariableFilePart() override { return 1; }
  int GetFieldListBitmapNoForDataType() override { return 0; }
  int GetFieldTypeID() override { return 0; }
  int GetFieldVariableNameAndType(char16_t* name, int capacity, int* type) override;

  // --- Stored forms shared by both subclasses ---
  plat::HGLOBAL TextFieldDescriptionToText(long* length, bool counter);
  int TextFieldDescriptionFromText(const char* text, bool counter);
  // The type part and the long data block for the label file's writer: the text values
  // `written` (the field's own when null) go into the file; the field is left as it is.
  void WriteTypePart(void* typePart, int unicode, bool counter, const tagLABEL_TEXT* written = nullptr);
  int WritePendingLongData(void* file, void* recordTable, int index, long* offset);
  void ReadTypePart(const tagFIELD_FILE* record, long longDataSize, int unicode, bool counter);
  // The 8-bit encodings of the record's texts (unicode: the UTF-8 file form).
  textfile::CodePages FileTextCodePages(int unicode, bool printerFont, const std::u16string& ttName);
  // The same for any text field of the label (the multi-line field's too).
  static textfile::CodePages LabelFileCodePages(CLabel* label, int unicode, bool printerFont,
                                                const std::u16string& ttName);
  // The TrueType name stored in a binary record's common part (rec: the 191-byte record),
  // the full name of an installed face when the stored one is cut.
  static std::u16string ReadTrueTypeName(CLabel* label, const std::uint8_t* rec, int unicode);

  // --- Accessors ---
  int IsPrinterEmbedded() override { return text_.fontId != 0; }
  int IsBitmapColors() override { return text_.fontId == 0; }
  int HasVariableBitmap() override;
  int IsVariableField() override { return text_.dataSource == kDataOperator; }
  int CheckIfFieldToBeLogged(char16_t* name, int nameSize, char16_t* content, int contentSize) override;
  void ConvertToUpperCase() override;
  int FieldCanBeSourceForOthers(char16_t* name) override;
  int MatchFieldNameAsSource(const char16_t* name) override;
  int CheckIfDBflagSetForField() override { return (text_.textFlags & kTxtFromDatabase) != 0; }
  void GetFieldContentAndFormat(char16_t* content, char16_t* format, int expand) override;
  int GetVariableFieldData(int index, char16_t* name, char16_t* content, char16_t* format, int* emptyFormat) override;
  int GetFieldOtherFieldName(char16_t* text) override;
  void DeleteObjectForField() override;
  int CopyTrueTypeNameFromFieldRec(char16_t* text) override;
  void SetFieldToFixedData() override { text_.dataSource = kDataFixed; }
  char GetFieldDataType() override { return text_.dataSource; }
  const char16_t* GetFieldContent() override { return text_.content; }
  // Either text when given, cut to 300 characters.
  int SetFieldContent(const char16_t* content, const char16_t* format) override;
  int IsTextField() override { return 1; }
  WORD GetCharInterspace() override { return text_.charInterspace; }
  int SetDatabaseFieldName(const char16_t* name) override;
  int GetDatabaseFieldName(char16_t* name) override;
  void MakeContentFromOther(char16_t* content, const char16_t* format, const char16_t* source, int start) override {
    CField::MakeContentFromOther(content, format, source, start);
  }
  BYTE GetDatabaseNumber() override { return text_.dataSource == kDataDatabase ? text_.databaseNumber : 255; }
  void SetDatabaseNumber(BYTE number) override { text_.databaseNumber = number; }
  int IsSingleLineTextField() override { return 1; }
  int GetFieldFont() override { return text_.fontId; }
  int GetVarFieldMaxDataLength(int) override;
  int GetPropTextFontNeverChanges() override;
  void SetPropFontNeverChanges(int flag) override;
  plat::HGLOBAL AddDataToField(BYTE source, BYTE database, const char16_t* content, const char16_t* name) override;
  int StrikeThroughLineEnabled() override { return 1; }
  int SupportUnderline69() override { return 1; }
  int TextFontCanMirror() override { return 1; }
  void RememberContent() override;
  void RestoreContent() override;
  int HasStrikeThroughLine() override { return (text_.extraFlags & kExtStrikeThrough) != 0; }
  void SetStrikeThrough(int on) override;
  int HiLiteField(int on, int start, int length) override;
  int GetPrinterVariable() override { return (text_.optionFlags & kOptPrinterVariable) != 0; }
  void SetPrinterVariable(int on) override;
  int HasFieldAutomaticData() override;
  // Quick property setting by an external program: rotation, TrueType name, and the ten
  // numbers height, width, bold, italic, underline, fit, alignment, inverse, interspace and
  // one unused; -1 keeps a value (not for the interspace and the three styles).
  void SetTextFieldProperty(int rotation, const char16_t* ttName, const int* numbers, const RECT* box) override;
  void GetSDKcommonValues(tagSDK_COMMON* record) override;
  // The font changes made to another selected text field (changed, and its copy before
  // the change) are taken over when this field is selected too.
  void MoveChangesToOtherSelectedTextField(CField* changed, CField* before) override;
  // The text-to-text part of it: what differs between changed and before goes over.
  void TakeTextFontChanges(const CFldSingleLineText& changed, const CFldSingleLineText& before);
  // The same from a multi-line text field.
  void vHandleMultiTextToText(const CFldMultiLineText& changed, const CFldMultiLineText& before);
  void HilitePosClear();
  void HilitePosAdd(std::uint8_t position);
  int isTrueTypeField() const { return text_.fontId == 0; }
  int IsAligned() const { return text_.alignment != 0; }
  int IsAutoSized() const { return !(text_.layoutFlags & kLayNoAutoSize); }
  int IsFreeAngle() const { return (std::uint16_t(rec_.rotation) & 0x8000) != 0; }
  int FreeAngle() const { return (std::uint16_t(rec_.rotation) >> 2) & 0x1FF; }
  int QuarterTurns() const { return IsFreeAngle() ? 0 : rec_.rotation & 3; }
  void SetFreeAngle(int degrees) { rec_.rotation = std::int16_t(0x8000 | ((degrees % 360) << 2)); }
  // The printer font's name for a printer font, else the TrueType name (of the values t).
  std::u16string FontName() const { return FontNameOf(text_); }
  static std::u16string FontNameOf(const tagLABEL_TEXT& t);
  static std::u16string_view FontViewOf(const tagLABEL_TEXT& t);

  // --- Data sources ---
  // Format characters are copied, "*" takes the next source character; a text field taking
  // data from a barcode drops the barcode's command characters except 173 and 179-184.
  static std::u16string MergeFormat(const char16_t* format, const char16_t* source, int fieldType, int sourceType);
  static bool CheckCode128CommandChar(char16_t c);
  // The format has placeholders whose text can be of any length ("\\", "_", "|").
  bool VariableFieldLengthCanVary() const;
  // A printer font's format, name and font record with the text go to the driver, which
  // may rewrite the text (sub-code 51).
  void LetDriverModifyTextString(std::u16string& text);
  // Before a printer-font text is measured or drawn its driver gets the colour index (when
  // asked), format, name and font record with the text, and may rewrite it; 0 when the
  // driver left nothing of it. TrueType texts pass unchanged.
  int HandPrinterFontText(std::u16string& text, bool withColour);
  void CopyToOther(int mode, char16_t* text, int capacity, int* counterFlag, int* variableFlag) override;
  // What the sources a data name names give: their joined data, whether one is a counter
  // (directly or through from-other text fields) or varies from label to label (keyboard
  // input, database), whether several are joined, and the single source (index -1: none).
  struct OtherSources {
    int counter = 0, variable = 0, several = 0, index = -1;
    CField* source = nullptr;
    std::u16string joined;
  };
  OtherSources FindOtherSources(const char16_t* dataName, int depth = 0);
  // The label's printer counter record goes to the driver (sub-code 13).
  void SendPrinterCounterRecord();
  // A from-other field's format merged with its single source's format (several sources:
  // an empty one) goes to the driver with the font number (sub-code 85).
  void HandMergedSourceFormat(const OtherSources& sources, const char16_t* sourceFormat);
  // Builds the content from the sources `dataName` names; 0 when none gave anything.
  int CopyAutoTEXTInfoFromOtherField(const char16_t* dataName);
  int CopyAutoInfoFromOtherField(const char16_t* dataName) { return CopyAutoTEXTInfoFromOtherField(dataName); }
  // A counter source that handed no data: the content is built from its text for this
  // label; 0 when it has no counter.
  int TakeCounterSourceText(CField* counter);
  // The content of a refresh: from other fields, a database column, a label variable or
  // the track text. 0 when a database fetch failed (the content is kept).
  int RefreshFieldSingleLineText(RECT* printerRect);
  // A printer-track-text field takes the first "|"-part of the label's track text.
  void TakeTrackText();
  // A database value of the field: cut or padded to the format's length. result < 0 when
  // the fetch failed.
  int FetchDatabaseValue(std::u16string& value);
  // Shows the message of a failed fetch (through the label's record access).
  void ShowDatabaseError(int result);
  // Shows the label with the text as this field's database value (a refresh of the whole
  // label), then restores the field's source.
  int PatchFieldWithData(const char16_t* text) override;
  void TextUpdateFieldFromOtherFieldData(const char16_t* changedName, bool counterMerge);
  void TextRefreshDataFromOtherFields();
  void UpdateFieldFromOtherFieldData(int mode, const char16_t* sourceName, const char16_t* sourceContent, int flags,
                                     char16_t* text) override;
  void RefreshDataFromOtherFields(int mode) override;

  // --- Printer-side serialisation ---
  // The counter and date checks of a field the printer is to produce by itself: sets the
  // reasons it cannot in the job's serial-check word; 1 while that word is still 0.
  int CheckIfPrinterSupportTextAutoField(const char16_t* name, const char16_t* content, const char16_t* format,
                                         int groupSize, int setCounting, int step, bool counter);
  // Whether the printer fills the content's date codes itself (content without codes: yes).
  int PrinterFillsContentDates();
  int CheckIfPrinterSupportThisTextAutoField() {
    return CheckIfPrinterSupportTextAutoField(rec_.name, text_.content, text_.format, text_.groupSize,
                                              text_.setCounting, text_.stepSize, IsCounter() != 0);
  }

  // --- Clipboard form ---
  plat::HGLOBAL FieldMakeClipFieldObject(int mode, long* size) override;

  // --- New content ---
  // Takes a new text as the content and sizes the box to it; 0 when the text has no
  // extent (the host is told) or the field has no label.
  int ResizeModifiedTextField(int toOrigin, const char16_t* text, int disablePrint);
  int PokeTextFieldWithNewData(const char16_t* text, int plain);

  // --- Output ---
  // Drawing on the label view: a free-angle text turned, any other through the renderer.
  void ScreenDrawTextField(HDC dc);
  void ScreenDisplayOneDegreeTextBitmap(HDC dc, int angle);
  // Draws the bitmap mirrored into the box (device context in label units).
  void DisplayMirrorBitmap(HDC dc, const RECT& box, HBITMAP bitmap, int disablePrint, int transparent,
                           COLORREF background);
  // The view's colours and background mode for the field's text.
  void SetTextColorsAndBackgroundMode(HDC dc);
  // The font to draw with: the driver's for a printer font, else the field's TrueType font.
  HFONT textFieldFont(HDC dc, const std::u16string& text, int fontId, int width, int height, int style, int rotation,
                      int interspace);
  // --- Sizing ---
  // The box after sizing with the mouse: the font follows the box where the box follows the
  // text; *box gets the final box.
  void FieldSizeWithMouse_Exit(int mode, RECT* box, int newLength, int oldLength, int newDepth,
                               int oldDepth) override;
  // A text larger than the label is made three quarters of the size that fits; the new extent.
  SIZE resizeIfSingleLineOverflow(HDC dc, SIZE extent, int rotation, const std::u16string& text);
  // The largest size in points whose "x" fits the box's depth; 0 for 3 points or less.
  int CalcMaxFontFromHeight(const RECT& box);
  // The box's depth (and the extent's) from the height of "x" at that size in points.
  void SetFieldRectangleFromPointSize(int points, RECT* box, SIZE* extent);
  void PostHandleAfterFieldRotated() override;
  // A free angle that a printer font cannot take is dropped; a TrueType text is turned again.
  void ResizeIfOneDegreeRotation();
  // Position, size and the font line to the host's status display.
  void UpdateSingleLineStatusWindow();
  // A memory context with a new w x h bitmap selected: screen colours on a colour printer
  // (sub-code 100), else monochrome. False, with nothing made, when either cannot be made.
  using TextBitmap = plat::gdi::BitmapCanvas;
  bool MakeTextBitmap(int w, int h, TextBitmap* out);
  // Mirror counts only where mirrored fields are enabled.
  int IsMirrorField();
  // Whether the driver prints this field's font itself (always for a printer font).
  int PrinterCanHandleTTfont();
  // Prints the text at the printer rectangle; 0 when the output failed (the job stops).
  int StandardTextPrint(RECT* printerRect, const char16_t* text, const char16_t* ttName, HDC dc, int formatGiven);
  // The same with a text the caller hands over (up to its first terminator, as the other takes).
  int StandardTextPrint(RECT* printerRect, std::u16string text, const char16_t* ttName, HDC dc, int formatGiven);
  // Renders the text turned by `angle` degrees; the bitmap becomes the field's turned
  // bitmap and *box the bounding box of the turned text. 0 when it cannot be made.
  int RotateOneDegreeTextOrBitmap(int angle, RECT* box, const char16_t* text);
  void RotateOneDegreeTextOrBitmap(int angle, RECT* box) override { RotateOneDegreeTextOrBitmap(angle, box, nullptr); }
  // The box of the measured content around the centre of a box (quarter turns).
  RECT CalcTextFieldBox(const RECT& box);
  // The next quarter turn: a printer font's next orientation is the driver's (sub-code 8).
  int CalcNewOrientRotate() override;
  // Drops a free angle: the turned bitmap (when asked) and the turn go, the box is measured.
  void unRotateField(int deleteBitmap, int degrees, int fieldType) override;
  // The extent of a text in the field's font and quarter turn (label units).
  SIZE MeasureText(std::u16string_view text, HDC dc = nullptr);
  // The same at another width code, the field's own record untouched (0x4000 alone: the
  // font's own width).
  SIZE MeasureTextAtWidth(std::u16string_view text, std::uint16_t widthCode, HDC dc = nullptr) const;
  // The same with the text values `look` in place of the field's own (a picture's fitted
  // sizes, a trial height) and in `quarterTurns`: the field itself is left as it is.
  SIZE MeasureTextAs(const tagLABEL_TEXT& look, std::u16string_view text, std::uint16_t widthCode, int quarterTurns,
                     HDC dc = nullptr) const;
  // The text expanded (date codes) and formatted by the field's formatting rule.
  std::u16string ExpandedContent(const std::u16string& text, int capacity);
  // MeasureText of ExpandedContent, without the copy when the expansion would leave the
  // text as it is.
  SIZE MeasureExpandedText(std::u16string_view text, int capacity);
  // A formatting rule the setup data can apply.
  bool HasFormattingRule() const;
  // The expansion leaves the text as it stands: no terminator in it, no special fields and
  // no formatting rule.
  bool ExpansionKeeps(std::u16string_view text) const;
  // Leading zeros off a shown or printed text, by the rules of the field's name (a name
  // beginning with "#" keeps the digit before the decimal separator) and the workspace's
  // separators.
  void StripNumberZeros(std::u16string& text) const;
  // Fields print the text of their content with carriage returns and line feeds removed.
  void RemoveLineBreaksFromContent();

 protected:
  // The data sources both text fields take, " " to "$", in turn (-1 starts, 0 ends).
  static int NextTextDataSource(int index) { return index < 0 ? ' ' : (index >= ' ' && index < '$' ? index + 1 : 0); }
  // --- Copy steps (FieldCopies.h): copies and clones are fields of the registered class of
  // this one's type (a counter's clone is a counter); the content is all in the text block ---
  friend class CFieldCopies<CFldSingleLineText>;
  void CopyKindMembers(const CFldSingleLineText& other) { text_ = other.text_; }
  // The field's turned picture is of its old text and goes.
  void ModifyFrom(CFldSingleLineText& other) {
    FieldSetRotateObject(nullptr);
    TakeMembersKeepingLabel(other);
  }
  // As ModifyFrom; a database-fed source marks the copy, a source of other fields that
  // changes by itself makes it a variable field, and other's turned picture moves over.
  int CopyContentFrom(CFldSingleLineText& other);
  int CloneContentFrom(CFldSingleLineText& /*original*/) { return 1; }
  // The clipboard step (FieldClipSteps.h): the type part is the record as it is in memory.
  friend CFieldClip;
  tagLABEL_TEXT& ClipRecord() { return text_; }
  // The text drawn into a bitmap of the box and shown mirrored.
  void DrawMirrored(HDC dc, const tagLABEL_TEXT& look, const RECT& box, const std::u16string& text);
  COLORREF BackgroundRGB();
  // The text colour of the view: the field's colour, grey when it does not print.
  COLORREF ViewTextColour();
  int QueryText(Question question, std::u16string_view text, std::intptr_t extra = 0);
  // Two texts alike, compared as memory (the traits compare a character at a time): a
  // record's value is compared with the content and the kept measurement several times.
  static bool SameText(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }

  tagLABEL_TEXT text_{};
  std::unique_ptr<CTextFieldFontCommon<CFldSingleLineText>> renderer_;
  std::vector<std::uint8_t> pendingLongData_;
  std::u16string rememberedText_;
  bool remembered_ = false;

 private:
  // The last text measured in a context of the field's own and all it was measured with: a
  // record's text is measured by its refresh, by each band and after the print. It answers
  // only for the same text, font, size, style, turn and driver host, while the host's
  // answers hold.
  struct MeasuredText {
    struct Key {
      // everything but the texts, compared before they are copied
      struct Look {
        const void* host = nullptr;
        std::uint64_t answersStamp = 0;
        std::uint16_t fontId = 0, sizeHeight = 0, widthCode = 0, style = 0, interspace = 0;
        std::uint8_t inverse = 0;
        std::int32_t printerFontPoints = 0;
        int quarterTurns = 0;
        bool operator==(const Look&) const = default;
      } look;
      std::u16string font, line;
    } key;
    LONG cx = 0, cy = 0;
  };
  mutable MeasuredText measured_;
};
