// The data forms of the RING command language: reserved characters inside arguments, the
// digits the printer counts itself, the characters the printer's OCR fonts hold, and the
// Shift-JIS and OEM forms of texts.
#pragma once
#include <string>
#include <string_view>

inline constexpr int kRingTextType = -1;  // the barcode type of a text's data

struct RingEscapeInput {
  bool counter = false;         // digits marked "^" in the attribute text are counted
  std::string_view attributes;  // parallel to the data
  int barcodeType = kRingTextType;
  bool raw = false;        // copied as it stands (a field name)
  bool shiftJis = false;   // the data are Shift-JIS: double-byte characters stay whole
  bool noKanji = false;    // NK: the prefix is written even after a double-byte character
};

// "(", ")", "|" and "/" (not for Code 128 data) get the prefix "//"; counted digits open
// with "##" and a digit left out of the count closes the run with "//".
std::string RingEscapeData(std::string_view data, const RingEscapeInput& in);

// The characters the printer font holds: the OCR-B fonts 107 to 110 only digits, 111 and
// 125 digits and capitals; other fonts keep everything.
std::string RingFilterFontChars(int fontId, std::string_view text);

bool RingShiftJisLead(unsigned char c);
// Each Shift-JIS double-byte character as its two JIS bytes; single bytes stay.
std::string RingShiftJisToJis(std::string_view text);
// An ANSI text in the OEM code page (437); characters it lacks become "?".
std::string RingAnsiToOem(std::string_view text);
