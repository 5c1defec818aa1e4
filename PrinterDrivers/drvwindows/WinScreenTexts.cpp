#include "PrinterDrivers/drvwindows/WinScreenTexts.h"

#include "PrinterDrivers/framework/dialogs/DriverScreenTexts.h"

DRIVER_SCREEN_TEXTS(WinText, WinTextList, "DrvWindows", WIN_TEXTS)
