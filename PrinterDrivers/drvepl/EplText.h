// Field texts as the printer reads them: the job's OEM code page, the characters a resident
// font prints for a country code, and the data field of a text or barcode command.
#pragma once
#include <optional>
#include <string>
#include <string_view>

// The code page of the character-set command's index (0 = 437 ... 5 = 865); 437 outside 0-5.
unsigned EplCodePage(int index);
// An engine text (the ANSI code page) in the OEM code page; what it lacks becomes '?'.
std::string EplToPrinterBytes(std::string_view ansi, int codePageIndex);
std::string EplFromPrinterBytes(std::string_view oem, int codePageIndex);
// Whether EPL font 1-5 prints the OEM byte for the country code.
bool EplFontPrints(int eplFont, int country, unsigned char byte);
// Sub-code 51: every character the font cannot print becomes a blank (the text in ANSI).
std::string EplPrintableText(std::string_view ansi, int eplFont, int country, int codePageIndex);

// Marks that the clock conversion leaves where the printer inserts its date or time.
inline constexpr char kEplClockMark = '\x01';
inline constexpr char kEplDateCode = 'D';
inline constexpr char kEplTimeCode = 'T';

// The data field: quoted runs, a quote and a backslash escaped by a backslash, the clock marks
// written as bare TD and TT between runs. Null for data the printer cannot take in a quoted
// run (a line end or another control byte would end or break the command).
std::optional<std::string> EplDataField(std::string_view data);
// The data the printer reads from a variable's line after "?": no line ends in it.
bool EplLineSafe(std::string_view data);
