#include "engine/barcodefields/BarContent.h"

#include <algorithm>

#include "engine/label/barcode/BarTypes.h"
#include "engine/label/barcode/BarUtils.h"
#include "engine/core/setup/SetupBlock.h"
#include "PrinterDrivers/framework/codes/Capabilities.h"

namespace barcontent {

using namespace bartypes;

FormatChars FormatChars::From(const tagINIFILE_SETUPDATA* s) {
  FormatChars c;
  if (!s) return c;
  c.acceptAll = s->FORMCHAR_ACCEPTALL;
  c.alphanumeric = s->FORMCHAR_ALPHANUM;
  c.upperCase = s->FORMCHAR_UPPERCASE;
  c.signedDigit = s->FORMCHAR_SIGNEDDECDIGIT;
  c.digit = s->FORMCHAR_DECDIGIT;
  c.currency = s->FORMCHAR_CURRENCY ? s->FORMCHAR_CURRENCY : u'\u00A4';
  return c;
}

bool FormatChars::IsFormat(char16_t c) const {
  return c == acceptAll || c == alphanumeric || c == upperCase || c == signedDigit || c == digit || c == currency;
}

std::u16string PrepareSourceValue(std::u16string_view value, const ValueRules& r, const barcheck::Context& context) {
  std::u16string out;
  for (char16_t c : value)
    if (c != u'\r' && c != u'\n') out += c;
  if (r.barType == kCode128 || r.barType == kEan128) std::replace(out.begin(), out.end(), char16_t(29), char16_t(170));
  if (r.barType == kInterleaved25 && (r.options & barcheck::kOptI25InsertZero) && out.size() % 2) out.insert(0, u"0");
  if (r.barType != kEan128 && r.includeCheckDigit && CBarUtils::GetBarFormatString(r.barType, r.options).empty() &&
      !r.fieldHasMask && !(r.options & barcheck::kOptNoCheckPosition)) {
    const bool two = r.barType == kMsi && (r.options & barcheck::kOptMsiTwoChecks);
    std::u16string withPlace = out + (two ? u"00" : u"0");
    const int type = r.barType == kItf14 && !(context.driverCapabilities & prncap::kItf) ? kInterleaved25 : r.barType;
    if (barcheck::GetChkDigit(type, r.options, withPlace, context)) out = std::move(withPlace);
  }
  return out;
}

namespace {

// The length of a date escape ("<<d" up to and including ">>") at pos; 0 when none.
std::size_t EscapeAt(std::u16string_view s, std::size_t pos) {
  if (s.substr(pos, 3) != u"<<d") return 0;
  std::size_t end = s.find(u">>", pos + 3);
  return end == std::u16string_view::npos ? 0 : end + 2 - pos;
}

}  // namespace

bool MergeSpecialFieldsWithData(std::u16string& content, std::u16string_view mask, const FormatChars& chars,
                                const barcheck::Context& context, std::size_t capacity) {
  if (std::all_of(mask.begin(), mask.end(), [](char16_t c) { return c == u'*' || c == u'^' || c == u'_'; }))
    return true;
  std::u16string out;
  std::size_t at = 0;  // position in the content
  for (std::size_t i = 0; i < mask.size(); ++i) {
    const char16_t m = mask[i];
    if (std::size_t n = EscapeAt(mask, i)) {
      std::u16string_view escape = mask.substr(i, n);
      out += context.expandDates ? context.expandDates(escape) : std::u16string(escape);
      if (std::size_t skip = EscapeAt(content, at)) at += skip;
      i += n - 1;
    } else if (m != u'*' && m != u'\'' && !chars.IsFormat(m)) {
      out += m;
      ++at;
    } else if (at < content.size()) {
      out += content[at++];
    } else {
      const bool letter = m == chars.acceptAll || m == chars.alphanumeric || m == chars.upperCase || m == u'\'';
      out += letter ? u'A' : u'0';
    }
    if (out.size() > capacity) return false;
  }
  content = std::move(out);
  return true;
}

}  // namespace barcontent
