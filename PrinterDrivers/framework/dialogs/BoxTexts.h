// The words of the frame's own boxes, read from DriverBoxes.atx beside the boxes' module.
#pragma once
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "PrinterDrivers/framework/util/DriverTexts.h"

#define BOX_TEXTS(X) X(IDS_BOX_RETRY, 1000) X(IDS_BOX_CANCEL, 1001)

namespace boxtext {
enum Id : int { BOX_TEXTS(DRIVER_TEXT_NAME) };
}

QString BoxText(int id);
QStringList BoxTextList(std::initializer_list<int> ids);
