// The texts the service sheet and its dialogs build from the coder's replies.
#pragma once
#include <QString>
#include <optional>

#include "PrinterDrivers/drvcoder/CoderServiceLink.h"

// The PC's clock as "2026-12-29 14:05:09".
QString CoderPcClock();
// The printer type's text of the status lines.
QString CoderTypeText(const CoderServiceLink& link);
// The density steps the coder takes ("1 - 16"), as the density unit buttons show them.
QString CoderDensityRangeText(const CoderServiceLink& link);
// The density as the pages show it: in the user's numbers, or in percent of the range.
int CoderDensityShown(const CoderReplyValues& r, int density, bool percent);
// A typed density (a percent in percent mode) as the density in the user's numbers; none
// outside the range (1 to 100 in percent mode).
std::optional<int> CoderDensityTyped(const CoderReplyValues& r, int typed, bool percent, bool longForm);
// The refusal's range: "1-16", or "1-100%" in percent mode.
QString CoderDensityRangeWords(const CoderReplyValues& r, bool percent);
// The text of the coder's error status (0 to 18), or of an unknown one.
QString CoderErrorStatusText(int status);
