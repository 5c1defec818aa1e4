// The spooler driver's words on its Qt screens (WinTexts.h).
#pragma once
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "PrinterDrivers/drvwindows/WinTexts.h"

QString WinText(int id);
QStringList WinTextList(std::initializer_list<int> ids);
