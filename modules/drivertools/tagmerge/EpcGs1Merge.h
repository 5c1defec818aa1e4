// The merge of the engine's tag-data merge module: variable data (a serial number alone, or
// a GS1 element string) merged into stored EPC tag data of the GS1 EPC Tag Data Standard,
// keeping the stored filter and partition. Schemes taken: SGTIN-96 and SSCC-96.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tagmerge {

enum class MergeError {
  kNone = 0,
  kNotEpc,              // the stored tag data is not hexadecimal EPC data
  kScheme,              // a scheme the merge does not take
  kEmpty,               // no variable data
  kNotDigits,           // a serial or element value that is not digits
  kLeadingZero,         // a serial the scheme cannot keep (SGTIN-96 keeps no leading zero)
  kSerialTooLarge,      // beyond the scheme's serial bits
  kElementString,       // element strings the scheme does not take, or not well formed
  kCheckDigit,          // a GTIN or SSCC whose check digit is wrong
  kCompanyPrefix,       // a GTIN or SSCC whose company prefix is not the stored one
};

struct MergeResult {
  MergeError error = MergeError::kNone;
  std::string hex;     // the new tag data, upper-case hex digits
  std::string reason;  // what was refused, for the trace
};

// Merges `variable` into the stored tag data `storedHex`.
MergeResult MergeVariableData(std::string_view storedHex, std::u16string_view variable);

// The GS1 check digit of the digits (weights 3 and 1 from the right).
int Gs1CheckDigit(std::string_view digits);

}  // namespace tagmerge
