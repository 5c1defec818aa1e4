// One label in memory: its record and extra settings, its fields, its per-label objects
// and its two host interfaces. A host makes one per open label and deletes it when done.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/graphics/GraphicsLabel.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/labelif/ILabel.h"
#include "engine/core/labelif/IMultiUpLabel.h"
#include "engine/core/labelif/IPageLabel.h"
#include "engine/core/view/LabelView.h"
#include "engine/core/labelconfig/LabelConfig.h"
#include "engine/core/labelconfig/PropEntry.h"
#include "engine/label/model/Field.h"
#include "engine/printing/driver/LabelAnswers.h"
#include "engine/label/model/LastUsedSettings.h"
#include "engine/label/model/LabelData.h"
#include "engine/label/model/LabelMembers.h"
#include "engine/label/model/LabelRecords.h"
#include "platform/memory/GlobalMem.h"

class CAppIf;
class CFieldList;
class CFieldBoarder;
class CSetupData;
class CUndoRedo;
class CWorkspace;
class ILabelDriver;
class CPrintLabel;
class ILabelJob;
class CDualPage;
class CAutoSave;
class CLabelFileWrite;
class LabelFileStore;
class LabelPrinterBinding;
struct tagLABEL_NEW_FILE;
class CMappingMode;
class CUnits;
class CTTfont;
class CHibcBasic;
class CBarUtils;
class CDepend;
class CColRow;
class CSrvExtProg;
class CLabelDbValues;
class CNewDb;
class CRecordSet;
class CDither;
class CGraphUtils;
class CRotate;
class CMultiLineData;
class CEan128;
class CFileIO;
class CDbFileIO;
class CLabelVariablesIO;
class CLabelVariable;
class CLabelUndoSite;
class clsPrinterConfig;
class CDates;
class CFormula;
struct tagLABEL_BARCODE;
struct tagOLD_LABEL_BARCODE;
struct tagLABEL_PRINTERVARIABLE;
struct tagOPERATOR_VARIABLE;
class ILabelRemoteLink;

// A parameter record of the printer function: two 16-bit values.
struct tagLABPRINTERPARAM {
  std::uint16_t first;
  std::uint16_t second;
};

// The cursor of an enumeration of source field names; each caller keeps its own.
struct FieldNameCursor {
  int next = 0;
};

class CLabel;
// Makes a label the way a host without its own label creation gets one; RegisterLabelCreator
// hands it to the application interface.
ILabel* CreateLabel(CGuiIf* gui, CAppIf* app, CWorkspace* workspace, CSetupData* setup);
void RegisterLabelCreator();

class CLabel : public ILabel,
               public IGraphicsLabel,
               public IPageLabel,
               public IMultiUpLabel,
               public IDefaultPropsLabel {
 public:
  // `gui` may be null (labels of the server without a user interface); the label owns it.
  CLabel(CGuiIf* gui, CAppIf* app, CWorkspace* workspace, CSetupData* setup);
  ~CLabel() override;
  CLabel(const CLabel&) = delete;
  CLabel& operator=(const CLabel&) = delete;

  // --- Hosts, workspace, data ---
  CGuiIf* GetGuiIf() const override { return gui_.get(); }
  CAppIf* GetAppIf() const override { return app_; }
  CWorkspace* GetWorkspace() const override { return workspace_; }
  CSetupData* GetSetupData() const override { return setup_; }
  tagINIFILE_SETUPDATA* GetSetupBlock() const { return setupBlock_; }
  // The host's label menu, handed on to the driver loads and dialogs.
  void* LabelMenu() const { return menu_; }
  tagLABEL_VIEW& View() override { return view_; }
  tagLABEL_DATA& Data() { return data_; }
  tagLABEL_NEW& Record() { return data_.rec; }
  tagLABEL_EXTRAINFO& Extra() { return data_.extra; }
  CFieldList& FieldList() { return *fieldList_; }
  CUndoRedo& UndoRedo() { return *undo_; }
  CDepend& Depend() { return *depend_; }
  CRotate& Rotate() { return *rotate_; }
  CBarUtils& BarUtils() { return *barUtils_; }
  CEan128& Ean128() { return *ean128_; }
  CHibcBasic& Hibc() { return *hibc_; }
  CMappingMode& Mapping() { return *mapping_; }
  CSrvExtProg& SrvExtProg() { return *srvExtProg_; }
  // Database field values and the test value shown without a database.
  CLabelDbValues& DbValues() { return *dbValues_; }
  CFileIO& FileIO();
  CMultiLineData& MultiLineData() { return *multiLine_; }
  CAutoSave& AutoSave() { return *autoSave_; }
  CLabelVariablesIO& VariablesIO() { return *variablesIO_; }
  CDbFileIO& DbFileIO() { return *dbFileIO_; }
  std::vector<CLabelVariable*>& Variables() { return variables_; }
  // The property block a new text field of a kind starts from (the block of the text field
  // last edited along with others); empty while there is none. The field classes own the layout.
  enum DefaultTextKind { kDefaultSingleLineText = 0, kDefaultMultiLineText = 1 };
  std::vector<std::uint8_t>& DefaultTextBlock(DefaultTextKind kind) {
    return lastUsed_.Block(kind == kDefaultSingleLineText ? LastUsedKind::kSingleLineText
                                                          : LastUsedKind::kMultiLineText);
  }
  // The settings kept from the last edited field of each kind (the text kinds' blocks above
  // among them).
  CLastUsedSettings& LastUsed() { return lastUsed_; }

  // The printer binding the label asks its driver through (not owned; null: no driver).
  void SetDriver(ILabelDriver* driver) {
    driver_ = driver;
    keptAnswers_.Forget();
  }
  ILabelDriver* GetDriver() const { return driver_; }
  // The door to the printer: its questions through GetPrinterName, and the host's own.
  LabelPrinter Printer();
  // The same door with a host only while its driver is loaded: what prints and measures.
  LabelPrinter LoadedPrinter();
  // The printer-function query: 0 when no driver is loaded. Sub-codes 0, 1, 92, 100, 128
  // and 172 are answered or prepared by the label.
  int GetPrinterName(char16_t* buffer, int subCode, std::intptr_t parameter) override;
  void ReadPrinterSetting(PrinterSetting which, int* value) override;
  void SetPrinterSetting(PrinterSetting which, int* value) override;
  int PrinterFunctionEx(char16_t* buffer, int subCode, std::intptr_t parameter) {
    return GetPrinterName(buffer, subCode, parameter);
  }
  // The same call with the external-call marker set for its duration.
  int XPrinterFunction(char16_t* buffer, int subCode, std::intptr_t parameter);
  int XPrinterFunctionEx(char16_t* buffer, int subCode, std::intptr_t parameter) {
    return XPrinterFunction(buffer, subCode, parameter);
  }
  // A question put to the printer for an outside caller: ask(Printer()) with the
  // external-call marker set for its length.
  template <class Ask>
  int AskForOutside(Ask ask) {
    externalCall_ = 1;
    const int answer = ask(Printer());
    externalCall_ = 0;
    return answer;
  }
  int IsExternalCall() const { return externalCall_; }
  // The driver's own colour table, past the label's stand-ins; 0 without a driver.
  int DriverPalette(const BYTE** table);
  // The call with a parameter record in the buffer's place: the record itself in record
  // mode, else its second member in the high and its first in the low half of one word.
  int ExPrinterFunction(tagLABPRINTERPARAM* record, int subCode, std::intptr_t parameter);
  int ExPrinterFunctionEx(tagLABPRINTERPARAM* record, int subCode, std::intptr_t parameter) {
    return ExPrinterFunction(record, subCode, parameter);
  }
  void SetPrinterParamRecordMode(int on) { printerParamRecordMode_ = on; }

  // --- Printer binding: forwarders to Binding() (printer/LabelPrinterBinding.h) ---
  LabelPrinterBinding& Binding();
  int NewLabelPrinterEx(void* window, tagLABEL_NEW& record, int* changed, void* menu);
  void DisplayLoadDriverError(const char16_t* driverName);
  static int PrinterDriverTheSame(const char16_t* a, const char16_t* b);
  int SendCountryCodeToDriver(unsigned char code);
  int SendCountryCodeToDriverEx(unsigned char code) { return SendCountryCodeToDriver(code); }
  int GetDefaultPrinterPort() { return GetDefaultPrinterPortEx(data_.rec); }
  int GetDefaultPrinterPortEx(tagLABEL_NEW& record);
  void SetDriverParameters() { SetDriverParametersEx(data_.rec); }
  void SetDriverParametersEx(tagLABEL_NEW& record);
  void SetPrinterParametersEx(tagLABEL_NEW& record);
  void GetDefaultPortForLabel(char16_t* out, int size);
  void GetDefaultDriverForLabel(char16_t* out, int size);
  void UpdateBarControl(tagLABEL_NEW& record);
  void SetPaperSizeToPrinter(const tagLABEL_NEW& record, const tagLABEL_EXTRAINFO* extra);
  std::uint32_t GetPrinterCapabilites();
  void GetMinMaxCounterLength(int type, int& minimum, int& maximum);
  void EnableDisableFieldButtons();
  int GetMaxRectLineWidth();
  int GetMaxColorsFromDriver(int bitmapColours, int prePrinted);
  unsigned char GetWhiteColorIndex();
  unsigned char GetColorIndexFromRGB(std::uint32_t rgb, int prePrinted);
  void SetBitmapColorFlag(unsigned char flag);
  // A rectangle in label units in the driver's dots (the same without a driver).
  void ActualToPrinterRect(const RECT& in, RECT& out);
  int IsPrinterLocked() const { return printerLocked_; }
  void SetPrinterLocked(int locked) { printerLocked_ = locked; }
  void BlockSendingFieldNamesToDriver(int block) { blockFieldNames_ = block; }
  int IsTestPrint() const { return testPrint_; }
  void SetTestPrint(int on) { testPrint_ = on; }

  // --- Print command (LabelPrintCommand.cpp) ---
  // The job as the label and the fields use it; the whole job (defined by the print job).
  ILabelJob& Job() { return *printLabel_; }
  CPrintLabel& PrintJob();
  // The connection module's record set, made when first asked for (a label whose host gives
  // its record set may never need it).
  CNewDb& NewDb();
  // The label's own records: the host's record set when its maker gave one, else the
  // connection module's.
  CRecordSet& Records();
  // The maker every later label asks for its record set (none: the connection module's).
  static void SetRecordSetMaker(std::unique_ptr<CRecordSet> (*maker)(CLabel*, tagLABEL_DATA*));
  void DoPrintCommand(int testPrint, void* menu, void* window, int noPrintDialog);
  // The print request of a driving program: the global counters are read again first.
  void RemotePrintCommand();
  // 1 when the test print ran, 0 when refused.
  int TestPrint(void* menu);
  // 1 no load needed; 0 empty wanted name or a failed load (mode other than 1); -1 a load
  // attempted with mode 1. loadedName gets the driver loaded before the call.
  int LoadPrinterDriverIfNeeded(char16_t* loadedName, const char16_t* wantedDriver, const char16_t* driverParameters,
                                void* menu, int mode);
  int GetAfterPrintErrorListFromDriver(char16_t* buffer);
  int isWinPrinter();
  void EnableStopPrintMenu(void* window);
  const clsPrinterConfig* GetPrinterConfig() const;
  int GetPrinterCodePage();
  void MakeNextPrintJobTheFirst();
  // The notice to the program that drives the label (at most 500 bytes of ANSI text).
  void SendNamedPipeCommandToClient(const char16_t* command);
  void KillPrintStatusDialog();
  void ActivatePrintStatusWindow();
  int IsAlivePrintStatusWindow();
  // The program that drives the label over the command channel and its database servers
  // (not owned; null: none). A label that lets go of its link ends the database server
  // conversations it had through it first.
  void SetRemoteLink(ILabelRemoteLink* link);
  ILabelRemoteLink* GetRemoteLink() const { return remoteLink_; }
  // Ends the database server conversations of the link (kept open while the label keeps
  // its output open).
  void CloseServerConversations();

  // --- Refresh, database fields and counters (LabelRefresh.cpp) ---
  // mode 1 rewinds the database servers, 0 steps them, -1 leaves them.
  int DoRefreshLabel(int mode);
  // The refresh core for a label's own fields: no marks held, no notice to the GUI host.
  int myRefreshLabel(int mode);
  int CheckIfDatabaseFieldOnLabel(int second);
  int CheckIfInternalDatabaseFieldOnLabel() { return CheckIfDatabaseFieldOnLabel(1); }
  int GetFirstDatabaseServerFromFields();
  // 1, or 0 after a server error (shown once, the remaining fields not asked).
  int FillAllDBfieldsFromFieldNames();
  void UpdateDBFields();
  int MakeDatabaseFieldsLocal(int);
  int UpdateCounterFields(int count);
  // Counters kept in the constants file; only they need its lock.
  bool LabelHasGlobalCounters();
  // The counter file "constant.ini": FormulaPath of [Directories], else the data folder.
  std::u16string GlobalCounterFile();
  // after every pass, a record's too: the file's path is made only for a label that has them
  int UpdateGlobalCounters() {
    return LabelHasGlobalCounters() ? SaveGlobalCountersInIniFile(GlobalCounterFile().c_str(), counterLockWait_) : 1;
  }
  int GetGlobalCounters() { return GetGlobalCountersFromIniFile(GlobalCounterFile().c_str(), counterLockWait_); }
  // The counters are written and read under the counter file's lock only: 0, nothing
  // written or read and the host told, when another holder keeps it for the whole wait.
  static constexpr std::chrono::milliseconds kCounterLockWait{30000};
  // How long the label's counters wait for the counter file's lock (kCounterLockWait
  // unless set).
  std::chrono::milliseconds CounterLockWait() const { return counterLockWait_; }
  void SetCounterLockWait(std::chrono::milliseconds wait) { counterLockWait_ = wait; }
  int SaveGlobalCountersInIniFile(const char16_t* path, std::chrono::milliseconds wait = kCounterLockWait);
  int GetGlobalCountersFromIniFile(const char16_t* path, std::chrono::milliseconds wait = kCounterLockWait);
  void GetOdbcConnectionNameFromLabel(char16_t* name, const tagLABEL_EXTRAINFO* info);
  void PutOdbcConnectionNameIntoLabel(const char16_t* name, tagLABEL_EXTRAINFO* info);
  void GetExternalDbConnectionNamesFromLabel(char16_t* server, char16_t* topic, const tagLABEL_EXTRAINFO* info);
  void PutExternalDbConnectionNamesIntoLabel(const char16_t* server, const char16_t* topic, tagLABEL_EXTRAINFO* info);
  // Saves the label under its own name after a print changed its counters; 1 when saved.
  int SaveAfterPrint();
  int IsDatabaseOpen() const { return databaseOpen_; }
  // The active label's own database connection (conversation 2 of the remote link; this
  // label's own without a link), opened once the host allows it; 1 when it is open.
  int OpenOdbcConnection();
  void CloseOdbcConnection();
  // Opens this label's database connection under its connection name; 1 when connected.
  int OpenOwnDbConnection();
  void ReopenOdbcConnection();
  // A database-server value for a field of that field type, brought to the length of a
  // non-empty format (zeros for the barcode types 2 and 6, else blanks, at the end) and,
  // for the text and barcode types, without line ends.
  static std::u16string FitServerValue(std::u16string value, std::size_t formatLength, int fieldType);

  // --- The label's own records (LabelDatabase.cpp): thin forms of CNewDb ---
  int Db_Init(const char16_t* workFolder);
  int Db_OkConnected();
  int Db_OpenConnection(const char16_t* name);
  void Db_CloseConnection();
  int Db_EnumDbFields(int* index, char16_t* name);
  int Db_CheckIfBinaryData(const char16_t* name);
  int Db_GetNoFields();
  int Db_GetNoLabelColumn();
  int Db_GetNoRecords();
  int Db_GetCurRecord();
  int Db_GetTextData(const char16_t* column, char16_t* value);
  // The same, the value whole (no buffer to bound it); 0 and empty for an unknown column.
  int Db_GetTextData(const char16_t* column, std::u16string& value);
  int Db_GetTextRecord(std::vector<std::u16string>& list);
  int Db_ReadFirstRecord();
  int Db_ReadNextRecord();
  int Db_ReadPreviousRecord();
  int Db_ReadLastRecord();
  int Db_ReadGivenRecord(int index);
  int Db_GetTextRecord_FromExternal(char16_t* out, int size, char separator);

  // --- Output to the driver (LabelOutput.cpp) ---
  // An output beginning with "*" prints to a file named after the label; 1223 when that
  // file cannot be made. Otherwise the driver's answer.
  int OVNStartPrintLabel(const char16_t* output, const char16_t* labelPath, unsigned short copies, int height,
                         int width, unsigned char charTable, unsigned char speed, unsigned char density,
                         unsigned short cut);
  // 1 when the driver took the job's end (or the label's) and all went out, else 0.
  int EndPrintLabel(unsigned short value);
  int NextLabel();
  // The six drawing calls count the objects drawn for the print status window.
  int pBitBlt(int x, int y, void* bitmap);
  int pBarCode(RECT* box, int type, int w3, int w4, int w5, int w6, int rotation, const char16_t* data,
               std::uint32_t extra);
  int pText(RECT* box, const char16_t* text, int attributes, int style, int widthCode, int heightCode, int font,
            int rotation, int spacing, std::intptr_t dc, int styleHigh);
  int pRectangle(RECT* box, int thickness, int lineStyle);
  int pCircle(RECT* box, int thickness, int value, int filled, int pen, int fill);
  int pLine(RECT* box, int rotation, int lineStyle);
  std::intptr_t FieldFont(std::intptr_t dc, const char16_t* name, int font, int widthCode, int heightCode, int style,
                          int rotation, int spacing, int fontHigh);
  int PrinterEnumFonts(char16_t* name, int size, int index);
  void GetPrintOrigin(int value, int rotation, RECT* box, int* x, int* y);
  int GetBarCodeHeight(int height, int moduleWidth, int humanReadable);
  int GetPrintMaxWidth();
  int GetPrintMaxHeight();
  // The print job sets how many objects the current label draws; the counter of drawn ones
  // starts again with it.
  void SetPrintObjectsExpected(int count) {
    objectsExpected_ = count;
    objectsDrawn_ = 0;
  }
  int GetPrintObjectsDrawn() const { return objectsDrawn_; }

  // --- Drawing (LabelDraw.cpp) ---
  struct DrawState {
    int frameless = 0;        // neither paper nor frame is drawn
    int driverPreview = 0;    // the driver draws its own preview
    int singleField = 0;      // only onlyField is drawn
    CField* onlyField = nullptr;
    int dragging = 0;         // selected fields are drawn shifted by mouse - mouseStart
    POINT mouse{}, mouseStart{};
    POINT marginsDevice{};
    int drawingText = 0;        // a text field is drawing its text
    int drawingIntoBitmap = 0;  // a text field is drawing into a bitmap of its own
    int callersPicture = 0;     // the label is drawn into a picture of the caller's size
  };
  DrawState& Drawing() { return drawing_; }
  int DrawLabelEx(HDC dc, RECT area, int drawUnselected, int drawSelected, int notify, int keepMapping);
  int DrawLabela(HDC dc, RECT area, int drawUnselected, int drawSelected, int notify);
  // Nothing while the label is busy (answers 1).
  int Draw2(HDC dc, RECT area, int drawUnselected, int drawSelected, int notify);
  void DrawLabelFrame(HDC dc);
  COLORREF PaintSetTextColor(HDC dc, COLORREF colour, int greyUnlessPrePrinted);
  COLORREF GetLabelBackgroundColor() const;
  CDualPage& DualPage() { return *dualPage_; }

  // --- Text runs and driver windows (LabelTextMeasure.cpp) ---
  // The size of a text run: the driver measures its own fonts; TrueType runs are measured
  // by the engine part by part between the inline style codes.
  void textFieldCharStep(HDC dc, int font, int height, int width, int style, POINT* size, const char16_t* text,
                         int spacing, int rotation, const char16_t* trueTypeName, int removeLineBreaks, int f, int g,
                         int h);
  void myFieldCharStep(HDC dc, int font, int height, int width, int style, POINT* size, const char16_t* text,
                       int spacing, int fontPage);
  // out may be in itself.
  static void RemoveCRLFfromString(char16_t* out, const char16_t* in);
  void adjustTextSize(int font, short* width, short* height);
  void InitPrinterColorTable(int flag);
  int LetPrinterHandleMouseClick(void* window, POINT point, int value);
  void SetDriverWindow(void* window) { driverWindow_ = window; }
  void SizePrinterDriverWindow(unsigned long size);
  void RepaintPrinterDriverWindow();
  // The name after the last ":" (a label variable) or, without one, the last ";" (global).
  static int ExtractVariableNameAndGlobalFlagFromVariableTypeAndName(char16_t* name, int& global,
                                                                    const char16_t* reference);
  int IsSendingFieldNamesToDriverBlocked() const { return blockFieldNames_; }
  int bCheckIfPaintBlocked() const { return paintBlocked_ ? 1 : 0; }

  // --- Multi-up pages (LabelMultiUp.cpp) ---
  CColRow& ColRow() { return *colRow_; }
  CDither& Dither() { return *dither_; }
  CGraphUtils& GraphUtils() { return *graphUtils_; }
  static MultiUpRecord MultiUpRecordOf(const tagLABEL_NEW& record);
  // The copies the print job prints the label with (a full multi-up page sets its own).
  int GetCopies() const { return copies_; }
  void SetCopies(int copies) { copies_ = copies; }
  // How a multi-up page is printed until the print job prints it itself.
  using MultiUpPrinter = std::function<void(const MultiUpRecord&, const MultiUpPrintTexts&, int copies, int empty)>;
  void SetMultiUpPrinter(MultiUpPrinter printer) { multiUpPrinter_ = std::move(printer); }
  int IsMultiUpPageMarked() const { return multiUpPageMarked_; }
  int GetNoEmptyLabels() const { return noEmptyLabels_; }
  int MultiUpFieldCount() override;
  int MultiUpPageSize() override;
  int MultiUpMediaGap() override;
  void MultiUpSetNoEmptyLabels(int value) override { noEmptyLabels_ = value; }
  void MultiUpNewList() override;
  void MultiUpFreeList() override;
  void MultiUpCopyCell(int column, int row, int dx, int dy) override;
  void MultiUpFillCell(int cell, int subLabelNumber) override;
  void MultiUpDeletePageObjects() override;
  void MultiUpSwapIn(int fieldCount, int copies, const MultiUpRecord& record) override;
  void MultiUpSwapOut() override;
  void MultiUpPrintPage(const MultiUpRecord& record, const MultiUpPrintTexts& texts, int copies, int empty) override;
  void MultiUpResetPageState() override;
  void MultiUpMarkPageState() override;
  int& MultiUpSubLabelTotal() override { return subLabelTotal_; }

  // --- Sides and geometry (LabelGeometry.cpp) ---
  int IsDoubleSidedLabel() const { return IsThisLabelDoubleSided(&data_.rec); }
  void SetDoubleSidedLabel(int on) { SetThisDoubleSidedLabel(&data_.rec, on); }
  static int IsThisLabelDoubleSided(const tagLABEL_NEW* record) {
    return record && (record->flags & kLabelDoubleSided) ? 1 : 0;
  }
  static void SetThisDoubleSidedLabel(tagLABEL_NEW* record, int on);
  // Two-sided when the driver answers sub-code 172 with 1 non-zero.
  void CheckIfLabelCanBeDoubleSided();
  int IsFrontSideView() const { return (data_.rec.flags & kLabelViewFront) ? 1 : 0; }
  int IsBackSideView() const {
    return (data_.rec.flags & (kLabelDoubleSided | kLabelViewBack)) == (kLabelDoubleSided | kLabelViewBack) ? 1 : 0;
  }
  void SetFrontSideViewMode(int on);
  void SetBackSideViewMode(int on);
  // The smallest left and top of the selected fields' boxes (0 where none gives one).
  void CalcLeftTopRect(POINT* corner);
  // The largest right and bottom of the selected fields' boxes; (0, 0) when none.
  void CalcRightBottomRect(POINT* corner);
  // An orientation bit moved on by the view's quarter turns within its group of four.
  int CompensateForViewRotation(int orientation) const;
  int PointSizeToPrinterPixels(int points);
  int PrinterPixelsToPointSize(int pixels);
  static void SetScrollingWindowTop(int* x, int* y) {
    if (x) *x = 0;
    if (y) *y = 0;
  }

  // --- IPageLabel ---
  std::uint32_t PageLabelFlags() const override { return data_.rec.flags; }
  int PageLabelWidth() const override { return data_.rec.width; }
  void SetPageLabelWidth(int width) override { data_.rec.width = static_cast<std::uint16_t>(width); }
  void MoveBackSideFields(int dx) override;
  void UpdateLabelRect() override;
  std::int32_t& PageOffset() override { return pageOffset_; }

  // --- Alignment (LabelAlign.cpp) ---
  // Commands 211-216: each selected field to the label's edges or centre.
  void AlignLabelFields(unsigned short command);
  // Commands 191-196: the selected fields to the anchor's edges or centre.
  void AlignFields(unsigned short command);
  int GetMoveCount() const { return moveCount_; }
  RECT GetLastChangedRect() const { return lastChangedRect_; }

  // --- Measures and text expansion (LabelMeasures.cpp) ---
  void ConvertXYfromPixelToMM10(POINT* point);
  int ConvertBarlengthFromPrinterToMM10(int length, int rotation);
  int PointToPrinterPixels(int points);
  void convertToBitmapRectangle(RECT* rect);
  // A rectangle in label units as the printer's pixels, as the driver adjusts it.
  RECT ToBitmapRectangle(RECT actual);
  // Low byte of each character, at most size - 1 and a terminator; a size below 2 gives "".
  static void ConvertUnicodeToRawMultiByte(char* dst, const char16_t* src, int size);
  static void ConvertMultiByteToRawUnicode(char16_t* dst, const char* src, int size);
  int CompatibleBarcodeType(int type);
  // The date object escapes are expanded with; each expansion works on a copy of it. The
  // one set here, else the workspace's; null when neither exists.
  void SetDates(const CDates* dates) { dates_ = dates; }
  const CDates* GetDates() const;
  // The formulas that fields taking data from others compute with (not owned): the one set
  // here, else the workspace's; null when neither exists.
  void SetFormula(const CFormula* formula) { formula_ = formula; }
  const CFormula* GetFormula() const;
  // Every field marked upper case converts its data.
  void ConvertUpperCaseFieldsToUpperCase();
  // Expands every "<<d" ... ">>" escape in place; 1 when one was expanded. An escape without
  // its closing ">>" answers 0 and leaves the text.
  int ExpandSpecialFields(char16_t* text, int size) { return Filler_ExpandSpecialFields(text, size, 0); }
  int ExpandSpecialFieldsA(char* text, int size) { return Filler_ExpandSpecialFieldsA(text, size, 0); }
  int Filler_ExpandSpecialFields(char16_t* text, int size, char16_t fill);
  int Filler_ExpandSpecialFieldsA(char* text, int size, char fill);

  // --- Bitmaps of the label and view settings (LabelBitmaps.cpp) ---
  // The side drawn into bitmaps of a two-sided label: 1 the back, 2 both, other the front.
  void SetBitmapSide(int side) { bitmapSide_ = side; }
  HBITMAP MakeBitmapOfCurrentLabel();
  HBITMAP MakeLabelBitmapOfGivenSize(int width, int height, int mode);
  // n quarter turns, each a new bitmap from the one before, which is deleted (the given one
  // too); null for 0.
  HBITMAP RotateBitmapNtimes(HBITMAP bitmap, int n);
  // Keeps the view mode and the ruler, grid, status and border settings once.
  void SaveCurrentViewModes();
  // Puts them back (the grid as it is now) when they were kept.
  void RestoreSavedViewModed();
  // Traces the view's mapping when it differs from the one traced last.
  void DebugShowMappingData();

  // --- Barcode measures and driver records (LabelBarcode.cpp) ---
  // The barcode record last handed on with sub-code 33; null before the first.
  const tagLABEL_BARCODE* GetCurrentBarcode() const { return currentBarcode_.get(); }
  // The driver's width, else the engine's length of the current barcode record's symbol
  // (ratio codes 201 and 202 are 25 and 20 tenths, module codes 304-306 are 6, 9, 12 dots).
  int GetBarCodeWidth(int rotation, int ratio, int moduleWidth, int type, const char16_t* data, int last);
  // The symbol length in printer dots: Pharmacode, Intelligent Mail and GS1 DataBar through
  // their symbology modules (0 when not bound), the others through the barcode module; 0
  // without a current barcode record.
  int MyCalcBarcodeLength(int type, unsigned char options, int ratio, int moduleWidth, const char16_t* data,
                          unsigned char option1, unsigned char option2, int quietLeft, int quietRight, int last);
  // An Intelligent Mail picture with bars as high as `height` (tenths of a millimetre) in
  // printer dots, turned by rotation quarter turns, its bars in the colour (a colour bitmap
  // unless black); null without the module. The caller owns it.
  HBITMAP ImbToBitmap(int moduleWidth, int height, int rotation, const char16_t* data, std::uint32_t colour);
  // Sizes of two-dimensional symbols in printer dots, or in tenths of a millimetre with
  // `convert`; 0 x 0 without data or without the symbology's module. The Data Matrix size
  // is turned by the rotation in degrees and grows by two modules on every side with the
  // quiet zone; the agency code is the field's 8-bit code (at most 4 bytes).
  void DatamatrixCalcSizeEx(POINT* size, int rotation, int moduleWidth, int moduleHeight, int symbolType, int rows,
                            int columns, const char16_t* data, int structured, int fnc1, const char* agencyCode,
                            int addQuietZone, int convert);
  void MaxiCodeCalcSize(POINT* size, int symbolNumber, int count, int mode, const char16_t* postcode, int country,
                        int serviceClass, const char16_t* data, int postalFlag, int convert);
  // With the margin 20 module widths and 4 module heights more.
  void CalcPdf417Size(POINT* size, int moduleWidth, int moduleHeight, int rows, int level, int fixedWidth, int columns,
                      const char16_t* data, int structured, int margin, int convert);
  static void MakeFakeBarcodeForPrinterDriver(tagOLD_LABEL_BARCODE* old, const tagLABEL_BARCODE* barcode);
  // The label's operator-variable record filled from the variable (texts in the printer's
  // code page, 1252 when none is set).
  tagOPERATOR_VARIABLE* ConvertOperatorVariableToMultibyte(const tagLABEL_PRINTERVARIABLE* variable);
  // Tells the driver which variable a field prints (sub-code 236) and copies its value;
  // 0 when no such variable exists.
  int SendVariableNameAndGlobalToDriver(const char16_t* name, int global, char16_t* value, int size);

  // --- A new label, size and view rotation ---
  void SetupDefaultNewLabel(int clearFormat, void* menu, IViewWindow* window);
  int NewLabelCreateEx(int viewMode, const tagLABEL_NEW* format, void* menu);
  void NewLabelSize() { NewLabelSizeExEx(1, 1, 0); }
  void NewLabelSizeEx(int a, int b) { NewLabelSizeExEx(a, b, 0); }
  void NewLabelSizeExEx(int setViewMode, int redraw, int viewMode);
  void CalcLabelViewRotationMatrix();
  static void CalcRotationMatrix(int degrees, double pi, XFORM& out, const RECT& box, int dx, int dy);
  void RedrawLabel(int flags);
  // Refreshes the fields' contents; -1 refreshes all.
  int RefreshLabel(int how) override;
  int GetRefreshCount() const { return refreshCount_; }
  // The running refresh's zero-filled scratch block of 65534 bytes for its fields, made at
  // the first request and freed when the refresh ends; null outside a refresh (or when it
  // cannot be made).
  plat::HGLOBAL RefreshScratch();

  void SetLabelFileName(const char16_t* name);
  void GetLabelFileName(char16_t* buffer, int size) const;
  const char16_t* GetLabelFileName() const override { return fileName_; }
  void SetLabelModified(int flag);
  int IsLabelModified() const { return modified_; }
  void SetLabelOpened(int opened) { opened_ = opened; }
  int IsLabelOpened() const { return opened_; }
  void SetModifiedFlag(int modified) override { SetLabelModified(modified); }
  int GetCurrentLabelSide() const { return currentSide_; }
  void SetCurrentLabelSide(int side) { currentSide_ = side; }
  int GetGlobalPrePrinted() const { return globalPrePrinted_; }
  void SetGlobalPrePrinted(int flag) { globalPrePrinted_ = flag; }
  // The disable-printing setting of the field last edited: the default of the next field.
  int GetGlobalDisablePrinting() const { return globalDisablePrinting_; }
  void SetGlobalDisablePrinting(int flag) { globalDisablePrinting_ = flag; }
  void InitDatabaseServerNames();
  int IsNoRedraw() const override { return data_.noDisplay; }
  int GetBusyCount() const override { return data_.busy; }
  int IsFormatDefined() const { return data_.formatDefined; }
  int GetNumberOfFields() const;
  void SetNumberOfFields(int count) { numberOfFields_ = count; }
  int GetCurrentPrinterSlot() const { return currentPrinterSlot_; }
  int IsSqliteLabelFiles() const { return sqliteLabelFiles_; }
  void SetAutoSaveInterval(int minutes) override { autoSaveMinutes_ = minutes; }
  int AdjustPrinterIndex(unsigned char& printerNumber, char16_t* driverName);
  // The label's own colour table (its first entry white).
  const unsigned char* OwnColorTable() const { return ownColors_; }
  int GetCurrentHead() const { return currentHead_; }
  void SetCurrentHead(int index) { currentHead_ = index; }
  // The page of a two-sided label last selected in the driver.
  int GetSelectedDriverSide() const { return selectedSide_; }
  void SelectDriverSide(int side);

  // --- Fields ---
  static CField* GetNewFieldFromType(int type, CLabel* label);
  CField* GetNewFieldFromType(int type) { return GetNewFieldFromType(type, this); }
  static int GetFieldTypeUsedIndex(int type);
  int AddField(CField* field, int withUndo, int notify);
  int AddFieldEx(CField* field, int withUndo, int notify);
  int DeleteField(CField* field);
  void DeleteAllFields();
  void RemoveSelectedFields();
  void MoveSelectedField(int how);
  void LockSelectedFields(int locked);
  void LockAllFields(int locked);
  void MultiHilite_RemoveAll();
  int CalcNoFieldToPrint();
  int GetInternalFieldNummber(CField* field);
  int CheckIfLabelHasVariableBitmap();
  int CheckVariableField();
  int pCheckAutoRepeat();
  int bCheckIfOtherFieldsAreAuto(CField* field, const char16_t* sourceName, int* index, int* automatic,
                                 int* concatenated, char16_t* text);
  // The field in state 2, else the first in list order in state 1.
  CField* GetSelectedField();
  // Clears every selection, the mouse action, and tells the host (codes 43 and 47).
  void ClearSelection();
  // The current array entry (null at the first empty slot).
  CField* GetFieldAt(int index) const override;
  // Puts back the content fields had before print-time values were poked into them.
  void RestoreVariableFields();
  // Fields hold print-time values until RestoreVariableFields.
  void SetVariablesChanged() { variablesChanged_ = 1; }
  int VariablesChanged() const { return variablesChanged_; }
  std::uint64_t LastChangeTime() const { return lastChange_; }
  void SetLastChangeTime(std::uint64_t ticks) { lastChange_ = ticks; }

  // --- Property text of the fields ---
  // The blocks of all fields in use, in list order, as a zero-terminated text in a new
  // block the caller frees; null when there is none. hexBytes: byte blocks in hex form.
  plat::HGLOBAL LabelFieldsToString(int indent, int hexBytes);
  std::string LabelFieldsText(int indent, int hexBytes);
  // Reads every field block: a block named (or numbered) like a field of its type updates
  // that field, one without a target makes a new field. Byte blocks in reference form are
  // taken only from text this process wrote (sameProcess non-zero), never from outside.
  void StringToLabelFields(const char* text, int sameProcess = 0);
  // Why the last StringToLabelFields made no field of a block (empty when it made them all).
  const std::u16string& FieldTextRefusal() const { return fieldTextRefusal_; }
  // The type keywords of the field blocks of a text whose kind has no class here, each
  // once, in order of appearance.
  static std::vector<std::string> UnbuildableFieldKinds(const char* text);
  // The numbers among those given that name a field kind without a class, each once.
  static std::vector<int> UnbuildableFieldTypes(const std::vector<int>& types);
  // Tells the user that a file was not opened because it holds fields of these kinds,
  // which the open would otherwise lose.
  void ReportUnbuildableFieldKinds(const char16_t* path, const std::string& kinds);
  // Tells the user that a file was not opened, and why ("it is cut short ...").
  void ReportRefusedLabelFile(const char16_t* path, const std::u16string& why);
  // Non-zero while StringToLabelFields reads text this process wrote.
  int ReadingOwnPropText() const { return readingOwnPropText_; }
  // The driver's extra data as the pseudo field block "EXTRADATA", its bytes in hex form or
  // as a block reference (the block then stays for the reader); length gets the text's size
  // with its terminator. Null for 0 bytes or no memory.
  plat::HGLOBAL MakeExtraDataFakeField(int bytes, int hexForm, int indent, int* length);
  // Hands the bytes of such a block to the driver when their count is the driver's size.
  void SetExtraDriverDataFromText(const char* text, int sameProcess = 0);
  // digits / 2 bytes from pairs of hex digits (an odd last digit is ignored); null for
  // fewer than 2 digits, a character that is no hex digit, or no memory.
  static plat::HGLOBAL FastHexStringToBinaryData(const char* hex, unsigned long digits);
  static int char2int(char c);
  // The list position written as FIELDNUMBER while the fields are written.
  int GetWritingFieldNumber() const { return writingFieldNumber_; }
  // Moves a field box inside the label without changing its size.
  void MakeSureFieldIsWithinLabel(RECT* rect);

  // --- Label block of the property text (LabelFormatText.cpp, LabelPropAccess.cpp) ---
  // The block "LABELFORMAT" with the settings the loaded driver supports; the head at
  // indent spaces, the lines at indent + 2.
  std::string LabelFormatText(int indent);
  // The same into out; 0 (out empty) when the block does not fit size bytes.
  int LabelFormatToString(char* out, int size, int indent);
  // Reads the label block: printerSlot (0-99) overrides the text's printer, moveFields moves
  // the fields by the offsets read, skipDriverProperties skips the driver's settings.
  void StringToLabelFormat(const char* text, int printerSlot, int moveFields, int skipDriverProperties, void* menu);
  // The value text of one label property (at most 5,000 bytes); 0 for an id not in the table.
  int GetSingleLabelPropAsString(int id, char* out) override;
  // The label's member for a label property id (texts for the text properties).
  std::int32_t LabelPropNumber(int id) const override;
  void SetLabelPropNumber(int id, std::int32_t number) override;
  std::u16string LabelPropText(int id) const override;
  void SetLabelPropText(int id, std::u16string_view text) override;
  // --- Default label properties (LabelDefaults.cpp) ---
  PrinterTakes DefaultPropsPrinterTakes() override;
  void SaveCurrentLabelProperties(const tagLABEL_NEW* record, const tagLABEL_EXTRAINFO* extra) override;
  void UnsaveCurrentLabelProperties(tagLABEL_NEW* record, tagLABEL_EXTRAINFO* extra) override;
  // Cuts text at its first "FIELD(", applies the printer's default properties when it has a
  // switched-on set, reads the label block (printerNumber below 0: the label's own printer)
  // and answers the cut, or null without fields.
  char* DecodeLabelFormat(int printerNumber, int mode, char* text);
  // Whether database-server conversation 1 or 2 is open; asked of the remote interface.
  void SetDbConversationQuery(std::function<int(int)> query) { dbConversationQuery_ = std::move(query); }
  int DbConversationOpen(int conversation) const;
  // The configured printer of a slot with a driver name; null otherwise.
  const clsPrinterConfig* SlotConfig(int slot) const;
  void MoveAllFields(int dx, int dy);
  // The number of print heads (colours) the driver reports, sub-code 92.
  int HeadCount();

  // --- Opening and saving label files: forwarders to Files() (files/LabelFileStore.h) ---
  LabelFileStore& Files();
  int SQLite_MainOpenLabelFile(const char16_t* path);
  int SQLite_MainSaveLabelFile(const char16_t* path);
  std::unique_ptr<CLabelFileWrite> PrepareSave(const char16_t* path, int unicode);
  int FinishSave(CLabelFileWrite& save);
  int SQLite_IsLabelFile(const char16_t* path, int upgrade);
  int SQLite_IsOKfile(const char16_t* path, int flag);
  void SQLite_ReloadLabelVariables();
  void SQLite_DisplayOverwriteReleaseVersionError();
  void SQLite_DipslayLabelSaveAsError(const char16_t* name);
  int SavePrinterConfigInLabelFile();
  std::optional<std::u16string> PrinterConfigForLabelFile() const;
  static int WritePrinterConfig(CDbFileIO& file, const std::u16string& json);
  int SQLite_LoadPrinterConfigFromLabelFile();
  static std::string EscapeStringToJson(const char* text);
  static std::u16string PrinterConfigJson(const clsPrinterConfig& config);
  static std::unique_ptr<clsPrinterConfig> PrinterConfigFromJson(std::u16string_view text);
  int RawOpenLabelFile(const char16_t* path, int logFailure = 1);
  int SaveCurrentLabel(int flag, const char* name);
  int IsInsideLabelFolder(const std::u16string& name, std::u16string* full) const;
  int GetOpenedVersion() const;
  int GetVersionCount() const;
  const clsPrinterConfig* FilePrinterConfig() const;
  int GetMatchedPrinter() const;
  int SQLite_RecoveryOffered() const;
  int IsOperatorMode();
  static void CopyLabelFormatFromMemoryToFile(tagLABEL_NEW_FILE& file, const tagLABEL_NEW& record);
  void CopyLabelFormatFromFileToMemory(tagLABEL_NEW& record, const tagLABEL_NEW_FILE& file);
  static void CopyExtraInfoFromFileFormatToInternal(tagLABEL_EXTRAINFO& extra, const tagLBL_LABEL_EXTRAINFO& file,
                                                    int utf8);
  static void CopyExtraInfoFromInternalToFileFormat(tagLBL_LABEL_EXTRAINFO& file, const tagLABEL_EXTRAINFO& extra,
                                                    int utf8);

  // --- Initialisation, lookup and host notices ---
  int InitializeLabel(int logFailures, const tagBASIC_LABEL_DATA* data) override;
  int NewLabelDelete();
  int CloseExtProgLabel(int a);
  CField* FindFieldFromName(const char16_t* name);
  int GetLogicalFieldNoFromArrayPos(CField* field);
  CField* GetArrayPosFromLogicalField(int n);
  CField* FindFieldFromFieldNumber(int n);
  int GetNoFields();
  int EnumFromOtherFieldNames(FieldNameCursor& cursor, int restart, char16_t* name, int size);
  int FieldNameAlreadyExists(const char16_t* name);
  int FieldIdAlreadyExists(const char16_t* id);
  void DisplayDuplicateFieldNameError(void* window, const char16_t* name);
  void DisplayDuplicateFieldIdError(void* window, const char16_t* id);
  int IsFormatChar(char16_t c) const;
  static void FakeNewFormatForFieldsWithVarCharInName(char16_t variableChar, char16_t newChar, char16_t keepChar,
                                                      char16_t* format, const char16_t* model);
  void GetDefaultFontProperties(unsigned char& first, unsigned short& fontNumber, unsigned short& height,
                                unsigned short& width, unsigned short& style, unsigned short& weight,
                                char16_t* fontName);
  void UpdateTitle();
  void EXTEnterEditMode();
  void DisplayErrorMessageOnScreen(const char16_t* text);
  // Why the last save did not write its file (empty after one that did, or before any): a
  // client without a screen hears it in the save's answer.
  const std::u16string& SaveRefusal() const { return saveRefusal_; }
  void SetSaveRefusal(std::u16string why) { saveRefusal_ = std::move(why); }
  void GUI_SetFieldProperty(int id, const char16_t* name, const char16_t* value, int n);
  void GUI_UpdateFieldInfoInTreeViewWindow(CField* field);
  CField* GetLabelFieldUnderMouse_SkipLockedFields(POINT point, RECT* rect, int flag);
  int EditBitmapDithering(HBITMAP& bitmap, unsigned char& a, unsigned char& b);
  void UpdateStatusBar();
  int RequestChangeFieldProperty(int id, const char16_t* value);
  void DisplayIntValue(int value, const char16_t* label);
  void LongHandle_Initialize();
  void LongHandle_Cleanup();
  int LongHandle_GetNoHandles() const { return longCount_; }
  int LongHandle_SaveHandle(plat::HGLOBAL handle);
  void LongHandle_FreeAll();

  // --- Turning the label and its fields ---
  void RotateLabel180(int refresh, int undo) override;
  void RotateLabel90(int refresh, int undo);
  void RotateFieldWithLabel180(CField* field);
  void RotateFieldWithLabel90(CField* field);
  void RotateFields90(int all);
  void rotateField(CField* field, int grouped, int undo);
  void rotateMultifields();
  void rotateAllfields();
  void RotateSmall();
  int CheckIfSmallRotatePossible();
  // The angle the host sees and sets during RotateSmall.
  int SmallRotationAngle() const { return smallAngle_; }
  void SetSmallRotationAngle(int degrees) { smallAngle_ = degrees; }

  // --- IGraphicsLabel ---
  long PrinterFunction(int subCode);
  long AskPrinter(PrinterQuery query) override;
  void SelectPrinterPageSide(int back) override;
  COLORREF PaperColor() override { return data_.extra.paperColor; }
  bool RgbColorFlag() override { return globalPrePrinted_ != 0; }
  COLORREF MakeColorVisibleIfSameAsPaperColor(COLORREF c) override;
  std::filesystem::path ModuleFolder() override;
  std::filesystem::path GraphicsFolder() override;
  void DisplayErrorMessage(const std::u16string& text) override;
  SIZE LabelSize() override;
  SIZE ActualToPrinter(SIZE actual) override;
  bool AllowFontCharsets() override;

  static constexpr int kNoPrinter = 100;

 private:
  // Tells the host that the counter file stayed locked.
  void CounterFileLocked();
  // The refresh core: dependencies, database servers and the fields in list order.
  void locRefreshLabel(int mode);
  class DriverAnswers;
  std::u16string PercentPropText(int id, DriverAnswers& ask, bool conditions);
  bool LabelPropWritten(int id, DriverAnswers& ask);
  bool LabelPropRead(int id, DriverAnswers& ask, int slotGiven);
  bool LabelPropValueText(const proptext::PropEntry& entry, DriverAnswers& ask, bool conditions, std::string& out);
  void TellPrinterSelected(const std::u16string& port, const std::u16string& parameters);
  void ReadPrinterNumber(std::int32_t number, void* menu);
  void ReadFirstPassLine(int id, std::int32_t number, const std::u16string& text, int slotGiven, void* menu,
                         bool& offsetsRead);
  void ReadSecondPassLine(int id, std::int32_t number, const std::u16string& text, DriverAnswers& ask);
  void TellHostsSelectionCleared();
  void RecordUndo(int kind, CField* field, int grouped);
  void LocNewLabelSizeExEx(int setViewMode, int viewMode);
  int AskRedrawBlocked();
  void SendApp(int code);
  void SendGui(int code);
  bool SeveralSelected(CField* main);
  void AnnounceLabelTurn();
  void AfterAlignment();
  int MainLabelPaint(HDC dc, RECT area, int count, int drawUnselected, int drawSelected);
  void DrawLabelPaperAndColRow(HDC dc);
  void MarginSetLabelView(HDC dc, RECT* out);
  bool SkippedInView(CField* field, int pass, int drawUnselected, int drawSelected) const;
  // Keeps the barcode record a question carries and fills its old form; false for none.
  bool KeepBarcodeRecord(char16_t* buffer, std::intptr_t parameter, tagOLD_LABEL_BARCODE& old);
  // GetPrinterName for the questions the label answers or prepares.
  int LabelPrinterAnswer(char16_t* buffer, int subCode, std::intptr_t parameter);
  // GetPrinterName for a question asked as a word that found no kept answer.
  int AskAndKeep(int subCode, std::intptr_t parameter);
  class OwnAnswers;
  friend class OwnAnswers;
  HBITMAP LocExLabelToBitmap(HDC dc, RECT* rect, int a, int mode);
  int ObjectDrawn(int answer);

  // Members in order of construction; destroyed in reverse.
  CWorkspace* workspace_;
  CSetupData* setup_;
  tagINIFILE_SETUPDATA* setupBlock_;
  std::unique_ptr<ILabelJob> printLabel_;
  std::unique_ptr<CDualPage> dualPage_;
  std::unique_ptr<CAutoSave> autoSave_;
  std::unique_ptr<CMappingMode> mapping_;
  std::unique_ptr<CUnits> units_;
  std::unique_ptr<CTTfont> ttFont_;
  std::unique_ptr<CHibcBasic> hibc_;
  std::unique_ptr<CBarUtils> barUtils_;
  std::unique_ptr<CDepend> depend_;
  std::unique_ptr<CColRow> colRow_;
  std::unique_ptr<CSrvExtProg> srvExtProg_;
  std::unique_ptr<CLabelDbValues> dbValues_;
  std::unique_ptr<CNewDb> newDb_;
  std::unique_ptr<CRecordSet> hostRecords_;
  std::unique_ptr<CDither> dither_;
  std::unique_ptr<CGraphUtils> graphUtils_;
  std::unique_ptr<CRotate> rotate_;
  std::unique_ptr<CMultiLineData> multiLine_;
  std::unique_ptr<CFieldBoarder> boarder_;
  std::unique_ptr<CEan128> ean128_;
  std::unique_ptr<CLabelMember> files_;
  std::unique_ptr<CLabelMember> binding_;
  std::unique_ptr<CGuiIf> gui_;
  CAppIf* app_;
  std::unique_ptr<CFieldList> fieldList_;
  std::unique_ptr<CLabelUndoSite> undoSite_;
  std::unique_ptr<CUndoRedo> undo_;
  std::unique_ptr<CDbFileIO, DbFileDelete> dbFileIO_;
  int writingFieldNumber_ = 0;
  int readingOwnPropText_ = 0;
  std::vector<CLabelVariable*> variables_;
  CLastUsedSettings lastUsed_;
  std::unique_ptr<CLabelVariablesIO> variablesIO_;

  tagLABEL_DATA data_{};
  tagLABEL_VIEW view_{};
  ILabelDriver* driver_ = nullptr;
  int sqliteLabelFiles_ = 0;
  int currentPrinterSlot_ = -1;
  double pi_ = 0;
  int numberOfFields_ = 0;
  int globalPrePrinted_ = 0;
  int globalDisablePrinting_ = 0;
  int currentSide_ = -1;
  // the printer's answers that hold while its host keeps them
  labelanswers::KeptAnswers keptAnswers_;
  void* menu_ = nullptr;
  char16_t fileName_[kLabelFileNameChars] = {};
  std::u16string saveRefusal_;
  std::u16string fieldTextRefusal_;
  int modified_ = 0;
  int opened_ = 0;
  std::uint64_t lastUndo_ = 0;
  std::uint64_t lastChange_ = 0;
  int refreshCount_ = 0;
  int variablesChanged_ = 0;
  int autoSaveMinutes_ = 0;
  unsigned char ownColors_[3] = {};
  int currentHead_ = 0;
  int selectedSide_ = -1;
  int autoDepth_ = 0;
  int smallAngle_ = 0;
  int externalCall_ = 0;
  int printerParamRecordMode_ = 0;
  int printerLocked_ = 0;
  int blockFieldNames_ = 0;
  int objectsExpected_ = 0;
  int objectsDrawn_ = 0;
  DrawState drawing_;
  std::int32_t pageOffset_ = 0;
  int paintBlocked_ = 0;
  void* driverWindow_ = nullptr;
  std::unique_ptr<CFieldList> multiUpList_;
  int multiUpSwapped_ = 0;
  int savedFieldCount_ = 0;
  int copies_ = 1;
  int savedCopies_ = 1;
  tagLABEL_NEW savedRecord_{};
  std::int32_t savedFlushing_ = 0;
  MultiUpPrinter multiUpPrinter_;
  int multiUpPageMarked_ = 0;
  int noEmptyLabels_ = 0;
  int subLabelTotal_ = 0;
  int testPrint_ = 0;
  std::chrono::milliseconds counterLockWait_ = kCounterLockWait;
  const CDates* dates_ = nullptr;
  const CFormula* formula_ = nullptr;
  ILabelRemoteLink* remoteLink_ = nullptr;
  int refreshBusy_ = 0;
  // The fields' memory context of every refresh, made at the first and kept for the
  // label's life; each refresh gives its fields the context's state as it was made.
  HDC refreshDC_ = nullptr;
  int databaseOpen_ = 0;
  int odbcOpen_ = 0;  // the label's own connection is open
  int moveCount_ = 0;
  RECT changeRect_{};
  RECT lastChangedRect_{};
  int bitmapSide_ = 0;
  struct {
    int saved = 0;
    int viewMode = 0, ruler = 0, grid = 0, status = 0, border = 0;
  } savedView_;
  struct MappingShown {
    SIZE ruler;
    POINT viewportOrg, windowOrg;
    SIZE viewportExt, windowExt;
  };
  MappingShown mappingShown_{};
  int mappingShownOnce_ = 0;
  std::shared_ptr<tagLABEL_BARCODE> currentBarcode_;
  std::shared_ptr<tagOPERATOR_VARIABLE> operatorVariable_;
  plat::HGLOBAL longTable_ = nullptr;
  int longCount_ = 0;
  int longCapacity_ = 0;
  int headCount_ = 0;
  tagLABEL_NEW defaultsRecord_{};
  tagLABEL_EXTRAINFO defaultsExtra_{};
  std::function<int(int)> dbConversationQuery_;
};
