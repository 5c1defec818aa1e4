// Token readers with quoting and escapes, used on label texts and remote commands. Inputs
// are terminated texts; outputs are strings, so no reader writes past a buffer. Readers
// return the position in the input where the next read goes on.
//
// Escapes inside double quotes: \" \\ \n \r \t and \xHH; \x without two hex digits gives
// nothing; a backslash before any other character (or at the end) stays as it is.
#pragma once
#include <string>
#include <string_view>

namespace ovn {

// text points just after an opening double quote. Decodes up to the closing quote; returns
// the position after it, or of the terminator when the text ends first.
const char* UnescapeQuotedA(std::string& out, const char* text);
const char16_t* UnescapeQuotedW(std::u16string& out, const char16_t* text);

// The text in double quotes with tab, LF, CR, quote and backslash escaped and other control
// bytes (and 0x7F) as \xhh; bytes from 0x80 pass unchanged.
std::string QuoteEscapeA(std::string_view text);

// Skips blanks; a quoted token is unescaped (result after the closing quote); otherwise the
// token runs up to the delimiter (0: none), a blank, "=" or the end (result at that stop).
const char* GetTokenExA(std::string& token, const char* text, char delimiter);
const char* GetTokenA(std::string& token, const char* text);

// Wide form; null for a null text and when the text has been read to its end.
// Quoted: unescaped, a doubled closing quote and following blanks skipped, the result moved
// past a delimiter. Unquoted with a delimiter: from the text's first character up to the
// delimiter, result after it. Unquoted without: up to a blank, "=" or the end.
const char16_t* GetTokenExW(std::u16string& token, const char16_t* text, char16_t delimiter);
const char16_t* GetTokenW(std::u16string& token, const char16_t* text);

// Skips blanks; a quoted word is taken without decoding (result after its closing quote);
// otherwise up to a blank or the end (result at that stop).
const char* GetWordA(std::string& word, const char* text);

// Null for a null text. When the first non-blank character is a double quote, the quoted
// part is unescaped (result as UnescapeQuotedW); else the text up to c or the end (result
// at that stop).
const char16_t* CopyUntilCharW(std::u16string& out, const char16_t* text, char16_t c);

}  // namespace ovn
