// Whether a stored HIBC data string has the structure its field says it has. Years are
// two digits; their century is the sliding one every barcode date uses, so no year is
// refused for being past 2050.
#include "designer/datadialogs/hibc/HibcPages.h"
#include "platform/time/TimeDate.h"
#include "engine/label/barcode/Hibc.h"

namespace hibcdlg {

namespace {

using View = std::u16string_view;

bool AllDigits(View s) {
  for (char16_t c : s)
    if (!IsDigit(c)) return false;
  return true;
}
bool AllAlphaNum(View s) {
  for (char16_t c : s)
    if (!IsAlphaNum(c)) return false;
  return true;
}
int Number(View s) {
  int n = 0;
  for (char16_t c : s) n = n * 10 + (c - u'0');
  return n;
}
View Cut(View s, std::size_t from, std::size_t n) { return from >= s.size() ? View() : s.substr(from, n); }

bool Between(int v, int lo, int hi) { return v >= lo && v <= hi; }

bool MonthDay(View yy, View mm, View dd, int currentYear) {
  const int month = Number(mm);
  if (!Between(month, 1, 12)) return false;
  const int year = CTimeDate::FullYear(Number(yy), currentYear);
  return Between(Number(dd), 1, CTimeDate::GetDaysInMonth(month, year));
}

bool DayOfYear(View yy, View jjj, int currentYear) {
  const int year = CTimeDate::FullYear(Number(yy), currentYear);
  return Between(Number(jjj), 1, CTimeDate::leapyear(year) ? 366 : 365);
}

// An optional quantity ("8" and 2 digits, "9" and 5) and an optional date (a code digit
// "2" to "7" with its digits, or MMYY when the first digit is 0 or 1) from `pos`.
bool QuantityAndDate(View s, std::size_t& pos, int currentYear) {
  if (pos < s.size() && (s[pos] == u'8' || s[pos] == u'9')) {
    const std::size_t n = s[pos] == u'8' ? 2 : 5;
    if (pos + 1 + n > s.size() || !AllDigits(s.substr(pos + 1, n))) return false;
    pos += 1 + n;
  }
  if (pos >= s.size() || !IsDigit(s[pos])) return true;
  const char16_t code = s[pos];
  if (code == u'0' || code == u'1') {
    if (pos + 4 > s.size() || !IsHibcDateValid(code, s.substr(pos, 4), currentYear)) return false;
    pos += 4;
    return true;
  }
  const int digits = hibc::DateDigitsOfFlag(code);
  if (digits < 0) return true;  // "8" or "9" again: the lot's first character
  if (pos + 1 + std::size_t(digits) > s.size()) return false;
  if (!IsHibcDateValid(code, s.substr(pos + 1, std::size_t(digits)), currentYear)) return false;
  pos += 1 + std::size_t(digits);
  return true;
}

// LIC, PCN and U/M between "+" and the check character (or the "/").
bool LicPrimaryBody(View b) {
  if (!Between(int(b.size()), 6, 18)) return false;
  if (!IsLetter(b[0]) || !AllAlphaNum(b.substr(0, 4)) || !IsDigit(b.back())) return false;
  return AllAlphaNum(b.substr(4, b.size() - 5));
}

// A LIC secondary without "+", link and check: the Julian date, "$", or "$$" with
// quantity and date, then the lot.
bool LicSecondaryBody(View b, int currentYear) {
  if (b.size() > 31) return false;
  std::size_t pos;
  if (b.starts_with(u"$$")) {
    pos = 2;
    if (!QuantityAndDate(b, pos, currentYear)) return false;
  } else if (b.starts_with(u"$")) {
    pos = 1;
  } else {
    if (b.size() < 5 || !IsHibcDateValid(u'5', b.substr(0, 5), currentYear)) return false;
    pos = 5;
  }
  return AllAlphaNum(Cut(b, pos, View::npos));
}

// "22", quantity, date and lot, followed by one link character.
bool Ai22Part(View s, int currentYear) {
  if (!Between(int(s.size()), 3, 31)) return false;
  const View b = s.substr(0, s.size() - 1);
  if (!b.starts_with(u"22")) return false;
  std::size_t pos = 2;
  if (!QuantityAndDate(b, pos, currentYear)) return false;
  const View lot = Cut(b, pos, View::npos);
  return lot.size() <= 13 && AllAlphaNum(lot);
}

std::size_t SkipCrLf(View s, std::size_t pos) {
  if (pos < s.size() && s[pos] == u'\r') ++pos;
  if (pos < s.size() && s[pos] == u'\n') ++pos;
  return pos;
}

bool Scc14Concatenated(View s, int currentYear) {
  if (!Between(int(s.size()), 19, 49) || !s.starts_with(u"01") || !AllDigits(s.substr(2, 13))) return false;
  const View rest = Cut(s, SkipCrLf(s, 16), View::npos);
  if (rest.starts_with(u"240")) {
    const View pcn = rest.substr(3);
    return Between(int(pcn.size()), 1, 13) && AllAlphaNum(pcn);
  }
  return Ai22Part(rest, currentYear);
}

bool LicConcatenated(View s, int currentYear) {
  if (!Between(int(s.size()), 10, 53) || s[0] != u'+') return false;
  const std::size_t slash = s.find(u'/');
  if (slash == View::npos || !LicPrimaryBody(s.substr(1, slash - 1))) return false;
  const View sec = Cut(s, SkipCrLf(s, slash + 1), View::npos);
  return Between(int(sec.size()), 2, 31) && LicSecondaryBody(sec.substr(0, sec.size() - 1), currentYear);
}

}  // namespace

bool IsHibcDateValid(char16_t code, std::u16string_view d, int currentYear) {
  const int digits = code == u'0' || code == u'1' ? 4 : hibc::DateDigitsOfFlag(code);
  if (digits < 0) return true;
  if (int(d.size()) != digits || !AllDigits(d)) return false;
  switch (code) {
    case u'0':
    case u'1':
      return Between(Number(d.substr(0, 2)), 1, 12);
    case u'2':
      return MonthDay(d.substr(4, 2), d.substr(0, 2), d.substr(2, 2), currentYear);
    case u'3':
      return MonthDay(d.substr(0, 2), d.substr(2, 2), d.substr(4, 2), currentYear);
    case u'4':
      return MonthDay(d.substr(0, 2), d.substr(2, 2), d.substr(4, 2), currentYear) &&
             Between(Number(d.substr(6, 2)), 0, 24);
    case u'5':
      return DayOfYear(d.substr(0, 2), d.substr(2, 3), currentYear);
    case u'6':
      return DayOfYear(d.substr(0, 2), d.substr(2, 3), currentYear) && Between(Number(d.substr(5, 2)), 0, 24);
    default:
      return true;
  }
}

bool IsHibcTextValid(bool concatenated, bool primary, bool uccEan, std::u16string_view s, int currentYear) {
  const int n = int(s.size());
  if (concatenated) return uccEan ? Scc14Concatenated(s, currentYear) : LicConcatenated(s, currentYear);
  if (primary && uccEan) {
    if (!((n == 16 && s.starts_with(u"01")) || n == 14)) return false;
    return AllDigits(s.substr(std::size_t(n) - 14, 13));
  }
  if (primary) return Between(n, 8, 20) && s[0] == u'+' && LicPrimaryBody(s.substr(1, std::size_t(n) - 2));
  if (uccEan) return Ai22Part(s, currentYear);
  return Between(n, 4, 34) && s[0] == u'+' && LicSecondaryBody(s.substr(1, std::size_t(n) - 3), currentYear);
}

bool IsHibcTextValid(bool concatenated, bool primary, bool uccEan, std::u16string_view text) {
  TIMEDATE_struc now{};
  CTimeDate::GetTimeDate(now);
  return IsHibcTextValid(concatenated, primary, uccEan, text, now.year);
}

}  // namespace hibcdlg
