// The words of the SLCS driver's DRIVERPARAMS page, read from DrvBixolon.atx beside the module.
#pragma once
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "PrinterDrivers/drvbixolon/BixTextIds.h"

// The text in the user's language; empty when the file or the text is missing.
QString BixText(int id);
QStringList BixTextList(std::initializer_list<int> ids);
