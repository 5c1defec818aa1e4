// Requests that move a whole label in and out as label property text: build a label from
// it, apply it to a label, and read the label block or one property back.
#include <cstring>
#include <string>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/GuiIf.h"
#include "platform/text/WideStrings.h"
#include "engine/core/util/WideText.h"
#include "engine/label/model/Label.h"
#include "engine/label/model/LabelRecords.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "engine/remote/ExternProg.h"
#include "engine/remote/RequestHandlers.h"
#include "platform/file/FileIO.h"
#include "platform/text/Codepage.h"
#include "platform/trace/Trace.h"

namespace remotereq {

namespace {

constexpr std::size_t kLabelPropsNameBytes = 1040;  // a file name or alias, 260 characters at most
constexpr std::size_t kPropValueBytes = 5000;
constexpr int kNewLabelSide = 1000;

int LabelPropsRefused(CommandCall& c, const char* word, const char* why, const char* reply = "0") {
  plat::Trace("remote", std::string(word) + " refused: " + why);
  Reply(c, reply);
  return 1;
}

// The printer configuration number after "PRINTERNUMBER=" in the text; -1 when the text
// has none, or has it at its very start.
int PrinterNumberInText(const std::string& text) {
  const std::size_t at = text.find("PRINTERNUMBER=");
  if (at == std::string::npos || at == 0) return -1;
  long long n = 0;
  std::size_t p = at + 14;
  bool any = false;
  while (p < text.size() && text[p] >= '0' && text[p] <= '9' && n < 1000000) {
    n = n * 10 + (text[p++] - '0');
    any = true;
  }
  return any ? int(n) : -1;
}

// A new label of the interface from a basic record: the interface's own label is closed
// first, the new one becomes its own and the current one.
CLabel* MakeOwnLabel(CommandCall& c, const tagBASIC_LABEL_DATA& basic) {
  CAppIf* app = c.ep.AppIf();
  if (!app) return nullptr;
  c.ep.CloseMyLabel(1);
  CLabel* label = dynamic_cast<CLabel*>(app->CreateNewLabel(&basic));
  if (!label) return nullptr;
  c.ep.AdoptLabel(label);
  c.label = c.ep.ConnectToActiveLabel();
  if (c.label != label) c.label = label;
  return label;
}

// Closes the current label when it is not the one named: the interface's own label is
// closed and forgotten, a label of the host is closed through its view host; a label the
// interface neither made nor can close through a host is only let go.
void CloseOtherLabel(CommandCall& c) {
  CLabel* label = c.label;
  if (!label) return;
  if (label == c.ep.MyLabel()) {
    c.ep.CloseMyLabel(1);
  } else {
    if (c.ep.ContextLabel() == label) c.ep.SetLabelContext(nullptr);
    if (CGuiIf* gui = label->GetGuiIf(); gui && gui->HasHost()) gui->CloseLabel(label, 1);
  }
  c.label = nullptr;
}

}  // namespace

int MakeFullLabel(CommandCall& c) {
  std::optional<std::string> file = Word(c.args, kLabelPropsNameBytes), alias = Word(c.args, kLabelPropsNameBytes);
  std::optional<std::string> flagToken = Token(c.args, kLabelPropsNameBytes);
  std::string text;
  c.args.Rest(text, std::string::npos);
  if (!file || !alias || !flagToken) return LabelPropsRefused(c, "MAKEFULLLABEL", "name too long", "1");
  CommandArgs flagArgs(flagToken->c_str());
  std::optional<int> flag = Number(flagArgs);
  if (!flag) return LabelPropsRefused(c, "MAKEFULLLABEL", "flag is no number", "1");
  CWorkspace* ws = c.ep.Workspace();
  clsPrinters* printers = ws ? PrintersOf(*ws) : nullptr;
  int configuration = -1;
  if (!alias->empty()) {
    clsPrinterConfig* config = printers ? printers->GetPrinterByAlias(Widen(*alias)) : nullptr;
    if (!config || !config->IsValid()) return LabelPropsRefused(c, "MAKEFULLLABEL", "no printer with that alias", "-1");
    configuration = config->GetIndex();
  }
  // the name the label will be saved under must stay in the label folder
  std::optional<std::filesystem::path> path;
  if (!file->empty()) {
    path = c.ep.LabelFormInside(plat::Utf16ToUtf8(Widen(*file)));
    if (!path) return LabelPropsRefused(c, "MAKEFULLLABEL", "no label file of the label folder");
  }
  tagBASIC_LABEL_DATA basic{};
  basic.valid = 1;
  if (path) ovn::CopyStringW(basic.labelFileName, plat::WideFromPath(*path).c_str(), kLabelFileNameChars);
  if (clsPrinterConfig* first = printers ? printers->GetPrinterByIndex(0) : nullptr; first && first->IsValid())
    ovn::CopyStringW(basic.driverName, first->DriverName().c_str(), kLabelFileNameChars);
  basic.printerNumber = PrinterNumberInText(text);
  basic.width = basic.height = kNewLabelSide;
  basic.columns = basic.rows = 1;
  CLabel* label = MakeOwnLabel(c, basic);
  if (!label) return LabelPropsRefused(c, "MAKEFULLLABEL", "no label made");
  tagLABEL_DATA& data = label->Data();
  data.remote.xOffset = data.remote.yOffset = 0;
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back(0);
  char* fields = label->DecodeLabelFormat(configuration, *flag, buffer.data());
  const int slot = data.rec.printerNumber;
  if (slot < 100 && printers)
    if (clsPrinterConfig* config = printers->GetPrinterByIndex(slot); config && config->IsValid()) {
      // no name buffer: the loaded name is longer than a label record's printer name may be
      label->LoadPrinterDriverIfNeeded(nullptr, config->DriverName().c_str(), config->DriverParameters().c_str(),
                                       nullptr, 1);
    }
  data.formatDefined = 1;
  data.noPrinter = 0;
  data.printing = 0;
  if (fields) label->StringToLabelFields(fields);
  label->SetLabelFileName(path ? plat::WideFromPath(*path).c_str() : u"");
  RefreshLabelView(c, *label);
  Reply(c, "1");
  return 1;
}

int StringSetLabelProps(CommandCall& c) {
  std::optional<std::string> file = Word(c.args, kLabelPropsNameBytes);
  std::string text;
  c.args.Rest(text, std::string::npos);
  if (!file) return LabelPropsRefused(c, "STRINGSETLABELPROPS", "name too long");
  if (!file->empty()) {
    auto path = c.ep.LabelFileInside(*file);
    if (!path) return LabelPropsRefused(c, "STRINGSETLABELPROPS", "file outside the label folder");
    const std::u16string wide = plat::WideFromPath(*path);
    if (!c.label || ovn::CompareNoCase(c.label->GetLabelFileName(), wide) != 0) {
      CloseOtherLabel(c);
      tagBASIC_LABEL_DATA basic{};
      basic.valid = 1;
      basic.printerNumber = -1;
      ovn::CopyStringW(basic.labelFileName, wide.c_str(), kLabelFileNameChars);
      if (!MakeOwnLabel(c, basic)) return LabelPropsRefused(c, "STRINGSETLABELPROPS", "no label made");
    }
  }
  if (!c.label) return LabelPropsRefused(c, "STRINGSETLABELPROPS", "no label");
  c.label->StringToLabelFormat(text.c_str(), -1, 1, 0, nullptr);
  Reply(c, "1");
  return 1;
}

int GetLabelPropAsString(CommandCall& c) {
  if (!c.label) return LabelPropsRefused(c, "GETLABELPROPASSTRING", "no label");
  const std::string text = c.label->LabelFormatText(0);
  std::string block = "1" + text;
  block += '\0';
  if (!HandOut(c, block)) return LabelPropsRefused(c, "GETLABELPROPASSTRING", "no memory");
  Reply(c, "1");
  return 1;
}

int Get1LabelPropAsString(CommandCall& c) {
  Reply(c, "0");
  std::optional<int> property = Number(c.args);
  if (!property || !c.label) return 1;
  std::string value(kPropValueBytes + 1, '\0');
  if (!c.label->GetSingleLabelPropAsString(*property, value.data())) return 1;
  value.resize(std::strlen(value.c_str()));
  Reply(c, "1" + value);
  return 1;
}

}  // namespace remotereq
