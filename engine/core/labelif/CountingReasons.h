// Why the printer cannot make a label's counters itself: the bits of the reason mask that
// the fields' counter checks fill for the print job and the auto-number dialog shows.
#pragma once
#include <cstdint>

namespace countingreason {

enum Bit : std::int32_t {
  PrinterHasNoAutonumber = 0x0001,       // "Printer has not autonumber fascilities"
  MultipleLabelsPerSide = 0x0002,        // "Mulitple labels pr. side"
  BitmapsDestroyAutoOperation = 0x0004,  // "Bitmaps destroys auto operation"
  CannotGroupNumbering = 0x0008,         // "Printer cannot group numbering"
  NoDateTimeFields = 0x0010,             // "Printer does not support date/time fields"
  TrueTypeFontInAutoField = 0x0020,      // "True Type font in autofield"
  BarcodePrintsAsBitmap = 0x0040,        // "Auto barcode prints as bitmap"
  TooManyDigits = 0x0080,                // "Too many digits in autofield"
  TooManyFields = 0x0100,                // "Too many fields"
  DatabaseField = 0x0200,                // "Database field"
  NonDigits = 0x0400,                    // "Non-digits not legal in autofields"
  NoCheckDigitCounting = 0x0800,         // "Printer has no barcode counting with checkdigits"
  FontCannotCount = 0x1000,              // the box of TooManyDigits
  NoAi00SerialNumber = 0x2000,           // "Printer cannot count EAN128 AI-00 serial number"
  TooFewDigits = 0x4000,                 // no box of its own
  // No box of its own: a global counter takes each label's value from the constants file.
  GlobalCounter = 0x8000,
};

// A counter whose source field cannot be followed label by label: the bit of TooManyDigits.
inline constexpr Bit SourceCannotCount = TooManyDigits;

}  // namespace countingreason
