// The words of the ZE4000 driver's page and dialogs, read from DrvZe4000.atx beside the module.
#pragma once
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "PrinterDrivers/drvze4000/Ze4000TextIds.h"

// The text in the user's language; empty when the file or the text is missing.
QString Ze4000ScreenText(int id);
QStringList Ze4000ScreenTextList(std::initializer_list<int> ids);
