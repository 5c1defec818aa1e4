/*
 * Defines EplText and EplTextList from the shared screen-text macro, fed with the same EPL_TEXTS
 * list that makes the ids.
 */
#include "PrinterDrivers/drvepl/EplTexts.h"

#include "PrinterDrivers/framework/dialogs/DriverScreenTexts.h"

DRIVER_SCREEN_TEXTS(EplText, EplTextList, "DrvEpl", EPL_TEXTS)
