// The printer-function rows of the job's values, the job information, the file sent at the
// job's end and the labeller's status for the engine; the table (Rs485Functions.cpp) holds
// them in code order.
#pragma once
#include "PrinterDrivers/framework/PrinterFunctionTable.h"

PrnWord Rs485CharStepValue(const PrinterFunctionCall& c);     // 26
PrnWord Rs485LabelInfo(const PrinterFunctionCall& c);         // 36
PrnWord Rs485Value38(const PrinterFunctionCall& c);           // 38
PrnWord Rs485TrueTypeMeasure(const PrinterFunctionCall& c);   // 50
PrnWord Rs485RibbonSwitch(const PrinterFunctionCall& c);      // 66
PrnWord Rs485RibbonZones(const PrinterFunctionCall& c);       // 68
PrnWord Rs485PaletteValue(const PrinterFunctionCall& c);      // 116
PrnWord Rs485KeepPortOpen(const PrinterFunctionCall& c);      // 170
PrnWord Rs485ReleasePorts(const PrinterFunctionCall& c);      // 171
PrnWord Rs485PrinterStatus(const PrinterFunctionCall& c);     // 182
PrnWord Rs485FoilStatus(const PrinterFunctionCall& c);        // 183
PrnWord Rs485FoilLength(const PrinterFunctionCall& c);        // 186
