/*
 * Has the framework macro define both text functions from LM1_TEXTS.
 */
#include "PrinterDrivers/drvlm1/Lm1Texts.h"

#include "PrinterDrivers/framework/dialogs/DriverScreenTexts.h"

DRIVER_SCREEN_TEXTS(Lm1Text, Lm1TextList, "DrvLm1", LM1_TEXTS)
