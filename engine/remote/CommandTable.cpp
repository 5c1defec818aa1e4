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
