#include "engine/remote/CommandTable.h"

#include <array>

#include "engine/remote/CommandHandlers.h"
#include "engine/remote/RequestHandlers.h"

namespace {

using namespace remotecmd;
constexpr CommandKind kRequest = CommandKind::kRequest;

constexpr std::array kVocabulary{
    CommandEntry{"NOSAME", "n", NoSame, "1"},
    CommandEntry{"SETKEEPOPEN", "[n]", SetKeepOpen, "1"},
    CommandEntry{"CLOSEOUTPUTDEV", "", CloseOutputDev, "1"},
    CommandEntry{"OPENPRINT", "", OpenPrint, "1, 0 when the session is open"},
    CommandEntry{"REOPENPRINT", "", ReopenPrint, "1"},
    CommandEntry{"CLOSEPRINT", "", ClosePrint, "0"},
    CommandEntry{"ENDJOB", "", EndJob, "0"},
    CommandEntry{"POKE", "field data", Poke, "1 with a label, else 0"},
    CommandEntry{"CLIENTNAME", "server[:topic]", ClientName, "0"},
    CommandEntry{"CUT", "[n]", Cut, "1"},
    CommandEntry{"SAVE", "[n] [file]", Save, "1"},
    CommandEntry{"ALIGN", "fieldA fieldB a [b]", Align, "1, 0 without a label"},
    CommandEntry{"LABELSIZE", "w [h]", LabelSize, "1"},
    CommandEntry{"XYOFFSET", "x [y]", XYOffset, "1"},
    CommandEntry{"VIEWROTATION", "n", ViewRotation, "1"},
    CommandEntry{"TEXTFIELD", "field a font b c flags h i j left top right bottom", TextField, "1"},
    CommandEntry{"ENABLEFIELD", "field n", EnableField, "1, 0 without n"},
    CommandEntry{"PRINT", "[n]", Print, "1, 0 when refused"},
    CommandEntry{"CANCELPRINT", "", CancelPrint, "1"},
    CommandEntry{"LOADCONFIG", "", LoadConfig, "0"},
    CommandEntry{"KEEPCANCEL", "", KeepCancel, "1"},
    CommandEntry{"KILLCANCEL", "", KillCancel, "1"},
    CommandEntry{"LABEL", "file", Label, "1"},
    CommandEntry{"LABELF", "file", LabelF, "1"},
    CommandEntry{"DEVICE", "text", Device, "1 with a label, else 0"},
    CommandEntry{"EDIT", "", Edit, "1"},
    CommandEntry{"PRINTERCONFIG", "", PrinterConfig, "1"},
    CommandEntry{"ICON", "", Icon, "1"},
    CommandEntry{"QUIT", "", Quit, "1"},
    CommandEntry{"REFRESH", "", Refresh, "1"},
    CommandEntry{"RIBBONRESET", "[text]", RibbonReset, "1"},
    CommandEntry{"NOBATCHLABELS", "a [b]", NoBatchLabels, "1"},
    CommandEntry{"NOEMPTY", "n", NoEmpty, "1"},
    CommandEntry{"SPEED", "n", Speed, "1"},
    CommandEntry{"DENSITY", "n", Density, "1"},
    CommandEntry{"UNLOADLABEL", "", UnloadLabel, "1"},
    CommandEntry{"SETLABELID", "text", SetLabelId, "1"},

    // Data requests: reply text (and block), result 1, or 0 when refused.
    CommandEntry{"ADBPSTAT", remotereq::kWholeRequest, remotereq::Status, "READY or BUSY", kRequest},
    CommandEntry{"PRNSTAT", remotereq::kWholeRequest, remotereq::Status, "READY or BUSY", kRequest},
    CommandEntry{"CHECKIDLE", "", remotereq::CheckIdle, "1 idle, else 0", kRequest},
    CommandEntry{"ISCANCELLED", "", remotereq::IsCancelled, "the cancel flag", kRequest},
    CommandEntry{"GETPRINTCOUNT", "", remotereq::GetPrintCount, "printed labels", kRequest},
    CommandEntry{"RESETERRORS", "", remotereq::ResetErrors, "0", kRequest},
    CommandEntry{"ENDJOB", "", remotereq::EndJob, "untouched", kRequest},
    CommandEntry{"REFRESH", "", remotereq::Refresh, "2 variable fields to prompt, else 1", kRequest},
    CommandEntry{"ISLABCHANGED", "", remotereq::IsLabChanged, "1 modified, else 0", kRequest},
    CommandEntry{"FLIPLABEL", "", remotereq::FlipLabel, "1", kRequest},
    CommandEntry{"GETVIEWROTATION", "", remotereq::GetViewRotation, "degrees", kRequest},
    CommandEntry{"SETDOUBLESIDEDVIEW", "n", remotereq::SetDoubleSidedView, "1, 0 for other than 0-2", kRequest},
    CommandEntry{"ISDOUBLESIDED", "", remotereq::IsDoubleSided, "1 or 0", kRequest},
    CommandEntry{"ALLOWLABELPAINT", "n", remotereq::AllowLabelPaint, "1", kRequest},
    CommandEntry{"SHOWHIDE", "n", remotereq::ShowHide, "1 visible, else 2", kRequest},
    CommandEntry{"PREVENTPROGQUIT", "n message", remotereq::PreventProgQuit, "1", kRequest},
    CommandEntry{"SETLANGUAGE", "code", remotereq::SetLanguage, "the host's result", kRequest},
    CommandEntry{"SETCLIENTNAME", "", remotereq::SetClientName, "1", kRequest},
    CommandEntry{"NODBERRORMSG", "n", remotereq::NoDbErrorMsg, "1", kRequest},
    CommandEntry{"EXPANDDATE", "text", remotereq::ExpandDate, "the text expanded", kRequest},
    CommandEntry{"COLUMN_EXTRAOFFSET", "column offset", remotereq::ColumnExtraOffset, "untouched", kRequest},
    CommandEntry{"GETCHECKTODIFFPRN", "", remotereq::GetCheckToDiffPrn, "1 or 0", kRequest},
    CommandEntry{"GETOVVERSION", "", remotereq::GetOvVersion, "version digits", kRequest},
    CommandEntry{"GETDBPREDEFINED", "", remotereq::GetDbPredefined, "simulated field names joined by |", kRequest},

    CommandEntry{"LABEL", "file", remotereq::Label, "1 open, else 0", kRequest},
    CommandEntry{"LABELF", "file", remotereq::LabelF, "1 open, else 0", kRequest},
    CommandEntry{"CREATELABEL", "file overwrite driver configuration w h columns rows hpitch vpitch left top",
                 remotereq::CreateLabel, "1 created, 2 exists, 0 failed", kRequest},
    CommandEntry{"DELETELABEL", "file", remotereq::DeleteLabel, "1 deleted, else 0", kRequest},
    CommandEntry{"RENAMELABEL", "old new", remotereq::RenameLabel, "1 renamed, else 0", kRequest},
    CommandEntry{"SETLABELPROP", "property value", remotereq::SetLabelProp, "1 set, else 0", kRequest},
    CommandEntry{"GETLABELFILES", "", remotereq::GetLabelFiles, "block of names", kRequest},
    CommandEntry{"GETLABELDIR", "", remotereq::GetLabelDir, "the label folder (UTF-8)", kRequest},
    CommandEntry{"GETDRIVERANDINDEX", "file", remotereq::GetDriverAndIndex, "1 or 0, driver and index", kRequest},
    CommandEntry{"GETLABELNAME", "", remotereq::GetLabelName, "the label's name", kRequest},
    CommandEntry{"SAVELABELWAIT", "n file", remotereq::SaveLabelWait, "1, 0 for a refused name", kRequest},
    CommandEntry{"STRINGSETFIELDPROPS", "text", remotereq::StringSetFieldProps, "1, 0 without a label", kRequest},

    CommandEntry{"ENUMFIELDS", "restart type", remotereq::EnumFields, "block: one field record", kRequest},
    CommandEntry{"ENUMBARFIELDS", "restart", remotereq::EnumBarFields, "1name:content, or 0", kRequest},
    CommandEntry{"ENUMDBFIELDNAMES", "restart", remotereq::EnumDbFieldNames, "1column, or 0", kRequest},
    CommandEntry{"GETFIELDATPOSITION", "x y", remotereq::GetFieldAtPosition, "number top left bottom right", kRequest},
    CommandEntry{"SDKGETFIELDCOMMONINFO", "name", remotereq::SdkGetFieldCommonInfo, "common info line", kRequest},
    CommandEntry{"GETFIELDIDFROMNAME", "name", remotereq::GetFieldIdFromName, "number, -1 none", kRequest},
    CommandEntry{"GETNOFIELDS", "", remotereq::GetNoFields, "count", kRequest},
    CommandEntry{"GETOVERLAPPINGFIELDS", "name", remotereq::GetOverlappingFields, "count,numbers", kRequest},
    CommandEntry{"GETPROPTEXTFIELD", "name", remotereq::GetPropTextField, "text field property line, or 0", kRequest},
    CommandEntry{"GETPROPTEXTFIELDEX", "name", remotereq::GetPropTextFieldEx, "the same and one more number", kRequest},
    CommandEntry{"STRINGENUMFIELDS", "restart", remotereq::StringEnumFields, "block: 1 + property text", kRequest},
    CommandEntry{"STRINGGETLABELFIELD", "name", remotereq::StringGetLabelField, "block: 1 + property text",
                 kRequest},
    CommandEntry{"CHECKPRINTENABLED", "name", remotereq::CheckPrintEnabled, "1 or 0", kRequest},
    CommandEntry{"GETFIELDCONTENT", "name", remotereq::GetFieldContent, "1 \"text\" \"format\", or 0", kRequest},
    CommandEntry{"TEXTLG", "name first font second third flags", remotereq::TextLg, "length, -1", kRequest},
    CommandEntry{"GETTEXTFIELDSIZE", "name text", remotereq::GetTextFieldSize, "width height", kRequest},

    CommandEntry{"ADDNEWFIELD", "flags left top right bottom name kind text1 text2", remotereq::AddNewField,
                 "number, or -1", kRequest},
    CommandEntry{"DELETEFIELD", "name", remotereq::DeleteField, "1 or 0", kRequest},
    CommandEntry{"SETFIELDROTATION", "name degrees", remotereq::SetFieldRotation, "1 or 0", kRequest},
    CommandEntry{"SETFIELDSIZE", "name width height", remotereq::SetFieldSize, "1 or 0", kRequest},
    CommandEntry{"SETXPOS", "name position", remotereq::SetXPos, "1 or 0", kRequest},
    CommandEntry{"SETYPOS", "name[,] position", remotereq::SetYPos, "1 or 0", kRequest},
    CommandEntry{"IDSETXPOS", "number position", remotereq::IdSetXPos, "1 or 0", kRequest},
    CommandEntry{"IDSETYPOS", "number position", remotereq::IdSetYPos, "1 or 0", kRequest},
    CommandEntry{"SETFIELDCONTENT", "name text1 text2", remotereq::SetFieldContent, "1 or 0", kRequest},
    CommandEntry{"SETDBFIELDNAME", "name column", remotereq::SetDbFieldName, "1 or 0", kRequest},
    CommandEntry{"PATCHDATA", "name data", remotereq::PatchData, "1 or 0", kRequest},
    CommandEntry{"EDITFIELD", "number", remotereq::EditField, "0", kRequest},
    CommandEntry{"HILITEFIELD", "name on first second", remotereq::HiliteField, "1 or 0", kRequest},
    CommandEntry{"MULTIHILITEFIELD", "name|*** hexpairs", remotereq::MultiHiliteField, "1 or 0", kRequest},
    CommandEntry{"SETMULTIHILITECOLOR", "index colour colour", remotereq::SetMultiHiliteColor, "1", kRequest},

    CommandEntry{"SCREEN2DIB", "", remotereq::Screen2Dib, "block: first chunk", kRequest},
    CommandEntry{"EXSCREEN2DIB", "w h mode ...", remotereq::ExScreen2Dib, "block: first chunk", kRequest},
    CommandEntry{"GETLABELOBJECT", "field w h flags", remotereq::GetLabelObject, "block: first chunk", kRequest},
    CommandEntry{"MORE_SCREEN2DIB", "", remotereq::MoreScreen2Dib, "block: next chunk, 0 at the end", kRequest},
    CommandEntry{"PRN_GETPRINTERSTATUS", "", remotereq::PrnGetPrinterStatus, "driver's answer", kRequest},
    CommandEntry{"PRN_PAUSEPRINTER", "", remotereq::PrnPausePrinter, "driver's answer", kRequest},
    CommandEntry{"PRN_RESTARTPRINTER", "", remotereq::PrnRestartPrinter, "driver's answer", kRequest},
    CommandEntry{"PRN_GETLABELSPRINTED", "", remotereq::PrnGetLabelsPrinted, "count, -1", kRequest},
    CommandEntry{"PRN_GETREMAININGLABELSTOPRINT", "", remotereq::PrnGetRemainingLabelsToPrint, "count, -1", kRequest},
    CommandEntry{"PRN_RESETPRINTER", "", remotereq::PrnResetPrinter, "driver's answer", kRequest},
    CommandEntry{"PRN_RESETALARM", "", remotereq::PrnResetAlarm, "driver's answer", kRequest},
    CommandEntry{"PRN_RESETPREALARM", "", remotereq::PrnResetPreAlarm, "driver's answer", kRequest},
    CommandEntry{"PRN_MOBILECUTLABEL", "", remotereq::PrnMobileCutLabel, "driver's answer", kRequest},
    CommandEntry{"PRN_CUTLABEL", "", remotereq::PrnCutLabel, "driver's answer", kRequest},
    CommandEntry{"PRN_MESSURELABELLENGTH", "", remotereq::PrnMessureLabelLength, "driver's answer", kRequest},
    CommandEntry{"PRN_CALIBRATEPHOTOCELL", "", remotereq::PrnCalibratePhotocell, "driver's answer", kRequest},
    CommandEntry{"PRN_SENDCOMMANDTOPRINTER", "n command", remotereq::SendCommandToPrinter, "answer text (setting AllowRemotePrinterCommands)", kRequest},
    CommandEntry{"PRN_RESETDATA", "", remotereq::PrnResetData, "driver's answer", kRequest},
    CommandEntry{"PRN_OPENOUTPUTDEVICE", "device", remotereq::OpenOutputDevice, "driver's answer", kRequest},
    CommandEntry{"GETRFIDCARDID", "n", remotereq::GetRfidCardId, "answer and identifier", kRequest},
    CommandEntry{"EJECTCARD", "", remotereq::EjectCard, "driver's answer", kRequest},
    CommandEntry{"SETNEWCARDBATCH", "", remotereq::SetNewCardBatch, "driver's answer", kRequest},
    CommandEntry{"PREPARECUTTER", "n", remotereq::PrepareCutter, "driver's answer", kRequest},
    CommandEntry{"MF_CHECKSUPPORT", "", remotereq::MfCheckSupport, "driver's answer", kRequest},
    CommandEntry{"MF_CREATEGROUP", "name", remotereq::MfCreateGroup, "driver's answer", kRequest},
    CommandEntry{"MF_CLOSEGROUP", "", remotereq::MfCloseGroup, "driver's answer", kRequest},
    CommandEntry{"MF_ABORTGROUP", "", remotereq::MfAbortGroup, "driver's answer", kRequest},
    CommandEntry{"SPEEDRANGE", "", remotereq::SpeedRange, "low high step", kRequest},
    CommandEntry{"DENSITYRANGE", "", remotereq::DensityRange, "low high step", kRequest},
    CommandEntry{"LOGSPEEDTOPHYS", "speed", remotereq::LogSpeedToPhys, "physical speed", kRequest},
    CommandEntry{"PRNSTATPROPERTY", "mode", remotereq::PrnStatProperty, "the mode before", kRequest},
    CommandEntry{"GETALARM", "", remotereq::GetAlarm, "driver's answer", kRequest},
    CommandEntry{"XGETALARM", "port", remotereq::XGetAlarm, "driver's answer", kRequest},
    CommandEntry{"GETRIBBONLENGTH", "", remotereq::GetRibbonLength, "driver's answer", kRequest},
    CommandEntry{"XGETRIBBONLENGTH", "port", remotereq::XGetRibbonLength, "driver's answer", kRequest},
    CommandEntry{"GETMAXRIBBONLENGTH", "", remotereq::GetMaxRibbonLength, "driver's answer", kRequest},
    CommandEntry{"XGETMAXRIBBONLENGTH", "port", remotereq::XGetMaxRibbonLength, "driver's answer", kRequest},
    CommandEntry{"GETDOTSPR10MM", "", remotereq::GetDotsPer10mm, "across along", kRequest},
    CommandEntry{"PRN_GETMAXLABELLENGTH", "", remotereq::PrnGetMaxLabelLength, "tenths of a millimetre", kRequest},
    CommandEntry{"PRN_GETMAXLABELWIDTH", "", remotereq::PrnGetMaxLabelWidth, "tenths of a millimetre", kRequest},
    CommandEntry{"GETLABELLENGTH", "", remotereq::GetLabelLength, "tenths of a millimetre", kRequest},
    CommandEntry{"GETLABELWIDTH", "", remotereq::GetLabelWidth, "tenths of a millimetre", kRequest},
    CommandEntry{"GETLABELCONFIGINDEX", "", remotereq::GetLabelConfigIndex, "index", kRequest},
    CommandEntry{"GETLABELPORT", "", remotereq::GetLabelPort, "port", kRequest},
    CommandEntry{"GETLABELDRIVER", "", remotereq::GetLabelDriver, "driver", kRequest},
    CommandEntry{"ADJUSTXPOS", "position [font]", remotereq::AdjustXPos, "position", kRequest},
    CommandEntry{"ADJUSTYPOS", "position [font]", remotereq::AdjustYPos, "position", kRequest},
    CommandEntry{"GETCOLORTABLE", "", remotereq::GetColorTable, "block: count and colours", kRequest},
    CommandEntry{"GETPRINTHEADPOS", "", remotereq::GetPrintHeadPos, "position", kRequest},
    CommandEntry{"SETPRINTHEADPOS", "n", remotereq::SetPrintHeadPos, "digits read", kRequest},
    CommandEntry{"SETSTARTSUBLABEL", "n", remotereq::SetStartSubLabel, "digits read", kRequest},
    CommandEntry{"GETSTARTSUBLABEL", "", remotereq::GetStartSubLabel, "sub-label", kRequest},
    CommandEntry{"DISABLEPAGEFLUSHEJECT", "n", remotereq::DisablePageFlushEject, "digits read", kRequest},
    CommandEntry{"ENUMCONFIGDATA", "restart", remotereq::EnumConfigData, "[port][driver][parameters]", kRequest},
    CommandEntry{"EXENUMCONFIGDATA", "restart", remotereq::ExEnumConfigData, "four parts", kRequest},
    CommandEntry{"CHANGECONFIGPRNPARAM", "description configuration driver parameters", remotereq::ChangeConfigPrnParam, "1 or 0 (setting AllowRemotePrinterCommands)", kRequest},
};

bool SameNoCase(std::string_view a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    char x = a[i];
    if (x >= 'a' && x <= 'z') x = char(x - 32);
    if (x != b[i]) return false;
  }
  return i == a.size() && b[i] == 0;
}

}  // namespace

std::span<const CommandEntry> CommandVocabulary() { return kVocabulary; }

const CommandEntry* FindCommand(std::string_view word, CommandKind kind) {
  for (const CommandEntry& e : kVocabulary)
    if (e.kind == kind && SameNoCase(word, e.word)) return &e;
  return nullptr;
}
