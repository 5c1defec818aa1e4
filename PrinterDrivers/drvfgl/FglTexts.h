// The FGL driver's screen words, read from DrvFgl.atx beside the module.
#pragma once
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "PrinterDrivers/drvfgl/FglTextIds.h"

// The text of that number; empty when the file or the text is missing.
QString FglText(int id);
QStringList FglTextList(std::initializer_list<int> ids);
