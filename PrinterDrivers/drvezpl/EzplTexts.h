// The words of the EZPL driver's options page, read from DrvEzpl.atx beside the module.
#pragma once
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "PrinterDrivers/drvezpl/EzplTextIds.h"

// The text in the user's language; empty when the file or the text is missing.
QString EzplText(int id);
QStringList EzplTextList(std::initializer_list<int> ids);
