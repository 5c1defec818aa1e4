// The words of the EPL driver's page and dialogs, read from DrvEpl.atx beside the module.
#pragma once
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "PrinterDrivers/drvepl/EplTextIds.h"

// The text in the user's language; empty when the file or the text is missing.
QString EplText(int id);
QStringList EplTextList(std::initializer_list<int> ids);
