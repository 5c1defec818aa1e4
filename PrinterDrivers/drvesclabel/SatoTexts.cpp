#include "PrinterDrivers/drvesclabel/SatoTexts.h"

#include "PrinterDrivers/framework/dialogs/DriverScreenTexts.h"

DRIVER_SCREEN_TEXTS(SatoText, SatoTextList, "DrvEscLabel", SATO_TEXTS)
