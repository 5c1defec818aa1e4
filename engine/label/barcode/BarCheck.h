// Content rules of linear barcode fields: which bar types take check digits, the check
// digits themselves (through the barcode module), the length fix-up, the content check and
// the Code 128 command characters. Data is the field's UTF-16 content; it goes to the
// barcode module narrowed to the ANSI code page, and data that cannot be narrowed is
// refused rather than sent as other bytes.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/language/EngineTextIds.h"

namespace barcheck {

// What went wrong with a field's data, for the field error the caller reports.
enum class Fault {
  kNone,
  kWrongLength,      // EAN/UPC/ITF-14 data that is not its symbology's length
  kNotEncodable,     // characters or a structure the symbology cannot carry
  kOutsideCodePage,  // a character the 8-bit symbologies have no byte for
  kNoCheckDigit,     // an MSI modulo-11 check digit that cannot be made
  kTooLong,          // the result would not fit its buffer
  kNoModule,         // the symbology's encoder module is missing
};

struct Result {
  Fault fault = Fault::kNone;
  int position = -1;  // the first offending character, where there is one
  bool ok() const { return fault == Fault::kNone; }
};

// A short English description of a fault, for traces and field errors.
const char* FaultText(Fault fault);

// What the rules need of the field's surroundings; every member may be left empty.
struct Context {
  unsigned driverCapabilities = 0;  // the driver's capability word (sub-code 1)
  // Expands the label's date escapes ("<<d...>>"); empty: the data is taken as it is.
  std::function<std::u16string(std::u16string_view)> expandDates;
  // The host's answer whether the reserved bar type takes check digits; empty: no.
  std::function<bool()> reservedTakesCheck;
  // The content check of the DataBar, Pharmacode and Intelligent Mail modules; empty: no
  // module, and their data is refused.
  std::function<bool(int barType, std::u16string_view data, int options)> moduleContentOk;
  // Reports a language text to the host (the MSI check-digit error).
  std::function<void(int textNumber)> report;
};

// The option flags of a linear barcode field.
enum Option : int {
  kOptSkipDescenders = 0x01,
  kOptApplicationId = 0x02,
  kOptMsiTwoChecks = 0x04,
  kOptSscc18 = 0x08,         // EAN 128
  kOptMsiMod11 = 0x08,       // MSI
  kOptI25InsertZero = 0x10,  // Interleaved 2/5
  kOptMsiMod11ErrOn = 0x10,  // MSI
  kOptCodabarAltCheck = 0x20,
  kOptMsiSkipCheck = 0x20,
  kOptNoCheckPosition = 0x80,
};

// The barcode module's family for the data rules: ITF (DUN14) counts as Interleaved 2/5
// unless the driver draws ITF itself (capability 0x2000), AI EAN-128 as EAN 128.
int FamilyOf(int barType, unsigned driverCapabilities);
// The flags the barcode module takes for the field's options (Codabar 32, MSI 16 and 64).
int ModuleFlags(int barType, int options);

bool IsCheckDigit(int barType, int include, const Context& context);
// The data expanded and narrowed; false (with the position) for a character outside the
// code page.
bool Narrow(std::u16string_view data, const Context& context, std::string& out, Result* why = nullptr);
// The check character of the data, whose last place (Codabar: before the stop) is the
// check place; 0 when there is none.
int GetChkDigit(int barType, int options, std::u16string_view data, const Context& context);

// Puts the check character(s) into their place. Answers 1 when the data changed, 0 when
// not; *error is set when a check digit could not be made (the data is then unchanged).
int CalcCheckDigitsEx(int barType, int options, std::u16string& data, std::size_t capacity, int* error,
                      const Context& context);

// Whether the symbology can encode the data (date escapes expanded).
Result LabelCheckOKbarcodeContent(int barType, std::u16string_view data, int options, const Context& context);

// Fixes length and check digits and checks the data. Fixed-length types (EAN 13, EAN 8,
// UPC-A, UPC-E, ITF (DUN14)) take their exact length, or one less when the check digit is
// still to be added; any other length is refused and the data left as it is. Other types
// with a mask of their own are cut or padded with '0' to the mask's length. Data that
// fails the content check is refused and left as it is.
Result FixupBarcodeCheckAndLg(std::u16string& data, std::size_t capacity, int barType, int include, int options,
                              std::u16string_view fieldMask, const Context& context);

bool IsCodabarStartStop(char16_t c);
// An 'A' in front unless the data starts with a start character, one at the end unless
// it ends with a stop character.
std::u16string NormalizeCodabarData(std::u16string_view data);

// The data without Code 128 command characters: 170-172, 174-178 and 185-187 go, 173 and
// 179-184 stay, 188 goes and the character after it is kept whatever it is.
std::u16string RemoveCode128FncCodes(std::u16string_view data);

}  // namespace barcheck
