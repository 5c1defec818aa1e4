// What every request handler shares: the request word, the reply text and block, and the
// argument readers.
#include <algorithm>
#include <cstring>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "platform/text/Tokens.h"
#include "engine/label/model/Label.h"
#include "engine/remote/ExternProg.h"
#include "engine/remote/RequestHandlers.h"
#include "platform/text/Codepage.h"

namespace remotereq {

const char kWholeRequest[] = "(the whole request, in capitals)";

RequestWord SplitRequestWord(const char* text) {
  RequestWord w;
  if (!text) text = "";
  const char* p = ovn::GetTokenA(w.word, text);
  while (*p == ' ') ++p;
  w.arguments = p;
  for (char& ch : w.word)
    if (ch >= 'a' && ch <= 'z') ch = char(ch - 32);
  return w;
}

void Reply(CommandCall& c, std::string_view text) {
  if (!c.reply || c.replySize <= 0) return;
  const std::size_t n = std::min(text.size(), std::size_t(c.replySize - 1));
  std::memcpy(c.reply, text.data(), n);
  c.reply[n] = 0;
}

void ReplyWide(CommandCall& c, std::u16string_view text) { Reply(c, Narrow(text)); }

void ReplyNumber(CommandCall& c, long long n) { Reply(c, std::to_string(n)); }

bool HandOut(CommandCall& c, std::string_view bytes) {
  plat::HGLOBAL block = plat::GlobalFromBytes(bytes.data(), bytes.size());
  if (!block) return false;
  if (c.block) {
    plat::GlobalFree(*c.block);  // at most one block per request
    *c.block = block;
  } else {
    plat::GlobalFree(block);
  }
  if (c.blockLength) *c.blockLength = int(bytes.size());
  return true;
}

std::optional<int> Number(CommandArgs& args) {
  std::int64_t n;
  if (args.Number(n, INT32_MIN, INT32_MAX) != CommandArgs::Got::kValue) return std::nullopt;
  return int(n);
}

std::optional<std::string> Token(CommandArgs& args, std::size_t limit) {
  std::string out;
  CommandArgs::Got got = args.Word(out, limit);
  if (got == CommandArgs::Got::kTooLong) return std::nullopt;
  return out;
}

std::optional<std::string> Word(CommandArgs& args, std::size_t limit) {
  std::string out;
  const char* p = ovn::GetWordA(out, args.Position());
  args = CommandArgs(p);
  if (out.size() > limit) return std::nullopt;
  return out;
}

CField* FieldByName(CommandCall& c, const std::string& ansiName) {
  if (!c.label || ansiName.empty()) return nullptr;
  return c.label->FindFieldFromName(Widen(ansiName).c_str());
}

void RefreshLabelView(CommandCall& c, CLabel& label) {
  tagLABEL_DATA& data = label.Data();
  if (data.noDisplay || data.remote.paintLock > 0) return;
  if (CAppIf* app = c.ep.AppIf())
    if (app->Send(appif::kAskBeforeRedraw, nullptr)) return;
  if (CGuiIf* gui = label.GetGuiIf()) gui->Send(guiif::kRedrawLabelView, nullptr);
}

std::u16string Widen(const std::string& ansi) { return plat::AnsiToUtf16(ansi); }
std::string Narrow(std::u16string_view wide) { return plat::Utf16ToAnsi(wide); }

}  // namespace remotereq
