// The handlers of the data requests (their entries are in CommandTable.cpp) and the reply
// helpers they share. A request answers with a text in the caller's reply buffer, with a
// block it hands out, or both; its result is 1 when carried out, 0 when refused.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/remote/CommandTable.h"
#include "platform/gdi/GdiTypes.h"

class CField;

namespace remotereq {

// The first word of a request: blanks skipped, read as a token (quoted with escapes, else
// up to a blank or "="), blanks after it skipped; upper-cased.
struct RequestWord {
  std::string word;
  const char* arguments;
};
RequestWord SplitRequestWord(const char* text);
// Grammar of the two status words, which count only as the whole request in capitals.
extern const char kWholeRequest[];

// --- Replies ---
// The text (8-bit) into the reply buffer, cut to its size.
void Reply(CommandCall& c, std::string_view text);
void ReplyWide(CommandCall& c, std::u16string_view text);
void ReplyNumber(CommandCall& c, long long n);
// A new block holding the bytes handed out with its length; false (and nothing handed
// out) when it cannot be made.
bool HandOut(CommandCall& c, std::string_view bytes);

// --- Arguments ---
// A number as `ParseIntA` reads it: blanks, an optional "-", digits up to a blank or the
// end; nothing for anything else, for a missing one and for one outside 32 bits.
std::optional<int> Number(CommandArgs& args);
// A token of at most `limit` bytes (a longer one is refused: nothing).
std::optional<std::string> Token(CommandArgs& args, std::size_t limit);
// A word as `GetWordA` reads it (quoted without escapes, else up to a blank).
std::optional<std::string> Word(CommandArgs& args, std::size_t limit);
// The field a name from outside names in the label (case ignored, "#n" by number).
CField* FieldByName(CommandCall& c, const std::string& ansiName);
// The label view is redrawn unless the label is silent, the main window is minimised or
// the driving program holds repaints back.
void RefreshLabelView(CommandCall& c, CLabel& label);
std::u16string Widen(const std::string& ansi);
std::string Narrow(std::u16string_view wide);

// Status, view and host requests.
int Status(CommandCall& c);
int CheckIdle(CommandCall& c);
int IsCancelled(CommandCall& c);
int GetPrintCount(CommandCall& c);
int ResetErrors(CommandCall& c);
int EndJob(CommandCall& c);
int Refresh(CommandCall& c);
int IsLabChanged(CommandCall& c);
int FlipLabel(CommandCall& c);
int GetViewRotation(CommandCall& c);
int SetDoubleSidedView(CommandCall& c);
int IsDoubleSided(CommandCall& c);
int AllowLabelPaint(CommandCall& c);
int ShowHide(CommandCall& c);
int PreventProgQuit(CommandCall& c);
int SetLanguage(CommandCall& c);
// A client's menu command: only the numbers the designer's main window takes from outside.
bool IsClientMenuCommand(int id);
int MenuCmd(CommandCall& c);
int SetClientName(CommandCall& c);
int NoDbErrorMsg(CommandCall& c);
int ExpandDate(CommandCall& c);
int ColumnExtraOffset(CommandCall& c);
int GetCheckToDiffPrn(CommandCall& c);
int GetOvVersion(CommandCall& c);
int GetDbPredefined(CommandCall& c);

// Label files.
int Label(CommandCall& c);
int LabelF(CommandCall& c);
int CreateLabel(CommandCall& c);
int DeleteLabel(CommandCall& c);
int RenameLabel(CommandCall& c);
int SetLabelProp(CommandCall& c);
int GetLabelFiles(CommandCall& c);
int GetLabelDir(CommandCall& c);
int GetDriverAndIndex(CommandCall& c);
int GetLabelName(CommandCall& c);
int SaveLabelWait(CommandCall& c);
int StringSetFieldProps(CommandCall& c);
// Label property text (RequestsLabelProps.cpp).
int MakeFullLabel(CommandCall& c);
int StringSetLabelProps(CommandCall& c);
int GetLabelPropAsString(CommandCall& c);
int Get1LabelPropAsString(CommandCall& c);
int GetPropTextField(CommandCall& c);
int GetPropTextFieldEx(CommandCall& c);

// Field queries.
// A rotation word in degrees (quarter turns, or a free angle in bits 2 to 10).
int RealRotation(int rotation);
// The data kind reported for a data type character.
int LabelIoDataType(int dataTypeChar, int secondDatabase, int isFileName);
int EnumFields(CommandCall& c);
int EnumBarFields(CommandCall& c);
int EnumDbFieldNames(CommandCall& c);
int GetFieldAtPosition(CommandCall& c);
int SdkGetFieldCommonInfo(CommandCall& c);
int GetFieldIdFromName(CommandCall& c);
int GetNoFields(CommandCall& c);
int GetOverlappingFields(CommandCall& c);
int StringEnumFields(CommandCall& c);
int StringGetLabelField(CommandCall& c);
int CheckPrintEnabled(CommandCall& c);
int GetFieldContent(CommandCall& c);
int TextLg(CommandCall& c);
int GetTextFieldSize(CommandCall& c);

// Field editing.
// Adds a field of the type in the low bits of `flags` (0x8000 locked, 0x4000 disabled,
// 0x2000 pre-printed) with data of kind 1 to 6; its number, or -1.
int AddNewOrvaneField(CommandCall& c, int flags, const RECT& rect, const std::u16string& name, int kind,
                      const std::u16string& text1, const std::u16string& text2);
int AddNewField(CommandCall& c);
int DeleteField(CommandCall& c);
int SetFieldRotation(CommandCall& c);
int SetFieldSize(CommandCall& c);
int SetXPos(CommandCall& c);
int SetYPos(CommandCall& c);
int IdSetXPos(CommandCall& c);
int IdSetYPos(CommandCall& c);
// Barcode settings (RequestsBarcodeDefs.cpp): the eight numbers of a linear barcode field
// stored, or read back as "%d %d %d %d %d %d %d %d" ("0" for another field); 0 refused.
int Set1DBarcodeParameters(CField* field, const int (&numbers)[8]);
std::string GetLabelIOProp1DBarcodeField(CField* field);
int Define1DBarcode(CommandCall& c);
// The six numbers of a Data Matrix field (RequestsDatamatrix.cpp): print as bitmap, module
// size, structured data, symbol type index, horizontal and vertical cells; stored, or read
// back as "%d %d %d %d %d %d" ("0" for another field); 0 refused.
int SetDatamatrixParameters(CField* field, const int (&numbers)[6]);
std::string GetLabelIOPropDatamatrixField(CField* field);
int DefineDataMatrix(CommandCall& c);
int SetFieldContent(CommandCall& c);
int SetDbFieldName(CommandCall& c);
int PatchData(CommandCall& c);
int EditField(CommandCall& c);
int HiliteField(CommandCall& c);
int MultiHiliteField(CommandCall& c);
int SetMultiHiliteColor(CommandCall& c);
int SetCounterData(CommandCall& c);
int GetCounterData(CommandCall& c);

// Label images.
int Screen2Dib(CommandCall& c);
int ExScreen2Dib(CommandCall& c);
int GetLabelObject(CommandCall& c);
int MoreScreen2Dib(CommandCall& c);

// Printer requests.
int PrnGetPrinterStatus(CommandCall& c);
int PrnPausePrinter(CommandCall& c);
int PrnRestartPrinter(CommandCall& c);
int PrnGetLabelsPrinted(CommandCall& c);
int PrnGetRemainingLabelsToPrint(CommandCall& c);
int PrnResetPrinter(CommandCall& c);
int PrnResetAlarm(CommandCall& c);
int PrnResetPreAlarm(CommandCall& c);
int PrnMobileCutLabel(CommandCall& c);
int PrnCutLabel(CommandCall& c);
int PrnMessureLabelLength(CommandCall& c);
int PrnCalibratePhotocell(CommandCall& c);
int SendCommandToPrinter(CommandCall& c);
int PrnResetData(CommandCall& c);
int OpenOutputDevice(CommandCall& c);
int GetRfidCardId(CommandCall& c);
int EjectCard(CommandCall& c);
int SetNewCardBatch(CommandCall& c);
int PrepareCutter(CommandCall& c);
int MfCheckSupport(CommandCall& c);
int MfCreateGroup(CommandCall& c);
int MfCloseGroup(CommandCall& c);
int MfAbortGroup(CommandCall& c);
int SpeedRange(CommandCall& c);
int DensityRange(CommandCall& c);
int LogSpeedToPhys(CommandCall& c);
int PrnStatProperty(CommandCall& c);
int GetAlarm(CommandCall& c);
int XGetAlarm(CommandCall& c);
int GetRibbonLength(CommandCall& c);
int XGetRibbonLength(CommandCall& c);
int GetMaxRibbonLength(CommandCall& c);
int XGetMaxRibbonLength(CommandCall& c);
int GetDotsPer10mm(CommandCall& c);
int PrnGetMaxLabelLength(CommandCall& c);
int PrnGetMaxLabelWidth(CommandCall& c);
int GetLabelLength(CommandCall& c);
int GetLabelWidth(CommandCall& c);
int GetLabelConfigIndex(CommandCall& c);
int GetLabelPort(CommandCall& c);
int GetLabelDriver(CommandCall& c);
int AdjustXPos(CommandCall& c);
int AdjustYPos(CommandCall& c);
int FillPrintModeCombo(CommandCall& c);
int FillSensorCombo(CommandCall& c);
int GetColorTable(CommandCall& c);
int GetPrintHeadPos(CommandCall& c);
int SetPrintHeadPos(CommandCall& c);
int SetStartSubLabel(CommandCall& c);
int GetStartSubLabel(CommandCall& c);
int DisablePageFlushEject(CommandCall& c);
int EnumConfigData(CommandCall& c);
int ExEnumConfigData(CommandCall& c);
int ChangeConfigPrnParam(CommandCall& c);

}  // namespace remotereq
