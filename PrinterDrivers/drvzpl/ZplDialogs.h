// What of the driver needs Qt Widgets lives in the dialogs module ZplDialogs.so beside the
// driver, loaded the first time one of these is shown: printing alone maps no Widgets.
#pragma once
#include "PrinterDrivers/drvzpl/ZplColour.h"
#include "PrinterDrivers/framework/PrnIO.h"

struct PRNIO_DRIVERPARAMS;
struct PRNIO_READTEST;
struct PRNIO_SESSION;
struct ZplSettings;
struct ZplState;

// The read-and-print test dialog of an RFID model, run modally; 0 (nothing shown) without a
// screen or a record.
PrnWord ZplRunReadTest(ZplState& z, const PRNIO_READTEST* record);
// Enables and shows the host's window (a QWidget*); false when it could not be reached.
bool ZplShowHostWindow(PrnWord window);

// The module's entry points.
namespace zpldialogs {
inline constexpr const char* kModule = "ZplDialogs.so";
using PagesRequest = PrnWord (*)(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record, bool inkjet);
using PagesDrop = void (*)(ZplState& z);
using ReadTest = PrnWord (*)(const ZplSettings& settings, const PRNIO_READTEST& record, const char* iniFile);
using ShowWindow = void (*)(PrnWord window);
using ReductionBox = void (*)(int reduction);
}  // namespace zpldialogs
