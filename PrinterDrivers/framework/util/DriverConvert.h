// Wide-text, code-page and memory-block members every driver carries: the driver-side
// names of the shared utility library's forms, so that drivers and engine run one code.
#pragma once
#include <string>
#include <string_view>

#include "platform/text/WideStrings.h"
#include "platform/memory/GlobalMem.h"
#include "platform/text/Codepage.h"

namespace drvutil {

// 0 when equal ignoring case, else 1.
inline int EqualsNoCaseW(std::u16string_view a, std::u16string_view b) { return ovn::CompareNoCase(a, b); }
inline std::u16string ToLowerW(std::u16string_view t) { return ovn::ToLower(t); }
inline std::u16string ToUpperW(std::u16string_view t) { return ovn::ToUpper(t); }
inline std::u16string TrimW(std::u16string_view t) { return ovn::Trim(t); }
inline std::u16string TrimLeadingBlanksW(std::u16string_view t) { return ovn::TrimLeadingBlanks(t); }
// Every occurrence replaced, the search going on behind each replacement; an empty search
// text puts the replacement once in front.
void ReplaceAllW(std::u16string& text, std::u16string_view search, std::u16string_view replacement);

inline std::u16string Utf8TextToWide(std::string_view utf8) { return ovn::Utf8StringToWide(utf8); }
// The callers' buffers are strings here, so neither form can write past one.
// The 8-bit length.
inline int AnsiToWideUnsized(std::u16string& out, std::string_view ansi) {
  out = plat::AnsiToUtf16(ansi);
  return static_cast<int>(ansi.size());
}
// The converted bytes with the terminator.
inline int WideToAnsiUnsized(std::string& out, std::u16string_view wide) {
  out = plat::Utf16ToAnsi(wide);
  return static_cast<int>(out.size()) + 1;
}

// Frees the block, however often it is locked, and clears *handle; 0, or -1 for no block.
int FreeGlobalHandle(plat::HGLOBAL block, plat::HGLOBAL* handle);
// Resizes the block (new bytes zero) or allocates one, and locks it: the handle and
// *address, or null for both when memory is short (the old block then stays).
plat::HGLOBAL ReallocGlobal(plat::HGLOBAL block, std::size_t size, void** address);

}  // namespace drvutil
