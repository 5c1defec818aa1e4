// When global counters reset next: daily, weekly, monthly or yearly at a set time.
#include <algorithm>
#include <chrono>

#include "engine/core/setup/SetupData.h"
#include "platform/time/TimeDate.h"
#include "platform/trace/Clock.h"

namespace {
using namespace std::chrono;

enum Interval { kDaily = 0, kWeekly = 1, kMonthly = 2, kYearly = 3 };

// The day clamped into the month, so that a reset on the 31st falls on the last day of
// shorter months (and 29 February on the 28th in common years) instead of spilling over.
year_month_day Clamped(year y, month m, int day) {
  unsigned last = static_cast<unsigned>((y / m / std::chrono::last).day());
  return y / m / std::chrono::day(static_cast<unsigned>(std::clamp<int>(day, 1, static_cast<int>(last))));
}

std::uint32_t Minutes(year_month_day date, int hour, int minute) {
  TIMEDATE_struc t{};
  t.year = static_cast<std::uint16_t>(static_cast<int>(date.year()));
  t.month = static_cast<std::uint8_t>(static_cast<unsigned>(date.month()));
  t.day = static_cast<std::uint8_t>(static_cast<unsigned>(date.day()));
  t.hour = static_cast<std::uint8_t>(hour);
  t.minute = static_cast<std::uint8_t>(minute);
  return CTimeDate::time2min(t);
}
}  // namespace

std::uint32_t CSetupData::CalcNextTimeCounterShouldReset(int offsetMinutes) const {
  const auto& s = m_SetupData;
  plat::LocalTime local = plat::ToLocal(plat::Now() + minutes(offsetMinutes));
  TIMEDATE_struc nowRecord{};
  nowRecord.year = static_cast<std::uint16_t>(local.year);
  nowRecord.month = static_cast<std::uint8_t>(local.month);
  nowRecord.day = static_cast<std::uint8_t>(local.day);
  nowRecord.hour = static_cast<std::uint8_t>(local.hour);
  nowRecord.minute = static_cast<std::uint8_t>(local.minute);
  const std::uint32_t now = CTimeDate::time2min(nowRecord);

  const int hour = std::clamp(s.Hour, 0, 23);
  const int minute = std::clamp(s.Minute, 0, 59);
  const year y{local.year};
  const month m{static_cast<unsigned>(local.month)};
  const year_month_day today = y / m / day{static_cast<unsigned>(local.day)};

  switch (s.ResetInterval) {
    case kWeekly: {
      weekday wanted{static_cast<unsigned>(std::clamp(s.Weekday, 0, 6))};
      days ahead = wanted - weekday{sys_days{today}};
      std::uint32_t candidate = Minutes(year_month_day{sys_days{today} + ahead}, hour, minute);
      return candidate < now ? candidate + 7 * 1440 : candidate;
    }
    case kMonthly: {
      std::uint32_t candidate = Minutes(Clamped(y, m, s.Day), hour, minute);
      if (candidate >= now) return candidate;
      year_month next = y / m + months{1};
      return Minutes(Clamped(next.year(), next.month(), s.Day), hour, minute);
    }
    case kYearly: {
      month wanted{static_cast<unsigned>(std::clamp(s.Month, 1, 12))};
      std::uint32_t candidate = Minutes(Clamped(y, wanted, s.Day), hour, minute);
      return candidate < now ? Minutes(Clamped(y + years{1}, wanted, s.Day), hour, minute) : candidate;
    }
    default: {
      std::uint32_t candidate = Minutes(today, hour, minute);
      return candidate < now ? candidate + 1440 : candidate;
    }
  }
}
