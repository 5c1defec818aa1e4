// The server's text ids by name (the list is AsciiTextList.h): code asks for a text as
// asciitext::IDS_ERROR, never by its number.
#pragma once
#include "asciisrv/core/AsciiTextList.h"
#include "modules/langstrings/LangStrings.h"

namespace asciitext {

#define ORVANE_ASCIISRV_TEXT_NAME(number, key) key = number,
enum Id : int { ORVANE_ASCIISRV_TEXTS(ORVANE_ASCIISRV_TEXT_NAME) };
#undef ORVANE_ASCIISRV_TEXT_NAME

// Ends with the number -1.
const tagTEXTTABLE* AsciiTextTable();
// The entries before the end entry.
int AsciiTextCount();

}  // namespace asciitext
