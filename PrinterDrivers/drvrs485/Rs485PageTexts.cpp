#include "PrinterDrivers/drvrs485/Rs485PageTexts.h"

#include "PrinterDrivers/framework/dialogs/DriverScreenTexts.h"

DRIVER_SCREEN_TEXTS(Rs485PageText, Rs485PageTextList, "DrvRs485", RS485_SCREEN_TEXTS)
