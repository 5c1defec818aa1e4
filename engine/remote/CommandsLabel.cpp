// Execute words on fields, the label's format and its files.
#include <algorithm>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "platform/text/WideStrings.h"
#include "engine/core/util/WideText.h"
#include "engine/core/workspace/LabelTools.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Label.h"
#include "engine/label/control/SrvExtProg.h"
#include "engine/remote/CommandHandlers.h"
#include "engine/remote/ExternProg.h"
#include "platform/event/MessagePump.h"
#include "platform/file/FileIO.h"
#include "platform/file/PathInside.h"
#include "platform/text/Codepage.h"

namespace remotecmd {

namespace {

using Got = CommandArgs::Got;

constexpr std::size_t kFieldNameBytes = 99;  // 100 characters with the terminator
constexpr std::size_t kAlignNameBytes = 39;
constexpr std::size_t kFontNameBytes = 89;
constexpr std::size_t kPokeDataBytes = 499;
constexpr std::size_t kServerBytes = 199;
constexpr std::size_t kFileBytes = 260;
constexpr std::size_t kWordBytes = 266;

int RedrawBlocked(CommandCall& c) {
  if (c.data.noDisplay || c.data.holdViewUpdates) return 1;
  return HostEvent(c, appif::kAskBeforeRedraw) ? 1 : 0;
}

// A number given as a word; -1 when it is no number (no change), as the text field takes it.
std::int64_t WordNumber(CommandArgs& args, bool* given = nullptr) {
  std::string word;
  if (given) *given = false;
  if (args.Word(word, kWordBytes) != Got::kValue) return -1;
  CommandArgs inner(word.c_str());
  std::int64_t n;
  if (inner.Number(n, INT32_MIN, INT32_MAX) != Got::kValue || !inner.AtEnd()) return -1;
  if (given) *given = true;
  return n;
}

// A label file name from outside (ANSI), kept inside the label folder.
std::optional<std::filesystem::path> LabelFile(CommandCall& c, const std::string& name) {
  return c.ep.LabelFileInside(plat::Utf16ToUtf8(Widen(name)));
}

int LoadLabel(CommandCall& c, int mode, const char* word) {
  CWorkspace* ws = c.ep.Workspace();
  if (ws) ws->externalProgram = 1;
  CAppIf* app = c.ep.AppIf();
  if (app && !app->GetActiveLabel() && !c.ep.ContextLabel()) HostEvent(c, appif::kCommandLabel);
  std::string name;
  if (c.args.Rest(name, kFileBytes) != Got::kValue) return Refuse(word, "no file name or a name too long");
  auto file = LabelFile(c, name);
  if (!file) return Refuse(word, "file outside the label folder");
  IRemoteLabelServices* services = c.ep.LabelServices();
  if (!services) return Refuse(word, "no label file service");
  services->LoadLabel(*file, mode);
  return 1;
}

}  // namespace

int Poke(CommandCall& c) {
  std::string field, data;
  if (c.args.Word(field, kFieldNameBytes) == Got::kTooLong) return Refuse("POKE", "field name too long");
  if (c.args.Rest(data, kPokeDataBytes) == Got::kTooLong) return Refuse("POKE", "data too long");
  if (!c.label) return 0;
  c.label->SrvExtProg().PokeFieldWithData(ovn::ToUpper(Widen(field)).c_str(), Widen(data).c_str());
  return 1;
}

int ClientName(CommandCall& c) {
  std::string text;
  c.args.Rest(text, std::string::npos);
  std::size_t colon = text.find(':');
  std::string server = text.substr(0, colon), topic = colon == std::string::npos ? "" : text.substr(colon + 1);
  if (server.size() > kServerBytes || topic.size() > kServerBytes) return Refuse("CLIENTNAME", "name too long");
  const std::u16string s = Widen(server), t = Widen(topic);
  if (c.label) {
    tagLABEL_EXTRAINFO& extra = c.label->Extra();
    // the label's record holds short names; a longer one stays out of it
    if (s.size() < kServerNameChars && t.size() < kServerNameChars) {
      ovn::CopyStringW(extra.dbServer[kLabelServerPair], s.c_str(), kServerNameChars);
      ovn::CopyStringW(extra.dbTopic[kLabelServerPair], t.c_str(), kServerNameChars);
    }
  }
  ovn::CopyStringW(c.data.remote.defaultServer, s.c_str(), kDefaultServerChars);
  ovn::CopyStringW(c.data.remote.defaultTopic, t.c_str(), kDefaultServerChars);
  return 0;
}

int Cut(CommandCall& c) {
  std::int64_t n = 0;
  Got got = c.args.Number(n, INT16_MIN, INT16_MAX);
  if (got == Got::kOutOfRange) return Refuse("CUT", "count out of range");
  c.data.extra.cutAfterNo = got == Got::kValue ? int(n) : 0;
  return 1;
}

int Save(CommandCall& c) {
  std::string flagWord, name;
  std::int64_t n = 0;
  if (c.args.Word(flagWord, kWordBytes) == Got::kValue) {
    CommandArgs inner(flagWord.c_str());
    if (inner.Number(n, INT32_MIN, INT32_MAX) != Got::kValue) n = 0;
  }
  if (c.args.Rest(name, kFileBytes) == Got::kTooLong) return Refuse("SAVE", "file name too long");
  if (!c.label) return 1;
  std::filesystem::path file;
  if (!name.empty()) {
    // a save writes only label files, never another file of the label folder
    auto inside = c.ep.LabelFormInside(plat::Utf16ToUtf8(Widen(name)));
    if (!inside) return Refuse("SAVE", "no label file of the label folder");
    file = *inside;
  }
  IRemoteLabelServices* services = c.ep.LabelServices();
  if (!services) return Refuse("SAVE", "no label file service");
  if (!services->SaveLabel(*c.label, n != 0, file)) return Refuse("SAVE", "the label was not saved");
  return 1;
}

int Align(CommandCall& c) {
  std::string a, b;
  if (c.args.Word(a, kAlignNameBytes) == Got::kTooLong || c.args.Word(b, kAlignNameBytes) == Got::kTooLong)
    return Refuse("ALIGN", "field name too long");
  std::int64_t type, distance = 0;
  if (c.args.Number(type, INT32_MIN, INT32_MAX) != Got::kValue) return 1;
  Got got = c.args.Number(distance, INT32_MIN / 2, INT32_MAX / 2);
  if (got == Got::kOutOfRange) return Refuse("ALIGN", "distance out of range");
  if (got == Got::kNotNumber) distance = 0;
  if (!c.label) return 0;
  c.label->SrvExtProg().EXTHandleFieldAlign(Widen(a).c_str(), Widen(b).c_str(), int(type), int(distance));
  return 1;
}

int LabelSize(CommandCall& c) {
  std::int64_t w, h = 0;
  Got gw = c.args.Number(w, 1, 0xFFFF);
  Got gh = c.args.Number(h, 1, 0xFFFF);
  if (gw == Got::kOutOfRange || gh == Got::kOutOfRange || gh == Got::kMissing)
    return Refuse("LABELSIZE", "size out of range");
  if (gw != Got::kValue || gh != Got::kValue) return c.label ? 1 : 0;
  if (!c.label) return 0;
  tagLABEL_NEW& rec = c.data.rec;
  const bool turned = c.data.extra.viewRotation & 1;
  const std::uint16_t width = std::uint16_t(turned ? h : w), height = std::uint16_t(turned ? w : h);
  if (rec.width == width && rec.height == height) return 1;
  if (rec.verPitch == rec.height) rec.verPitch = height;
  rec.height = height;
  rec.width = width;
  c.label->NewLabelSizeExEx(1, 1, 0);
  if (!RedrawBlocked(c))
    if (CGuiIf* gui = c.label->GetGuiIf()) gui->Send(guiif::kRedrawLabelView, nullptr);
  return 1;
}

int XYOffset(CommandCall& c) {
  std::int64_t x, y = 0;
  Got gx = c.args.Number(x, INT16_MIN, INT16_MAX);
  Got gy = c.args.Number(y, INT16_MIN, INT16_MAX);
  if (gx == Got::kOutOfRange || gy == Got::kOutOfRange) return Refuse("XYOFFSET", "offset out of range");
  if (gx != Got::kValue || gy == Got::kNotNumber) return 1;
  tagLABEL_NEW& rec = c.data.rec;
  if (c.data.extra.viewRotation & 1) {
    rec.topMargin = std::int16_t(x);
    rec.leftMargin = std::int16_t(y);
  } else {
    rec.leftMargin = std::int16_t(x);
    rec.topMargin = std::int16_t(y);
  }
  return 1;
}

int ViewRotation(CommandCall& c) {
  std::int64_t n;
  Got got = c.args.Number(n, 0, 3);
  if (got == Got::kOutOfRange) return Refuse("VIEWROTATION", "rotation out of range");
  if (got == Got::kValue && c.label) c.label->SrvExtProg().HandleExternalViewmodeCommand(int(n));
  return 1;
}

int TextField(CommandCall& c) {
  std::string field, font;
  if (c.args.Word(field, kAlignNameBytes) == Got::kTooLong) return Refuse("TEXTFIELD", "field name too long");
  const int a = int(WordNumber(c.args));
  if (c.args.Word(font, kFontNameBytes) == Got::kTooLong) return Refuse("TEXTFIELD", "font name too long");
  const int b = int(WordNumber(c.args));
  bool given = false;
  const std::int64_t cValue = WordNumber(c.args, &given);
  int cc, c2;
  if (!given) {
    cc = 0xFFFF;
    c2 = 0x7FFF;
  } else if (cValue < 0) {
    cc = int(cValue & 0xFFFF);
    c2 = int((std::uint32_t(cValue) >> 16) & 0x7FFF);
  } else {
    cc = int(cValue);
    c2 = 0;
  }
  const std::int64_t flags = WordNumber(c.args, &given);
  int d = 0, e = 0, f = 0, g = 0;
  if (given) {
    d = (flags & 1) ? ((flags & 8) ? -1 : 1) : 0;
    e = (flags >> 1) & 1;
    f = (flags >> 2) & 1;
    if (flags < 0) g = int((std::uint32_t(flags) >> 16) & 0x7FFF);
  }
  const int h = int(WordNumber(c.args)), i = int(WordNumber(c.args)), j = int(WordNumber(c.args));
  RECT rect;
  rect.left = LONG(WordNumber(c.args));
  rect.top = LONG(WordNumber(c.args));
  rect.right = LONG(WordNumber(c.args));
  rect.bottom = LONG(WordNumber(c.args));
  CLabel* label = c.ep.ConnectToActiveLabel();
  if (!label) return 1;
  label->SrvExtProg().ExtHandleTextFieldCommand(Widen(field).c_str(), a, Widen(font).c_str(), b, cc, d, e, f, h, i, j,
                                                c2, g, rect);
  return 1;
}

int EnableField(CommandCall& c) {
  std::string field;
  if (c.args.Word(field, kFieldNameBytes) == Got::kTooLong) return Refuse("ENABLEFIELD", "field name too long");
  std::int64_t n;
  if (c.args.Number(n, INT32_MIN, INT32_MAX) != Got::kValue) return 0;
  if (c.label) c.label->SrvExtProg().ExtHandleFieldEnableCommand(ovn::ToUpper(Widen(field)).c_str(), int(n));
  return 1;
}

int Label(CommandCall& c) { return LoadLabel(c, 0, "LABEL"); }
int LabelF(CommandCall& c) { return LoadLabel(c, 1, "LABELF"); }

int Edit(CommandCall& c) {
  if (c.label)
    if (CGuiIf* gui = c.label->GetGuiIf()) gui->Send(guiif::kEditLabel, nullptr);
  return 1;
}

int Icon(CommandCall& c) {
  if (CAppIf* app = c.ep.AppIf()) app->ShowMainWindow(2);
  if (c.label) c.label->NewLabelSizeExEx(1, 1, 0);
  return 1;
}

int Quit(CommandCall& c) {
  plat::WaitForMessages(2);
  if (c.label) c.label->SetLabelModified(0);
  CWorkspace* ws = c.ep.Workspace();
  if (ws) ws->externalProgram = 0;
  CAppIf* app = c.ep.AppIf();
  CLabel* context = c.ep.ContextLabel();
  CLabel* active = app ? dynamic_cast<CLabel*>(app->GetActiveLabel()) : nullptr;
  if (active && context && active != context &&
      CLabelTools::IsLabelFileAlreadyOpen(active->GetLabelFileName(), context))
    app->ActivateLabel(context);
  if (ws) ws->quitRequested = 1;
  if (context) {
    context->SetLabelModified(0);
    if (context == c.ep.MyLabel()) {
      c.ep.CloseMyLabel(1);
    } else {
      context->CloseExtProgLabel(1);
      c.ep.SetLabelContext(nullptr);
    }
  }
  HostEvent(c, appif::kQuit);
  return 1;
}

int Refresh(CommandCall& c) {
  if (!c.label) return 1;
  if (CWorkspace* ws = c.ep.Workspace()) ws->externalProgram = 1;
  if (CAppIf* app = c.ep.AppIf()) app->RefreshLabelView(c.label);
  return 1;
}

int RibbonReset(CommandCall& c) {
  std::string text;
  Got got = c.args.Rest(text, kRibbonTextChars - 1);
  if (got == Got::kTooLong) return Refuse("RIBBONRESET", "text too long");
  if (got == Got::kValue) ovn::CopyStringW(c.data.remote.ribbonText, Widen(text).c_str(), kRibbonTextChars);
  HostEvent(c, appif::kRibbonReset);
  return 1;
}

int NoEmpty(CommandCall& c) {
  std::int64_t n;
  Got got = c.args.Number(n, 0, 0xFF);
  if (got == Got::kOutOfRange) return Refuse("NOEMPTY", "count out of range");
  if (got == Got::kValue) c.data.rec.noEmptyLabels = std::uint8_t(n);
  return 1;
}

int UnloadLabel(CommandCall& c) {
  if (!c.label) return 1;
  if (IRemoteLabelServices* services = c.ep.LabelServices()) services->CloseLabel(*c.label);
  return 1;
}

}  // namespace remotecmd
