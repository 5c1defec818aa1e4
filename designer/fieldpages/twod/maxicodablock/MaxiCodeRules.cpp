#include "designer/fieldpages/twod/maxicodablock/MaxiCodeRules.h"

#include <algorithm>

#include "engine/label/barcode/SymbolMaxiCode.h"
#include "platform/text/Digits.h"

namespace designer::maxicode {
namespace {

constexpr std::uint8_t kAlnum = tagPOSTCOUNTRYTABLE::kAlphanumeric;
constexpr int kUnknownCountryLimit = 9;

bool AllDigits(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return plat::IsAsciiDigit(c); });
}

// A short number of digits only; nothing else reads as one.
bool ReadNumber(std::u16string_view text, int* value) {
  if (text.empty() || text.size() > 5 || !AllDigits(text)) return false;
  int v = 0;
  for (char16_t c : text) v = v * 10 + (c - u'0');
  *value = v;
  return true;
}

const tagPOSTCOUNTRYTABLE* Row(std::u16string_view code) {
  const int row = CountryRow(code);
  return row < 0 ? nullptr : &CMaxiCode::CountryTable()[static_cast<std::size_t>(row)];
}

std::string Quoted(std::u16string_view text) {
  std::string out = "\"";
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out + "\"";
}

}  // namespace

int CountryRow(std::u16string_view code) {
  const auto rows = CMaxiCode::CountryTable();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string_view c = rows[i].code;
    if (c.size() == code.size() && std::equal(c.begin(), c.end(), code.begin())) return static_cast<int>(i);
  }
  return -1;
}

std::u16string CountryCode(int row) {
  const auto rows = CMaxiCode::CountryTable();
  if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return {};
  const std::string_view c = rows[static_cast<std::size_t>(row)].code;
  return std::u16string(c.begin(), c.end());
}

int PostcodeLimit(std::u16string_view countryCode) {
  const tagPOSTCOUNTRYTABLE* r = Row(countryCode);
  if (!r) return kUnknownCountryLimit;
  return std::max(r->length1 & ~kAlnum, r->length2 & ~kAlnum);
}

Symbols ShownSymbols(int number, int count) {
  Symbols s{number < 1 ? 1 : number, count < 1 ? 1 : count};
  if (s.number > s.count) s.number = s.count;
  return s;
}

std::string ReadSymbols(std::u16string_view number, std::u16string_view count, Symbols* out) {
  Symbols s;
  if (!ReadNumber(number, &s.number)) return "Symbol no.: " + Quoted(number) + " is no number";
  if (!ReadNumber(count, &s.count)) return "No. of symbols: " + Quoted(count) + " is no number";
  if (s.count < 1 || s.count > 255) return "No. of symbols: " + std::to_string(s.count) + " is not 1 to 255";
  if (s.number < 1) return "Symbol no.: the symbols are numbered from 1";
  if (s.number > s.count)
    return "Symbol no.: " + std::to_string(s.number) + " is past the number of symbols (" +
           std::to_string(s.count) + ")";
  *out = s;
  return {};
}

std::string ReadThreeDigits(std::u16string_view text, const char* part, int* value) {
  if (text.size() != 3 || !AllDigits(text))
    return std::string(part) + ": " + Quoted(text) + " is not three digits";
  ReadNumber(text, value);
  return {};
}

std::string PostcodeMode(std::u16string_view countryCode, std::u16string_view postcode, int* mode) {
  if (postcode.empty()) return "Post Code: the post code is empty";
  const tagPOSTCOUNTRYTABLE* r = Row(countryCode);
  if (!r) {
    if (postcode.size() > static_cast<std::size_t>(kUnknownCountryLimit))
      return "Post Code: at most 9 characters";
    *mode = 2;
    return {};
  }
  const int size = static_cast<int>(postcode.size());
  const struct {
    int mode, length;
    bool letters;
  } forms[2] = {{r->mode1, r->length1 & ~kAlnum, (r->length1 & kAlnum) != 0},
                {r->mode2, r->length2 & ~kAlnum, (r->length2 & kAlnum) != 0}};
  for (const auto& form : forms) {
    if (form.length == 0 || form.length != size) continue;
    if (!form.letters && !AllDigits(postcode))
      return "Post Code: " + Quoted(postcode) + " must be " + std::to_string(size) + " digits for " + r->name;
    *mode = form.mode;
    return {};
  }
  std::string lengths;
  for (const auto& form : forms) {
    if (!form.length) continue;
    if (!lengths.empty()) lengths += " or ";
    lengths += std::to_string(form.length) + (form.letters ? " characters" : " digits");
  }
  return "Post Code: " + std::string(r->name) + " takes " + lengths + ", not " + std::to_string(size);
}

std::string ReadCarrier(std::u16string_view postcode, std::u16string_view country, std::u16string_view serviceClass,
                        Carrier* out) {
  Carrier c;
  std::string reason = postcode.empty() ? "Post Code: the post code is empty" : "";
  if (reason.empty()) reason = ReadThreeDigits(country, "Country Code", &c.country);
  if (reason.empty()) reason = ReadThreeDigits(serviceClass, "Class", &c.serviceClass);
  if (reason.empty()) reason = PostcodeMode(country, postcode, &c.mode);
  if (!reason.empty()) return reason;
  c.postcode = std::u16string(postcode);
  *out = c;
  return {};
}

int MessageLimit(bool structured) { return structured ? 84 : 94; }

}  // namespace designer::maxicode
