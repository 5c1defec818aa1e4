// The card driver's screen words, read from DrvCardPrint.atx beside the module.
#pragma once
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "PrinterDrivers/drvcardprint/CardTextIds.h"

QString CardText(int id);
QStringList CardTextList(std::initializer_list<int> ids);
