// Text and number members every driver carries: option words, quoted values, fields and
// lists of printer parameter strings. 8-bit texts in the ANSI code page; "blank" is the
// space alone. Readers write into strings (never past a caller's buffer) and return the
// position where the next read goes on, or null where stated.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory/GlobalMem.h"

namespace drvutil {

int DigitValueA(char c);     // 0-9, else -1
int HexDigitValueA(char c);  // 0-15 in any case, else -1
int IsHexTextA(const char* text);  // 1 when every character is a hex digit (also for "")
// A new block of (text length + 1) bytes, a byte per hex pair (0 for a pair that is not
// hex), CR and LF skipped; *count gets the bytes made. Null when memory is short.
plat::HGLOBAL HexTextToBlock(int* count, const char* text);
// After leading blanks up to 2 (4) digits, stopping at a blank; *count digits read, 0 and
// value 0 when a character that is not a digit stops it.
int ParseTwoDigitsA(const char* text, int* count);
int ParseFourDigitsA(const char* text, int* count);
// After blanks an optional "-", blanks, digits up to a blank or the end; *count 0 for an
// empty text or when a non-digit stops the number (the value read so far is returned).
int ParseSignedA(const char* text, int* count);
std::string IntToTextA(int value);
// Appends the decimal digits at the end of the text.
void AppendDecimalA(std::string& text, unsigned value);

// `text` stands just after an opening double quote. Resolves \" \\ \n \r \t and \xHH (a \x
// without two hex digits is dropped), keeps a backslash before anything else. Returns the
// position behind the closing quote (or at the end); *length is out.size().
const char* UnescapeQuotedText(int* length, std::string& out, const char* text);
// Skips blanks; a quoted text is unescaped (result behind it); else copies up to the
// delimiter, a blank, "=" or the end (result at the stop).
const char* ReadWordA(std::string& out, const char* text, char delimiter);
// The label drivers' name of ReadWordA.
inline const char* ReadQuotedTokenA(std::string& out, const char* text, char stop) {
  return ReadWordA(out, text, stop);
}
// Null for no text. Skips blanks. Quoted: unescaped, a delimiter right behind the quote is
// taken and following blanks skipped; result behind that when something follows, else
// null. With a delimiter: copies up to it, result behind it, null at the end. Without (0):
// up to a blank or "=", result there, null at the end.
const char* ReadFieldA(std::string& out, const char* text, char delimiter);
// Copies up to the character; the position behind it, null at the end or for no text.
const char* CopyUntilCharA(std::string& out, const char* text, char c);
// Skips blanks; quoted: unescaped; a delimiter at once gives ""; else up to the delimiter
// or the end; result where copying stopped.
const char* ReadValueA(std::string& out, const char* text, char delimiter);
// Null for no text; a first non-blank double quote: the quoted text unescaped; else from
// the start (blanks included) up to the delimiter or the end; result at the stop.
const char* ReadQuotedOrUntilA(std::string& out, const char* text, char delimiter);
// At the first occurrence: before/after around it and 1; else before "", after the text, 0.
int SplitAtCharA(std::string& before, std::string& after, const char* text, char c);
// Every piece between separators, empty ones included; "" gives an empty list.
void SplitStringA(std::vector<std::string>& out, std::string_view text, char separator);
// The pieces joined; the total length, or -1 as soon as a piece would bring the length to
// `maximum` or above (out then holds the pieces joined so far).
int JoinStringsA(std::string& out, int maximum, const std::vector<std::string>& pieces, char separator);

// The prefix length when the text begins with it (case counts), else 0.
int HasPrefixA(const char* text, const char* prefix);
inline int StartsWithA(const char* text, const char* prefix) { return HasPrefixA(text, prefix); }
const char* FindCharA(const char* text, char c);
// The last occurrence from the end down to the second character; null when it is absent
// there (a character that stands only first is not found).
const char* FindLastCharA(const char* text, char c);
const char* FindTextA(const char* text, const char* pattern);
int ContainsTextA(const char* text, const char* pattern);
// Both taken up to 8000 characters; without matchCase compared in upper case. 1 and the
// position of the first occurrence, else 0.
int FindTextPosA(const char* text, const char* pattern, int* position, int matchCase);
// Copies up to count characters, stopping after a zero; the characters copied before it.
int CopyMaxA(char* target, const char* source, int count);
void RemoveCharsA(std::string& text, std::string_view set);
// Zeros in front up to the length; longer texts stay.
void PadLeftZerosA(std::string& text, std::size_t length);
void PadRightBlanksA(std::string& text, std::size_t length);
void PadRightBlanksCutA(std::string& text, std::size_t length);  // also cuts a longer text
// Removes trailing blanks; the index of the last character kept, -1 when none.
int TrimRightBlanksA(std::string& text);
// The index of the last "." not part of a ".." pair; -1 when none.
int ExtensionDotPosA(std::string_view text);

}  // namespace drvutil
