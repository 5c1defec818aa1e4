#include "PrinterDrivers/drvbixolon/BixTexts.h"

#include "PrinterDrivers/framework/dialogs/DriverScreenTexts.h"

DRIVER_SCREEN_TEXTS(BixText, BixTextList, "DrvBixolon", BIX_TEXTS)
