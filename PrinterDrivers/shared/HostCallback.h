// The one path from a driver back into the engine: the server entry with the engine object
// (sub-code 221) when there is one, else the older entry (sub-code 6).
#pragma once
#include "PrinterDrivers/framework/DriverFrame.h"

// The engine's answer; 0 when the session has neither entry (an extended entry without its
// engine object is none).
int CallDriverHostCallback(int code, PrnWord parameter, const PRNIO_SESSION* session);
bool HasDriverHostCallback(const PRNIO_SESSION* session);
