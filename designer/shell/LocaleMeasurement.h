// The user's measurement system as the locale names it (LC_ALL, then LC_MEASUREMENT, then
// LANG), by the locale's name: no compiled locale needs to be installed for it.
#pragma once
#include <optional>

namespace designer {

// True for a metric locale, false for one that measures in inches; nothing for the C and
// POSIX locales (they name no country) and for a name no locale has.
std::optional<bool> LocaleMeasuresMetric();

}  // namespace designer
