// The encoders of the symbologies, one file each; the registry binds them to codes.
#pragma once
#include <string>
#include <string_view>

#include "modules/barcode/BarcodeEngine/Symbol.h"

namespace bce {

namespace codabar {
// Start letter put in front and stop letter appended where missing; false when a character
// had to be dropped.
bool Normalise(std::string_view data, std::string& out);
bool ContentOk(std::string_view data, int options);
int CheckChar(std::string_view data, int options);
bool Encode(const Request& r, Plan& p);
}  // namespace codabar

namespace code39 {
bool ContentOk(std::string_view data, int options);
int CheckChar(std::string_view data, int options);
bool Encode(const Request& r, Plan& p);
// Adds the nine elements of one character and the gap after it (not after the stop).
bool AddCharacter(Elements& e, char c, bool gap);
bool Mod10ContentOk(std::string_view data, int options);
int Mod10CheckChar(std::string_view data, int options);
}  // namespace code39

namespace code32 {
bool ContentOk(std::string_view data, int options);
int CheckChar(std::string_view data, int options);
bool Encode(const Request& r, Plan& p);
}  // namespace code32

namespace code93 {
constexpr int kStart = 132;
// Internal string (start character first) into out; false when a character cannot be
// encoded or the string does not fit in `capacity` bytes with its terminator.
bool MakeInternal(std::string_view text, char* out, int capacity, int& length);
// C in bits 0-7, K in bits 8-15, as internal bytes.
int CheckChars(std::string_view internal);
bool ContentOk(std::string_view data, int options);
bool Encode(const Request& r, Plan& p);
}  // namespace code93

namespace twoOfFive {
// The five-element pattern of a digit, 'n' and 'w'.
const char* DigitPattern(char digit);
bool DigitsContentOk(std::string_view data, int options);
int Gs1CheckChar(std::string_view data, int options);
bool EncodeInterleaved(const Request& r, Plan& p);
// ITF: Interleaved 2 of 5 whose last digit is the GS1 check digit.
bool ItfContentOk(std::string_view data, int options);
bool EncodeItf(const Request& r, Plan& p);
bool EncodeIndustrial(const Request& r, Plan& p);
bool EncodeIndustrialWide(const Request& r, Plan& p);
bool EncodeMatrix(const Request& r, Plan& p);
}  // namespace twoOfFive

namespace msi {
constexpr int kMaxDigits = 15;
bool ContentOk(std::string_view data, int options);
int CheckChar(std::string_view data, int options);
bool Encode(const Request& r, Plan& p);
}  // namespace msi

namespace ean {
bool Ean13ContentOk(std::string_view data, int options);
bool Ean8ContentOk(std::string_view data, int options);
bool Ms7ContentOk(std::string_view data, int options);
bool UpcAContentOk(std::string_view data, int options);
bool UpcEContentOk(std::string_view data, int options);
bool AddOn2ContentOk(std::string_view data, int options);
bool AddOn5ContentOk(std::string_view data, int options);
int UpcECheckChar(std::string_view data);
bool EncodeEan13(const Request& r, Plan& p);
bool EncodeEan8(const Request& r, Plan& p);
bool EncodeUpcA(const Request& r, Plan& p);
bool EncodeUpcE(const Request& r, Plan& p);
bool EncodeAddOn2(const Request& r, Plan& p);
bool EncodeAddOn5(const Request& r, Plan& p);
bool EncodeMs7(const Request& r, Plan& p);
// Digit patterns: set 'A', 'B' or 'C'; module widths, space first for A and B.
bool AddDigit(Elements& e, char digit, char set, bool guard = false);
}  // namespace ean

namespace code128 {
bool ContentOk(std::string_view data, int options);
bool Encode(const Request& r, Plan& p);
bool EncodeGs1(const Request& r, Plan& p);
}  // namespace code128

}  // namespace bce
