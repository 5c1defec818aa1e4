#include "designer/fieldpages/twod/maxicodablock/MaxiCodeRules.h"

#include <algorithm>

#include "engine/core/language/EngineTextIds.h"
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

std::u16string Number(int v) {
  const std::string digits = std::to_string(v);
  return std::u16string(digits.begin(), digits.end());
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

std::u16string ReadSymbols(std::u16string_view number, std::u16string_view count, const Words& w, Symbols* out) {
  Symbols s;
  if (!ReadNumber(number, &s.number)) return FillIn(w.text(engtext::IDS_CODABLOCK_NONUMBER), {w.symbolNumber, number});
  if (!ReadNumber(count, &s.count)) return FillIn(w.text(engtext::IDS_CODABLOCK_NONUMBER), {w.symbolCount, count});
  if (s.count < 1 || s.count > 255)
    return FillIn(w.text(engtext::IDS_CODABLOCK_COUNTRANGE), {w.symbolCount, Number(s.count), u"255"});
  if (s.number < 1) return FillIn(w.text(engtext::IDS_MAXICODE_NUMBERFROMONE), {w.symbolNumber});
  if (s.number > s.count)
    return FillIn(w.text(engtext::IDS_MAXICODE_NUMBERPASTCOUNT), {w.symbolNumber, Number(s.number), Number(s.count)});
  *out = s;
  return {};
}

std::u16string ReadThreeDigits(std::u16string_view text, std::u16string_view part, const Words& w, int* value) {
  if (text.size() != 3 || !AllDigits(text)) return FillIn(w.text(engtext::IDS_MAXICODE_NOTTHREEDIGITS), {part, text});
  ReadNumber(text, value);
  return {};
}

std::u16string PostcodeMode(std::u16string_view countryCode, std::u16string_view postcode, const Words& w, int* mode) {
  if (postcode.empty()) return FillIn(w.text(engtext::IDS_MAXICODE_POSTCODEEMPTY), {w.postcode});
  const tagPOSTCOUNTRYTABLE* r = Row(countryCode);
  if (!r) {
    if (postcode.size() > static_cast<std::size_t>(kUnknownCountryLimit))
      return FillIn(w.text(engtext::IDS_MAXICODE_POSTCODEMOST), {w.postcode, Number(kUnknownCountryLimit)});
    *mode = 2;
    return {};
  }
  const std::string_view name = r->name;
  const std::u16string country(name.begin(), name.end());
  const int size = static_cast<int>(postcode.size());
  const struct {
    int mode, length;
    bool letters;
  } forms[2] = {{r->mode1, r->length1 & ~kAlnum, (r->length1 & kAlnum) != 0},
                {r->mode2, r->length2 & ~kAlnum, (r->length2 & kAlnum) != 0}};
  for (const auto& form : forms) {
    if (form.length == 0 || form.length != size) continue;
    if (!form.letters && !AllDigits(postcode))
      return FillIn(w.text(engtext::IDS_MAXICODE_POSTCODEDIGITS), {w.postcode, postcode, Number(size), country});
    *mode = form.mode;
    return {};
  }
  std::u16string lengths;
  for (const auto& form : forms) {
    if (!form.length) continue;
    const std::u16string one = FillIn(
        w.text(form.letters ? engtext::IDS_MAXICODE_NCHARACTERS : engtext::IDS_MAXICODE_NDIGITS), {Number(form.length)});
    lengths = lengths.empty() ? one : FillIn(w.text(engtext::IDS_MAXICODE_EITHEROR), {lengths, one});
  }
  return FillIn(w.text(engtext::IDS_MAXICODE_POSTCODETAKES), {w.postcode, country, lengths, Number(size)});
}

std::u16string ReadCarrier(std::u16string_view postcode, std::u16string_view country, std::u16string_view serviceClass,
                           const Words& w, Carrier* out) {
  Carrier c;
  std::u16string reason = postcode.empty() ? FillIn(w.text(engtext::IDS_MAXICODE_POSTCODEEMPTY), {w.postcode}) : u"";
  if (reason.empty()) reason = ReadThreeDigits(country, w.country, w, &c.country);
  if (reason.empty()) reason = ReadThreeDigits(serviceClass, w.serviceClass, w, &c.serviceClass);
  if (reason.empty()) reason = PostcodeMode(country, postcode, w, &c.mode);
  if (!reason.empty()) return reason;
  c.postcode = std::u16string(postcode);
  *out = c;
  return {};
}

int MessageLimit(bool structured) { return structured ? 84 : 94; }

}  // namespace designer::maxicode
