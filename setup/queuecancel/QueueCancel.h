// QueueCancel: empties the queue of one printer of the spooler (CUPS) by name.
#pragma once

#include "platform/module/Export.h"

// Printer names are 8-bit texts in the ANSI code page, at most 259 characters.
constexpr int kQueueNameMax = 259;

// 1 when the printer was found and all its jobs (held ones included) were cancelled, also
// when it had none; 0 otherwise.
OVN_EXPORT int PRN_CancelAllPrintJobs(const char* printerName);
