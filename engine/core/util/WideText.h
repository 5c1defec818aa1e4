// Terminated wide texts. Sizes count the terminator.
#pragma once

namespace ovn {

// Copies at most size - 1 characters and always terminates (nothing is written for a size
// of 0 or less); returns the characters copied.
int CopyStringW(char16_t* dest, const char16_t* source, int size);
const char16_t* FindCharW(const char16_t* text, char16_t c);
// Searches back from the last character to the second; the first is not examined.
const char16_t* FindLastCharW(const char16_t* text, char16_t c);
const char16_t* FindSubStringPtrW(const char16_t* text, const char16_t* search);
// The prefix length when the text starts with it, else 0.
int StartsWithW(const char16_t* text, const char16_t* prefix);
const char16_t* SkipBlanksW(const char16_t* text);
// Removes trailing spaces; the index of the last character left, -1 when none is left, 0 for
// an empty text.
int TrimRightW(char16_t* text);
// Writes the character count times, no terminator.
void FillChars(char16_t* buffer, char16_t c, int count);
bool IsDigitW(char16_t c);

}  // namespace ovn
