// The words of the SLCS driver's dialogs, read from DrvBixolon.atx beside the module in the
// language the dialog was opened in.
#pragma once
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "PrinterDrivers/drvbixolon/BixTextIds.h"

// The language type (BixLanguage.h) the following texts are read in.
void BixUseLanguage(int type);
// The text in that language, its English where the language lacks it; empty when the file
// or the text is missing.
QString BixText(int id);
QStringList BixTextList(std::initializer_list<int> ids);
