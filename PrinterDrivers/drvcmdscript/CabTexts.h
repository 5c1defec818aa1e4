// The words of the cab driver's options page, read from DrvCmdScript.atx beside the module.
#pragma once
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "PrinterDrivers/drvcmdscript/CabTextIds.h"

// The text in the user's language; empty when the file or the text is missing.
QString CabText(int id);
QStringList CabTextList(std::initializer_list<int> ids);
