#include "PrinterDrivers/drvcmdscript/CabTexts.h"

#include "PrinterDrivers/framework/dialogs/DriverScreenTexts.h"

DRIVER_SCREEN_TEXTS(CabText, CabTextList, "DrvCmdScript", CAB_TEXTS)
