#include "PrinterDrivers/framework/dialogs/BoxTexts.h"

#include "PrinterDrivers/framework/dialogs/DriverScreenTexts.h"

DRIVER_SCREEN_TEXTS(BoxText, BoxTextList, "DriverBoxes", BOX_TEXTS)
