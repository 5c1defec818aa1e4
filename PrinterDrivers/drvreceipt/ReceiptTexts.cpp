#include "PrinterDrivers/drvreceipt/ReceiptTexts.h"

#include "PrinterDrivers/framework/dialogs/DriverScreenTexts.h"

DRIVER_SCREEN_TEXTS(ReceiptText, ReceiptTextList, "DrvReceipt", RECEIPT_TEXTS)
