#include "PrinterDrivers/drvzpl/ZplTexts.h"

#include "PrinterDrivers/framework/dialogs/DriverScreenTexts.h"

DRIVER_SCREEN_TEXTS(ZplText, ZplTextList, "DrvZpl", ZPL_TEXTS)
