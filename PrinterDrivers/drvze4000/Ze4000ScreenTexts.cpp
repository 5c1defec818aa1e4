#include "PrinterDrivers/drvze4000/Ze4000ScreenTexts.h"

#include "PrinterDrivers/drvze4000/Ze4000Texts.h"
#include "PrinterDrivers/framework/dialogs/DriverScreenTexts.h"

DRIVER_SCREEN_TEXTS_OF(Ze4000ScreenText, Ze4000ScreenTextList, kZe4000TextFile, kZe4000TextProgram, ZE4000_TEXTS)
