// The words of the receipt printer driver's options page, read from DrvReceipt.atx beside the module.
#pragma once
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "PrinterDrivers/drvreceipt/ReceiptTextIds.h"

// The text in the user's language; empty when the file or the text is missing.
QString ReceiptText(int id);
QStringList ReceiptTextList(std::initializer_list<int> ids);
