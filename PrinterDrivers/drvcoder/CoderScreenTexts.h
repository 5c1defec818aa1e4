// The words of the coder driver's page and dialogs, read from DrvCoder.atx beside the module.
#pragma once
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <string>

#include "PrinterDrivers/drvcoder/CoderTextIds.h"

// The text in the user's language; empty when the file or the text is missing.
QString CoderScreenText(int id);
QStringList CoderScreenTextList(std::initializer_list<int> ids);
// The language of the words from now on (three letters, "DEM"); empty for label.ini's.
void SetCoderScreenLanguage(const std::string& language);
