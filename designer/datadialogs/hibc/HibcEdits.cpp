// The page edits' filters while typing: a wrong last character (a key) goes alone, a wrong
// one inside (a paste) clears the edit; dates are cut back to their last sound part.
#include "designer/datadialogs/hibc/HibcPages.h"

#include "engine/core/language/EngineTextIds.h"

namespace hibcdlg {

namespace {

using View = std::u16string_view;

// Code 39 and the check table know only capitals: a small letter would count 0 in the
// check character, so it is typed as its capital.
std::u16string Upper(View s) {
  std::u16string out(s);
  for (char16_t& c : out)
    if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
  return out;
}

template <class Ok>
Edited HibcEditsFilter(View text, Ok ok, Refused reason) {
  std::size_t bad = 0;
  bool lastBad = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (ok(text[i])) continue;
    ++bad;
    lastBad = i + 1 == text.size();
  }
  if (bad == 0) return {std::u16string(text)};
  if (bad == 1 && lastBad) return {std::u16string(text.substr(0, text.size() - 1)), reason};
  return {std::u16string(), reason};
}

int HibcEditsNumber(View s) {
  int n = 0;
  for (char16_t c : s) n = n * 10 + (c - u'0');
  return n;
}

// Whether the part at `from` of `count` digits (when the text reaches its end) lies in
// lo..hi; otherwise the text is cut to `keep` characters.
bool Part(Edited& e, std::size_t from, std::size_t count, int lo, int hi, std::size_t keep, Refused reason) {
  if (e.text.size() < from + count) return true;
  const int v = HibcEditsNumber(View(e.text).substr(from, count));
  if (v >= lo && v <= hi) return true;
  e.text.resize(keep);
  e.reason = reason;
  return false;
}

}  // namespace

Edited FilterDigits(std::u16string_view text) { return HibcEditsFilter(text, IsDigit, Refused::kNotDigit); }

Edited FilterAlphaNum(std::u16string_view text) {
  return HibcEditsFilter(Upper(text), IsAlphaNum, Refused::kNotAlphaNum);
}

Edited FilterLic(std::u16string_view text) {
  if (!text.empty() && !IsLetter(text[0])) return {std::u16string(), Refused::kFirstNotLetter};
  return FilterAlphaNum(text);
}

Edited FilterDate(DateFormat format, std::u16string_view text) {
  Edited e = FilterDigits(text);
  if (e.reason != Refused::kNone) return e;
  switch (format) {
    case DateFormat::kMMYY:
      Part(e, 0, 2, 1, 12, 0, Refused::kMonth);
      break;
    case DateFormat::kMMDDYY:
      (void)(Part(e, 0, 2, 1, 12, 0, Refused::kMonth) && Part(e, 2, 2, 1, 31, 2, Refused::kDay));
      break;
    case DateFormat::kYYMMDD:
      (void)(Part(e, 2, 2, 1, 12, 2, Refused::kMonth) && Part(e, 4, 2, 1, 31, 4, Refused::kDay));
      break;
    case DateFormat::kYYMMDDHH:
      (void)(Part(e, 2, 2, 1, 12, 2, Refused::kMonth) && Part(e, 4, 2, 1, 31, 4, Refused::kDay) &&
             Part(e, 6, 2, 0, 24, 6, Refused::kHour));
      break;
    case DateFormat::kYYJJJ:
      Part(e, 2, 3, 1, 366, 2, Refused::kDayOfYear);
      break;
    case DateFormat::kYYJJJHH:
      (void)(Part(e, 2, 3, 1, 366, 2, Refused::kDayOfYear) && Part(e, 5, 2, 0, 24, 5, Refused::kHour));
      break;
    case DateFormat::kNone:
      break;
  }
  return e;
}

std::u16string RefusedText(Refused reason, const designer::TextOf& text) {
  switch (reason) {
    case Refused::kNotDigit:
      return text(engtext::IDS_HIBC_ONLYDIGITS);
    case Refused::kNotAlphaNum:
      return text(engtext::IDS_HIBC_ONLYLETTERSDIGITS);
    case Refused::kFirstNotLetter:
      return text(engtext::IDS_HIBC_LICFIRSTLETTER);
    case Refused::kMonth:
      return text(engtext::IDS_HIBC_MONTHRANGE);
    case Refused::kDay:
      return text(engtext::IDS_HIBC_DAYRANGE);
    case Refused::kHour:
      return text(engtext::IDS_HIBC_HOURRANGE);
    case Refused::kDayOfYear:
      return text(engtext::IDS_HIBC_DAYOFYEARRANGE);
    case Refused::kNone:
      break;
  }
  return {};
}

std::u16string BlockedText(Blocked reason, const designer::TextOf& text) {
  switch (reason) {
    case Blocked::kNoStructure:
      return text(engtext::IDS_HIBC_CHOOSESTRUCTURE);
    case Blocked::kLicPri:
      return text(engtext::IDS_HIBC_LICPRIMARYNEEDS);
    case Blocked::kEanPri:
      return text(engtext::IDS_HIBC_EANPRIMARYNEEDS);
    case Blocked::kLicSec:
    case Blocked::kAi22:
      return text(engtext::IDS_HIBC_SECONDARYNEEDS);
    case Blocked::kAi240:
      return text(engtext::IDS_HIBC_AI240NEEDS);
    case Blocked::kNoPrimary:
      return text(engtext::IDS_HIBC_NOPRIMARY);
    case Blocked::kNone:
      break;
  }
  return {};
}

}  // namespace hibcdlg
