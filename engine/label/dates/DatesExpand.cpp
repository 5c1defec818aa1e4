// Expansion of the date, time and shift codes of a field's content.
#include <QChar>
#include <cstdio>

#include "engine/label/dates/DateCodes.h"
#include "engine/label/dates/Dates.h"
#include "platform/trace/Clock.h"

using namespace datecodes;

namespace {

// Offsets beyond this many units leave the calendar anyway; the digits are still consumed.
constexpr int kMaxOffset = 10'000'000;

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsUpper(char16_t c) { return QChar(c).isUpper(); }
char16_t WithCase(char16_t c, bool upper) {
  return upper ? QChar(c).toUpper().unicode() : QChar(c).toLower().unicode();
}

bool Matches(const Code& code, const char16_t* p) {
  for (std::size_t i = 0; i < code.text.size(); ++i) {
    char16_t want = code.text[i], got = p[i];
    if (!got) return false;
    if (want == got) continue;
    if (!code.anyCase || !IsAsciiLetter(want) || LowerAscii(want) != LowerAscii(got)) return false;
  }
  return true;
}

// Two digits at p as a number, or -1.
int TwoDigits(const char16_t* p) { return IsDigit(p[0]) && IsDigit(p[1]) ? (p[0] - u'0') * 10 + (p[1] - u'0') : -1; }

// HHMM at p as minutes after midnight, or -1 for anything but a time of day.
int TimeOfDay(const char16_t* p) {
  int h = TwoDigits(p), m = h < 0 ? -1 : TwoDigits(p + 2);
  return h < 0 || m < 0 || h > 23 || m > 59 ? -1 : h * 60 + m;
}

std::u16string Format(const char* format, long value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, value);
  return std::u16string(buf, buf + std::char_traits<char>::length(buf));
}

const Code* CodeOfType(int type) {
  for (const Code& c : Table())
    if (c.type == type) return &c;
  return nullptr;
}

}  // namespace

int CDates::nextDateTimeType(const char16_t* p, int* length) {
  argument_.clear();
  offset_ = 0;
  if (length) *length = 0;
  if (!p) return -1;
  for (const Code& code : Table()) {
    if (!Matches(code, p)) continue;
    std::size_t pos = code.text.size();
    // Rollover parameters: as many of them as the text still holds.
    for (int i = 0; i < code.parameters && p[pos]; ++i) ++pos;
    if (code.argument && p[pos] == u'(') {
      std::size_t end = pos + 1;
      while (p[end] && p[end] != u')') ++end;
      argument_.assign(p + pos + 1, p + end);
      pos = p[end] ? end + 1 : end;  // without its ")" the argument ends with the text
    }
    if (code.offset != Offset::None && (p[pos] == u'+' || p[pos] == u'-') && IsDigit(p[pos + 1])) {
      bool negative = p[pos] == u'-';
      long value = 0;
      for (++pos; IsDigit(p[pos]); ++pos)
        if (value < kMaxOffset) value = value * 10 + (p[pos] - u'0');
      if (value > kMaxOffset) value = kMaxOffset;
      offset_ = static_cast<int>(negative ? -value : value);
    }
    if (length) *length = static_cast<int>(pos);
    return code.type;
  }
  return -1;
}

void CDates::ReadRollover(const char16_t* code, int type) {
  // The parameters come from label contents, databases and remote clients: a rollover whose
  // weekday, day or time cannot exist is not switched on (its day-by-day search would never
  // end), and the settings stay as they were.
  const char16_t* p = code + 2;
  std::size_t available = 0;
  while (available < 7 && p[available]) ++available;
  int needed = type == kRD ? 5 : type == kRW ? 6 : 7;
  if (static_cast<int>(available) < needed) return;
  bool backward = p[0] == u'1';
  int weekday = rolloverWeekday_, day = rolloverDay_, minutes = -1;
  if (type == kRD) {
    minutes = TimeOfDay(p + 1);
  } else if (type == kRW) {
    weekday = IsDigit(p[1]) ? p[1] - u'0' : 0;
    if (weekday < 1 || weekday > 7) return;
    minutes = TimeOfDay(p + 2);
  } else {
    day = TwoDigits(p + 1);
    if (day < 1 || day > 31) return;
    minutes = TimeOfDay(p + 3);
  }
  if (minutes < 0) return;
  rolloverOn_ = true;
  rolloverMode_ = type == kRD ? kDaily : type == kRW ? kWeekly : kMonthly;
  rolloverBackward_ = backward;
  rolloverMinutes_ = minutes;
  rolloverWeekday_ = weekday;
  rolloverDay_ = day;
}

void CDates::SetDayOfWeek(SYSTEMTIME* t) const {
  unsigned long n = DayNumber(t);
  if (n) t->wDayOfWeek = static_cast<WORD>(dateFun_.DayOfWeek(n) + 1);
}

void CDates::ApplyRollover(SYSTEMTIME* t) {
  long now = t->wHour * 3600L + t->wMinute * 60L + t->wSecond;
  long at = rolloverMinutes_ * 60L;
  bool back = rolloverBackward_;
  int step = back ? -1 : 1;
  auto move = [&] { return vAddDays(t, step) == 1; };
  switch (rolloverMode_) {
    case kDaily:
      if (at != 0 && (back ? now < at : now >= at)) move();
      break;
    case kWeekly: {
      int target = dateFun_.WeekdayNumber(rolloverWeekday_ - 1);
      auto weekday = [&] { return dateFun_.DayOfWeek(DayNumber(t)); };
      bool leave = weekday() != target || (at != 0 && (back ? now < at : now >= at));
      if (!leave) break;
      // At most one week: the search ends on the weekday whatever the date.
      for (int i = 0; i < 7; ++i)
        if (!move() || weekday() == target) break;
      break;
    }
    case kMonthly: {
      bool leave = t->wDay != rolloverDay_ || (at != 0 && (back ? now < at : now >= at));
      if (!leave) break;
      // Two months and a day reach the nearest month with that day for every day up to 31;
      // the search never runs longer.
      SYSTEMTIME start = *t;
      int i = 0;
      for (; i < 62; ++i)
        if (!move() || t->wDay == rolloverDay_) break;
      if (t->wDay != rolloverDay_) *t = start;
      break;
    }
  }
  SetDayOfWeek(t);
}

std::u16string CDates::PrintCode(int type, SYSTEMTIME* t, int valueOffset, const std::u16string& code,
                                 const std::u16string& argument) {
  unsigned long dayNumber = DayNumber(t);
  auto shaped = [&](std::u16string name, std::size_t letters) {
    // Short forms take the case of each code letter; whole names the case of the code's
    // first letter, then of its second for the rest.
    if (letters) {
      name = name.substr(0, letters);
      for (std::size_t i = 0; i < name.size(); ++i) name[i] = WithCase(name[i], IsUpper(code[i]));
    } else {
      for (std::size_t i = 0; i < name.size(); ++i) name[i] = WithCase(name[i], IsUpper(code[i == 0 ? 0 : 1]));
    }
    return name;
  };
  auto week = [&] {
    int w = 0;
    return dateFun_.CalcWeekNumber(dayNumber, &w) ? w : 0;
  };
  auto weekday = [&] { return dateFun_.DayOfWeek(dayNumber); };
  const char16_t* set = argument.c_str();
  switch (type) {
    case kYYYY:
      return Format("%04ld", t->wYear);
    case kYY:
      return Format("%02ld", t->wYear % 100);
    case kY:
      return Format("%ld", t->wYear % 10);
    case kMM:
      return Format("%02ld", t->wMonth);
    case kM:
      return Format("%ld", t->wMonth);
    case kDD:
      return Format("%02ld", t->wDay);
    case kD:
      return Format("%ld", t->wDay);
    case khh:
      return Format("%02ld", t->wHour);
    case kmm:
      return Format("%02ld", t->wMinute);
    case kss:
      return Format("%02ld", t->wSecond);
    case kNNN:
      return shaped(GetMonthName(t->wMonth - 1, set), 3);
    case kNN:
      return shaped(GetMonthName(t->wMonth - 1, set), 2);
    case kNNfull:
      return shaped(GetMonthName(t->wMonth - 1, set), 0);
    case kAAA:
      return shaped(GetDayName(t, set), 3);
    case kAA:
      return shaped(GetDayName(t, set), 2);
    case kAAfull:
      return shaped(GetDayName(t, set), 0);
    case kJJJ:
      return Format("%03ld", CalcJulianDate(t->wYear, t->wMonth, t->wDay));
    case kJJ:
      return Format("%02ld", CalcJulianDate(t->wYear, t->wMonth, t->wDay));
    case kJ:
      return Format("%ld", CalcJulianDate(t->wYear, t->wMonth, t->wDay));
    case kjjj:
      return Format("%03ld", CalcStrangeJulianDate(t->wYear, t->wMonth, t->wDay, 0));
    case kjj:
      return Format("%02ld", CalcStrangeJulianDate(t->wYear, t->wMonth, t->wDay, 0));
    case kj:
      return Format("%ld", CalcStrangeJulianDate(t->wYear, t->wMonth, t->wDay, 0));
    case kZZZ:
      return Format("%03ld", CalcJulianDate(t->wYear, t->wMonth, t->wDay) + valueOffset);
    case kZZ:
      return Format("%02ld", CalcJulianDate(t->wYear, t->wMonth, t->wDay) + valueOffset);
    case kZ:
      return Format("%ld", CalcJulianDate(t->wYear, t->wMonth, t->wDay) + valueOffset);
    case kzzz:
      return Format("%03ld", CalcStrangeJulianDate(t->wYear, t->wMonth, t->wDay, valueOffset));
    case kzz:
      return Format("%02ld", CalcStrangeJulianDate(t->wYear, t->wMonth, t->wDay, valueOffset));
    case kz:
      return Format("%ld", CalcStrangeJulianDate(t->wYear, t->wMonth, t->wDay, valueOffset));
    case kWW:
      return Format("%02ld", week());
    case kW:
    case kU:
      return Format("%ld", week());
    case kC:
      return std::u16string(1, cGetDayCodeModifiedByFirstDay(weekday() + 1));
    case kS:
      return GetShiftCode(t);
    default:
      return {};
  }
}

int CDates::Filler_ExpandDateTimeField(const char16_t* text, int start, std::u16string& out, char16_t filler,
                                       SYSTEMTIME* time) {
  out.clear();
  if (!text || start < 0) return 0;
  std::u16string_view all(text);
  if (static_cast<std::size_t>(start) > all.size()) return static_cast<int>(all.size());

  // Pass 1: the time, moved by the codes' offsets, then rolled over.
  SYSTEMTIME t{};
  plat::GetLocalTime(&t);
  rolloverOn_ = false;
  std::size_t i = static_cast<std::size_t>(start);
  while (i < all.size()) {
    if (all.substr(i, 2) == u">>") break;
    if (all[i] == u'"') {
      std::size_t close = all.find(u'"', i + 1);
      i = close == std::u16string_view::npos ? all.size() : close + 1;
      continue;
    }
    int length = 0;
    int type = nextDateTimeType(text + i, &length);
    if (type < 0) {
      ++i;
      continue;
    }
    const Code* code = CodeOfType(type);
    int k = offset_;
    if (k != 0) {
      switch (code->offset) {
        case Offset::Years:
          vAddYears(&t, k);
          break;
        case Offset::Months:
          vAddMonths(&t, k);
          break;
        case Offset::Days:
          vAddDays(&t, k);
          break;
        case Offset::Hours:
          vAddHours(&t, k);
          break;
        case Offset::Weeks:
          vAddWeeks(&t, k);
          break;
        case Offset::None:
        case Offset::Value:
          break;  // value offsets are added when printed
      }
    }
    if (code->parameters) ReadRollover(text + i, type);
    i += static_cast<std::size_t>(length);
  }
  if (rolloverOn_) ApplyRollover(&t);

  // Pass 2: the text.
  bool literal = true;
  std::size_t result = all.size();
  i = static_cast<std::size_t>(start);
  while (i < all.size()) {
    if (all.substr(i, 2) == u">>") {
      result = i + 2;
      break;
    }
    int length = 0;
    int type = nextDateTimeType(text + i, &length);
    if (type >= 0) {
      if (type == kRD || type == kRW || type == kRM) {
        i += static_cast<std::size_t>(length);
        continue;
      }
      const Code* code = CodeOfType(type);
      std::u16string printed =
          PrintCode(type, &t, offset_, std::u16string(all.substr(i, code->text.size())), argument_);
      // Literal "19" before YY stands for the century: a four-digit year.
      if (type == kYY && literal && out.size() >= 2 && out.compare(out.size() - 2, 2, u"19") == 0)
        out.replace(out.size() - 2, 2, Format("%02ld", t.wYear / 100));
      out += printed;
      literal = false;
      i += static_cast<std::size_t>(length);
      continue;
    }
    if (filler) {
      out += filler;
      ++i;
    } else if (all[i] == u'"') {
      std::size_t close = all.find(u'"', i + 1);
      std::size_t end = close == std::u16string_view::npos ? all.size() : close;
      out.append(all.substr(i + 1, end - i - 1));
      i = close == std::u16string_view::npos ? all.size() : close + 1;
    } else {
      out += all[i++];
    }
    literal = true;
  }
  if (time) *time = t;
  return static_cast<int>(result);
}
