// The labellers of the configuration database: every catalogue slot whose driver is the
// labeller driver becomes the next record, with its name, port and line settings.
#pragma once
#include <vector>

#include "tools/etipackutil/core/PrinterRecord.h"

namespace etipack {

inline constexpr int kMaxPrinters = 100;

// Walks the slots of an open catalogue session from 0 to the first empty one. The records
// taken overwrite the front of `records` (their printer number and saved settings stay);
// every record after them is marked not in use.
void LoadPrinterList(void* catalogSession, std::vector<PrinterRecord>& records);

// The first word of the driver parameters (up to a blank or "="; a word in double quotes
// unquoted), which carries the line settings of a COM port.
std::string FirstParameterWord(const std::string& parameters);

}  // namespace etipack
