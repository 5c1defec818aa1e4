#include "PrinterDrivers/drvcardprint/CardTexts.h"

#include "PrinterDrivers/framework/dialogs/DriverScreenTexts.h"

DRIVER_SCREEN_TEXTS(CardText, CardTextList, "DrvCardPrint", CARD_TEXTS)
