#include "PrinterDrivers/drvfgl/FglTexts.h"

#include "PrinterDrivers/framework/dialogs/DriverScreenTexts.h"

DRIVER_SCREEN_TEXTS(FglText, FglTextList, "DrvFgl", FGL_TEXTS)
