// What the labeller needs of a field's data beside its record: GS1 check digits it computes
// itself when a counter of its own runs inside the data, Code 128 data in its byte codes,
// the box of an EAN or UPC symbol, and the check of a date format the engine offers.
#pragma once
#include <string>
#include <vector>

#include "PrinterDrivers/framework/DriverFrame.h"
#include "PrinterDrivers/shared/Code128Tokens.h"

// GS1 data with a printer-computed check digit: an SSCC (AI 00, 18 digits) ends in "{#D}",
// a GTIN (AI 01 or 02, 14 digits) in "{#C}" in place of its last digit. Printer codes
// "{..}" count with their printed width (a counter's "{N<n>}" with `counterWidth`). With
// `humanReadable` blanks and parentheses stay where they were. `aiPosition` -1 walks the
// whole text field by field; from 0 it names where the symbol's digits begin in printed
// characters, `symbolKind` 0 (SSCC) or 1, 2 (GTIN) saying how many there are. True when a
// code went in.
bool Rs485InsertCheckDigits(std::string& text, bool humanReadable, int counterWidth, int aiPosition = -1,
                            int symbolKind = 0);

// A Code 128 symbol's tokens in the labeller's bytes: FNC1 128 (dropped right after the
// start when `leadingFnc1`), FNC2 129, FNC3 130, FNC4 131, digit pairs as two digits,
// characters as they are; starts, code changes and shifts are the labeller's own choice.
std::string Rs485Code128Bytes(const std::vector<Code128Token>& tokens, bool leadingFnc1);

// An EAN-13, EAN-8 or UPC-A box moved to the bars: the text band of a readable symbol
// moved off its leading edge, else five modules off the far side. The amount moved; 0 and
// the box as it was for other bar types.
int Rs485AdjustEanBox(PrnRect& box, int rotation, int barType, bool readable);

// A date format the labeller fills itself: 1 valid, 0 no date token, -1 invalid (a roll-over
// code, a token it does not know, an offset on a time, more than one offset, or an offset
// without "ED" or not forward).
int Rs485CheckDateFormat(const char* text, bool dateOffsets);
