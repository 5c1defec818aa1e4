// Dates and times typed in the user's locale, read the way a user of that locale writes them
// (short and long forms, four-digit years, times alone, ISO), in place of the platform's
// string-to-date conversion.
#pragma once
#include <QString>
#include <cstdint>
#include <optional>

class QLocale;

namespace ui {

// Seconds from 1970-01-01 00:00 of the date and time the text names (no time zone: the text
// names a wall-clock time), rounded to the nearest second; a time alone lies on 1899-12-30,
// the day 0 of the original's date values. Nothing for a text that names no date.
std::optional<std::int64_t> ReadDateText(const QString& text, const QLocale& locale);

}  // namespace ui
