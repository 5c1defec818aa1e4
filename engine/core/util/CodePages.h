// Code-page conversions of terminated texts into sized buffers (thin over the platform's
// iconv layer). Results count the terminator; 0 when the buffer is too small or the code
// page unknown. Code page 0 is the ANSI code page, 65001 UTF-8.
#pragma once

namespace ovn {

int AnsiToWide(char16_t* out, const char* text, int size);
int Utf8ToWide(char16_t* out, const char* text, int size);
int CodePageToWide(char16_t* out, const char* text, int size, unsigned codePage);

// The output is cleared over its whole size first. Characters the code page lacks become
// its default character.
int WideToAnsi(char* out, const char16_t* text, int size);
int WideToUtf8(char* out, const char16_t* text, int size);
int WideToCodePage(char* out, const char16_t* text, int size, unsigned codePage);

}  // namespace ovn
