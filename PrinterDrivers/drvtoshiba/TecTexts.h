// The words of the TEC driver's options page, read from DrvToshiba.atx beside the module.
#pragma once
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "PrinterDrivers/drvtoshiba/TecTextIds.h"

// The text in the user's language; empty when the file or the text is missing.
QString TecText(int id);
QStringList TecTextList(std::initializer_list<int> ids);
