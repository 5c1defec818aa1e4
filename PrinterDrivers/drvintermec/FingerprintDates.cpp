// Date and time escapes of a field as a Fingerprint expression of the printer's clock: one
// run of date parts as DATE$("F") or DATEADD$(days,"F"), one run of time parts as TIME$("F"),
// the formats written with FORMAT DATE$ and FORMAT TIME$.
#include <vector>

#include "PrinterDrivers/drvintermec/FingerprintDriver.h"
#include "PrinterDrivers/framework/DriverEscapes.h"
#include "PrinterDrivers/framework/util/DriverSystem.h"
#include "platform/trace/Clock.h"

namespace {

constexpr int kParts = 40;
enum EscapeKind : int { kYY = 0, kMM = 1, kDD = 2, khh = 3, kmm = 4, kss = 5, kJJJ = 6, kYYYY = 7, kU = 13 };

const char* DateCode(int kind) {
  switch (kind) {
    case kYY: return "YY";
    case kMM: return "MM";
    case kDD: return "DD";
    case kYYYY: return "YYYY";
    case kJJJ: return "JJJ";
    default: return nullptr;
  }
}
const char* TimeCode(int kind) {
  switch (kind) {
    case khh: return "HH";
    case kmm: return "MM";
    case kss: return "SS";
    default: return nullptr;
  }
}

// The days a month offset moves the date by, from the current month on.
int MonthDays(int months) {
  if (months == 0) return 0;
  const plat::LocalTime now = plat::LocalNow();
  if (months > 0) return drvutil::DaysOfMonthsFrom(months, {now.year, now.month});
  int year = now.year, month = now.month;
  for (int i = 0; i < -months; ++i)
    if (--month == 0) {
      month = 12;
      --year;
    }
  return -drvutil::DaysOfMonthsFrom(-months, {year, month});
}

}  // namespace

int FpConvertDateEscapes(const std::string& data, bool autoLabel, FpDateConversion* out) {
  std::vector<DriverEscapeItem> items(kParts);
  int dates = 0, offsets = 0;
  const int n = ParseDriverEscapes(data.c_str(), items.data(), kParts, &dates, &offsets);
  if (n <= 0) return 0;
  int firstDate = -1, lastDate = -1, firstTime = -1, lastTime = -1;
  bool weekday = false;
  for (int i = 0; i < n; ++i) {
    const int kind = items[std::size_t(i)].kind;
    if (kind < 0) continue;
    if (DateCode(kind)) {
      if (firstDate < 0) firstDate = i;
      lastDate = i;
    } else if (TimeCode(kind)) {
      if (firstTime < 0) firstTime = i;
      lastTime = i;
    } else if (kind == kU && autoLabel) {
      weekday = true;
    } else {
      return -1;
    }
  }
  // each kind in one unbroken run
  if (firstDate >= 0 && firstTime >= 0 && !(lastDate < firstTime || lastTime < firstDate)) return -1;
  if (weekday) {
    out->weekday = true;
    return 1;
  }
  int days = 0;
  bool offset = false;
  std::string dateFormat, timeFormat;
  for (int i = firstDate; i >= 0 && i <= lastDate; ++i) {
    const DriverEscapeItem& it = items[std::size_t(i)];
    if (it.kind < 0) {
      dateFormat += it.text;
      continue;
    }
    dateFormat += DateCode(it.kind);
    if (it.offset) {
      offset = true;
      if (it.kind == kDD || it.kind == kJJJ) days += it.offset;
      if (it.kind == kMM) days += MonthDays(it.offset);
      if (it.kind == kYY || it.kind == kYYYY) days += MonthDays(12 * it.offset);
    }
  }
  for (int i = firstTime; i >= 0 && i <= lastTime; ++i) {
    const DriverEscapeItem& it = items[std::size_t(i)];
    timeFormat += it.kind < 0 ? std::string(it.text) : std::string(TimeCode(it.kind));
  }
  std::string expression;
  const auto add = [&](const std::string& part) {
    if (!expression.empty()) expression += ";";
    expression += part;
  };
  for (int i = 0; i < n; ++i) {
    if (i == firstDate) {
      add(offset ? "DATEADD$(" + std::to_string(days) + ",\"F\")" : std::string("DATE$(\"F\")"));
      i = lastDate;
    } else if (i == firstTime) {
      add("TIME$(\"F\")");
      i = lastTime;
    } else {
      std::string literal = items[std::size_t(i)].text;
      while (i + 1 < n && items[std::size_t(i + 1)].kind < 0 && i + 1 != firstDate && i + 1 != firstTime)
        literal += items[std::size_t(++i)].text;
      if (!literal.empty()) add(FpQuoted(literal));
    }
  }
  out->expression = expression;
  out->dateFormat = dateFormat;
  out->timeFormat = timeFormat;
  return 1;
}
