// Text conversion between UTF-8, UTF-16 and the 8-bit code pages.
// The ANSI code page is Windows-1252 unless the program sets another from its settings.
#pragma once
#include <string>
#include <string_view>

namespace plat {

constexpr unsigned CP_ACP = 0;
constexpr unsigned CP_UTF8 = 65001;

// Code page used for "ANSI" texts; process-wide, set once at start-up from a setting.
void SetAnsiCodePage(unsigned codePage);
unsigned AnsiCodePage();
// Parses a setting value such as "1252", "cp1250" or "windows-1251"; 0 when unknown.
unsigned ParseCodePage(std::string_view name);
// iconv's name for a code page, or nullptr when the system cannot convert it.
const char* CodePageIconvName(unsigned codePage);

// Whether plain ASCII (characters below 0x80) is its own bytes in the code page: in every
// page but Johab (whose 0x5C is the won sign) and UTF-16.
bool WritesAsciiAsItself(unsigned codePage);
// Plain ASCII in a page that writes ASCII as itself: converting it either way changes nothing.
bool PlainAsciiIn(std::u16string_view text, unsigned codePage);
bool PlainAsciiIn(std::string_view bytes, unsigned codePage);

// Invalid input bytes become U+FFFD, except the five holes of Windows-1252, which map to
// the C1 control of the same value as Windows does.
std::u16string ToUtf16(std::string_view bytes, unsigned codePage);
// Characters the code page lacks become '?'.
std::string FromUtf16(std::u16string_view text, unsigned codePage);

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
inline std::u16string AnsiToUtf16(std::string_view s) { return ToUtf16(s, CP_ACP); }
inline std::string Utf16ToAnsi(std::u16string_view s) { return FromUtf16(s, CP_ACP); }
std::string Utf8ToAnsi(std::string_view utf8);
std::string AnsiToUtf8(std::string_view ansi);

bool IsValidUtf8(std::string_view bytes);

// Length of a zero-terminated UTF-16 text (nullptr counts as empty).
std::size_t WideLength(const char16_t* s);

}  // namespace plat
