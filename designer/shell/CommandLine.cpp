#include "designer/shell/CommandLine.h"

#include "platform/text/Tokens.h"
#include "platform/text/Codepage.h"

namespace designer {
namespace {

constexpr std::size_t kLineChars = 999;
constexpr std::size_t kTokenChars = 299;

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool SameWord(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

// Inside a quoted part a lone backslash is doubled, so that the token reader's unescaping
// gives a quoted path back as it stands.
std::u16string CopyForTokens(std::u16string_view line) {
  std::u16string out;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size() && out.size() < kLineChars; ++i) {
    const char16_t c = line[i];
    if (c == u'"') quoted = !quoted;
    out += c;
    if (quoted && c == u'\\') {
      if (i + 1 < line.size() && line[i + 1] == u'\\') {
        out += line[++i];
      } else {
        out += u'\\';
      }
    }
  }
  return out.substr(0, kLineChars);
}

void ApplyOption(CommandLineSwitches& s, std::u16string_view option) {
  if (SameWord(option, u"spc")) {
    s.printerConfigOnly = true;
    return;
  }
  if (SameWord(option, u"w64")) {
    s.w64 = true;
    return;
  }
  if (option.empty()) return;
  const std::u16string_view value = option.substr(1);
  switch (Upper(option[0])) {
    case u'#':
      if (IsUsableInstancePrefix(value)) {
        s.instancePrefix = value;
        s.refusedPrefix.clear();
      } else {
        s.refusedPrefix = value;
      }
      break;
    case u'&':
    case u'Z':
      s.remoteStart = true;
      break;
    case u'C': {
      s.presets = true;
      const char16_t which = value.empty() ? 0 : Upper(value[0]);
      if (which == u'E') {
        s.presetE = 1;
      } else if (which == u'O') {
        s.presetO = 1;
      } else {
        s.firstPreset = 1;
        s.secondPreset = 1;
      }
      break;
    }
    case u'I':
      s.minimise = true;
      break;
    case u'M':
      s.maximise = true;
      break;
    case u'W':
      s.setupFolder = value.substr(0, CommandLineSwitches::kMaxSetupFolder);
      break;
    default:
      break;
  }
}

}  // namespace

bool IsUsableInstancePrefix(std::u16string_view prefix) {
  if (prefix.size() > CommandLineSwitches::kMaxPrefix) return false;
  for (char16_t c : prefix)
    if (c == u'/' || c == u'\\' || c == 0) return false;
  return prefix != u"." && prefix != u"..";
}

CommandLineSwitches ParseCommandLine(std::u16string_view line) {
  CommandLineSwitches s;
  const std::u16string copy = CopyForTokens(line);
  const char16_t* p = copy.c_str();
  for (;;) {
    while (*p == u' ') ++p;
    std::u16string token;
    // null after the last token
    const char16_t* next = ovn::GetTokenExW(token, p, u' ');
    if (token.empty()) break;
    token.resize(std::min(token.size(), kTokenChars));
    if (token[0] == u'-') {
      ApplyOption(s, std::u16string_view(token).substr(1));
    } else {
      s.labelFile = token;
    }
    if (!next) break;
    p = next;
  }
  return s;
}

std::u16string JoinArguments(int argc, const char* const* argv) {
  std::u16string line;
  for (int i = 1; i < argc; ++i) {
    const std::u16string arg = plat::Utf8ToUtf16(argv[i]);
    if (!line.empty()) line += u' ';
    if (arg.find(u' ') == std::u16string::npos) {
      line += arg;
      continue;
    }
    // the string form cannot carry a quote inside a quoted part
    line += u'"';
    for (char16_t c : arg)
      if (c != u'"') line += c;
    line += u'"';
  }
  return line;
}

}  // namespace designer
