#include "PrinterDrivers/drvdpl/DplTexts.h"

#include "PrinterDrivers/framework/dialogs/DriverScreenTexts.h"

DRIVER_SCREEN_TEXTS(DplText, DplTextList, "DrvDpl", DPL_TEXTS)
