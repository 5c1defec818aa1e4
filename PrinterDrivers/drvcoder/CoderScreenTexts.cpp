#include "PrinterDrivers/drvcoder/CoderScreenTexts.h"

#include "PrinterDrivers/framework/dialogs/DriverScreenTexts.h"

DRIVER_SCREEN_TEXTS_OF(CoderScreenText, CoderScreenTextList, "DrvCoder", "DrvCoderDriver", CODER_TEXTS)
