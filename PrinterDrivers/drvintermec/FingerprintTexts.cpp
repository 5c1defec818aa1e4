#include "PrinterDrivers/drvintermec/FingerprintTexts.h"

#include "PrinterDrivers/framework/dialogs/DriverScreenTexts.h"

DRIVER_SCREEN_TEXTS(FpText, FpTextList, "DrvIntermec", FP_TEXTS)
