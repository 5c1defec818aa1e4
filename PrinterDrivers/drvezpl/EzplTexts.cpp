#include "PrinterDrivers/drvezpl/EzplTexts.h"

#include "PrinterDrivers/framework/dialogs/DriverScreenTexts.h"

DRIVER_SCREEN_TEXTS(EzplText, EzplTextList, "DrvEzpl", EZPL_TEXTS)
