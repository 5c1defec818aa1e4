#include "PrinterDrivers/drvtoshiba/TecTexts.h"

#include "PrinterDrivers/framework/dialogs/DriverScreenTexts.h"

DRIVER_SCREEN_TEXTS(TecText, TecTextList, "DrvToshiba", TEC_TEXTS)
