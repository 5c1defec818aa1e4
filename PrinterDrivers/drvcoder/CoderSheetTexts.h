// The texts the service sheet and its dialogs build from the coder's replies.
#pragma once
#include <QString>

#include "PrinterDrivers/drvcoder/CoderServiceLink.h"

// The PC's clock as "2026-12-29 14:05:09".
QString CoderPcClock();
// The printer type's text of the status lines.
QString CoderTypeText(const CoderServiceLink& link);
// The density steps the coder takes ("1 - 16"), as the density unit buttons show them.
QString CoderDensityRangeText(const CoderServiceLink& link);
// The text of the coder's error status (0 to 18), or of an unknown one.
QString CoderErrorStatusText(int status);
