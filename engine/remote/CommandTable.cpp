#include "engine/remote/CommandTable.h"

#include <array>

#include "engine/remote/CommandHandlers.h"

namespace {

using namespace remotecmd;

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

const CommandEntry* FindCommand(std::string_view word) {
  for (const CommandEntry& e : kVocabulary)
    if (SameNoCase(word, e.word)) return &e;
  return nullptr;
}
