// The language texts of the month names, January first, and of the weekday names, Monday
// first: the dates' own names and every dialog that lists them ask for these.
#pragma once
#include "engine/core/language/EngineTextIds.h"

namespace datenames {

inline constexpr engtext::Id kMonthTexts[12] = {engtext::IDS_JANUARY, engtext::IDS_FEBRUARY, engtext::IDS_MARCH,
                                                engtext::IDS_APRIL,   engtext::IDS_MAY,      engtext::IDS_JUNE,
                                                engtext::IDS_JULY,    engtext::IDS_AUGUST,   engtext::IDS_SEPTEMBER,
                                                engtext::IDS_OCTOBER, engtext::IDS_NOVEMBER, engtext::IDS_DECEMBER};

inline constexpr engtext::Id kWeekdayTexts[7] = {engtext::IDS_MONDAY,   engtext::IDS_TUESDAY, engtext::IDS_WEDNESDAY,
                                                 engtext::IDS_THURSDAY, engtext::IDS_FRIDAY,  engtext::IDS_SATURDAY,
                                                 engtext::IDS_SUNDAY};

}  // namespace datenames
