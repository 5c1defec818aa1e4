// Terminated 8-bit texts. Every writer is given its destination's size (terminator
// included) and always terminates.
#pragma once

namespace ovn {

// strlcat / strlcpy: the result is cut to size - 1 bytes; they return dest.
char* StrCatA(char* dest, const char* source, int size);
char* StrCpyA(char* dest, const char* source, int size);
int StrLenA(const char* text);
// 0 when equal, else the difference of the first differing bytes taken as signed chars.
int StrCmpA(const char* a, const char* b);
// Copies at most size - 1 bytes and terminates. Returns the source position where copying
// stopped: its terminator when all was copied, else the first byte not copied; null for a
// size of 0 or less.
const char* StrCopyNA(char* dest, const char* source, int size);
const char* SkipBlanksA(const char* text);
// 1 and the position of the first occurrence, else 0; exact bytes when matchCase is
// non-zero, else without regard to case.
int FindSubStringA(const char* text, const char* search, int* position, int matchCase);
// Upper-casing of the ANSI code page.
char CharToUpperA(char c);
bool IsAlnumA(int c);
bool IsDigitA(int c);

}  // namespace ovn
