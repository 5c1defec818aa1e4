// The words of the labeller's DRIVERPARAMS page, read from DrvRs485.atx
// beside the module.
#pragma once
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "PrinterDrivers/drvrs485/Rs485TextIds.h"

// The text in the user's language; empty when the file or the text is missing.
QString Rs485PageText(int id);
QStringList Rs485PageTextList(std::initializer_list<int> ids);
