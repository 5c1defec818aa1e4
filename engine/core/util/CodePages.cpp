#include "engine/core/util/CodePages.h"

#include <cstring>
#include <string>

#include "platform/text/Codepage.h"

namespace ovn {
namespace {
bool Known(unsigned cp) { return cp == plat::CP_ACP || plat::CodePageIconvName(cp) != nullptr; }
}  // namespace

int CodePageToWide(char16_t* out, const char* text, int size, unsigned codePage) {
  if (!out || size <= 0) return 0;
  out[0] = 0;
  if (!Known(codePage)) return 0;
  std::u16string w = plat::ToUtf16(text ? std::string_view(text) : std::string_view(), codePage);
  if (w.size() + 1 > static_cast<std::size_t>(size)) return 0;
  w.copy(out, w.size());
  out[w.size()] = 0;
  return static_cast<int>(w.size() + 1);
}

int AnsiToWide(char16_t* out, const char* text, int size) { return CodePageToWide(out, text, size, plat::CP_ACP); }
int Utf8ToWide(char16_t* out, const char* text, int size) { return CodePageToWide(out, text, size, plat::CP_UTF8); }

int WideToCodePage(char* out, const char16_t* text, int size, unsigned codePage) {
  if (!out || size <= 0) return 0;
  std::memset(out, 0, static_cast<std::size_t>(size));
  if (!Known(codePage)) return 0;
  std::string s = plat::FromUtf16(std::u16string_view(text ? text : u"", plat::WideLength(text)), codePage);
  if (s.size() + 1 > static_cast<std::size_t>(size)) return 0;
  s.copy(out, s.size());
  return static_cast<int>(s.size() + 1);
}

int WideToAnsi(char* out, const char16_t* text, int size) { return WideToCodePage(out, text, size, plat::CP_ACP); }
int WideToUtf8(char* out, const char16_t* text, int size) { return WideToCodePage(out, text, size, plat::CP_UTF8); }

}  // namespace ovn
