// The words of the driver's DRIVERPARAMS page, read from DrvIntermec.atx beside the module.
#pragma once
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "PrinterDrivers/drvintermec/FingerprintTextIds.h"
#include "PrinterDrivers/framework/util/DriverTexts.h"

// The text in the user's language; empty when the file or the text is missing.
QString FpText(int id);
QStringList FpTextList(std::initializer_list<int> ids);
